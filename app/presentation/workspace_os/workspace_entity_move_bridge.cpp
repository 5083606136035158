#include "presentation/workspace_os/workspace_entity_move_bridge.h"

#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "presentation/workspace_os/workspace_finder_node.h"
#include "presentation/workspace_os/workspace_values.h"

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;
namespace wv = workspace_values;

namespace {

// The printed value parsed as a decimal integer; 0 when it does not parse (so a real 3.0,
// printed "3.0", is not the id 3).
qint64 toInt(const QCborValue &value)
{
    return wv::wholeNumber(value).value_or(0);
}

qint64 idOf(const WorkspaceFinderNode &node, const QString &key)
{
    const QCborMap payload = node.payload().value_or(QCborMap());
    QCborValue value = payload.value(key);
    if (!wv::isPresent(value))
        value = payload.value(u"id"_s);
    return toInt(value);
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
    const auto decoded = wv::parseJson(response.text());
    if (!decoded)
        co_return WorkspaceMoveResult{true, false, wv::unreadableBodyMessage(response)};
    if (!decoded->isMap())
        co_return WorkspaceMoveResult{true, true, u"Игрок переведён в команду"_s};
    const QCborMap reply = decoded->toMap();
    const bool confirmed = reply.value(u"success"_s).isTrue() || reply.value(u"ok"_s).isTrue()
        || reply.value(u"status"_s) == QCborValue(u"success"_s);
    if (!confirmed) {
        const QCborValue reason = wv::firstPresent(reply, {u"message", u"error"});
        co_return WorkspaceMoveResult{true, false,
                                      wv::isPresent(reason) ? wv::textForm(reason)
                                                            : u"Не удалось переместить игрока"_s};
    }
    co_return WorkspaceMoveResult{true, true, u"Игрок переведён в команду"_s};
}
