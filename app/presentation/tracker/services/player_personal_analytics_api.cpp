#include "presentation/tracker/services/player_personal_analytics_api.h"

#include "core/json/json_value.h"
#include "core/network/endpoints.h"

#include <QCborArray>
#include <QDateTime>

#include <algorithm>
#include <vector>

PlayerPersonalAnalyticsApi::PlayerPersonalAnalyticsApi(qint64 userId, std::optional<qint64> playerId)
    : PlayerPersonalAnalyticsApi(userId, playerId, Endpoints::trackerApiBase())
{
}

PlayerPersonalAnalyticsApi::PlayerPersonalAnalyticsApi(qint64 userId, std::optional<qint64> playerId, QString baseUrl)
    : ZorevizIruApi(baseUrl)
    , m_userId(userId)
    , m_playerId(playerId.value_or(userId))
    , m_personal(baseUrl)
{
}

bool PlayerPersonalAnalyticsApi::rowBelongsToPersonalPlayer(const QCborMap &row) const
{
    QList<qint64> named;
    for (const QStringView key : {u"player_id", u"playerId", u"user_id", u"userId", u"owner_user_id", u"ownerUserId"}) {
        const auto id = json::wholeByText(row.value(key.toString()));
        if (id && *id > 0)
            named.append(*id);
    }
    return named.isEmpty() || named.contains(m_playerId) || named.contains(m_userId);
}

bool PlayerPersonalAnalyticsApi::pointBelongsToPersonalPlayer(const ActionTrackerGpsPoint &point) const
{
    if (!point.playerId || *point.playerId <= 0)
        return true;
    return *point.playerId == m_playerId || *point.playerId == m_userId;
}

std::optional<int> PlayerPersonalAnalyticsApi::clockMinutes(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QStringList parts = text.split(u':');
    if (parts.size() < 2)
        return std::nullopt;
    bool hoursOk = false;
    bool minutesOk = false;
    const int hours = parts.at(0).toInt(&hoursOk);
    const int minutes = parts.at(1).toInt(&minutesOk);
    if (!hoursOk || !minutesOk)
        return std::nullopt;
    return hours * 60 + minutes;
}

bool PlayerPersonalAnalyticsApi::matchesTime(const QString &createdAt, const QString &fromTime, const QString &toTime)
{
    if (fromTime.trimmed().isEmpty() && toTime.trimmed().isEmpty())
        return true;
    QString text = createdAt;
    const qsizetype blank = text.indexOf(u' ');
    if (blank >= 0)
        text[blank] = u'T';
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return true;
    // A time with a zone counts in UTC, one without in its own clock.
    const QTime clock = parsed.timeSpec() == Qt::LocalTime ? parsed.time() : parsed.toUTC().time();
    const int minute = clock.hour() * 60 + clock.minute();
    if (const auto from = clockMinutes(fromTime); from && minute < *from)
        return false;
    if (const auto to = clockMinutes(toTime); to && minute > *to)
        return false;
    return true;
}

QCoro::Task<Result<QList<TrackerPlayerOption>>> PlayerPersonalAnalyticsApi::loadPlayers(qint64 teamId)
{
    auto options = co_await ZorevizIruApi::loadPlayers(teamId);
    if (!options)
        co_return options;
    QList<TrackerPlayerOption> own;
    for (const TrackerPlayerOption &option : *options) {
        if (option.id == m_playerId || option.id == m_userId || option.hasIdentity(m_playerId)
            || option.hasIdentity(m_userId))
            own.append(option);
    }
    co_return own;
}

QCoro::Task<Result<QList<TrackerSessionModel>>> PlayerPersonalAnalyticsApi::loadSessions(qint64 teamId,
                                                                                         TrackerSessionsQuery query)
{
    const auto rows = co_await m_personal.loadSessions(std::clamp(query.limit.value_or(defaultSessionLimit), 1, 500),
                                                       m_playerId, teamId, m_userId, query.date);
    if (!rows)
        co_return Result<QList<TrackerSessionModel>>::failure(rows.error());

    QList<TrackerSessionModel> sessions;
    for (QCborMap row : *rows) {
        if (!rowBelongsToPersonalPlayer(row))
            continue;
        row.insert(QStringLiteral("personal_session"), 1);
        row.insert(QStringLiteral("session_kind"), QStringLiteral("personal"));
        row.insert(QStringLiteral("participants_count"), 1);
        row.insert(QStringLiteral("participant_ids"), QCborArray{m_playerId});
        const TrackerSessionModel session = TrackerSessionModel::fromJson(row);
        if (session.id > 0 && matchesTime(session.createdAt, query.fromTime, query.toTime))
            sessions.append(session);
    }
    std::stable_sort(sessions.begin(), sessions.end(), [](const TrackerSessionModel &a, const TrackerSessionModel &b) {
        return a.createdAt > b.createdAt;
    });
    co_return sessions;
}

