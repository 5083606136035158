#include "presentation/training_graphics/tg_analytics_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace {

// Every icon is drawn on a 24 x 24 grid with a 2-unit round pen.
constexpr double grid = 24;

void stroke(QPainter &painter, const QPainterPath &path)
{
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void fill(QPainter &painter, const QPainterPath &path, const QColor &color)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(path);
    painter.restore();
}

QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF &p : points) {
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    if (closed)
        path.closeSubpath();
    return path;
}

QPainterPath circlePath(QPointF center, double radius)
{
    QPainterPath path;
    path.addEllipse(center, radius, radius);
    return path;
}

// A turning arrow: three quarters of a circle ending in a head, turning to the left.
QPainterPath rotateLeftPath()
{
    QPainterPath path;
    const QRectF ring(5, 6, 14, 14);
    path.arcMoveTo(ring, 120);
    path.arcTo(ring, 120, -290);
    path.moveTo(4.5, 4.5);
    path.lineTo(8.5, 8.2);
    path.lineTo(3.6, 10);
    return path;
}

QPainterPath undoPath()
{
    QPainterPath path = polyline({{9, 5}, {4, 10}, {9, 15}});
    path.moveTo(4, 10);
    path.lineTo(14, 10);
    path.cubicTo(17.5, 10, 20, 12.5, 20, 15);
    path.cubicTo(20, 17.5, 17.5, 20, 14, 20);
    path.lineTo(11, 20);
    return path;
}

void mirrored(QPainter &painter, const QPainterPath &path)
{
    painter.save();
    painter.translate(grid, 0);
    painter.scale(-1, 1);
    stroke(painter, path);
    painter.restore();
}

