#include "presentation/training_graphics/tg_analytics_modal_sheet.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr QRgb barrierColor = 0x520F1712;
// The panel starts this share of the window's width away from its place.
constexpr double slideShare = 0.08;

} // namespace

TgAnalyticsModalSheet *TgAnalyticsModalSheet::open(QWidget *anchor, QWidget *panel, const QString &barrierLabel,
                                                   Placement placement)
{
    Q_ASSERT(anchor && panel);
    auto *sheet = new TgAnalyticsModalSheet(anchor->window(), panel, barrierLabel, std::move(placement));
    sheet->show();
    sheet->raise();
    if (!sheet->isAncestorOf(QApplication::focusWidget()))
        sheet->setFocus(Qt::PopupFocusReason);
    return sheet;
}

TgAnalyticsModalSheet::TgAnalyticsModalSheet(QWidget *window, QWidget *panel, const QString &barrierLabel,
                                             Placement placement)
    : QWidget(window)
    , m_window(window)
    , m_panel(panel)
    , m_placement(std::move(placement))
{
    setObjectName(QStringLiteral("tgAnalyticsModalSheet"));
    setAccessibleName(barrierLabel);
    setFocusPolicy(Qt::StrongFocus);
    m_panel->setParent(this);
    m_panel->installEventFilter(this);
    window->installEventFilter(this);

    m_fade = new QGraphicsOpacityEffect(m_panel);
    m_panel->setGraphicsEffect(m_fade);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(animationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setProgress(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_dismissing) {
            hide();
            deleteLater();
        } else {
            // Fully in: the panel paints directly again.
            m_panel->setGraphicsEffect(nullptr);
            m_fade = nullptr;
        }
    });
    setProgress(0);
    m_animation->start();
}

void TgAnalyticsModalSheet::dismiss()
{
    if (m_dismissing)
        return;
    m_dismissing = true;
    // A closing layer no longer stands in the way of the view below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_panel->hasFocus() || m_panel->isAncestorOf(QApplication::focusWidget()))
        m_panel->clearFocus();
    Q_EMIT dismissed();

    m_animation->stop();
    if (!isVisible() || m_progress <= 0) {
        hide();
        deleteLater();
        return;
    }
    if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect(m_panel);
        m_panel->setGraphicsEffect(m_fade);
    }
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(0.0);
    m_animation->setDuration(std::max(1, int(animationMs * m_progress)));
    m_animation->setEasingCurve(QEasingCurve::InCubic);
    m_animation->start();
}

void TgAnalyticsModalSheet::setProgress(double t)
{
    m_progress = t;
    if (m_fade)
        m_fade->setOpacity(t);
    place();
    update();
}

void TgAnalyticsModalSheet::place()
{
    if (!m_window)
        return;
    const QSize size = m_window->size();
    if (geometry() != QRect(QPoint(0, 0), size))
        setGeometry(QRect(QPoint(0, 0), size));
    const QRect target = m_placement(size, *m_panel);
    const int offset = int((1 - m_progress) * slideShare * size.width());
    m_panel->setGeometry(target.translated(offset, 0));
}

bool TgAnalyticsModalSheet::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_window && event->type() == QEvent::Resize)
        || (watched == m_panel && event->type() == QEvent::LayoutRequest))
        place();
    return QWidget::eventFilter(watched, event);
}

void TgAnalyticsModalSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor tint = QColor::fromRgba(barrierColor);
    tint.setAlphaF(tint.alphaF() * m_progress);
    painter.fillRect(rect(), tint);
}

void TgAnalyticsModalSheet::mousePressEvent(QMouseEvent *event)
{
    // Presses on the panel's own background reach the sheet too; only the barrier closes it.
    m_barrierPressed = event->button() == Qt::LeftButton && !m_panel->geometry().contains(event->position().toPoint());
    event->accept();
}

void TgAnalyticsModalSheet::mouseReleaseEvent(QMouseEvent *event)
{
    const bool onBarrier = !m_panel->geometry().contains(event->position().toPoint());
    if (m_barrierPressed && onBarrier && event->button() == Qt::LeftButton)
        dismiss();
    m_barrierPressed = false;
    event->accept();
}

void TgAnalyticsModalSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
