#include "presentation/workspace_hub/workspace_parent_access_card.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "core/theme/app_typography.h"
#include "core/utils/pref_utils.h"
#include "presentation/parent_access/parent_family_screen.h"
#include "toolkit/navigator.h"

#include <QCborArray>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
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
    HttpRequest request;
    request.method = "POST";
    request.url = Endpoints::api(path);
    request.headers = {{"Content-Type", "application/json; charset=utf-8"}, {"Accept", "application/json"}};
    request.body = OrderedJson::write(body);
    request.timeout = 15s;
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    if (!response.hasReply())
        co_return failure(u"Ошибка подключения: "_s + ApiReply::transportMessage(response));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(response.body);
    if (decoder.hasError())
        co_return failure(u"Ошибка подключения: "_s + u"ответ сервера не в кодировке UTF-8"_s);
    co_return WorkspaceParentAccessCard::decodeReply(text, response.status);
}

QFrame *thinDivider()
{
    auto *line = new QFrame();
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: #E6E8EC; border: none;"_s);
    return line;
}

} // namespace

WorkspaceParentAccessCard::WorkspaceParentAccessCard(bool compact, QWidget *parent)
    : CardFrame(compact, amber(), parent)
{
    setObjectName(u"hubParentCard"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(compact ? 14 : 18, 14, 14, 14);
    column->setSpacing(10);

    auto *head = new CardFrame(true, amber());
    head->setObjectName(u"parentHead"_s);
    head->setStyleSheet(QString());
    head->setMinimumHeight(0);
    head->setOnTap([this] { openFamily(); });
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(14);
    headRow->addWidget(new IdentityImage(QString(), compact ? 50 : 56, false));
    auto *texts = new QVBoxLayout();
    auto *titleRow = new QHBoxLayout();
    auto *title = plainLabel(u"Родительский кабинет"_s);
    AppTypography::custom(QColor(AppTypography::ink), 16, {.weight = 600}).applyTo(title);
    m_status = plainLabel(QString());
    m_status->setObjectName(u"parentStatus"_s);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(m_status);
    m_subtitle = plainLabel(QString());
    m_subtitle->setObjectName(u"parentSubtitle"_s);
    AppTypography::custom(QColor(AppTypography::muted), 13).applyTo(m_subtitle);
    texts->addLayout(titleRow);
    texts->addWidget(m_subtitle);
    headRow->addLayout(texts, 1);
    m_trailing = plainLabel(QString());
    headRow->addWidget(m_trailing);
    column->addWidget(head);

    m_entry = new QWidget();
    auto *entryColumn = new QVBoxLayout(m_entry);
    entryColumn->setContentsMargins(0, 0, 0, 0);
    entryColumn->addWidget(thinDivider());
    m_entryLabel = plainLabel(QString());
    entryColumn->addWidget(m_entryLabel);
    auto *entryRow = new QHBoxLayout();
    m_keyField = new QLineEdit();
    m_keyField->setObjectName(u"parentKeyField"_s);
    m_keyField->setPlaceholderText(u"PARENT-…"_s);
    m_keyField->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    m_keyField->setFixedHeight(42);
    m_redeemButton = new QPushButton(u"Активировать"_s);
    m_redeemButton->setObjectName(u"parentRedeemButton"_s);
    m_redeemButton->setFixedHeight(42);
    entryRow->addWidget(m_keyField, 1);
    entryRow->addWidget(m_redeemButton);
    entryColumn->addLayout(entryRow);
    m_errorLabel = plainLabel(QString());
    m_errorLabel->setObjectName(u"parentError"_s);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setStyleSheet(u"color: %1;"_s.arg(red().name()));
    entryColumn->addWidget(m_errorLabel);
    column->addWidget(m_entry);
    connect(m_keyField, &QLineEdit::returnPressed, this, [this] { redeem(); });
    connect(m_redeemButton, &QPushButton::clicked, this, [this] { redeem(); });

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
    setBarColor(linked ? brandGreen() : amber());
    m_status->setVisible(!m_loading);
    m_status->setText(linked ? u"Доступ активен"_s : u"Нужен ключ"_s);
    m_status->setStyleSheet(u"color: %1;"_s.arg((linked ? brandGreen() : amber()).name()));
    m_subtitle->setText(m_loading ? u"Проверяем доступ…"_s : childrenLabel(m_children.size()));
    m_trailing->setText(m_loading ? u"…"_s : u"›"_s);
    m_entry->setVisible(!m_loading);
    m_entryLabel->setText(linked ? u"Добавить ещё по Parent Key"_s : u"Введите Parent Key"_s);
    m_keyField->setEnabled(!m_redeeming);
    m_redeemButton->setEnabled(!m_redeeming);
    m_redeemButton->setText(m_redeeming ? u"…"_s : u"Активировать"_s);
    m_errorLabel->setText(m_error);
    m_errorLabel->setVisible(!m_error.isEmpty());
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
    const QString key = m_keyField->text().trimmed();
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
        m_keyField->clear();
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
