#include "presentation/workspace_hub/workspace_parent_access_card.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/utils/pref_utils.h"
#include "presentation/parent_access/parent_family_screen.h"
#include "presentation/workspace_hub/workspace_hub_loader.h"
#include "presentation/workspace_hub/workspace_hub_widgets.h"
#include "toolkit/navigator.h"
#include "widgets/plain_label.h"

#include <QCborArray>
#include <QLabel>
#include <QPointer>
#include <QStringDecoder>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace workspace_hub_widgets;

namespace {

QCborMap failure(const QString &message)
{
    QCborMap reply;
    reply.insert(u"success"_s, false);
    reply.insert(u"message"_s, message);
    return reply;
}

// The reply's "message", else its "error", unless blank or "null"; else `fallback`.
QString messageOf(const std::optional<QCborMap> &reply, const QString &fallback)
{
    if (!reply)
        return fallback;
    const QString message = json::cleanText(json::firstPresent(*reply, {u"message", u"error"}));
    return message.isEmpty() ? fallback : message;
}

bool isTrue(const QCborValue &value)
{
    return value.isBool() && value.toBool();
}

bool childrenAccepted(const std::optional<QCborMap> &reply)
{
    if (!reply)
        return false;
    return isTrue(reply->value(u"success"_s)) || json::presentText(reply->value(u"status"_s)).toLower() == u"success"
        || reply->contains(u"children"_s) || reply->contains(u"players"_s);
}

QCborMap childrenBody(qint64 userId)
{
    QCborMap body;
    body.insert(u"parent_user_id"_s, userId);
    return body;
}

QCborMap redeemBody(qint64 userId, const QString &key)
{
    QCborMap body;
    body.insert(u"parent_user_id"_s, userId);
    body.insert(u"invite_code"_s, key);
    return body;
}

// One request of the card: JSON in, a map or nothing out; every failure of the exchange
// becomes a refusal that names it. The key in the body is never logged.
QCoro::Task<std::optional<QCborMap>> post(QString path, QCborMap body)
{
    const HttpResponse response = co_await workspace_hub::sendJson(std::move(path), std::move(body));
    if (!response.hasReply())
        co_return failure(u"Ошибка подключения: "_s + ApiReply::transportMessage(response));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(response.body);
    if (decoder.hasError())
        co_return failure(u"Ошибка подключения: "_s + u"ответ сервера не в кодировке UTF-8"_s);
    co_return WorkspaceParentAccessCard::decodeReply(text, response.status);
}

} // namespace

WorkspaceParentAccessCard::WorkspaceParentAccessCard(bool compact, QWidget *parent)
    : CardFrame(compact, amber(), QString(), false, parent)
{
    setObjectName(u"hubParentCard"_s);
    // Only the head leads to the family screen: a click in the key entry must not.
    head()->setObjectName(u"parentHead"_s);
    head()->setOnTap([this] { openFamily(); });
    head()->title()->setText(u"Родительский кабинет"_s);
    head()->status()->setObjectName(u"parentStatus"_s);
    head()->subtitle()->setObjectName(u"parentSubtitle"_s);
    m_trailing = plainLabel(QString());
    head()->setTrailing(m_trailing);

    m_keyEntry = new KeyEntry(u"PARENT-…"_s, {u"parentKeyField"_s, u"parentRedeemButton"_s, u"parentError"_s});
    m_keyEntry->setOnSubmit([this] { redeem(); });
    column()->addWidget(m_keyEntry);

    refresh();
    load();
}

QString WorkspaceParentAccessCard::childrenLabel(qsizetype count)
{
    if (count == 0)
        return u"Введите Parent Key, выданный клубом"_s;
    if (count == 1)
        return u"1 ребёнок подключён"_s;
    if (count <= 4)
        return QString::number(count) + u" ребёнка подключено"_s;
    return QString::number(count) + u" детей подключено"_s;
}

QList<QCborMap> WorkspaceParentAccessCard::extractChildren(const QCborMap &reply)
{
    QCborValue value = json::firstPresent(reply, {u"children", u"players", u"items", u"data"});
    if (value.isMap()) {
        const QCborMap inner = value.toMap();
        value = inner.contains(u"children"_s) ? inner.value(u"children"_s) : inner.value(u"items"_s);
    }
    return json::objectElements(value);
}

