#include "presentation/tracking_setup/tracking_setup_api.h"

#include "core/json/json_value.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"

#include <QDebug>

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr auto requestTimeout = 12s;

QString idText(std::optional<qint64> id)
{
    return id ? QString::number(*id) : QString();
}

QCoro::Task<Result<QCborMap>> getObject(QString path, QueryItems query)
{
    const HttpResponse response = co_await HttpClient::get(Endpoints::api(path), query, requestTimeout);
    const ApiReply reply = ApiReply::objectFromResponse(response);
    if (!reply.ok()) {
        qDebug().noquote() << "[TRACKING_SETUP][HTTP]" << path << reply.message();
        co_return Result<QCborMap>::failure(reply.message());
    }
    co_return Result<QCborMap>(reply.object());
}

QCoro::Task<Result<QList<QCborMap>>> getList(QString path, QueryItems query, QString key)
{
    const Result<QCborMap> object = co_await getObject(path, std::move(query));
    if (!object)
        co_return Result<QList<QCborMap>>::failure(object.error());
    co_return Result<QList<QCborMap>>(json::objectElements(json::valueAt(*object, key)));
}

} // namespace

QCoro::Task<Result<QCborMap>> TrackingSetupApi::ownProfile(std::optional<qint64> userId)
{
    const QueryItems query{{QStringLiteral("user_id"), QString::number(userId.value_or(0))}};
    const QString path = QStringLiteral("get_user.php");
    const Result<QCborMap> object = co_await getObject(path, query);
    if (!object)
        co_return object;
    const QCborValue user = json::valueAt(*object, u"user");
    co_return Result<QCborMap>(user.isMap() ? user.toMap() : *object);
}

QCoro::Task<Result<QList<QCborMap>>> TrackingSetupApi::myBindings(std::optional<qint64> userId)
{
    return getList(QStringLiteral("get_my_device_bindings.php"), {{QStringLiteral("user_id"), idText(userId)}},
                   QStringLiteral("bindings"));
}

QCoro::Task<Result<QList<QCborMap>>> TrackingSetupApi::coachTeams(std::optional<qint64> userId)
{
    return getList(QStringLiteral("get_my_teams.php"), {{QStringLiteral("user_id"), idText(userId)}}, QStringLiteral("teams"));
}

QCoro::Task<Result<QList<QCborMap>>> TrackingSetupApi::teamPlayers(qint64 teamId)
{
    const QueryItems query{{QStringLiteral("team_id"), QString::number(teamId)}};
    const QString path = QStringLiteral("get_players_by_team.php");
    const Result<QCborMap> object = co_await getObject(path, query);
    if (!object)
        co_return Result<QList<QCborMap>>::failure(object.error());
    const QCborValue players = json::valueAt(*object, u"players");
    co_return Result<QList<QCborMap>>(json::objectElements(players.isArray() ? players : json::valueAt(*object, u"data")));
}

QCoro::Task<Result<QList<QCborMap>>> TrackingSetupApi::teamBindings(qint64 teamId, std::optional<qint64> userId)
{
    return getList(QStringLiteral("get_team_device_bindings.php"),
                   {{QStringLiteral("team_id"), QString::number(teamId)}, {QStringLiteral("user_id"), idText(userId)}},
                   QStringLiteral("bindings"));
}

QCoro::Task<Status> TrackingSetupApi::startSession(QCborMap body)
{
    const HttpResponse response =
        co_await HttpClient::postJson(Endpoints::api(QStringLiteral("start_tracking_session.php")), body, requestTimeout);
    const ApiReply reply = ApiReply::objectFromResponse(response);
    if (!reply.ok())
        co_return Status::failure(reply.message());
    // A 200 that says no is a refusal, not a started session.
    const QCborMap &object = reply.object();
    const std::optional<bool> succeeded = json::truth(json::valueAt(object, u"success"));
    const bool refused = (succeeded && !*succeeded)
        || json::valueAt(object, u"status").toString().compare(QLatin1String("error"), Qt::CaseInsensitive) == 0;
    if (refused) {
        const QString message = ApiReply::serverMessage(object);
        co_return Status::failure(message.isEmpty() ? ApiReply::messageFor(ApiReply::Failure::Rejected) : message);
    }
    co_return success();
}
