#include "widgets/empty_states/hint.h"

#include "core/theme/app_typography.h"

#include <QLabel>
#include <QVBoxLayout>

Hint::Hint(const QString &text, QWidget *parent)
    : QFrame(parent)
    , m_text(new QLabel(text, this))
{
    setObjectName(QStringLiteral("hint"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#hint { background: #F4F6F4; border-radius: 9px; }"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_text->setObjectName(QStringLiteral("hintText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    // The panels' body style at 10.2 falls on the caption step.
    AppTypography::caption(QColor(0x6B7280)).withFontWeight(400).applyTo(m_text);
    layout->addWidget(m_text);
}

QString Hint::text() const
{
    return m_text->text();
}
