#include "widgets/unit_glyph.h"

#include <QPainter>
#include <QPainterPath>

UnitGlyph::UnitGlyph(QPainter &painter, const QRectF &box, const QColor &color, qreal minPenWidth, qreal penShare)
    : m_painter(painter)
    , m_side(qMin(box.width(), box.height()))
    , m_origin(box.center() - QPointF(m_side / 2, m_side / 2))
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, qMax(minPenWidth, m_side * penShare), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
}

void UnitGlyph::circle(qreal x, qreal y, qreal radius) const
{
    m_painter.drawEllipse(rect(x - radius, y - radius, x + radius, y + radius));
}

void UnitGlyph::line(qreal x1, qreal y1, qreal x2, qreal y2) const
{
    m_painter.drawLine(at(x1, y1), at(x2, y2));
}

void UnitGlyph::polyline(std::initializer_list<QPointF> points) const
{
    QPainterPath path;
    bool first = true;
    for (const QPointF &point : points) {
        if (first)
            path.moveTo(at(point.x(), point.y()));
        else
            path.lineTo(at(point.x(), point.y()));
        first = false;
    }
    m_painter.drawPath(path);
}

void UnitGlyph::shoulders(qreal cx, qreal top, qreal halfWidth, qreal bottom) const
{
    QPainterPath path(at(cx - halfWidth, bottom));
    path.cubicTo(at(cx - halfWidth, top), at(cx + halfWidth, top), at(cx + halfWidth, bottom));
    m_painter.drawPath(path);
}

void UnitGlyph::shield() const
{
    QPainterPath path(at(0.5, 0.1));
    path.lineTo(at(0.84, 0.22));
    path.lineTo(at(0.84, 0.48));
    path.cubicTo(at(0.84, 0.7), at(0.68, 0.84), at(0.5, 0.92));
    path.cubicTo(at(0.32, 0.84), at(0.16, 0.7), at(0.16, 0.48));
    path.lineTo(at(0.16, 0.22));
    path.closeSubpath();
    m_painter.drawPath(path);
}

void UnitGlyph::circularArrow() const
{
    QPainterPath arc;
    arc.arcMoveTo(rect(0.18, 0.18, 0.82, 0.82), 60);
    arc.arcTo(rect(0.18, 0.18, 0.82, 0.82), 60, 300);
    m_painter.drawPath(arc);
    polyline({{0.66, 0.1}, {0.68, 0.24}, {0.54, 0.28}});
}
