#include "presentation/tracker/workspace/tracker_status_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextLayout>
#include <QToolButton>

namespace {

constexpr int maxLines = 3;

// The message laid out at `width`: whole lines up to the third, which carries the rest cut
// with an ellipsis.
QString elidedToLines(const QString &message, const QFont &font, int width)
{
    if (width <= 0)
        return message;
    const QFontMetrics metrics(font);
    QTextLayout layout(message, font);
    layout.beginLayout();
    QStringList lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            lines.append(metrics.elidedText(message.mid(line.textStart()).simplified(), Qt::ElideRight, width));
            break;
        }
        lines.append(message.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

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
    m_text->setText(elidedToLines(m_message, m_text->font(), m_text->width()));
}
