#pragma once

#include "presentation/training_graphics/tg_models.h"

#include <QPointer>
#include <QSizeF>

class QPainter;
class TgAnalyticsOverlayController;

// Draws the annotation overlay: the controller's elements in drawing order (hidden ones and
// the board's own stamp pictures left out), the selection frame with its handles, and the
// element being drawn on top. The 1050 x 680 scene is stretched over the paint area; the frame
// and its handles grow when the overlay is shown small so that they stay readable. Nothing is
// kept between paints.
class TgAnalyticsPainter
{
public:
    explicit TgAnalyticsPainter(const TgAnalyticsOverlayController *controller, QSizeF sceneSize = QSizeF(1050, 680));

    void paint(QPainter &painter, QSizeF size) const;
    bool shouldRepaint(const TgAnalyticsPainter &previous) const;

    // 1 / min(width / 1050, height / 680), kept within 1 ... 3.
    static double frameScale(QSizeF size);
    // One or two capitals of a name; "P" when it has no word.
    static QString stampInitials(const QString &name);
    // The ring of a player token: the "ring" parameter of its asset (0x-hex, hex or decimal),
    // else the stamp's colour, else green.
    static TgColor stampRingColor(const TgStamp &stamp);

private:
    QPointer<const TgAnalyticsOverlayController> m_controller;
    QSizeF m_sceneSize;
};

// The stroke-width sample of the overlay toolbar: a line across the middle of its box.
class TgStrokePreviewPainter
{
public:
    TgStrokePreviewPainter(TgColor color, double width)
        : m_color(color)
        , m_width(width)
    {
    }

    void paint(QPainter &painter, QSizeF size) const;
    bool shouldRepaint(const TgStrokePreviewPainter &previous) const
    {
        return previous.m_color != m_color || previous.m_width != m_width;
    }

private:
    TgColor m_color;
    double m_width;
};
