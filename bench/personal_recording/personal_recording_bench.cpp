// Handling one GPS point of a personal Live: the route step with its movement summary, the
// snapshot that travels with the point, and the journal append. A two-hour Live (2,400 points,
// 7,200 heart-rate samples in its journal) should handle its last point about as fast as its
// tenth; the aim is under 2x.

#include "presentation/personal_trainings/personal_live_figures.h"
#include "presentation/personal_trainings/personal_live_outbox.h"
#include "presentation/personal_trainings/personal_route.h"
#include "presentation/tracker/live/tracker_live_models.h"
#include "presentation/tracker/services/polar_heart_rate_ble_service.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 startMs = 1'773'568'800'000;

ActionTrackerGpsPoint fixAt(int index)
{
    ActionTrackerGpsPoint point;
    point.timeMs = startMs + index * 3000LL;
    point.latitude = 55.75 + index * 0.0001;
    point.longitude = 37.62 + (index % 7) * 0.00005;
    point.speedKmh = 8.0 + (index % 12);
    return point;
}

struct Live
{
    explicit Live(int points)
        : outbox(folder.path(), PersonalLiveOwner{501, 3, 40, 12, 0, QStringLiteral("football_field")})
    {
        HeartRateSample sample;
        sample.deviceId = QStringLiteral("E0:11:22:33:44:01");
        sample.bpm = 140;
        for (int i = 0; i < points; ++i) {
            handle(i);
            for (int s = 0; s < 3; ++s)
                outbox.addHeartRate(sample);
        }
        next = points;
    }

    void handle(int index)
    {
        const auto outcome = route.add(fixAt(index), startMs, index * 3, 501, 12);
        PersonalLiveFigures figures;
        figures.distanceM = route.distanceM();
        figures.durationSec = index * 3;
        figures.maxSpeedKmh = route.maxSpeedKmh();
        figures.avgSpeedKmh = route.avgSpeedKmh();
        figures.heartRateBpm = 140;
        figures.pointsKept = route.points().size();
        figures.movement = route.movement();
        TrackerLivePointPayload payload;
        payload.liveSessionId = 501;
        payload.latitude = outcome.point.latitude;
        payload.longitude = outcome.point.longitude;
        payload.timeMs = outcome.point.timeMs;
        payload.analysisJson = figures.snapshot();
        outbox.addPoint(payload);
    }

    QTemporaryDir folder;
    PersonalRoute route;
    PersonalLiveOutbox outbox;
    int next = 0;
};

void handlePoint(benchmark::State &state)
{
    Live live(int(state.range(0)));
    for (auto _ : state)
        live.handle(live.next++);
}

} // namespace

BENCHMARK(handlePoint)->Arg(10)->Arg(2400)->Unit(benchmark::kMicrosecond)->Iterations(400);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
