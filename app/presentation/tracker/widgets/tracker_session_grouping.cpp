#include "presentation/tracker/widgets/tracker_session_grouping.h"

#include "core/time/moscow_time.h"
#include "presentation/tracker/widgets/tracker_analytics_text_p.h"
#include "presentation/tracker/widgets/tracker_analytics_thresholds.h"

#include <QCborValue>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

using T = AnalyticsThresholds;

namespace {

const QTimeZone &wallClockZone()
{
    static const QTimeZone zone{int(T::moscowOffsetSec)};
    return zone;
}

// The wall-clock fields read as if they were UTC, in milliseconds: the number that names a
// training formed by time.
qint64 wallClockMs(const QDateTime &wallClock)
{
    return wallClock.toMSecsSinceEpoch() + T::moscowOffsetSec * 1000;
}

QString ymd(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

double sessionScore(const TrackerSessionModel &session)
{
    return double(session.participantsCount) * 1'000'000.0 + double(session.heartRateSamplesCount) * 100.0
           + session.distanceM + double(session.durationSec) + session.maxSpeedKmh;
}

// The recording's start: its date less its duration (the date when the duration is unknown).
std::optional<QDateTime> sessionStart(const TrackerSessionModel &session, const std::optional<QDateTime> &date)
{
    if (!date)
        return std::nullopt;
    return session.durationSec > 0 ? date->addSecs(-session.durationSec) : *date;
}

bool moreThanWindowApart(const QDateTime &a, const QDateTime &b)
{
    return std::abs(a.toMSecsSinceEpoch() - b.toMSecsSinceEpoch()) > T::trainingMatchWindowSec * 1000;
}

QString describingText(const TrackerSessionModel &session)
{
    return (session.source + u' ' + session.deviceName + u' ' + session.title).toLower();
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

const char16_t *const shortMonths[] = {u"янв.", u"февр.", u"мар.", u"апр.", u"мая", u"июн.",
                                       u"июл.", u"авг.", u"сент.", u"окт.", u"нояб.", u"дек."};

} // namespace

const TrackerSessionModel &TrackerTrainingGroup::representative() const
{
    const TrackerSessionModel *best = &sessions.first();
    double bestScore = sessionScore(*best);
    for (const TrackerSessionModel &session : sessions) {
        const double score = sessionScore(session);
        if (score > bestScore) {
            best = &session;
            bestScore = score;
        }
    }
    return *best;
}

namespace analytics {

std::optional<QDateTime> trackerMoscowDateTime(const QString &text)
{
    const auto instant = trackerServerUtc(QCborValue(text));
    if (!instant)
        return std::nullopt;
    return instant->toTimeZone(wallClockZone());
}

std::optional<QDateTime> trackerSessionDate(const TrackerSessionModel &session)
{
    const QString text = session.createdAt.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const auto wallClock = trackerMoscowDateTime(text);
    if (!wallClock)
        return std::nullopt;
    const QTime time = wallClock->time();
    return QDateTime(wallClock->date(), QTime(time.hour(), time.minute()), wallClockZone());
}

std::optional<QDateTime> trackerInlineSessionDateTime(const TrackerSessionModel &session)
{
    return trackerMoscowDateTime(session.createdAt);
}

bool trackerSameDay(const QDateTime &a, const QDateTime &b)
{
    return a.date() == b.date();
}

QList<TrackerTrainingGroup> groupTrackerSessions(const QList<TrackerSessionModel> &sessions)
{
    struct Dated
    {
        TrackerSessionModel session;
        std::optional<QDateTime> date;
    };
    QList<Dated> sorted;
    sorted.reserve(sessions.size());
    for (const TrackerSessionModel &session : sessions)
        sorted.append(Dated{session, trackerSessionDate(session)});
    std::stable_sort(sorted.begin(), sorted.end(), [](const Dated &a, const Dated &b) {
        if (a.date.has_value() != b.date.has_value())
            return a.date.has_value();
        if (a.date && *a.date != *b.date)
            return *a.date < *b.date;
        return a.session.id < b.session.id;
    });

    QList<TrackerTrainingGroup> groups;
    QHash<QString, qsizetype> keyed;
    for (const Dated &entry : std::as_const(sorted)) {
        const TrackerSessionModel &session = entry.session;
        const std::optional<QDateTime> &date = entry.date;
        if (session.personalSession) {
            groups.append(TrackerTrainingGroup{QStringLiteral("personal:") + QString::number(session.id), {session}, date, {}});
            continue;
        }
        const QString serverKey = session.sessionGroupKey.trimmed();
        if (!serverKey.isEmpty()) {
            const QString key = QStringLiteral("team:") + (date ? ymd(date->date()) : QStringLiteral("unknown")) + u':'
                                + serverKey;
            const auto found = keyed.constFind(key);
            if (found != keyed.constEnd()) {
                groups[*found].sessions.append(session);
            } else {
                keyed.insert(key, groups.size());
                groups.append(TrackerTrainingGroup{key, {session}, date, serverKey});
            }
            continue;
        }

        // Only the day's latest keyless team training is a candidate; an earlier one is never
        // revisited.
        bool joined = false;
        const std::optional<QDateTime> start = sessionStart(session, date);
        for (qsizetype i = groups.size() - 1; i >= 0; --i) {
            TrackerTrainingGroup &group = groups[i];
            const bool allPersonal = std::all_of(group.sessions.cbegin(), group.sessions.cend(),
                                                 [](const TrackerSessionModel &s) { return s.personalSession; });
            if (allPersonal || !group.groupKey.isEmpty() || !date || !group.date || !trackerSameDay(*date, *group.date))
                continue;
            const std::optional<QDateTime> groupStart = sessionStart(group.sessions.first(), group.date);
            const bool endsApart = moreThanWindowApart(*date, *group.date);
            const bool startsApart = start && groupStart ? moreThanWindowApart(*start, *groupStart)
                                                         : T::missingStartDifferenceSec > T::trainingMatchWindowSec;
            if (!(endsApart && startsApart)) {
                group.sessions.append(session);
                joined = true;
            }
            break;
        }
        if (!joined) {
            const QString key = QStringLiteral("team:time:")
                                + QString::number(date ? wallClockMs(*date) : session.id);
            groups.append(TrackerTrainingGroup{key, {session}, date, {}});
        }
    }

    std::stable_sort(groups.begin(), groups.end(), [](const TrackerTrainingGroup &a, const TrackerTrainingGroup &b) {
        if (a.date.has_value() != b.date.has_value())
            return a.date.has_value();
        if (a.date)
            return *a.date > *b.date;
        return a.representative().id > b.representative().id;
    });
    return groups;
}

QString formatSessionDateTime(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("без времени");
    const auto wallClock = trackerMoscowDateTime(text);
    if (!wallClock)
        return text;
    const QDate date = wallClock->date();
    const QTime time = wallClock->time();
    return twoDigits(date.day()) + u'.' + twoDigits(date.month()) + u'.' + QString::number(date.year()) + u' '
           + twoDigits(time.hour()) + u':' + twoDigits(time.minute());
}

QString trackerCalendarLongDateLabel(const QDate &date)
{
    QString weekday = MoscowTime::weekdayName(date.dayOfWeek());
    if (!weekday.isEmpty())
        weekday[0] = weekday.at(0).toUpper();
    return weekday + QStringLiteral(", ") + QString::number(date.day()) + u' ' + MoscowTime::monthNameGenitive(date.month())
           + u' ' + QString::number(date.year());
}

QString trackerCalendarDateLabel(const QDate &date)
{
    const int month = date.month();
    const QString name = month >= 1 && month <= 12 ? QString::fromUtf16(shortMonths[month - 1]) : QString();
    return QString::number(date.day()) + u' ' + name + u' ' + QString::number(date.year());
}

QString trackerMonthTitle(const QDate &date)
{
    return MoscowTime::monthName(date.month()) + u' ' + QString::number(date.year());
}

QString trackerSessionTime(const TrackerSessionModel &session)
{
    if (const auto date = trackerSessionDate(session))
        return twoDigits(date->time().hour()) + u':' + twoDigits(date->time().minute());
    return session.createdAt.isEmpty() ? QStringLiteral("без времени") : session.createdAt;
}

QString trackerSensorDuration(qint64 preferredSeconds, qint64 fallbackSeconds)
{
    const qint64 seconds = preferredSeconds > 0 ? preferredSeconds : fallbackSeconds;
    if (seconds < 1)
        return QStringLiteral("время не записано");
    const qint64 hours = seconds / 3600;
    const int minutes = int((seconds % 3600) / 60);
    const int rest = int(seconds % 60);
    if (hours > 0)
        return QString::number(hours) + QStringLiteral(" ч ") + twoDigits(minutes) + QStringLiteral(" мин");
    if (minutes < 1)
        return QString::number(rest) + QStringLiteral(" с");
    return QString::number(minutes) + QStringLiteral(" мин ") + twoDigits(rest) + QStringLiteral(" с");
}

bool trackerSessionHasPolar(const TrackerSessionModel &session)
{
    if (session.heartRateSamplesCount >= 1 || session.polarDurationSec >= 1)
        return true;
    static const QRegularExpression hr(QStringLiteral("(^|[^a-z])hr([^a-z]|$)"));
    const QString text = describingText(session);
    return text.contains(u"polar") || text.contains(u"h10") || text.contains(u"heart") || text.contains(u"пульс")
           || hr.match(text).hasMatch();
}

bool trackerSessionHasGps(const TrackerSessionModel &session)
{
    if (session.gpsDurationSec >= 1 || session.distanceM > 0)
        return true;
    const QString text = describingText(session);
    return text.contains(u"gps") || text.contains(u"трек") || text.contains(u"tracker") || text.contains(u"$atp");
}

QString trackerSessionSourceLabel(const TrackerSessionModel &session)
{
    const bool polar = trackerSessionHasPolar(session);
    const bool gps = trackerSessionHasGps(session);
    if (polar && gps)
        return QStringLiteral("Кардио + GPS");
    if (polar)
        return QStringLiteral("Кардио");
    if (gps)
        return QStringLiteral("GPS");
    return session.personalSession ? QStringLiteral("личная") : QStringLiteral("командная");
}

QString trackerInlineNormalizeName(const QString &text)
{
    return detail::words(text.toLower()).join(u' ');
}

QList<TrackerSessionModel> trackerInlinePlayerDaySessions(const TrackerPlayerOption &player,
                                                          const QList<TrackerSessionModel> &sessions)
{
    const QString playerName = trackerInlineNormalizeName(player.name);
    QList<TrackerSessionModel> mine;
    for (const TrackerSessionModel &session : sessions) {
        const QString name = trackerInlineNormalizeName(session.playerName.value_or(QString()));
        if ((session.playerId && *session.playerId == player.id) || (!name.isEmpty() && name == playerName))
            mine.append(session);
    }
    return mine;
}

} // namespace analytics
