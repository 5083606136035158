#pragma once

#include "core/result.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// A vector picture read from the SVG that the printable report charts write, for painting
// into the local PDF. It reads exactly that subset, and refuses anything else rather than
// drawing it wrongly: `svg` with `viewBox`; `defs` with `clipPath`; `g` with `clip-path`;
// `rect` (with `rx`), `line`, `circle`, `polygon`, `path` (M and L only) and `text`
// (`text-anchor`, `dominant-baseline`, `font-size`, `font-weight`); the paint attributes
// fill, fill-opacity, stroke, stroke-opacity, stroke-width, stroke-linecap,
// stroke-linejoin and opacity; coordinates as numbers or percent of the view box. Qt Svg
// is no use here: it ignores clip paths and baselines and never picks the report's fonts.
class TrackerReportSvgPicture
{
public:
    // The regular and the bold font that the picture's texts use: weights from 600 up take
    // the bold one, family and style attributes are not read.
    struct Fonts
    {
        QFont regular;
        QFont bold;
    };

    // Fails with a message naming what it could not read.
    static Result<TrackerReportSvgPicture> parse(const QString &svg);

    // The part of a chart text from "<svg" to "</svg>"; empty when it holds no such part.
    static QString svgOf(const QString &chartText);

    QSizeF viewBoxSize() const { return m_viewBox; }

    // Paints the picture scaled to fit `target` with its proportions kept, centred.
    void paint(QPainter &painter, const QRectF &target, const Fonts &fonts) const;

    struct Paint
    {
        std::optional<QColor> fill = QColor(Qt::black);
        double fillOpacity = 1.0;
        std::optional<QColor> stroke;
        double strokeOpacity = 1.0;
        double strokeWidth = 1.0;
        Qt::PenCapStyle cap = Qt::FlatCap;
        Qt::PenJoinStyle join = Qt::MiterJoin;
        double opacity = 1.0;
    };

    struct Text
    {
        QString content;
        QPointF anchorPoint;
        Qt::Alignment horizontal = Qt::AlignLeft; // text-anchor start, middle, end
        bool middleBaseline = false;
        double fontSize = 16.0;
        int weight = 400;
    };

    // One drawn element: a shape or a text, in document order, with the clip it is drawn in.
    struct Item
    {
        QPainterPath shape;
        std::optional<Text> text;
        Paint paint;
        std::optional<QPainterPath> clip;
    };

    const QList<Item> &items() const { return m_items; }

private:
    QSizeF m_viewBox;
    QList<Item> m_items;
};
