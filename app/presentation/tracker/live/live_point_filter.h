#pragma once

#include <QString>

#include <optional>

// The position filter of a team Live: each point is judged against the anchor (the last
// accepted point) so that jumps, repeated times and impossible speeds do not count as
// distance. Times are the tracker's own, in milliseconds.
class LivePointFilter
{
public:
    struct Anchor
    {
        double latitude = 0.0;
        double longitude = 0.0;
        qint64 timeMs = 0;
    };

    struct Verdict
    {
        bool accepted = false;
        bool counted = false;       // a move that adds distance and speed
        bool becomesAnchor = false;
        double speedKmh = 0.0;      // counted speed; 0 unless counted
        double rawSpeedKmh = 0.0;   // speed from the anchor before filtering; 0 when none
        double distanceM = 0.0;     // counted distance; 0 unless counted
        QString rejectReason;
    };

    static Verdict judge(const std::optional<Anchor> &anchor, double latitude, double longitude, qint64 timeMs);

    // Below a millionth of a degree on both axes there is no satellite fix.
    static bool hasFix(double latitude, double longitude);
    // Haversine on a sphere of 12,742 km diameter, in metres.
    static double distanceM(double lat1, double lon1, double lat2, double lon2);
};
