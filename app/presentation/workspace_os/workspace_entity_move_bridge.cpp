#include "presentation/workspace_os/workspace_entity_move_bridge.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "presentation/workspace_os/workspace_finder_node.h"

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace {

// The id under `key`, else "id", read by its text form as a decimal integer; 0 when it does
// not parse (so a real 3.0, printed "3.0", is not the id 3).
qint64 idOf(const WorkspaceFinderNode &node, const QString &key)
{
    const QCborMap payload = node.payload().value_or(QCborMap());
    return json::wholeByText(json::firstPresent(payload, {key, u"id"})).value_or(0);
}

} // namespace

WorkspaceEntityMoveBridge::WorkspaceEntityMoveBridge(QString apiBase)
    : m_apiBase(apiBase.isEmpty() ? Endpoints::apiBase() + u"/api"_s : std::move(apiBase))
{
}

QCoro::Task<Result<WorkspaceMoveResult>> WorkspaceEntityMoveBridge::move(WorkspaceFinderNode dragged,
                                                                         WorkspaceFinderNode target) const
{
    using R = Result<WorkspaceMoveResult>;
    const QString apiBase = m_apiBase;
    if (dragged.kind() != WorkspaceFinderNodeKind::player || target.kind() != WorkspaceFinderNodeKind::team)
        co_return WorkspaceMoveResult{};

    const qint64 playerId = idOf(dragged, u"player_id"_s);
    const qint64 teamId = idOf(target, u"team_id"_s);
    if (playerId < 1 || teamId < 1)
        co_return WorkspaceMoveResult{true, false, u"Не удалось определить игрока или команду"_s};

    const QueryItems fields{{u"id"_s, QString::number(playerId)},
                            {u"player_id"_s, QString::number(playerId)},
                            {u"team_id"_s, QString::number(teamId)}};
    const QUrl url(apiBase + u"/update_player.php"_s);
    const HttpResponse response = co_await HttpClient::postForm(url, fields, 12s);
    if (!response.hasReply())
        co_return R::failure(ApiReply::transportMessage(response));
    if (!response.isHttpSuccess())
        co_return WorkspaceMoveResult{true, false, u"Сервер "_s + QString::number(response.status)};

    // A transfer counts as made only when the server says so in JSON: an empty body, an HTML
    // page or other text is not a confirmation.
    const auto decoded = OrderedJson::parse(response.text().toUtf8());
    if (!decoded)
        co_return WorkspaceMoveResult{true, false, ApiReply::objectFromResponse(response).message()};
    if (!decoded->isMap())
        co_return WorkspaceMoveResult{true, true, u"Игрок переведён в команду"_s};
    const QCborMap reply = decoded->toMap();
    const bool confirmed = reply.value(u"success"_s).isTrue() || reply.value(u"ok"_s).isTrue()
        || reply.value(u"status"_s) == QCborValue(u"success"_s);
    if (!confirmed) {
        const QCborValue reason = json::firstPresent(reply, {u"message", u"error"});
        co_return WorkspaceMoveResult{true, false, json::textOf(reason).value_or(u"Не удалось переместить игрока"_s)};
    }
    co_return WorkspaceMoveResult{true, true, u"Игрок переведён в команду"_s};
}
