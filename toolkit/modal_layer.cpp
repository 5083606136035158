#include "toolkit/modal_layer.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace toolkit {

// Carries the layer's result to the awaiting side. It belongs to the awaiting coroutine, not
// to the layer: the answer arrives through a queued call on this object, which the layer's own
// deletion must not swallow.
class ModalCompletion : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void completed(const QVariant &result);
};

ModalLayer *ModalLayer::open(QWidget *anchor, QWidget *panel, ModalLayerOptions options)
{
    Q_ASSERT(anchor && panel);
    auto *layer = new ModalLayer(anchor->window(), panel, std::move(options));
    layer->start();
    return layer;
}

ModalLayer::ModalLayer(QWidget *window, QWidget *panel, ModalLayerOptions options)
    : QWidget(window)
    , m_window(window)
    , m_panel(panel)
    , m_options(std::move(options))
{
    setObjectName(m_options.objectName);
    setAccessibleName(m_options.barrierLabel);
    setFocusPolicy(Qt::StrongFocus);
    m_panel->setParent(this);
    m_panel->installEventFilter(this);
    window->installEventFilter(this);

    m_fade = new QGraphicsOpacityEffect(m_panel);
    m_panel->setGraphicsEffect(m_fade);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(m_options.animationMs);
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
}

ModalLayer::~ModalLayer()
{
    // Gone with its window before it left: whoever waits still gets an answer.
    complete();
}

void ModalLayer::start()
{
    setProgress(0);
    show();
    raise();
    if (!isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::PopupFocusReason);
    m_animation->start();
}

ModalLayer *ModalLayer::of(const QWidget *widget)
{
    for (auto *w = const_cast<QWidget *>(widget); w; w = w->parentWidget()) {
        if (auto *layer = qobject_cast<ModalLayer *>(w))
            return layer;
    }
    return nullptr;
}

bool ModalLayer::finishFrom(const QWidget *widget, const QVariant &result)
{
    ModalLayer *layer = of(widget);
    if (!layer)
        return false;
    layer->finish(result);
    return true;
}

QCoro::Task<QVariant> ModalLayer::result(ModalLayer *layer)
{
    if (!layer || layer->m_dismissing)
        co_return layer ? layer->m_result : QVariant();
    auto completion = std::make_unique<ModalCompletion>();
    layer->m_completion = completion.get();
    co_return co_await qCoro(completion.get(), &ModalCompletion::completed);
}

void ModalLayer::finish(const QVariant &result)
{
    if (m_dismissing)
        return;
    m_result = result;
    dismiss();
}

void ModalLayer::complete()
{
    if (m_completion) {
        Q_EMIT m_completion->completed(m_result);
        m_completion = nullptr;
    }
}

void ModalLayer::dismiss()
{
    if (m_dismissing)
        return;
    m_dismissing = true;
    // A closing layer no longer stands in the way of the view below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_panel->hasFocus() || m_panel->isAncestorOf(QApplication::focusWidget()))
        m_panel->clearFocus();
    Q_EMIT dismissed();
    complete();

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
    m_animation->setDuration(std::max(1, int(m_options.animationMs * m_progress)));
    m_animation->setEasingCurve(QEasingCurve::InCubic);
    m_animation->start();
}

void ModalLayer::setProgress(double t)
{
    m_progress = t;
    if (m_fade)
        m_fade->setOpacity(t);
    place();
    update();
}

void ModalLayer::place()
{
    if (!m_window)
        return;
    const QSize size = m_window->size();
    if (geometry() != QRect(QPoint(0, 0), size))
        setGeometry(QRect(QPoint(0, 0), size));
    const QRect target = targetRect(size);
    const double away = 1 - m_progress;
    switch (m_options.entry) {
    case ModalEntry::SlideFromRight:
        m_panel->setGeometry(target.translated(int(away * m_options.slideShare * size.width()), 0));
        break;
    case ModalEntry::SlideFromBottom:
        m_panel->setGeometry(target.translated(0, int(away * target.height())));
        break;
    case ModalEntry::Fade:
        m_panel->setGeometry(target);
        break;
    }
}

QRect ModalLayer::targetRect(const QSize &window) const
{
    return m_options.placement(window, *m_panel);
}

bool ModalLayer::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_window && event->type() == QEvent::Resize)
        || (watched == m_panel && event->type() == QEvent::LayoutRequest))
        place();
    return QWidget::eventFilter(watched, event);
}

void ModalLayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor tint = m_options.barrier;
    tint.setAlphaF(tint.alphaF() * m_progress);
    painter.fillRect(rect(), tint);
}

void ModalLayer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::BackButton) {
        if (m_options.escapeDismissible)
            dismiss();
        event->accept();
        return;
    }
    // Presses on the panel's own background reach the layer too; only the barrier closes it.
    m_barrierPressed = event->button() == Qt::LeftButton && !m_panel->geometry().contains(event->position().toPoint());
    event->accept();
}

void ModalLayer::mouseReleaseEvent(QMouseEvent *event)
{
    const bool onBarrier = !m_panel->geometry().contains(event->position().toPoint());
    if (m_barrierPressed && onBarrier && event->button() == Qt::LeftButton && m_options.barrierDismissible)
        dismiss();
    m_barrierPressed = false;
    event->accept();
}

void ModalLayer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_options.escapeDismissible)
            dismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace toolkit

#include "modal_layer.moc"
