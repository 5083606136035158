#include "presentation/tracker/widgets/tracker_2gis_map_icons_p.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

TrackerMapGlyph trackerMapGlyphFor(TrackerGeoBaseLayer layer)
{
    switch (layer) {
    case TrackerGeoBaseLayer::pitch:
        return TrackerMapGlyph::pitch;
    case TrackerGeoBaseLayer::satellite:
        return TrackerMapGlyph::satellite;
    case TrackerGeoBaseLayer::dgis:
        break;
    }
    return TrackerMapGlyph::map;
}

void paintTrackerMapGlyph(QPainter &painter, const QRectF &rect, TrackerMapGlyph glyph, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(rect.width(), rect.height());
    const QRectF r(rect.center().x() - s / 2, rect.center().y() - s / 2, s, s);
    QPen pen(color, std::max<qreal>(1.4, s / 12.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const auto at = [&r](qreal x, qreal y) { return QPointF(r.left() + x * r.width(), r.top() + y * r.height()); };

    switch (glyph) {
    case TrackerMapGlyph::pitch: {
        const QRectF field(at(0.12, 0.22), at(0.88, 0.78));
        painter.drawRoundedRect(field, s * 0.04, s * 0.04);
        painter.drawLine(at(0.5, 0.22), at(0.5, 0.78));
        painter.drawEllipse(at(0.5, 0.5), s * 0.1, s * 0.1);
        painter.drawRect(QRectF(at(0.12, 0.38), at(0.22, 0.62)));
        painter.drawRect(QRectF(at(0.78, 0.38), at(0.88, 0.62)));
        break;
    }
    case TrackerMapGlyph::map: {
        QPainterPath path;
        path.moveTo(at(0.12, 0.24));
        path.lineTo(at(0.37, 0.14));
        path.lineTo(at(0.63, 0.24));
        path.lineTo(at(0.88, 0.14));
        path.lineTo(at(0.88, 0.76));
        path.lineTo(at(0.63, 0.86));
        path.lineTo(at(0.37, 0.76));
        path.lineTo(at(0.12, 0.86));
        path.closeSubpath();
        painter.drawPath(path);
        painter.drawLine(at(0.37, 0.14), at(0.37, 0.76));
        painter.drawLine(at(0.63, 0.24), at(0.63, 0.86));
        break;
    }
    case TrackerMapGlyph::satellite: {
        painter.translate(r.center());
        painter.rotate(-45);
        painter.translate(-r.center());
        const QRectF body(at(0.42, 0.38), at(0.58, 0.62));
        painter.drawRect(body);
        painter.drawRect(QRectF(at(0.1, 0.42), at(0.34, 0.58)));
        painter.drawRect(QRectF(at(0.66, 0.42), at(0.9, 0.58)));
        painter.drawLine(at(0.34, 0.5), at(0.42, 0.5));
        painter.drawLine(at(0.58, 0.5), at(0.66, 0.5));
        painter.drawLine(at(0.5, 0.62), at(0.5, 0.74));
        painter.drawArc(QRectF(at(0.4, 0.7), at(0.6, 0.9)), 200 * 16, 140 * 16);
        break;
    }
    case TrackerMapGlyph::layers: {
        QPainterPath top;
        top.moveTo(at(0.5, 0.14));
        top.lineTo(at(0.88, 0.36));
        top.lineTo(at(0.5, 0.58));
        top.lineTo(at(0.12, 0.36));
        top.closeSubpath();
        painter.drawPath(top);
        QPainterPath lower;
        lower.moveTo(at(0.12, 0.56));
        lower.lineTo(at(0.5, 0.78));
        lower.lineTo(at(0.88, 0.56));
        painter.drawPath(lower);
        break;
    }
    case TrackerMapGlyph::arrowDown: {
        QPainterPath chevron;
        chevron.moveTo(at(0.24, 0.38));
        chevron.lineTo(at(0.5, 0.64));
        chevron.lineTo(at(0.76, 0.38));
        painter.drawPath(chevron);
        break;
    }
    case TrackerMapGlyph::close:
        painter.drawLine(at(0.26, 0.26), at(0.74, 0.74));
        painter.drawLine(at(0.74, 0.26), at(0.26, 0.74));
        break;
    case TrackerMapGlyph::gpsOff:
        painter.drawEllipse(r.center(), s * 0.26, s * 0.26);
        painter.drawLine(at(0.5, 0.08), at(0.5, 0.24));
        painter.drawLine(at(0.5, 0.76), at(0.5, 0.92));
        painter.drawLine(at(0.08, 0.5), at(0.24, 0.5));
        painter.drawLine(at(0.76, 0.5), at(0.92, 0.5));
        painter.drawLine(at(0.14, 0.14), at(0.86, 0.86));
        break;
    case TrackerMapGlyph::cloudOff: {
        QPainterPath cloud;
        cloud.moveTo(at(0.26, 0.72));
        cloud.arcTo(QRectF(at(0.1, 0.46), at(0.36, 0.72)), 270, -180);
        cloud.arcTo(QRectF(at(0.28, 0.26), at(0.68, 0.66)), 160, -150);
        cloud.arcTo(QRectF(at(0.62, 0.44), at(0.9, 0.72)), 90, -180);
        cloud.closeSubpath();
        painter.drawPath(cloud);
        painter.drawLine(at(0.14, 0.16), at(0.86, 0.88));
        break;
    }
    }
    painter.restore();
}

QIcon trackerMapIcon(TrackerMapGlyph glyph, const QColor &color, int size)
{
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintTrackerMapGlyph(painter, QRectF(0, 0, size, size), glyph, color);
    painter.end();
    return QIcon(pixmap);
}
