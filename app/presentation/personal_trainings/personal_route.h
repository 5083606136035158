#pragma once

#include "presentation/personal_trainings/personal_movement_summary.h"
#include "presentation/tracker/models/action_tracker_protocol.h"

#include <QList>

#include <optional>

// Haversine distance in metres between two positions in degrees.
double personalHaversineM(double lat1, double lon1, double lat2, double lon2);

// True when a position can be a real fix: neither coordinate zero or within 0.000001 of it.
bool personalPositionUsable(double latitude, double longitude);

// The route of a personal Live: checks each GPS fix against the one before, turns it into a
// route point with its step, speed and running totals, and keeps the newest points for the
// map. The totals and the movement summary cover every accepted point of the Live.
class PersonalRoute
{
public:
    static constexpr double speedLimitKmh = 36.0;
    static constexpr int keptPoints = 1200;

    enum class Verdict {
        ignored,  // no usable position
        rejected, // faster than a player runs
        accepted,
    };

    struct Outcome
    {
        Verdict verdict = Verdict::ignored;
        ActionTrackerGpsPoint point; // the route point when accepted
    };

    // `durationSec` is the Live's duration for the average speed; `nowMs` stands in for a
    // fix without a time.
    Outcome add(const ActionTrackerGpsPoint &fix, qint64 nowMs, qint64 durationSec,
                std::optional<qint64> liveSessionId, qint64 playerId);

    // Starts over (a new Live).
    void clear();
    // A restored Live goes on from the server's totals.
    void restoreTotals(double distanceM, double maxSpeedKmh, double avgSpeedKmh);

    const QList<ActionTrackerGpsPoint> &points() const { return m_points; }
    qint64 nextIndex() const { return m_nextIndex; }
    double distanceM() const { return m_distanceM; }
    double maxSpeedKmh() const { return m_maxSpeedKmh; }
    double avgSpeedKmh() const { return m_avgSpeedKmh; }
    LiveMovementSummary movement() const { return m_movement.summary(); }

private:
    QList<ActionTrackerGpsPoint> m_points;
    LiveMovementAccumulator m_movement;
    qint64 m_nextIndex = 0;
    double m_distanceM = 0.0;
    double m_maxSpeedKmh = 0.0;
    double m_avgSpeedKmh = 0.0;
};
