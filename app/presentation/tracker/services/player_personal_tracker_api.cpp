#include "presentation/tracker/services/player_personal_tracker_api.h"

#include "core/json/json_record.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "presentation/tracker/services/tracker_pro_api.h"

#include <QCborArray>

#include <algorithm>
#include <cmath>

namespace {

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
    : m_baseUrl(std::move(baseUrl))
{
    while (m_baseUrl.endsWith(u'/'))
        m_baseUrl.chop(1);
}

QCoro::Task<Result<QCborMap>> PlayerPersonalTrackerApi::get(QString path, QList<QPair<QString, QString>> query)
{
    QUrl url(m_baseUrl + path);
    url.setQuery(QString()); // the parameters replace whatever query the base carried
    HttpRequest request;
    request.url = HttpClient::withQuery(url, query);
    request.timeout = getTimeout;
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    co_return ZorevizIruApi::decodeReply(response, emptyBodyText);
}

QCoro::Task<Result<QList<QCborMap>>> PlayerPersonalTrackerApi::loadSessions(int limit, qint64 playerId, qint64 teamId,
                                                                            qint64 userId, QString date)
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
