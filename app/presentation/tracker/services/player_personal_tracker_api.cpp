#include "presentation/tracker/services/player_personal_tracker_api.h"

#include "core/json/json_record.h"
#include "core/network/endpoints.h"
#include "presentation/tracker/models/tracker_json_readers.h"

#include <QCborArray>

#include <algorithm>
#include <cmath>

namespace {

using tracker_json::orNull;

const QString emptyBodyText = QStringLiteral("Сервер вернул пустой ответ");

// The personal endpoints' whole numbers: the text form as a decimal integer, else a number
// truncated, so a real 12.0 is 12 here; none otherwise.
std::optional<qint64> integerOf(const QCborValue &value)
{
    if (value.isDouble())
        return json::truncated(value.toDouble());
    return json::wholeByText(value);
}

} // namespace

PlayerPersonalTrackerApi::PlayerPersonalTrackerApi()
    : PlayerPersonalTrackerApi(Endpoints::trackerApiBase())
{
}

PlayerPersonalTrackerApi::PlayerPersonalTrackerApi(QString baseUrl)
    : m_requests(std::move(baseUrl), emptyBodyText)
{
}

QCoro::Task<Result<QCborMap>> PlayerPersonalTrackerApi::get(QString path, QueryItems query) const
{
    return m_requests.get(std::move(path), std::move(query), getTimeout);
}

QCoro::Task<Result<QCborMap>> PlayerPersonalTrackerApi::post(QString path, QCborMap body) const
{
    return m_requests.post(std::move(path), trackerLiveWithoutNulls(body), postTimeout);
}

QCoro::Task<Result<qint64>> PlayerPersonalTrackerApi::startLiveSession(QString activityType,
                                                                       std::optional<qint64> batteryPercent,
                                                                       std::optional<qint64> clubId, QString deviceName,
                                                                       QString deviceUuid, bool fieldRequired,
                                                                       qint64 playerId, QString source, qint64 teamId,
                                                                       qint64 userId)
{
    const QCborMap body{{QStringLiteral("club_id"), orNull(clubId)},
                        {QStringLiteral("team_id"), teamId},
                        {QStringLiteral("user_id"), userId},
                        {QStringLiteral("owner_user_id"), userId},
                        {QStringLiteral("player_id"), playerId},
                        {QStringLiteral("device_uuid"), deviceUuid},
                        {QStringLiteral("device_name"), deviceName},
                        {QStringLiteral("source"), source},
                        {QStringLiteral("activity_type"), activityType},
                        {QStringLiteral("field_required"), fieldRequired ? 1 : 0},
                        {QStringLiteral("battery_percent"), orNull(batteryPercent)},
                        {QStringLiteral("personal_session"), 1},
                        {QStringLiteral("started_by_role"), QStringLiteral("player")},
                        {QStringLiteral("notify_coach"), 1}};
    const auto reply = co_await post(QStringLiteral("/player_start_live_session.php"), body);
    if (!reply)
        co_return Result<qint64>::failure(reply.error());
    co_return json::wholeByText(json::firstPresent(*reply, {u"live_session_id", u"id"})).value_or(0);
}

QCoro::Task<Result<QCborMap>> PlayerPersonalTrackerApi::stopLiveSession(qint64 liveSessionId, qint64 teamId,
                                                                        qint64 userId)
{
    const QCborMap body{{QStringLiteral("live_session_id"), liveSessionId},
                        {QStringLiteral("team_id"), teamId},
                        {QStringLiteral("owner_user_id"), userId},
                        {QStringLiteral("create_final_session"), 1},
                        {QStringLiteral("notify_coach"), 1}};
    co_return co_await post(QStringLiteral("/player_stop_live_session.php"), body);
}

QCoro::Task<Status> PlayerPersonalTrackerApi::heartbeatLiveSession(qint64 liveSessionId, QCborMap snapshot,
                                                                   QString statusText, qint64 teamId, qint64 userId)
{
    QCborMap body{{QStringLiteral("live_session_id"), liveSessionId},
                  {QStringLiteral("team_id"), teamId},
                  {QStringLiteral("owner_user_id"), userId},
                  {QStringLiteral("status_text"), statusText}};
    if (const QCborValue activity = snapshot.value(QStringLiteral("activity_type")); json::isPresent(activity))
        body.insert(QStringLiteral("activity_type"), activity);
    body.insert(QStringLiteral("snapshot"), snapshot);
    co_return statusOf(co_await post(QStringLiteral("/player_heartbeat_live_session.php"), body));
}

QCoro::Task<Result<QCborMap>> PlayerPersonalTrackerApi::saveHeartRateSample(QString activityType,
                                                                            std::optional<qint64> clubId,
                                                                            qint64 liveSessionId, qint64 playerId,
                                                                            const HeartRateSample &sample,
                                                                            qint64 teamId, qint64 userId)
{
    QCborMap body{{QStringLiteral("club_id"), orNull(clubId)},
                  {QStringLiteral("team_id"), teamId},
                  {QStringLiteral("owner_user_id"), userId},
                  {QStringLiteral("player_id"), playerId},
                  {QStringLiteral("live_session_id"), liveSessionId}};
    appendHeartRateFields(body, sample);
    body.insert(QStringLiteral("personal_session"), 1);
    if (const QString activity = activityType.trimmed(); !activity.isEmpty())
        body.insert(QStringLiteral("activity_type"), activity);
    co_return co_await post(QStringLiteral("/player_save_heart_rate_sample.php"), body);
}

QCoro::Task<Result<QCborMap>> PlayerPersonalTrackerApi::saveLivePoint(std::optional<QString> activityType,
                                                                      TrackerLivePointPayload payload, qint64 userId)
{
    return saveLivePoint(std::move(activityType), payload.toJson(), userId);
}

