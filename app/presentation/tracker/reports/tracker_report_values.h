#pragma once

#include "presentation/tracker/reports/tracker_training_report_models.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <cmath>

// Values that the report's views, painters and exports read alike from one training report,
// so that every place draws the same thresholds, time labels, spans and player lists. All
// are pure functions of their arguments.
namespace tracker_report {

// The sprint threshold in km/h: the lower bound of the first speed zone whose label holds
// "спринт" (any case), else 18.
double sprintThreshold(const TrackerTrainingReport &report);
// The high-intensity threshold: the first zone whose label holds "высок", else 14.
double hsrThreshold(const TrackerTrainingReport &report);

// "m:ss" below an hour, "h:mm" from an hour up; whole seconds, halves away from zero.
QString elapsedLabel(qint64 ms);
// The time of a heart-rate sample for ordering: its time, else its minute of the training.
qint64 hrPointSortKey(const TrackerHeartRatePoint &point);
// "Иван П." for "Иван Петров", a single word cut at 10 characters with "…", "Игрок" for none.
QString shortPlayerName(const QString &name);
// The samples with a heart rate, grouped by player (id, else trimmed name, else the team),
// each group in time order, the groups ordered by their first sample's player name.
QList<QList<TrackerHeartRatePoint>> hrPointGroups(const QList<TrackerHeartRatePoint> &points);
// The length of the report's time axis: the span of its route times when that is above 0 and
// at most 12 hours, else its duration label ("h:m:s" or "m:s"), at most 12 hours.
qint64 timelineDurationMs(const TrackerTrainingReport &report);
// The row took part: any GPS point, session, distance, speed, heart rate or load.
bool isSessionPlayer(const TrackerTrainingPlayerRow &row);
// The report's rows that took part, or all its rows when none did.
QList<TrackerTrainingPlayerRow> reportPlayers(const TrackerTrainingReport &report);
// "Кардиодатчик" for a Polar or H10 belt; otherwise the trimmed name.
QString displayDeviceName(const QString &name);

// The glyph and colour (ARGB) of an event's marker; a "red" event is red whatever its kind.
QString eventGlyph(const TrackerReportEvent &event);
QRgb eventColor(const TrackerReportEvent &event);
// The order in which event markers are drawn, lower first: GPS gaps, sprints and severe
// events, accelerations and brakings, the rest.
int eventPriority(const TrackerReportEvent &event);

// At most `count` elements spread evenly over the list, the first and the last kept; the
// list itself when it is no longer than that (or `count` is below 1).
template <class T>
QList<T> sampleEvenly(const QList<T> &list, qsizetype count)
{
    const qsizetype length = list.size();
    if (count >= length || count < 1)
        return list;
    QList<T> sampled;
    sampled.reserve(count);
    if (count == 1) {
        sampled.append(list.constFirst());
        return sampled;
    }
    for (qsizetype i = 0; i < count; ++i)
        sampled.append(list.at(qsizetype(std::floor(double(i) * double(length - 1) / double(count - 1) + 0.5))));
    return sampled;
}

} // namespace tracker_report
