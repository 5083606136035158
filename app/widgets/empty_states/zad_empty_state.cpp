#include "widgets/empty_states/zad_empty_state.h"

#include "core/theme/app_typography.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ZadEmptyState::ZadEmptyState(const QString &title, const QString &actionLabel, std::function<void()> onRetry,
                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("zadEmptyState"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#zadEmptyState { background: white; }"));
    auto *outer = new QVBoxLayout(this);
    outer->addStretch();
    auto *block = new QWidget(this);
    block->setMaximumWidth(520);
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(0);
    auto *icon = new QLabel(QStringLiteral("⚠"), block);
    icon->setAlignment(Qt::AlignHCenter);
    icon->setStyleSheet(QStringLiteral("color: #0F7B50; font-size: 48px;"));
    layout->addWidget(icon);
    layout->addSpacing(14);
    auto *heading = new QLabel(title, block);
    heading->setObjectName(QStringLiteral("emptyStateTitle"));
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignHCenter);
    heading->setWordWrap(true);
    AppTypography::emptyTitle(QColor(0x0B0F14)).applyTo(heading);
    layout->addWidget(heading);
    layout->addSpacing(8);
    m_message = new QLabel(block);
    m_message->setObjectName(QStringLiteral("emptyStateMessage"));
    // Failure texts may come from the server: never rendered as markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignHCenter);
    m_message->setWordWrap(true);
    AppTypography::emptyText(QColor(0x5F6670)).withFontWeight(500).applyTo(m_message);
    layout->addWidget(m_message);
    layout->addSpacing(18);
    auto *retry = new QPushButton(QStringLiteral("⟳ ") + actionLabel, block);
    retry->setObjectName(QStringLiteral("emptyStateRetry"));
    retry->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #0F7B50; border: 1px solid rgba(20, 145, 93, 46);"
                                        " border-radius: 8px; padding: 8px 16px; }"));
    connect(retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    outer->addWidget(block, 0, Qt::AlignHCenter);
    outer->addStretch();
}

void ZadEmptyState::setMessage(const QString &message)
{
    m_message->setText(message);
}

QString ZadEmptyState::message() const
{
    return m_message->text();
}
