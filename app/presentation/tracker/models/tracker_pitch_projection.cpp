#include "presentation/tracker/models/tracker_pitch_projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double earthRadiusM = 6'371'000.0;
constexpr double degenerateLimit = 0.000001;
constexpr double convergedStep = 0.0000001;
constexpr int maxRefinementSteps = 7;

// A position in local metres about corner A.
struct MeterPoint
{
    double x = 0.0; // east
    double y = 0.0; // north
};

// Equirectangular approximation about the origin: plenty for a pitch-sized area.
MeterPoint toLocalMeters(double latitude, double longitude, double originLatitude, double originLongitude)
{
    constexpr double radians = std::numbers::pi / 180.0;
    return {(longitude - originLongitude) * radians * earthRadiusM * std::cos(originLatitude * radians),
            (latitude - originLatitude) * radians * earthRadiusM};
}

bool inside(double share)
{
    return share >= -TrackerPitchProjector::insideMargin && share <= 1.0 + TrackerPitchProjector::insideMargin;
}

TrackerPitchProjection projection(double xMeters, double yMeters, double u, double v)
{
    return {xMeters, yMeters, u, v, inside(u) && inside(v)};
}

} // namespace

std::optional<TrackerPitchProjection> TrackerPitchProjector::projectGps(const TrackerFieldModel &field, double latitude,
                                                                        double longitude)
{
    if (!field.hasCalibration())
        return std::nullopt;
    const double originLatitude = *field.cornerALat;
    const double originLongitude = *field.cornerALng;
    const MeterPoint p = toLocalMeters(latitude, longitude, originLatitude, originLongitude);
    const MeterPoint b = toLocalMeters(*field.cornerBLat, *field.cornerBLng, originLatitude, originLongitude);
    const MeterPoint d = toLocalMeters(*field.cornerDLat, *field.cornerDLng, originLatitude, originLongitude);
    const MeterPoint c = toLocalMeters(*field.cornerCLat, *field.cornerCLng, originLatitude, originLongitude);

    const double det = b.x * d.y - b.y * d.x;
    if (det == 0.0 || std::abs(det) < degenerateLimit)
        return std::nullopt;

    // The twist of the quadrilateral: zero for a parallelogram, where the first estimate is exact.
    const double ox = c.x - b.x - d.x;
    const double oy = c.y - b.y - d.y;

    double u = (p.x * d.y - p.y * d.x) / det;
    double v = (b.x * p.y - b.y * p.x) / det;

    // Newton steps on Q(u, v) = u·B + v·D + u·v·o.
    for (int step = 0; step < maxRefinementSteps; ++step) {
        const double jxu = b.x + ox * v;
        const double jyu = b.y + oy * v;
        const double jxv = d.x + ox * u;
        const double jyv = d.y + oy * u;
        const double jacobian = jxu * jyv - jxv * jyu;
        if (jacobian == 0.0 || std::abs(jacobian) < degenerateLimit)
            break;
        const double rx = b.x * u + d.x * v + ox * u * v - p.x;
        const double ry = b.y * u + d.y * v + oy * u * v - p.y;
        const double du = (jyv * rx - jxv * ry) / jacobian;
        const double dv = (jxu * ry - jyu * rx) / jacobian;
        u -= du;
        v -= dv;
        if (std::abs(du) + std::abs(dv) < convergedStep)
            break;
    }

    if (!std::isfinite(u) || !std::isfinite(v))
        return std::nullopt;
    return projection(field.lengthM * u, field.widthM * v, u, v);
}

std::optional<TrackerPitchProjection> TrackerPitchProjector::projectGps(const std::optional<TrackerFieldModel> &field,
                                                                        double latitude, double longitude)
{
    if (!field)
        return std::nullopt;
    return projectGps(*field, latitude, longitude);
}

TrackerPitchProjection TrackerPitchProjector::fromFieldMeters(const TrackerFieldModel &field, double x, double y)
{
    const double length = std::clamp(field.lengthM, 1.0, 500.0);
    const double width = std::clamp(field.widthM, 1.0, 500.0);
    return projection(x, y, x / length, y / width);
}

TrackerPitchProjection TrackerPitchProjector::fromFieldMeters(const std::optional<TrackerFieldModel> &field, double x,
                                                              double y)
{
    return fromFieldMeters(field.value_or(TrackerFieldModel{}), x, y);
}
