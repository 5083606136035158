// The generated team session of bench/support, analysed:
//
//   FullAnalysis/*      validation, movement events and the heat map of every player
//   StreamingPassPlayers  one pass that only reads every point of the same per-player lists
//   PlaybackTick          the markers of all players at one moment, over the flat session list
//   StreamingPassSession  one pass that only reads every point of that flat list
#include "presentation/tracker/widgets/tracker_heatmap.h"
#include "presentation/tracker/widgets/tracker_movement_events.h"
#include "presentation/tracker/widgets/tracker_movement_playback.h"
#include "presentation/tracker/widgets/tracker_track_validation.h"

#include "bench/support/generated_team_session.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

using namespace bench_session;

namespace {

double readAll(const QList<ActionTrackerGpsPoint> &points)
{
    double sum = 0;
    for (const ActionTrackerGpsPoint &point : points)
        sum += point.latitude + point.longitude + double(point.timeMs);
    return sum;
}

void StreamingPassPlayers(benchmark::State &state)
{
    const Session &s = session();
    for (auto _ : state) {
        double sum = 0;
        for (const QList<ActionTrackerGpsPoint> &points : s.players)
            sum += readAll(points);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * s.flat.size());
}

void FullAnalysis(benchmark::State &state, bool withField)
{
    const Session &s = session();
    const std::optional<TrackerFieldModel> field = withField ? std::optional<TrackerFieldModel>(pitch()) : std::nullopt;
    for (auto _ : state) {
        qsizetype produced = 0;
        for (const QList<ActionTrackerGpsPoint> &points : s.players) {
            const ValidatedTrack track(points); // a fresh track: nothing computed before
            produced += track.validation().segments.size();
            produced += analytics::movementEvents(track, 18, 25).size();
            produced += analytics::heatmapFromGpsStatic(points, field).size();
        }
        benchmark::DoNotOptimize(produced);
    }
    state.SetItemsProcessed(state.iterations() * s.flat.size());
    qsizetype events = 0;
    for (const QList<ActionTrackerGpsPoint> &points : s.players)
        events += analytics::movementEvents(points, 18, 25).size();
    state.counters["events"] = double(events);
    state.counters["points"] = double(s.flat.size());
}

// The parts of the full analysis on their own.
void Validation(benchmark::State &state)
{
    const Session &s = session();
    for (auto _ : state) {
        qsizetype produced = 0;
        for (const QList<ActionTrackerGpsPoint> &points : s.players)
            produced += ValidatedTrack(points).validation().segments.size();
        benchmark::DoNotOptimize(produced);
    }
    state.SetItemsProcessed(state.iterations() * s.flat.size());
}

void EventsOfValidatedTracks(benchmark::State &state)
{
    const Session &s = session();
    QList<ValidatedTrack> tracks;
    for (const QList<ActionTrackerGpsPoint> &points : s.players) {
        tracks.append(ValidatedTrack(points));
        tracks.last().validation();
    }
    for (auto _ : state) {
        qsizetype produced = 0;
        for (const ValidatedTrack &track : std::as_const(tracks))
            produced += analytics::movementEvents(track, 18, 25).size();
        benchmark::DoNotOptimize(produced);
    }
    state.SetItemsProcessed(state.iterations() * s.flat.size());
}

void HeatMap(benchmark::State &state, bool withField)
{
    const Session &s = session();
    const std::optional<TrackerFieldModel> field = withField ? std::optional<TrackerFieldModel>(pitch()) : std::nullopt;
    for (auto _ : state) {
        qsizetype produced = 0;
        for (const QList<ActionTrackerGpsPoint> &points : s.players)
            produced += analytics::heatmapFromGpsStatic(points, field).size();
        benchmark::DoNotOptimize(produced);
    }
    state.SetItemsProcessed(state.iterations() * s.flat.size());
}

void StreamingPassSession(benchmark::State &state)
{
    const Session &s = session();
    for (auto _ : state)
        benchmark::DoNotOptimize(readAll(s.flat));
    state.SetItemsProcessed(state.iterations() * s.flat.size());
}

void PlaybackTick(benchmark::State &state)
{
    const Session &s = session();
    const qint64 middle = sessionStartMs + pointsPerPlayer / 2 * fixIntervalMs + 333;
    for (auto _ : state) {
        const QList<MatchPlaybackFrame> frames = analytics::matchPlaybackFrames(s.flat, s.roster, {}, middle);
        benchmark::DoNotOptimize(frames.size());
    }
    state.SetItemsProcessed(state.iterations() * s.flat.size());
}

} // namespace

BENCHMARK(StreamingPassPlayers)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullAnalysis, withField, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullAnalysis, withoutField, false)->Unit(benchmark::kMillisecond);
BENCHMARK(Validation)->Unit(benchmark::kMillisecond);
BENCHMARK(EventsOfValidatedTracks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeatMap, withField, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeatMap, withoutField, false)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamingPassSession)->Unit(benchmark::kMillisecond);
BENCHMARK(PlaybackTick)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
