#include "presentation/workspace_hub/workspace_access_gate_card.h"

#include "core/theme/app_typography.h"
#include "presentation/workspace_hub/workspace_hub_widgets.h"
#include "widgets/plain_label.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace workspace_hub_widgets;

namespace {

QString noteFor(AccessGateState state)
{
    if (state == AccessGateState::Revoked)
        return u"Кабинет закрыт. После перевыпуска нового ключа здесь автоматически появится поле ввода."_s;
    if (state == AccessGateState::Expired)
        return u"Срок ключа истёк. Попросите клуб перевыпустить Staff Key — поле нового ключа появится здесь."_s;
    return {};
}

} // namespace

QString WorkspaceAccessGateCard::statusText(AccessGateState state)
{
    switch (state) {
    case AccessGateState::Active:
        return u"Доступ активен"_s;
    case AccessGateState::Pending:
        return u"Ожидает ключ"_s;
    case AccessGateState::Revoked:
        return u"Доступ отозван"_s;
    case AccessGateState::Expired:
        return u"Срок ключа истёк"_s;
    case AccessGateState::Unavailable:
        break;
    }
    return u"Недоступно"_s;
}

QColor WorkspaceAccessGateCard::statusColor(AccessGateState state)
{
    switch (state) {
    case AccessGateState::Active:
        return brandGreen();
    case AccessGateState::Pending:
    case AccessGateState::Expired:
        return amber();
    case AccessGateState::Revoked:
        return red();
    case AccessGateState::Unavailable:
        break;
    }
    return grey();
}

WorkspaceAccessGateCard::WorkspaceAccessGateCard(Content content, QWidget *parent)
    : CardFrame(false, statusColor(content.state), content.imageUrl, false, parent)
    , m_content(std::move(content))
{
    const QColor color = statusColor(m_content.state);
    head()->title()->setText(m_content.title);
    head()->subtitle()->setText(m_content.subtitle);
    QLabel *status = head()->status();
    status->setObjectName(u"gateStatus"_s);
    status->setText(statusText(m_content.state));
    QColor tint = color;
    tint.setAlphaF(0.12);
    status->setStyleSheet(u"color: %1; background: %2; border-radius: 8px; padding: 2px 8px;"_s.arg(
        color.name(), tint.name(QColor::HexArgb)));
    status->show();
    if (canOpen()) {
        auto *chevron = plainLabel(u"›"_s);
        chevron->setObjectName(u"gateChevron"_s);
        AppTypography::custom(brandGreen(), 24, {.weight = 600}).applyTo(chevron);
        head()->setTrailing(chevron);
        setOnTap(m_content.onOpen);
    }

    if (offersKeyEntry()) {
        m_keyEntry = new KeyEntry(m_content.keyHint, {u"gateKeyField"_s, u"gateActivateButton"_s, u"gateError"_s});
        m_keyEntry->setOnSubmit([this] { activate(); });
        column()->addWidget(m_keyEntry);
    }

    const QString note = noteFor(m_content.state);
    if (!note.isEmpty()) {
        column()->addWidget(thinDivider());
        auto *noteLabel = plainLabel(note);
        noteLabel->setObjectName(u"gateNote"_s);
        noteLabel->setWordWrap(true);
        AppTypography::custom(grey(), 13).applyTo(noteLabel);
        column()->addWidget(noteLabel);
    }
}

bool WorkspaceAccessGateCard::canOpen() const
{
    return m_content.state == AccessGateState::Active && bool(m_content.onOpen);
}

bool WorkspaceAccessGateCard::offersKeyEntry() const
{
    return m_content.state == AccessGateState::Pending && bool(m_content.onActivate);
}

void WorkspaceAccessGateCard::setBusy(bool busy)
{
    m_busy = busy;
    m_keyEntry->setBusy(busy);
}

QCoro::Task<> WorkspaceAccessGateCard::activate()
{
    if (m_busy || !m_content.onActivate)
        co_return;
    const QString key = m_keyEntry->key();
    if (key.isEmpty()) {
        m_keyEntry->showError(m_content.keyHint);
        co_return;
    }
    QPointer guard(this);
    setBusy(true);
    m_keyEntry->showError(QString());
    const std::optional<QString> result = co_await m_content.onActivate(key);
    if (!guard)
        co_return; // the hub rebuilt its cards meanwhile
    setBusy(false);
    m_keyEntry->showError(result.value_or(QString()));
}
