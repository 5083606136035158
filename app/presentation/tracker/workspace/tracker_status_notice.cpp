#include "presentation/tracker/workspace/tracker_status_notice.h"

#include "widgets/kit_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr int maxLines = 3;

} // namespace

TrackerStatusNotice::TrackerStatusNotice(QString message, std::function<void()> onClose, QWidget *parent)
    : QFrame(parent)
    , m_message(std::move(message))
{
    setObjectName(QStringLiteral("trackerStatusNotice"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#trackerStatusNotice { background: #E8F7EE; border: 1px solid #B7E4C7; border-radius: 10px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    auto *icon = new QLabel(QStringLiteral("ℹ"), this);
    icon->setObjectName(QStringLiteral("trackerStatusNoticeIcon"));
    row->addWidget(icon, 0, Qt::AlignTop);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("trackerStatusNoticeText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_text, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("trackerStatusNoticeClose"));
    close->setText(QStringLiteral("✕"));
    close->setToolTip(QStringLiteral("Закрыть"));
    close->setAutoRaise(true);
    row->addWidget(close, 0, Qt::AlignTop);
    connect(close, &QToolButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    refreshText();
}

QString TrackerStatusNotice::displayedText() const
{
    return m_text->text();
}

void TrackerStatusNotice::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    refreshText();
}

void TrackerStatusNotice::refreshText()
{
    // Until the label has a width there is nothing to cut against.
    const int width = m_text->width();
    m_text->setText(width > 0 ? KitText::elidedLines(m_message, m_text->font(), width, maxLines).join(u'\n')
                              : m_message);
}
