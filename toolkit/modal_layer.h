#pragma once

#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace toolkit {

class ModalCompletion;

// How a modal layer appears: its panel slides in from the right or from below, or only fades.
enum class ModalEntry { SlideFromRight, SlideFromBottom, Fade };

struct ModalLayerOptions
{
    // Where the panel lies in a window of the given size.
    using Placement = std::function<QRect(const QSize &window, const QWidget &panel)>;

    Placement placement;
    QString objectName = QStringLiteral("modalLayer");
    QString barrierLabel;
    ModalEntry entry = ModalEntry::SlideFromRight;
    // A slide from the right starts this share of the window's width away from its place.
    double slideShare = 0.08;
    int animationMs = 220;
    QColor barrier = QColor::fromRgba(0x520F1712);
    // A press and release on the tint outside the panel closes the layer.
    bool barrierDismissible = true;
    bool escapeDismissible = true;
};

// A panel shown as a modal layer over the whole window: a tinted barrier under it, the panel
// sliding or fading in and out. The layer takes the panel over and deletes itself once it has
// left. A result handed to finish() reaches whoever awaits the layer; any other way of leaving
// (barrier, Escape, dismiss(), the window closing) gives a null result.
class ModalLayer : public QWidget
{
    Q_OBJECT

public:
    static ModalLayer *open(QWidget *anchor, QWidget *panel, ModalLayerOptions options);
    // The layer that holds `widget`, or null.
    static ModalLayer *of(const QWidget *widget);
    // Closes the layer that holds `widget` with this result; false when there is none.
    static bool finishFrom(const QWidget *widget, const QVariant &result);

    ~ModalLayer() override;

    // Completes with the layer's result when it starts to leave (at once when it already has).
    static QCoro::Task<QVariant> result(ModalLayer *layer);

    QWidget *panel() const { return m_panel; }
    bool isDismissing() const { return m_dismissing; }
    const ModalLayerOptions &options() const { return m_options; }

public Q_SLOTS:
    void finish(const QVariant &result);
    // Starts leaving; emits dismissed() the first time.
    void dismiss();

Q_SIGNALS:
    // The layer started to leave, for whatever reason.
    void dismissed();

protected:
    ModalLayer(QWidget *window, QWidget *panel, ModalLayerOptions options);
    // Lays the panel out again, for example while it is dragged.
    void place();
    // Shows the layer and runs its entry; the static open() of each kind calls it once built.
    void start();
    // Where the panel rests in a window of this size; the options' placement unless overridden.
    virtual QRect targetRect(const QSize &window) const;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setProgress(double t);
    void complete();

    QPointer<QWidget> m_window;
    QWidget *m_panel = nullptr;
    ModalLayerOptions m_options;
    QGraphicsOpacityEffect *m_fade = nullptr;
    QVariantAnimation *m_animation = nullptr;
    QPointer<ModalCompletion> m_completion;
    QVariant m_result;
    double m_progress = 0;
    bool m_dismissing = false;
    bool m_barrierPressed = false;
};

} // namespace toolkit
