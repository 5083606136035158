#pragma once

// Small inline geometry shared by the analytics sources; not part of their interface.

#include "presentation/tracker/models/action_tracker_protocol.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace analytics::detail {

inline double toRadians(double degrees)
{
    return degrees * (std::numbers::pi / 180.0);
}

inline double latitudeCosine(double latitude)
{
    return std::cos(toRadians(latitude));
}

// Haversine distance in metres with the latitudes' cosines given, so that a pass over a track
// computes each point's cosine once. The earth's diameter is 12,742,000 m.
inline double haversine(double lat1, double lon1, double cos1, double lat2, double lon2, double cos2)
{
    const double halfDLat = std::sin(toRadians(lat2 - lat1) / 2.0);
    const double halfDLon = std::sin(toRadians(lon2 - lon1) / 2.0);
    const double h = halfDLat * halfDLat + cos1 * cos2 * halfDLon * halfDLon;
    return 12'742'000.0 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h));
}

// The cosine of the change of heading at b on the way a -> b -> c, on flat vectors in degrees
// whose longitude is scaled by `cosB`, the cosine of b's latitude; nothing when a leg is
// (almost) zero.
inline bool headingCosine(const ActionTrackerGpsPoint &a, const ActionTrackerGpsPoint &b,
                          const ActionTrackerGpsPoint &c, double cosB, double &cosine)
{
    const double ux = (b.longitude - a.longitude) * cosB;
    const double uy = b.latitude - a.latitude;
    const double wx = (c.longitude - b.longitude) * cosB;
    const double wy = c.latitude - b.latitude;
    const double lu = std::sqrt(ux * ux + uy * uy);
    const double lw = std::sqrt(wx * wx + wy * wy);
    if (lu <= 1e-12 || lw <= 1e-12)
        return false;
    cosine = std::clamp((ux * wx + uy * wy) / (lu * lw), -1.0, 1.0);
    return true;
}

// The change of heading in radians (0 for a zero leg).
inline double headingChange(const ActionTrackerGpsPoint &a, const ActionTrackerGpsPoint &b,
                            const ActionTrackerGpsPoint &c, double cosB)
{
    double cosine = 1.0;
    return headingCosine(a, b, c, cosB, cosine) ? std::acos(cosine) : 0.0;
}

// Whether the heading changes by more than `threshold` radians, whose cosine is given. Far
// from the threshold the cosine decides alone; near it the arc cosine is taken, so the answer
// is always that of acos(cosine) > threshold.
inline bool turnsMoreThan(const ActionTrackerGpsPoint &a, const ActionTrackerGpsPoint &b,
                          const ActionTrackerGpsPoint &c, double cosB, double threshold, double cosThreshold)
{
    double cosine = 1.0;
    if (!headingCosine(a, b, c, cosB, cosine))
        return false;
    if (cosine < cosThreshold - 1e-9)
        return true;
    if (cosine > cosThreshold + 1e-9)
        return false;
    return std::acos(cosine) > threshold;
}

} // namespace analytics::detail
