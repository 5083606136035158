#pragma once

#include <QPointer>
#include <QWidget>

class TgAnalyticsOverlayController;
class TgAnalyticsOverlayInput;
class TgAnalyticsModalSheet;

// The annotation overlay laid over a host view (a video frame, the live panel's pitch map,
// the movement inspector's pitch). Bottom to top it shows the host view, the layer of the
// board's stamp images and the drawing layer that paints the controller's annotations and
// takes the pointer: taps and drags become the controller's operations through the overlay's
// gesture logic; the text and note tools ask for their words in a side panel.
//
// Two ways to use it: hand it the host view with setChild() and put the overlay in the
// layout in its place, or leave the host where it is and attachTo() it, after which the
// overlay follows the host's size.
class TgAnalyticsOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit TgAnalyticsOverlay(TgAnalyticsOverlayController *controller, QWidget *parent = nullptr);
    ~TgAnalyticsOverlay() override;

    TgAnalyticsOverlayController *controller() const;
    // Shows another controller's annotations; a drag in progress is dropped.
    void setController(TgAnalyticsOverlayController *controller);

    // The host view drawn underneath, kept filling the overlay; the overlay owns it.
    QWidget *child() const { return m_child; }
    void setChild(QWidget *child);

    // Lays the overlay over `host` (as its child) and keeps it covering the host's rectangle.
    void attachTo(QWidget *host);

    // While off, the overlay takes no pointer events: they reach the host view.
    bool gesturesEnabled() const { return m_gesturesEnabled; }
    void setGesturesEnabled(bool enabled);

    // The host's current time position, stamped on notes (a negative value counts as 0).
    qint64 elapsedMs() const;
    void setElapsedMs(qint64 ms);

    TgAnalyticsOverlayInput *input() const { return m_input; }
    // The text or note entry now open for this overlay, if any.
    TgAnalyticsModalSheet *textEntrySheet() const { return m_textSheet; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void connectController();
    void layOutLayers();
    void updatePointerRouting();
    void openTextEntry(QPointF scenePoint, bool isNote);

    class DrawingLayer;
    class AssetStampLayer;

    QPointer<TgAnalyticsOverlayController> m_controller;
    TgAnalyticsOverlayInput *m_input = nullptr;
    QWidget *m_child = nullptr;
    QPointer<QWidget> m_host;
    AssetStampLayer *m_stampLayer = nullptr;
    DrawingLayer *m_drawingLayer = nullptr;
    bool m_gesturesEnabled = true;
    qint64 m_elapsedMs = 0;
    QPointer<TgAnalyticsModalSheet> m_textSheet;
};
