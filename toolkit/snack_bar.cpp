#include "toolkit/snack_bar.h"

#include "toolkit/clock.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace toolkit {

namespace {

constexpr int maxWidth = 560;
const char *const objectNameOfSnackBar = "snackBar";

} // namespace

SnackBar::SnackBar(QWidget *window, const QString &title, const QString &message,
                   const SnackBarStyle &style)
    : QFrame(window)
    , m_style(style)
{
    setObjectName(QLatin1String(objectNameOfSnackBar));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#snackBar { background: %1; border-radius: 10px; } QLabel { color: %2; }")
                      .arg(style.background.name(QColor::HexArgb), style.foreground.name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(2);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("snackBarTitle"));
    // Titles and messages often carry a server's text: shown as written, never as markup.
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setVisible(!title.isEmpty());
    m_message = new QLabel(message, this);
    m_message->setObjectName(QStringLiteral("snackBarMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setVisible(!message.isEmpty());
    layout->addWidget(m_title);
    layout->addWidget(m_message);

    window->installEventFilter(this);
    m_timer = Clock::instance().createTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &ClockTimer::timeout, this, &QObject::deleteLater);
    m_timer->start(style.duration);
}

SnackBar *SnackBar::show(QWidget *context, const QString &title, const QString &message,
                         const SnackBarStyle &style)
{
    if (!context)
        return nullptr;
    QWidget *window = context->window();
    if (auto *previous = current(window)) {
        previous->hide();
        previous->deleteLater();
    }
    auto *bar = new SnackBar(window, title, message, style);
    bar->place();
    bar->QFrame::show();
    bar->raise();
    return bar;
}

SnackBar *SnackBar::notice(QWidget *context, const QString &title, const QString &message)
{
    SnackBarStyle style;
    style.position = SnackBarStyle::Position::Top;
    style.duration = std::chrono::seconds(3);
    return show(context, title, message, style);
}

SnackBar *SnackBar::messageBar(QWidget *context, const QString &message)
{
    SnackBarStyle style;
    style.position = SnackBarStyle::Position::Bottom;
    style.duration = std::chrono::seconds(4);
    return show(context, QString(), message, style);
}

SnackBar *SnackBar::current(const QWidget *context)
{
    if (!context)
        return nullptr;
    const auto bars = context->window()->findChildren<SnackBar *>(QLatin1String(objectNameOfSnackBar),
                                                                  Qt::FindDirectChildrenOnly);
    for (auto *bar : bars) {
        if (bar->isVisible())
            return bar;
    }
    return nullptr;
}

QString SnackBar::title() const
{
    return m_title->text();
}

QString SnackBar::message() const
{
    return m_message->text();
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

void SnackBar::place()
{
    const QWidget *window = parentWidget();
    const int margin = m_style.margin;
    const int width = qMin(maxWidth, window->width() - 2 * margin);
    setFixedWidth(qMax(width, 120));
    adjustSize();
    const int x = (window->width() - this->width()) / 2;
    const int y = m_style.position == SnackBarStyle::Position::Top ? margin
                                                                   : window->height() - height() - margin;
    move(x, y);
}

} // namespace toolkit