QCoro::Task<Result<QCborMap>> PlayerPersonalTrackerApi::saveLivePoint(std::optional<QString> activityType,
                                                                      QCborMap point, qint64 userId)
{
    QCborMap body = std::move(point);
    body.insert(QStringLiteral("owner_user_id"), userId);
    body.insert(QStringLiteral("personal_session"), 1);
    body.insert(QStringLiteral("activity_type"), orNull(activityType));
    co_return co_await post(QStringLiteral("/player_save_live_point.php"), body);
}

QCoro::Task<Result<QCborMap>> PlayerPersonalTrackerApi::updateSessionEnvironment(qint64 liveSessionId, double latitude,
                                                                                 double longitude)
{
    const QCborMap body{{QStringLiteral("live_session_id"), liveSessionId},
                        {QStringLiteral("latitude"), latitude},
                        {QStringLiteral("longitude"), longitude}};
    co_return co_await post(QStringLiteral("/player_update_session_environment.php"), body);
}

QCoro::Task<Result<QList<TrackerLiveSessionModel>>> PlayerPersonalTrackerApi::loadPlayerLiveState(qint64 playerId,
                                                                                                 qint64 teamId,
                                                                                                 qint64 userId)
{
    const QueryItems query{
        {QStringLiteral("team_id"), QString::number(teamId)},
        {QStringLiteral("owner_user_id"), QString::number(userId)},
        {QStringLiteral("player_id"), QString::number(playerId)},
    };
    const auto reply = co_await get(QStringLiteral("/player_get_live_state.php"), query);
    if (!reply)
        co_return Result<QList<TrackerLiveSessionModel>>::failure(reply.error());
    const QCborValue rows = reply->value(QStringLiteral("sessions"));
    if (json::isPresent(rows) && !rows.isArray())
        co_return Result<QList<TrackerLiveSessionModel>>::failure(
            QStringLiteral("Некорректный ответ сервера: сессии не список"));
    QList<TrackerLiveSessionModel> sessions;
    for (const QCborMap &row : json::objectElements(rows))
        sessions.append(TrackerLiveSessionModel::fromJson(row));
    co_return sessions;
}

QCoro::Task<Result<QList<QCborMap>>> PlayerPersonalTrackerApi::loadSessions(int limit, qint64 playerId, qint64 teamId,
                                                                            qint64 userId, QString date)
{
    QueryItems query{
        {QStringLiteral("team_id"), QString::number(teamId)},
        {QStringLiteral("owner_user_id"), QString::number(userId)},
        {QStringLiteral("player_id"), QString::number(playerId)},
        {QStringLiteral("limit"), QString::number(std::clamp(limit, 1, 500))},
    };
    if (!date.trimmed().isEmpty())
        query.append({QStringLiteral("date"), date.trimmed()});
    const auto reply = co_await get(QStringLiteral("/player_get_sessions.php"), query);
    if (!reply)
        co_return Result<QList<QCborMap>>::failure(reply.error());

    const QCborValue rows = json::firstPresent(*reply, {u"sessions", u"items"});
    if (json::isPresent(rows) && !rows.isArray())
        co_return Result<QList<QCborMap>>::failure(QStringLiteral("Некорректный ответ сервера: сессии не список"));
    co_return json::objectElements(rows);
}

std::optional<ActionTrackerGpsPoint> PlayerPersonalTrackerApi::pointFromRow(const QCborMap &row)
{
    const JsonRecord record(row);
    ActionTrackerGpsPoint point;
    point.timeMs = integerOf(record.value({u"time_ms", u"timestamp_ms"})).value_or(0);
    point.latitude = json::real(record.value({u"latitude", u"lat"})).value_or(0.0);
    point.longitude = json::real(record.value({u"longitude", u"lng", u"lon"})).value_or(0.0);
    point.speedKmh = record.real({u"speed_kmh"});
    point.distanceDeltaM = record.real({u"distance_delta_m"});
    point.totalDistanceM = record.real({u"total_distance_m"});
    point.pointIndex = integerOf(record.value({u"point_index"}));
    point.liveSessionId = integerOf(record.value({u"live_session_id"}));
    point.sessionId = integerOf(record.value({u"session_id"}));
    point.playerId = integerOf(record.value({u"player_id"}));
    if (!(std::abs(point.latitude) > 0.000001) || !(std::abs(point.longitude) > 0.000001))
        return std::nullopt;
    return point;
}

QCoro::Task<Result<QList<ActionTrackerGpsPoint>>> PlayerPersonalTrackerApi::loadSessionPoints(int limit,
                                                                                             qint64 sessionId,
                                                                                             qint64 teamId,
                                                                                             qint64 userId)
{
    QueryItems query{
        {QStringLiteral("team_id"), QString::number(teamId)},
        {QStringLiteral("owner_user_id"), QString::number(userId)},
    };
    if (sessionId > 0)
        query.append({QStringLiteral("session_id"), QString::number(sessionId)});
    query.append({QStringLiteral("limit"), QString::number(std::clamp(limit, 50, 15000))});
    const auto reply = co_await get(QStringLiteral("/player_get_session_points.php"), query);
    if (!reply)
        co_return Result<QList<ActionTrackerGpsPoint>>::failure(reply.error());

    const QCborValue rows = reply->value(QStringLiteral("points"));
    if (json::isPresent(rows) && !rows.isArray())
        co_return Result<QList<ActionTrackerGpsPoint>>::failure(
            QStringLiteral("Некорректный ответ сервера: точки не список"));
    QList<ActionTrackerGpsPoint> points;
    for (const QCborMap &row : json::objectElements(rows)) {
        if (const auto point = pointFromRow(row))
            points.append(*point);
    }
    co_return points;
}
