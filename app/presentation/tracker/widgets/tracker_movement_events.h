#pragma once

#include "presentation/tracker/widgets/tracker_analytics_icons.h"
#include "presentation/tracker/widgets/tracker_track_validation.h"

#include <QColor>
#include <QList>
#include <QString>

// One movement event of a track: a run of segments of one band or of acceleration, a turn at
// one point, or a standing phase.
struct MovementEvent
{
    QString kind;                 // "walk", "run", "hir", "sprint", "accel", "decel", "turn" or "stop"
    int index = 0;                // first point; for a turn, the turn point
    qint64 startTimeMs = 0;
    qint64 endTimeMs = 0;         // the start for a turn
    double distanceM = 0.0;       // 0 for turns and stops
    double maxSpeedKmh = 0.0;     // a turn: the higher of the speeds around it; 0 for stops
    double peakAccelerationMps2 = 0.0; // "decel": the lowest; a turn: of the segment leaving it
    double turnAngleDeg = 0.0;
    double speedBeforeKmh = 0.0;  // turns only
    double speedAfterKmh = 0.0;   // turns only

    friend bool operator==(const MovementEvent &, const MovementEvent &) = default;
};

namespace analytics {

// The events of a track sorted by start time (equal starts in no defined order); fewer than
// 2 points give none. The thresholds are the club team's, in km/h.
QList<MovementEvent> movementEvents(const ValidatedTrack &points, double hirKmh, double sprintKmh);

// The angle in degrees between the directions a -> b and b -> c (0 straight on, 180 a full
// reversal; 0 when a leg has no length).
double movementTurnAngle(const ActionTrackerGpsPoint &a, const ActionTrackerGpsPoint &b,
                         const ActionTrackerGpsPoint &c);

AnalyticsIcon movementEventIcon(const QString &kind);
QColor movementEventColor(const QString &kind);

} // namespace analytics