void draw(QPainter &painter, TgAnalyticsIcon icon, const QColor &color)
{
    switch (icon) {
    case TgAnalyticsIcon::pointer:
        fill(painter, polyline({{5, 3}, {5, 19}, {9.5, 14.8}, {12.4, 21}, {15, 19.8}, {12.2, 13.8}, {18, 13.6}}, true),
             color);
        break;
    case TgAnalyticsIcon::squiggle: {
        QPainterPath path;
        path.moveTo(3, 15);
        path.cubicTo(5, 4, 9, 4, 10, 12);
        path.cubicTo(11, 20, 15, 20, 16, 11);
        path.cubicTo(17, 5, 20, 6, 21, 9);
        stroke(painter, path);
        break;
    }
    case TgAnalyticsIcon::arrowRight: {
        QPainterPath path = polyline({{4, 12}, {19, 12}});
        path.addPath(polyline({{13, 6}, {19, 12}, {13, 18}}));
        stroke(painter, path);
        break;
    }
    case TgAnalyticsIcon::circle:
        stroke(painter, circlePath({12, 12}, 8));
        break;
    case TgAnalyticsIcon::square: {
        QPainterPath path;
        path.addRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
        stroke(painter, path);
        break;
    }
    case TgAnalyticsIcon::text: {
        QPainterPath path = polyline({{5, 5}, {19, 5}});
        path.addPath(polyline({{12, 5}, {12, 20}}));
        path.addPath(polyline({{9, 20}, {15, 20}}));
        stroke(painter, path);
        break;
    }
    case TgAnalyticsIcon::note: {
        QPainterPath path = polyline({{4, 4}, {20, 4}, {20, 14}, {14, 20}, {4, 20}}, true);
        path.addPath(polyline({{14, 20}, {14, 14}, {20, 14}}));
        path.addPath(polyline({{8, 9}, {16, 9}}));
        stroke(painter, path);
        break;
    }
    case TgAnalyticsIcon::lineStraight:
        stroke(painter, polyline({{3, 12}, {21, 12}}));
        break;
    case TgAnalyticsIcon::dots: {
        QPainterPath path;
        for (double x : {5.0, 12.0, 19.0})
            path.addEllipse(QPointF(x, 12), 2.2, 2.2);
        fill(painter, path, color);
        break;
    }
    case TgAnalyticsIcon::waves: {
        QPainterPath path;
        path.moveTo(2, 12);
        for (double x = 2.5; x <= 22; x += 0.5)
            path.lineTo(x, 12 + 4 * std::sin((x - 2) / 20 * 2.5 * 2 * std::numbers::pi));
        stroke(painter, path);
        break;
    }
    case TgAnalyticsIcon::zigzag:
        stroke(painter, polyline({{3, 16}, {7, 8}, {11, 16}, {15, 8}, {19, 16}, {21, 12}}));
        break;
    case TgAnalyticsIcon::category: {
        QPainterPath path = polyline({{12, 3}, {17, 11}, {7, 11}}, true);
        path.addEllipse(QPointF(17, 17), 4, 4);
        path.addRect(QRectF(3, 13, 8, 8));
        fill(painter, path, color);
        break;
    }
    case TgAnalyticsIcon::minus:
        stroke(painter, polyline({{5, 12}, {19, 12}}));
        break;
    case TgAnalyticsIcon::plus: {
        QPainterPath path = polyline({{5, 12}, {19, 12}});
        path.addPath(polyline({{12, 5}, {12, 19}}));
        stroke(painter, path);
        break;
    }
    case TgAnalyticsIcon::rotateLeft:
        stroke(painter, rotateLeftPath());
        break;
    case TgAnalyticsIcon::rotateRight:
        mirrored(painter, rotateLeftPath());
        break;
    case TgAnalyticsIcon::undo:
        stroke(painter, undoPath());
        break;
    case TgAnalyticsIcon::redo:
        mirrored(painter, undoPath());
        break;
    case TgAnalyticsIcon::trash: {
        QPainterPath path = polyline({{4, 6}, {20, 6}});
        path.addPath(polyline({{9, 6}, {9, 3.5}, {15, 3.5}, {15, 6}}));
        path.addPath(polyline({{6, 6}, {7, 20.5}, {17, 20.5}, {18, 6}}));
        path.addPath(polyline({{10, 10}, {10, 17}}));
        path.addPath(polyline({{14, 10}, {14, 17}}));
        stroke(painter, path);
        break;
    }
    case TgAnalyticsIcon::clearLayers: {
        QPainterPath path = polyline({{12, 3}, {21, 8}, {12, 13}, {3, 8}}, true);
        path.addPath(polyline({{3, 12.5}, {12, 17.5}, {13.5, 16.7}}));
        path.addPath(polyline({{16, 15}, {21, 20}}));
        path.addPath(polyline({{21, 15}, {16, 20}}));
        stroke(painter, path);
        break;
    }
    case TgAnalyticsIcon::close: {
        QPainterPath path = polyline({{6, 6}, {18, 18}});
        path.addPath(polyline({{18, 6}, {6, 18}}));
        stroke(painter, path);
        break;
    }
    case TgAnalyticsIcon::search: {
        QPainterPath path = circlePath({10.5, 10.5}, 6);
        path.addPath(polyline({{15, 15}, {20.5, 20.5}}));
        stroke(painter, path);
        break;
    }
    case TgAnalyticsIcon::paste: {
        QPainterPath path;
        path.addRoundedRect(QRectF(5, 5, 14, 16), 2, 2);
        stroke(painter, path);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(8.5, 3, 7, 4), 1, 1);
        fill(painter, clip, color);
        stroke(painter, polyline({{9, 12}, {15, 12}}));
        stroke(painter, polyline({{9, 16}, {13, 16}}));
        break;
    }
    case TgAnalyticsIcon::textFields: {
        QPainterPath path = polyline({{3, 5}, {13, 5}});
        path.addPath(polyline({{8, 5}, {8, 19}}));
        path.addPath(polyline({{14, 11}, {21, 11}}));
        path.addPath(polyline({{17.5, 11}, {17.5, 19}}));
        stroke(painter, path);
        break;
    }
    case TgAnalyticsIcon::football: {
        stroke(painter, circlePath({12, 12}, 9));
        QPolygonF pentagon;
        for (int i = 0; i < 5; ++i) {
            const double phi = i * 2 * std::numbers::pi / 5 - std::numbers::pi / 2;
            pentagon << QPointF(12 + 3.6 * std::cos(phi), 12 + 3.6 * std::sin(phi));
        }
        QPainterPath patch;
        patch.addPolygon(pentagon);
        patch.closeSubpath();
        fill(painter, patch, color);
        QPainterPath spokes;
        for (const QPointF &corner : pentagon) {
            spokes.moveTo(corner);
            spokes.lineTo(QPointF(12, 12) + (corner - QPointF(12, 12)) * 2.4);
        }
        stroke(painter, spokes);
        break;
    }
    case TgAnalyticsIcon::cone:
        fill(painter, polyline({{12, 3}, {18, 19}, {6, 19}}, true), color);
        stroke(painter, polyline({{3, 20}, {21, 20}}));
        break;
    case TgAnalyticsIcon::goalNet: {
        QPainterPath frame = polyline({{3, 19}, {3, 6}, {21, 6}, {21, 19}});
        stroke(painter, frame);
        painter.save();
        QPen thin = painter.pen();
        thin.setWidthF(1);
        painter.setPen(thin);
        QPainterPath net;
        for (double x : {7.5, 12.0, 16.5}) {
            net.moveTo(x, 6);
            net.lineTo(x, 19);
        }
        for (double y : {10.5, 15.0}) {
            net.moveTo(3, y);
            net.lineTo(21, y);
        }
        stroke(painter, net);
        painter.restore();
        break;
    }
    case TgAnalyticsIcon::figure: {
        fill(painter, circlePath({12, 4.8}, 2.6), color);
        QPainterPath body = polyline({{12, 8.5}, {12, 15}});
        body.addPath(polyline({{6.5, 10.5}, {17.5, 10.5}}));
        body.addPath(polyline({{8, 21.5}, {12, 15}, {16, 21.5}}));
        stroke(painter, body);
        break;
    }
    case TgAnalyticsIcon::filledCircle:
        fill(painter, circlePath({12, 12}, 8), color);
        break;
    }
}

} // namespace

namespace TgAnalyticsIcons {

void paint(QPainter &painter, TgAnalyticsIcon icon, const QRectF &box, const QColor &color)
{
    const double side = std::min(box.width(), box.height());
    if (side <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center() - QPointF(side / 2, side / 2));
    painter.scale(side / grid, side / grid);
    QPen pen(color, 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    draw(painter, icon, color);
    painter.restore();
}

QIcon icon(TgAnalyticsIcon icon, const QColor &color, int side)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, icon, QRectF(0, 0, side, side), color);
    painter.end();
    return QIcon(pixmap);
}

} // namespace TgAnalyticsIcons
