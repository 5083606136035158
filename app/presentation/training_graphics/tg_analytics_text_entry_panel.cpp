#include "presentation/training_graphics/tg_analytics_text_entry_panel.h"

#include "presentation/training_graphics/tg_analytics_icons.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor ink(0x17, 0x20, 0x1B);
const QColor muted(0x5B, 0x67, 0x60);
const QColor green(0x0D, 0x7B, 0x42);

QLabel *iconTile(TgAnalyticsIcon icon, QWidget *parent)
{
    auto *tile = new QLabel(parent);
    tile->setObjectName(QStringLiteral("tgAnalyticsTextIcon"));
    tile->setFixedSize(40, 40);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(TgAnalyticsIcons::icon(icon, green, 22).pixmap(22, 22));
    tile->setStyleSheet(QStringLiteral("background: #E1F4E7; border-radius: 12px;"));
    return tile;
}

} // namespace

TgAnalyticsTextEntryPanel::TgAnalyticsTextEntryPanel(bool isNote, QString elapsedLabel, QWidget *parent)
    : QFrame(parent)
    , m_isNote(isNote)
    , m_elapsedLabel(std::move(elapsedLabel))
{
    setObjectName(QStringLiteral("tgAnalyticsTextEntryPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#tgAnalyticsTextEntryPanel { background: white; border: 1px solid #DDE4DF; border-radius: 18px; }"
        "#tgAnalyticsTextTitle { color: #17201B; font-weight: 800; font-size: 16px; }"
        "#tgAnalyticsTextSubtitle { color: #5B6760; font-size: 12px; }"
        "#tgAnalyticsTextInput { border: 1px solid #DDE4DF; border-radius: 12px; padding: 4px; font-size: 14px; }"
        "#tgAnalyticsTextSubmit { background: #0D7B42; color: white; border: none; border-radius: 10px;"
        " padding: 8px 16px; font-weight: 700; }"
        "#tgAnalyticsTextCancel { background: white; color: #17201B; border: 1px solid #DDE4DF;"
        " border-radius: 10px; padding: 8px 16px; }"));
    m_minLines = isNote ? 8 : 2;
    m_maxLines = isNote ? 14 : 6;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto *header = new QHBoxLayout();
    header->setSpacing(12);
    header->addWidget(iconTile(isNote ? TgAnalyticsIcon::note : TgAnalyticsIcon::textFields, this), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    auto *title = new QLabel(isNote ? QStringLiteral("Заметка эпизода") : QStringLiteral("Текст на поле"), this);
    title->setObjectName(QStringLiteral("tgAnalyticsTextTitle"));
    auto *subtitle = new QLabel(isNote ? u"Стоп-кадр "_qs + m_elapsedLabel + u" · заметка сохранится вместе с разбором"_qs
                                       : QStringLiteral("Подпись можно перемещать, вращать и менять по размеру"),
                                this);
    subtitle->setObjectName(QStringLiteral("tgAnalyticsTextSubtitle"));
    subtitle->setWordWrap(true);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("tgAnalyticsTextClose"));
    close->setToolTip(QStringLiteral("Закрыть"));
    close->setAccessibleName(QStringLiteral("Закрыть"));
    close->setIcon(TgAnalyticsIcons::icon(TgAnalyticsIcon::close, ink, 18));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &TgAnalyticsTextEntryPanel::closeRequested);
    header->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(header);

    auto *field = new QHBoxLayout();
    field->setSpacing(6);
    m_input = new QPlainTextEdit(this);
    m_input->setObjectName(QStringLiteral("tgAnalyticsTextInput"));
    m_input->setPlaceholderText(isNote ? QStringLiteral("Что важно в этом эпизоде?") : QStringLiteral("Введите подпись"));
    m_input->setTabChangesFocus(true);
    m_input->installEventFilter(this);
    connect(m_input->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &TgAnalyticsTextEntryPanel::fitInputHeight);
    field->addWidget(m_input, 1);
    auto *paste = new QToolButton(this);
    paste->setObjectName(QStringLiteral("tgAnalyticsTextPaste"));
    paste->setToolTip(QStringLiteral("Вставить из буфера"));
    paste->setAccessibleName(QStringLiteral("Вставить из буфера"));
    paste->setIcon(TgAnalyticsIcons::icon(TgAnalyticsIcon::paste, muted, 18));
    paste->setAutoRaise(true);
    paste->setFocusPolicy(Qt::NoFocus);
    connect(paste, &QToolButton::clicked, this, &TgAnalyticsTextEntryPanel::pasteFromClipboard);
    field->addWidget(paste, 0, Qt::AlignBottom);
    layout->addLayout(field);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("tgAnalyticsTextCancel"));
    connect(cancel, &QPushButton::clicked, this, &TgAnalyticsTextEntryPanel::closeRequested);
    auto *add = new QPushButton(QStringLiteral("Добавить"), this);
    add->setObjectName(QStringLiteral("tgAnalyticsTextSubmit"));
    connect(add, &QPushButton::clicked, this, &TgAnalyticsTextEntryPanel::submit);
    buttons->addWidget(cancel);
    buttons->addWidget(add);
    layout->addLayout(buttons);

    fitInputHeight();
}

QString TgAnalyticsTextEntryPanel::text() const
{
    return m_input->toPlainText();
}

void TgAnalyticsTextEntryPanel::pasteFromClipboard()
{
    const QString clip = QGuiApplication::clipboard()->text();
    if (clip.isEmpty())
        return;
    QTextCursor cursor = m_input->textCursor();
    const int length = m_input->document()->characterCount() - 1;
    const int anchor = std::clamp(cursor.anchor(), 0, length);
    const int position = std::clamp(cursor.position(), 0, length);
    cursor.setPosition(std::min(anchor, position));
    cursor.setPosition(std::max(anchor, position), QTextCursor::KeepAnchor);
    cursor.insertText(clip);
    m_input->setTextCursor(cursor);
}

QRect TgAnalyticsTextEntryPanel::placement(const QSize &window, const QWidget &panel)
{
    const int width = std::clamp(window.width() - 24, 280, 460);
    const int height = std::min(panel.sizeHint().height(), std::max(0, window.height() - 24));
    const int top = std::max(12, (window.height() - height) / 2);
    return QRect(window.width() - 12 - width, top, width, height);
}

bool TgAnalyticsTextEntryPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress && !m_isNote) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            submit();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TgAnalyticsTextEntryPanel::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    m_input->setFocus(Qt::PopupFocusReason);
}

void TgAnalyticsTextEntryPanel::submit()
{
    Q_EMIT submitted(m_input->toPlainText().trimmed());
}

void TgAnalyticsTextEntryPanel::fitInputHeight()
{
    m_input->ensurePolished();
    // The plain text layout counts the document's height in lines.
    const int lines = std::clamp(int(m_input->document()->documentLayout()->documentSize().height()), m_minLines,
                                 m_maxLines);
    const QMargins margins = m_input->contentsMargins();
    const int frame = 2 * m_input->frameWidth();
    const int documentMargin = int(2 * m_input->document()->documentMargin());
    const int height = lines * m_input->fontMetrics().lineSpacing() + margins.top() + margins.bottom() + frame
        + documentMargin + 8;
    if (m_input->height() != height || m_input->minimumHeight() != height) {
        m_input->setFixedHeight(height);
        updateGeometry();
    }
}
