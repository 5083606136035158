#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <initializer_list>

class QPainter;

// Draws a line icon whose coordinates are given in a unit square (0..1 on both axes): the
// square is centred in the box and as large as its shorter side. Construction sets the
// painter up for it: antialiasing, a round pen of the colour (its width a share of the side,
// never below a minimum) and no brush.
class UnitGlyph
{
public:
    UnitGlyph(QPainter &painter, const QRectF &box, const QColor &color, qreal minPenWidth, qreal penShare);

    QPainter &painter() const { return m_painter; }
    qreal side() const { return m_side; }

    QPointF at(qreal x, qreal y) const { return m_origin + QPointF(x * m_side, y * m_side); }
    QRectF rect(qreal x1, qreal y1, qreal x2, qreal y2) const { return QRectF(at(x1, y1), at(x2, y2)); }

    void circle(qreal x, qreal y, qreal radius) const;
    void line(qreal x1, qreal y1, qreal x2, qreal y2) const;
    void polyline(std::initializer_list<QPointF> points) const;
    // Shoulders of a person: an arch from (cx - halfWidth, bottom) up to `top` and down again.
    void shoulders(qreal cx, qreal top, qreal halfWidth, qreal bottom) const;
    // A shield outline over most of the square.
    void shield() const;
    // A circular arrow, open at the top right with its head there: "refresh".
    void circularArrow() const;

private:
    QPainter &m_painter;
    qreal m_side;
    QPointF m_origin;
};