QCoro::Task<Result<QList<ActionTrackerGpsPoint>>> PlayerPersonalAnalyticsApi::loadOwnPoints(qint64 sessionId,
                                                                                            qint64 teamId)
{
    auto points = co_await m_personal.loadSessionPoints(pointsPerSession, sessionId, teamId, m_userId);
    if (!points)
        co_return points;
    QList<ActionTrackerGpsPoint> own;
    for (const ActionTrackerGpsPoint &point : *points) {
        if (pointBelongsToPersonalPlayer(point))
            own.append(point);
    }
    co_return own;
}

QCoro::Task<Result<QList<ActionTrackerGpsPoint>>> PlayerPersonalAnalyticsApi::loadSessionPoints(
    std::optional<qint64> playerId, std::optional<qint64> sessionId, qint64 teamId, TrackerPointsQuery query)
{
    Q_UNUSED(playerId)
    if (sessionId.value_or(0) > 0)
        co_return co_await loadOwnPoints(*sessionId, teamId);

    const auto sessions = co_await loadSessions(
        teamId, TrackerSessionsQuery{.date = query.date, .fromTime = query.fromTime, .toTime = query.toTime,
                                     .limit = sessionsForPoints});
    if (!sessions)
        co_return Result<QList<ActionTrackerGpsPoint>>::failure(sessions.error());
    if (sessions->isEmpty())
        co_return QList<ActionTrackerGpsPoint>();

    // All loads start at once (tasks run eagerly up to their first wait) and are awaited in
    // the order of the sessions; every one is awaited, even after a failure.
    std::vector<QCoro::Task<Result<QList<ActionTrackerGpsPoint>>>> loads;
    for (qsizetype i = 0; i < std::min<qsizetype>(sessions->size(), newestSessionsWithPoints); ++i)
        loads.push_back(loadOwnPoints(sessions->at(i).id, teamId));
    QList<ActionTrackerGpsPoint> points;
    QString error;
    for (auto &load : loads) {
        const auto loaded = co_await load;
        if (!loaded) {
            if (error.isEmpty())
                error = loaded.error();
            continue;
        }
        points.append(*loaded);
    }
    if (!error.isEmpty())
        co_return Result<QList<ActionTrackerGpsPoint>>::failure(error);
    std::stable_sort(points.begin(), points.end(), [](const ActionTrackerGpsPoint &a, const ActionTrackerGpsPoint &b) {
        return a.timeMs < b.timeMs;
    });
    co_return points;
}

QCoro::Task<QList<TrackerHeatPoint>> PlayerPersonalAnalyticsApi::loadHeatmap(qint64, std::optional<qint64>,
                                                                             std::optional<qint64>, TrackerTimeFilter)
{
    co_return QList<TrackerHeatPoint>();
}

QCoro::Task<TrackerDashboardModel> PlayerPersonalAnalyticsApi::loadDashboard(qint64, TrackerTimeFilter)
{
    co_return TrackerDashboardModel{};
}

QCoro::Task<QCborMap> PlayerPersonalAnalyticsApi::loadHeartRateSummary(std::optional<qint64>,
                                                                       std::optional<qint64> sessionId, QString,
                                                                       qint64 teamId, TrackerHeartRateQuery query)
{
    co_return co_await ZorevizIruApi::loadHeartRateSummary(m_playerId, sessionId, QStringLiteral("personal"), teamId,
                                                            std::move(query));
}

QCoro::Task<QCborMap> PlayerPersonalAnalyticsApi::loadTrainingReportHeartRate(std::optional<qint64>, qint64 sessionId,
                                                                              qint64 teamId)
{
    co_return co_await ZorevizIruApi::loadTrainingReportHeartRate(m_playerId, sessionId, teamId);
}
