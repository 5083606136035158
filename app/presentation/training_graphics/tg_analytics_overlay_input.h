#pragma once

#include "presentation/training_graphics/tg_models.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>

#include <optional>

class TgAnalyticsOverlayController;

// The gestures of the annotation overlay, apart from its widgets: maps the host view's
// rectangle onto the fixed 1050 x 680 scene and turns taps and drags into controller
// operations (drawing arrows, free lines, circles and zones; selecting, moving, resizing and
// rotating; placing texts, notes and stamps). Drag points are applied at most once per frame,
// with the latest point.
class TgAnalyticsOverlayInput : public QObject
{
    Q_OBJECT

public:
    enum class TransformMode { none, move, resize, rotate };

    explicit TgAnalyticsOverlayInput(TgAnalyticsOverlayController *controller, QObject *parent = nullptr);

    TgAnalyticsOverlayController *controller() const { return m_controller; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // The host's time position, used to stamp notes; a negative value counts as 0.
    qint64 elapsedMs() const { return m_elapsedMs; }
    void setElapsedMs(qint64 ms) { m_elapsedMs = std::max<qint64>(0, ms); }
    // The overlay's size in pixels, each side at least 1.
    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(QSizeF size);

    static QPointF toScene(QPointF point, QSizeF viewSize);
    static double sceneUnitsPerPixel(QSizeF viewSize);
    static double handleHitRadius(QSizeF viewSize);
    // The handle of the element's selection frame under the point: rotate, resize or none.
    static TransformMode hitTransformHandle(const TgElementPtr &element, QPointF scenePoint, QSizeF viewSize);

    // Pointer events, in the overlay's pixels.
    void tapUp(QPointF point);
    void panStart(QPointF point);
    void panUpdate(QPointF point);
    void panEnd();
    // Applies the latest pending drag point now (the frame callback does this).
    void flushPendingPan();

    TransformMode transformMode() const { return m_mode; }
    double freeDrawStep() const { return m_freeDrawStep; }
    bool isDragging() const { return m_panStart.has_value(); }

    // Adds the entered text as a label, or as a note stamped with the host's time at this
    // moment. Blank entries add nothing.
    void addText(QPointF scenePoint, const QString &entered, bool isNote);
    // Places a stamp the way the tap tools do; `color` is the colour given by the tool.
    void addStamp(QPointF scenePoint, const QString &asset, const QString &name, double size,
                  std::optional<TgColor> color);

    // "m:ss" with unwrapped minutes.
    static QString formatElapsed(qint64 ms);
    // The player token with a "ring" parameter of the colour added when it has none.
    static QString withPlayerRing(const QString &asset, TgColor color);

Q_SIGNALS:
    // A text or note tool was tapped: the view asks for the words, then calls addText.
    void textRequested(QPointF scenePoint, bool isNote);

private:
    void applyPanScene(QPointF point);
    void resetDrag();
    void commitPreview(const QString &prefix, const QString &name);
    TgElementPtr arrowPreview(QPointF from, QPointF to) const;
    TgElementPtr circlePreview(QPointF center, double radius) const;
    TgElementPtr zonePreview(QPointF a, QPointF b) const;
    std::shared_ptr<TgPolyline> freeLine(LineKind kind) const;

    QPointer<TgAnalyticsOverlayController> m_controller;
    bool m_enabled = true;
    qint64 m_elapsedMs = 0;
    QSizeF m_viewSize{1050, 680};

    bool m_dragWired = false;
    std::optional<QPointF> m_panStart;
    TgElementPtr m_grabbed;
    TransformMode m_mode = TransformMode::none;
    std::optional<QPointF> m_pivot;
    double m_startDistance = 1;
    double m_startAngle = 0;
    std::optional<QPointF> m_pending;
    bool m_frameScheduled = false;
    double m_freeDrawStep = 3;
    TgPoints m_freeDrawPoints;
};
