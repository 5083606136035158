#include "presentation/workspace_hub/workspace_access_gate_card.h"

#include "core/theme/app_typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace workspace_hub_widgets;

namespace {

QFrame *thinDivider()
{
    auto *line = new QFrame();
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: #E6E8EC; border: none;"_s);
    return line;
}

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
    : CardFrame(content.compact, statusColor(content.state), parent)
    , m_content(std::move(content))
{
    const QColor color = statusColor(m_content.state);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(m_content.compact ? 14 : 18, 14, 14, 14);
    column->setSpacing(10);

    auto *head = new QHBoxLayout();
    head->setSpacing(14);
    head->addWidget(new IdentityImage(m_content.imageUrl, m_content.compact ? 50 : 56, false));
    auto *texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto *titleRow = new QHBoxLayout();
    auto *title = plainLabel(m_content.title);
    title->setObjectName(u"cardTitle"_s);
    AppTypography::custom(QColor(AppTypography::ink), 16, {.weight = 600}).applyTo(title);
    auto *status = plainLabel(statusText(m_content.state));
    status->setObjectName(u"gateStatus"_s);
    QColor tint = color;
    tint.setAlphaF(0.12);
    status->setStyleSheet(u"color: %1; background: %2; border-radius: 8px; padding: 2px 8px;"_s.arg(
        color.name(), tint.name(QColor::HexArgb)));
    titleRow->addWidget(title, 1);
    titleRow->addWidget(status);
    auto *subtitle = plainLabel(m_content.subtitle);
    subtitle->setObjectName(u"cardSubtitle"_s);
    subtitle->setWordWrap(true);
    subtitle->setMaximumHeight(subtitle->fontMetrics().lineSpacing() * (m_content.compact ? 6 : 4) + 4);
    AppTypography::custom(QColor(AppTypography::muted), 13).applyTo(subtitle);
    texts->addLayout(titleRow);
    texts->addWidget(subtitle);
    head->addLayout(texts, 1);
    if (canOpen()) {
        auto *chevron = plainLabel(u"›"_s);
        chevron->setObjectName(u"gateChevron"_s);
        AppTypography::custom(brandGreen(), 24, {.weight = 600}).applyTo(chevron);
        head->addWidget(chevron);
        setOnTap(m_content.onOpen);
    }
    column->addLayout(head);

    if (offersKeyEntry()) {
        column->addWidget(thinDivider());
        auto *entry = new QHBoxLayout();
        m_keyField = new QLineEdit();
        m_keyField->setObjectName(u"gateKeyField"_s);
        m_keyField->setPlaceholderText(m_content.keyHint);
        m_keyField->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
        m_keyField->setFixedHeight(42);
        m_activateButton = new QPushButton(u"Активировать"_s);
        m_activateButton->setObjectName(u"gateActivateButton"_s);
        m_activateButton->setFixedHeight(42);
        entry->addWidget(m_keyField, 1);
        entry->addWidget(m_activateButton);
        column->addLayout(entry);
        m_error = plainLabel(QString());
        m_error->setObjectName(u"gateError"_s);
        m_error->setWordWrap(true);
        m_error->setStyleSheet(u"color: %1;"_s.arg(red().name()));
        m_error->hide();
        column->addWidget(m_error);
        connect(m_keyField, &QLineEdit::returnPressed, this, [this] { activate(); });
        connect(m_activateButton, &QPushButton::clicked, this, [this] { activate(); });
    }

    const QString note = noteFor(m_content.state);
    if (!note.isEmpty()) {
        column->addWidget(thinDivider());
        auto *noteLabel = plainLabel(note);
        noteLabel->setObjectName(u"gateNote"_s);
        noteLabel->setWordWrap(true);
        AppTypography::custom(grey(), 13).applyTo(noteLabel);
        column->addWidget(noteLabel);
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
    m_keyField->setEnabled(!busy);
    m_activateButton->setEnabled(!busy);
    m_activateButton->setText(busy ? u"…"_s : u"Активировать"_s);
}

void WorkspaceAccessGateCard::showError(const QString &error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
}

QCoro::Task<> WorkspaceAccessGateCard::activate()
{
    if (m_busy || !m_content.onActivate)
        co_return;
    const QString key = m_keyField->text().trimmed();
    if (key.isEmpty()) {
        showError(m_content.keyHint);
        co_return;
    }
    QPointer guard(this);
    setBusy(true);
    showError(QString());
    const std::optional<QString> result = co_await m_content.onActivate(key);
    if (!guard)
        co_return; // the hub rebuilt its cards meanwhile
    setBusy(false);
    showError(result.value_or(QString()));
}
