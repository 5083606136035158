#include "widgets/input_decorator.h"

#include <QEvent>
#include <QPainter>

InputDecorator::InputDecorator(const QColor &fill, qreal radius, const Borders &borders, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_radius(radius)
    , m_borders(borders)
{
    setObjectName(QStringLiteral("inputDecorator"));
}

void InputDecorator::watch(QWidget *input)
{
    if (input)
        input->installEventFilter(this);
}

void InputDecorator::setHasError(bool hasError)
{
    if (m_hasError == hasError)
        return;
    m_hasError = hasError;
    update();
}

std::optional<BorderSide> InputDecorator::currentBorder() const
{
    if (m_hasError)
        return m_focused ? m_borders.focusedError : m_borders.error;
    return m_focused ? m_borders.focused : m_borders.enabled;
}

bool InputDecorator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        m_focused = event->type() == QEvent::FocusIn;
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void InputDecorator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    BoxDecoration{.color = m_fill, .borderRadius = m_radius, .border = currentBorder()}.paint(painter, QRectF(rect()));
}
