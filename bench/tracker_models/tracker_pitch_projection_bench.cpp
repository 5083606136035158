#include "presentation/tracker/models/tracker_pitch_projection.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// A full match of a team: 15 players, 10 Hz, 90 minutes.
constexpr std::size_t pointCount = 1'350'000;

constexpr double originLatitude = 55.7558;
constexpr double originLongitude = 37.6173;
constexpr double earthRadiusM = 6'371'000.0;

struct GeoPoint
{
    double latitude;
    double longitude;
};

GeoPoint toGeo(double eastM, double northM)
{
    constexpr double radians = std::numbers::pi / 180.0;
    return {originLatitude + northM / (earthRadiusM * radians),
            originLongitude + eastM / (earthRadiusM * radians * std::cos(originLatitude * radians))};
}

// A hand-calibrated pitch, turned and slightly out of square, so every point takes the
// Newton refinement.
TrackerFieldModel calibratedPitch()
{
    const GeoPoint a = toGeo(0, 0), b = toGeo(90.1, 53.2), c = toGeo(50.4, 112.6), d = toGeo(-34.3, 58.1);
    return TrackerFieldModel{.lengthM = 105, .widthM = 68, .cornerALat = a.latitude, .cornerALng = a.longitude,
                             .cornerBLat = b.latitude, .cornerBLng = b.longitude, .cornerCLat = c.latitude,
                             .cornerCLng = c.longitude, .cornerDLat = d.latitude, .cornerDLng = d.longitude};
}

std::vector<GeoPoint> trackPoints()
{
    std::mt19937_64 random(20240501);
    std::uniform_real_distribution<double> east(-40.0, 100.0);
    std::uniform_real_distribution<double> north(-10.0, 120.0);
    std::vector<GeoPoint> points;
    points.reserve(pointCount);
    for (std::size_t i = 0; i < pointCount; ++i)
        points.push_back(toGeo(east(random), north(random)));
    return points;
}

void projectMatchOfPoints(benchmark::State &state)
{
    const TrackerFieldModel field = calibratedPitch();
    const std::vector<GeoPoint> points = trackPoints();
    for (auto _ : state) {
        std::size_t inside = 0;
        for (const GeoPoint &point : points) {
            const auto projection = TrackerPitchProjector::projectGps(field, point.latitude, point.longitude);
            inside += projection && projection->isInside;
        }
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(points.size()));
    state.counters["points"] = double(points.size());
}

} // namespace

BENCHMARK(projectMatchOfPoints)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
