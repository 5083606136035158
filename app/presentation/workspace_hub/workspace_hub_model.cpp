#include "presentation/workspace_hub/workspace_hub_model.h"

#include "core/json/json_value.h"
#include "core/utils/pref_utils.h"
#include "presentation/workspace_hub/workspace_hub_loader.h"

#include <QPointer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QCborMap activationBody(qint64 userId, const QString &key)
{
    QCborMap body;
    body.insert(u"user_id"_s, userId);
    body.insert(u"staff_key"_s, key.trimmed());
    return body;
}

QString refusalMessage(const QCborMap &reply)
{
    const QString message = json::cleanText(json::firstPresent(reply, {u"message", u"error"}));
    return message.isEmpty() ? u"Staff Key не принят"_s : message;
}

} // namespace

WorkspaceHubModel::WorkspaceHubModel(QObject *parent)
    : QObject(parent)
{
}

QCoro::Task<> WorkspaceHubModel::load()
{
    QPointer guard(this);
    const quint64 run = ++m_latestRun;
    auto loader = std::make_shared<WorkspaceHubLoader>(m_data);
    co_await loader->run();
    if (!guard || run != m_latestRun)
        co_return; // overtaken by a later run, or the hub is gone
    m_data = loader->data();
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> WorkspaceHubModel::reloadAccesses()
{
    m_loading = true;
    Q_EMIT changed();
    co_await load();
}

QCoro::Task<std::optional<QString>> WorkspaceHubModel::activateStaffKey(QString key)
{
    QPointer guard(this);
    const qint64 userId = PrefUtils::getUserId().value_or(0);
    if (userId < 1)
        co_return u"Не найден пользователь"_s;
    const std::optional<QCborMap> reply
        = co_await workspace_hub::postJson(u"staff_access/activate.php"_s, activationBody(userId, key));
    if (!reply)
        co_return u"Сервер не ответил"_s;
    const QCborValue success = reply->value(u"success"_s);
    if (success.isBool() && success.toBool()) {
        if (guard)
            co_await reloadAccesses();
        co_return std::nullopt;
    }
    co_return refusalMessage(*reply);
}

QCoro::Task<> WorkspaceHubModel::refreshEsportsDirection()
{
    QPointer guard(this);
    const qint64 userId = PrefUtils::getUserId().value_or(0);
    if (userId <= 0 || !m_data.roleOf().isClub())
        co_return;
    auto loader = std::make_shared<WorkspaceHubLoader>(m_data);
    co_await loader->loadEsportsDirection(userId);
    if (!guard)
        co_return;
    m_data.esportsDirectionActive = loader->data().esportsDirectionActive;
    m_data.esportsDirectionLoaded = loader->data().esportsDirectionLoaded;
    Q_EMIT changed();
}
