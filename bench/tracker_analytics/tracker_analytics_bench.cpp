// A generated team session: 25 players, 90 minutes, one fix about every 1.08 s, about 125,000
// points in all, interleaved in time as a Live delivers them. The players walk, run, sprint,
// stand and turn over a calibrated pitch; fixes scatter a little, a few are wild and now and
// then a dozen are missing.
//
//   FullAnalysis/*      validation, movement events and the heat map of every player
//   StreamingPassPlayers  one pass that only reads every point of the same per-player lists
//   PlaybackTick          the markers of all players at one moment, over the flat session list
//   StreamingPassSession  one pass that only reads every point of that flat list
#include "presentation/tracker/widgets/tracker_heatmap.h"
#include "presentation/tracker/widgets/tracker_movement_events.h"
#include "presentation/tracker/widgets/tracker_movement_playback.h"
#include "presentation/tracker/widgets/tracker_track_validation.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace {

constexpr int playerCount = 25;
constexpr int pointsPerPlayer = 5000;
constexpr qint64 fixIntervalMs = 1080;
constexpr qint64 sessionStartMs = 1'741'200'000'000;
constexpr double originLatitude = 55.75;
constexpr double originLongitude = 37.6;
constexpr double metresPerDegree = 6'371'000.0 * std::numbers::pi / 180.0;

double latitudeOf(double north)
{
    return originLatitude + north / metresPerDegree;
}

double longitudeOf(double east)
{
    return originLongitude + east / (metresPerDegree * std::cos(originLatitude * std::numbers::pi / 180.0));
}

TrackerFieldModel pitch()
{
    TrackerFieldModel field;
    field.cornerALat = latitudeOf(0);
    field.cornerALng = longitudeOf(0);
    field.cornerBLat = latitudeOf(0);
    field.cornerBLng = longitudeOf(105);
    field.cornerCLat = latitudeOf(68);
    field.cornerCLng = longitudeOf(105);
    field.cornerDLat = latitudeOf(68);
    field.cornerDLng = longitudeOf(0);
    return field;
}

struct Session
{
    QList<QList<ActionTrackerGpsPoint>> players; // one list per player, in time order
    QList<ActionTrackerGpsPoint> flat;           // all points, interleaved in time
    QList<TrackerPlayerOption> roster;
};

const Session &session()
{
    static const Session generated = [] {
        Session s;
        QRandomGenerator random(90);
        s.players.resize(playerCount);
        QList<double> east(playerCount), north(playerCount), heading(playerCount), speed(playerCount), target(playerCount);
        QList<int> phaseLeft(playerCount, 0), holeLeft(playerCount, 0);
        for (int p = 0; p < playerCount; ++p) {
            east[p] = 10 + random.bounded(85.0);
            north[p] = 8 + random.bounded(52.0);
            heading[p] = random.bounded(2 * std::numbers::pi);
            TrackerPlayerOption player;
            player.id = 100 + p;
            player.name = QStringLiteral("Игрок %1").arg(p + 1);
            player.identityIds = {player.id};
            s.roster.append(player);
        }
        s.flat.reserve(playerCount * pointsPerPlayer);
        for (int i = 0; i < pointsPerPlayer; ++i) {
            for (int p = 0; p < playerCount; ++p) {
                // Phases of walking, jogging, high-intensity running, sprinting and standing of
                // 5 to 25 s; the speed approaches the phase's speed by at most 6 km/h a fix.
                if (phaseLeft[p]-- <= 0) {
                    const double roll = random.generateDouble();
                    target[p] = roll < 0.05   ? 0.0
                                : roll < 0.25 ? 3 + random.bounded(3.0)
                                : roll < 0.80 ? 7 + random.bounded(7.0)
                                : roll < 0.92 ? 18 + random.bounded(6.0)
                                              : 25 + random.bounded(5.0);
                    phaseLeft[p] = 5 + random.bounded(20);
                }
                speed[p] += std::clamp(target[p] - speed[p], -6.0, 6.0);
                heading[p] += random.generateDouble() < 0.03 ? random.bounded(2.4) - 1.2 : random.bounded(0.3) - 0.15;
                const double step = speed[p] / 3.6 * (fixIntervalMs / 1000.0);
                east[p] += step * std::cos(heading[p]);
                north[p] += step * std::sin(heading[p]);
                if (east[p] < 0 || east[p] > 105 || north[p] < 0 || north[p] > 68) {
                    east[p] = std::clamp(east[p], 0.0, 105.0);
                    north[p] = std::clamp(north[p], 0.0, 68.0);
                    heading[p] += std::numbers::pi;
                }
                // A lost link now and then: a dozen fixes missing, then a break.
                if (holeLeft[p] > 0) {
                    --holeLeft[p];
                    continue;
                }
                if (random.generateDouble() < 0.0005) {
                    holeLeft[p] = 11;
                    continue;
                }

                ActionTrackerGpsPoint point;
                point.timeMs = sessionStartMs + i * fixIntervalMs + p * 7;
                // Fixes scatter by up to 0.3 m; one in two hundred is wild.
                const bool wild = random.generateDouble() < 0.005;
                point.latitude = latitudeOf(north[p] + random.bounded(0.6) - 0.3 + (wild ? 150 : 0));
                point.longitude = longitudeOf(east[p] + random.bounded(0.6) - 0.3);
                point.speedKmh = speed[p];
                point.playerId = 100 + p;
                point.sessionId = 5000 + p;
                point.liveSessionId = 77;
                point.breakBefore = !s.players[p].isEmpty() && point.timeMs - s.players[p].last().timeMs > 10'000;
                s.players[p].append(point);
                s.flat.append(point);
            }
        }
        return s;
    }();
    return generated;
}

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
