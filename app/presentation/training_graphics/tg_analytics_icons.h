#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

// The small line icons of the annotation overlay's toolbar, panels and object thumbnails,
// drawn with the painter so they need no icon font or picture files.
enum class TgAnalyticsIcon {
    pointer,
    squiggle,
    arrowRight,
    circle,
    square,
    text,
    note,
    lineStraight,
    dots,
    waves,
    zigzag,
    category,
    minus,
    plus,
    rotateLeft,
    rotateRight,
    undo,
    redo,
    trash,
    clearLayers,
    close,
    search,
    paste,
    textFields,
    football,
    cone,
    goalNet,
    figure,
    filledCircle,
};

namespace TgAnalyticsIcons {

// Draws the icon into the box (kept square, centred) in the colour.
void paint(QPainter &painter, TgAnalyticsIcon icon, const QRectF &box, const QColor &color);
// The icon as a QIcon of the given side in pixels.
QIcon icon(TgAnalyticsIcon icon, const QColor &color, int side = 16);

} // namespace TgAnalyticsIcons