std::optional<QCborMap> WorkspaceParentAccessCard::decodeReply(const QString &text, int status)
{
    const QString trimmed = text.trimmed();
    const qsizetype brace = trimmed.indexOf(u'{');
    const qsizetype bracket = trimmed.indexOf(u'[');
    qsizetype start = 0;
    if (brace >= 0 && bracket >= 0)
        start = std::min(brace, bracket);
    else if (brace >= 0 || bracket >= 0)
        start = std::max(brace, bracket);
    const std::optional<QCborValue> value = OrderedJson::parse(trimmed.mid(start).toUtf8());
    if (!value)
        return std::nullopt;
    if (value->isMap())
        return value->toMap();
    if (value->isArray()) {
        QCborMap reply;
        reply.insert(u"success"_s, status == 200);
        reply.insert(u"children"_s, *value);
        return reply;
    }
    return std::nullopt;
}

void WorkspaceParentAccessCard::refresh()
{
    const bool linked = !m_children.isEmpty();
    const QColor color = linked ? brandGreen() : amber();
    setBarColor(color);
    QLabel *status = head()->status();
    status->setVisible(!m_loading);
    status->setText(linked ? u"Доступ активен"_s : u"Нужен ключ"_s);
    status->setStyleSheet(u"color: %1;"_s.arg(color.name()));
    head()->subtitle()->setText(m_loading ? u"Проверяем доступ…"_s : childrenLabel(m_children.size()));
    m_trailing->setText(m_loading ? u"…"_s : u"›"_s);
    m_keyEntry->setVisible(!m_loading);
    m_keyEntry->setPrompt(linked ? u"Добавить ещё по Parent Key"_s : u"Введите Parent Key"_s);
    m_keyEntry->setBusy(m_redeeming);
    m_keyEntry->showError(m_error);
}

QCoro::Task<> WorkspaceParentAccessCard::load()
{
    QPointer guard(this);
    const quint64 run = ++m_latestLoad;
    m_loading = true;
    m_error.clear();
    refresh();
    m_parentUserId = PrefUtils::getUserId().value_or(0);
    if (m_parentUserId <= 0) {
        m_loading = false;
        m_error = u"Не найден пользователь"_s;
        refresh();
        co_return;
    }
    const std::optional<QCborMap> reply
        = co_await post(u"get_parent_children.php"_s, childrenBody(m_parentUserId));
    if (!guard || run != m_latestLoad)
        co_return; // gone, or a later load decides
    m_loading = false;
    if (childrenAccepted(reply))
        m_children = extractChildren(*reply);
    else
        m_error = messageOf(reply, u"Не удалось проверить родительский доступ"_s);
    refresh();
}

QCoro::Task<> WorkspaceParentAccessCard::redeem()
{
    if (m_redeeming)
        co_return;
    const QString key = m_keyEntry->key();
    if (key.isEmpty()) {
        m_error = u"Введите Parent Key"_s;
        refresh();
        co_return;
    }
    if (m_parentUserId < 1)
        m_parentUserId = PrefUtils::getUserId().value_or(0);
    if (m_parentUserId <= 0) {
        // Nothing can be linked without a signed-in user: say so instead of doing nothing.
        m_error = u"Не найден пользователь"_s;
        refresh();
        co_return;
    }
    QPointer guard(this);
    m_redeeming = true;
    m_error.clear();
    refresh();
    const std::optional<QCborMap> reply = co_await post(u"redeem_parent_invite.php"_s, redeemBody(m_parentUserId, key));
    if (!guard)
        co_return;
    m_redeeming = false;
    if (reply && isTrue(reply->value(u"success"_s))) {
        m_keyEntry->clear();
        co_await load();
        co_return;
    }
    m_error = messageOf(reply, u"Parent Key не принят"_s);
    refresh();
}

QCoro::Task<> WorkspaceParentAccessCard::openFamily()
{
    auto *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    QPointer guard(this);
    co_await navigator->pushForResult(new ParentFamilyScreen());
    if (guard)
        co_await load();
}
