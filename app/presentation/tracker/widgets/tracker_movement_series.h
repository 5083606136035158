#pragma once

#include "presentation/tracker/models/action_tracker_protocol.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

class QPainter;

// Rules shared by the movement map, the timeline, the telemetry and the speed and heart-rate
// charts: tracks of a mixed point list, time spans, standing points, chart scales and labels.
namespace analytics {

// The points cut into tracks, one per player, recording and Live; points without any id are
// split at track breaks and at pauses of more than 20 minutes. Tracks come in the order their
// keys first appear, each sorted by time.
QList<QList<ActionTrackerGpsPoint>> movementTrackSeries(const QList<ActionTrackerGpsPoint> &points);

// "p:<player>|s:<recording>|l:<Live>" (missing ids as 0) when any id is positive, else
// "legacy:<breakIndex>".
QString movementTrackKey(const ActionTrackerGpsPoint &point, int breakIndex);

// The smallest positive time (0 when none) and the largest time (at least 0).
qint64 movementMinTime(const QList<ActionTrackerGpsPoint> &points);
qint64 movementMaxTime(const QList<ActionTrackerGpsPoint> &points);

// Indexes of the points of one time-ordered track at which the player stood: a step of at most
// 0.45 m or slower than 1.5 km/h that continues the previous point within 10 s.
QList<int> movementStationaryIndexes(const QList<ActionTrackerGpsPoint> &points);

// The finite speeds within 0..36 km/h, in their order.
QList<double> stableChartSpeedSamples(const QList<double> &speeds);

// Top of the speed chart's scale in km/h, within 10..38.
double speedChartMax(const QList<double> &speeds, double maxSpeed, double highSpeedThreshold,
                     double sprintThreshold);

// Colour of a heart-rate zone "z1".."z5" (z1 and unknown codes share one).
QColor analyticsZoneColor(const QString &zone);

// "Фамилия И." for several words, a single word cut to 10 characters and "…", "Игрок" for none.
QString shortAnalyticsName(const QString &name);

// "mm:ss" of milliseconds from the start (minutes not wrapped); "00:00" below 1 ms.
QString movementMatchClockLabel(qint64 ms);

// Draws a one-line semibold label: its top-left corner at `position` with `alignLeft`, else
// centred on it.
void paintChartText(QPainter &painter, const QString &text, QPointF position, const QColor &colour,
                    double fontSize, bool alignLeft = false);

} // namespace analytics
