#pragma once

#include "presentation/tracker/models/tracker_pro_models.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A training of one day: the recordings of one team training, or one personal recording.
struct TrackerTrainingGroup
{
    QString key;
    QList<TrackerSessionModel> sessions; // at least one
    std::optional<QDateTime> date;       // wall-clock date of the first recording
    QString groupKey;                    // the server's team-training id; empty for groups formed here

    // The most complete recording: the first, replaced by any later one with a strictly
    // higher score (participants x 1,000,000 + heart-rate samples x 100 + distance + duration
    // + max speed).
    const TrackerSessionModel &representative() const;
};

// Dates of the analytics are wall-clock values: a QDateTime in Moscow time (a fixed UTC+3
// offset), whose date() and time() are the Moscow calendar and clock on any device.
namespace analytics {

// A server time stamp on the Moscow wall clock; none when it cannot be read. A time stamp
// without a zone is UTC.
std::optional<QDateTime> trackerMoscowDateTime(const QString &text);
// The recording's created-at time on the wall clock, to the minute.
std::optional<QDateTime> trackerSessionDate(const TrackerSessionModel &session);
std::optional<QDateTime> trackerInlineSessionDateTime(const TrackerSessionModel &session);
bool trackerSameDay(const QDateTime &a, const QDateTime &b);

// The recordings as trainings, newest first: a personal recording alone; team recordings by
// the server's group key and day, else by time (ending or starting within 8 minutes of the
// day's latest keyless training).
QList<TrackerTrainingGroup> groupTrackerSessions(const QList<TrackerSessionModel> &sessions);

// "dd.MM.yyyy HH:mm" on the wall clock; the text itself when unreadable, "без времени" when empty.
QString formatSessionDateTime(const QString &text);
// "Среда, 5 марта 2025"
QString trackerCalendarLongDateLabel(const QDate &date);
// "5 мар. 2025"
QString trackerCalendarDateLabel(const QDate &date);
// "март 2025"
QString trackerMonthTitle(const QDate &date);
// "HH:mm" of the recording's date; its created-at text without a date, "без времени" when empty.
QString trackerSessionTime(const TrackerSessionModel &session);
// "1 ч 02 мин", "2 мин 05 с", "59 с" of the preferred seconds (else the fallback), or
// "время не записано".
QString trackerSensorDuration(qint64 preferredSeconds, qint64 fallbackSeconds);

// Whether a recording carries heart-rate data, GPS data, and the label for both.
bool trackerSessionHasPolar(const TrackerSessionModel &session);
bool trackerSessionHasGps(const TrackerSessionModel &session);
QString trackerSessionSourceLabel(const TrackerSessionModel &session);

// Lower-cased, trimmed, inner white space as single blanks.
QString trackerInlineNormalizeName(const QString &text);
// The player's recordings among `sessions`, by id or by name, in their order.
QList<TrackerSessionModel> trackerInlinePlayerDaySessions(const TrackerPlayerOption &player,
                                                          const QList<TrackerSessionModel> &sessions);

} // namespace analytics
