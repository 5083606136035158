#include "presentation/tracker/services/player_personal_tracker_api.h"

#include "core/json/legacy_json_record.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "presentation/tracker/models/tracker_pro_models.h"
#include "presentation/tracker/services/tracker_pro_api.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

const QString emptyBodyText = QStringLiteral("Сервер вернул пустой ответ");

// A whole number from its decimal text, else a number truncated; none otherwise.
std::optional<qint64> integerOf(const QJsonValue &value)
{
    if (const auto whole = TrackerJson::wholeByText(value))
        return whole;
    if (value.isDouble())
        return legacy_json::toInteger(value);
    return std::nullopt;
}

} // namespace

PlayerPersonalTrackerApi::PlayerPersonalTrackerApi()
    : PlayerPersonalTrackerApi(Endpoints::trackerApiBase())
{
}

PlayerPersonalTrackerApi::PlayerPersonalTrackerApi(QString baseUrl)
    : m_baseUrl(std::move(baseUrl))
{
    while (m_baseUrl.endsWith(u'/'))
        m_baseUrl.chop(1);
}

QCoro::Task<Result<QJsonObject>> PlayerPersonalTrackerApi::get(QString path, QList<QPair<QString, QString>> query)
{
    QUrl url(m_baseUrl + path);
    url.setQuery(QString()); // the parameters replace whatever query the base carried
    HttpRequest request;
    request.url = HttpClient::withQuery(url, query);
    request.timeout = getTimeout;
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    co_return ZorevizIruApi::decodeReply(response, emptyBodyText);
}

QCoro::Task<Result<QList<QJsonObject>>> PlayerPersonalTrackerApi::loadSessions(int limit, qint64 playerId,
                                                                               qint64 teamId, qint64 userId,
                                                                               QString date)
{
    QList<QPair<QString, QString>> query{
        {QStringLiteral("team_id"), QString::number(teamId)},
        {QStringLiteral("owner_user_id"), QString::number(userId)},
        {QStringLiteral("player_id"), QString::number(playerId)},
        {QStringLiteral("limit"), QString::number(std::clamp(limit, 1, 500))},
    };
    if (!date.trimmed().isEmpty())
        query.append({QStringLiteral("date"), date.trimmed()});
    const auto reply = co_await get(QStringLiteral("/player_get_sessions.php"), query);
    if (!reply)
        co_return Result<QList<QJsonObject>>::failure(reply.error());

    const QJsonValue rows = LegacyJsonRecord(*reply).value({u"sessions", u"items"});
    if (!rows.isUndefined() && !rows.isArray())
        co_return Result<QList<QJsonObject>>::failure(QStringLiteral("Некорректный ответ сервера: сессии не список"));
    QList<QJsonObject> sessions;
    for (const QJsonValue &row : rows.toArray()) {
        if (row.isObject())
            sessions.append(row.toObject());
    }
    co_return sessions;
}

std::optional<ActionTrackerGpsPoint> PlayerPersonalTrackerApi::pointFromRow(const QJsonObject &row)
{
    const LegacyJsonRecord record(row);
    ActionTrackerGpsPoint point;
    point.timeMs = integerOf(record.value({u"time_ms", u"timestamp_ms"})).value_or(0);
    point.latitude = legacy_json::toReal(record.value({u"latitude", u"lat"})).value_or(0.0);
    point.longitude = legacy_json::toReal(record.value({u"longitude", u"lng", u"lon"})).value_or(0.0);
    point.speedKmh = legacy_json::toReal(row.value(u"speed_kmh"));
    point.distanceDeltaM = legacy_json::toReal(row.value(u"distance_delta_m"));
    point.totalDistanceM = legacy_json::toReal(row.value(u"total_distance_m"));
    point.pointIndex = integerOf(row.value(u"point_index"));
    point.liveSessionId = integerOf(row.value(u"live_session_id"));
    point.sessionId = integerOf(row.value(u"session_id"));
    point.playerId = integerOf(row.value(u"player_id"));
    if (!(std::abs(point.latitude) > 0.000001) || !(std::abs(point.longitude) > 0.000001))
        return std::nullopt;
    return point;
}

QCoro::Task<Result<QList<ActionTrackerGpsPoint>>> PlayerPersonalTrackerApi::loadSessionPoints(int limit,
                                                                                             qint64 sessionId,
                                                                                             qint64 teamId,
                                                                                             qint64 userId)
{
    QList<QPair<QString, QString>> query{
        {QStringLiteral("team_id"), QString::number(teamId)},
        {QStringLiteral("owner_user_id"), QString::number(userId)},
    };
    if (sessionId > 0)
        query.append({QStringLiteral("session_id"), QString::number(sessionId)});
    query.append({QStringLiteral("limit"), QString::number(std::clamp(limit, 50, 15000))});
    const auto reply = co_await get(QStringLiteral("/player_get_session_points.php"), query);
    if (!reply)
        co_return Result<QList<ActionTrackerGpsPoint>>::failure(reply.error());

    const QJsonValue rows = reply->value(u"points");
    if (!rows.isUndefined() && !rows.isNull() && !rows.isArray())
        co_return Result<QList<ActionTrackerGpsPoint>>::failure(
            QStringLiteral("Некорректный ответ сервера: точки не список"));
    QList<ActionTrackerGpsPoint> points;
    for (const QJsonValue &row : rows.toArray()) {
        if (!row.isObject())
            continue;
        if (const auto point = pointFromRow(row.toObject()))
            points.append(*point);
    }
    co_return points;
}
