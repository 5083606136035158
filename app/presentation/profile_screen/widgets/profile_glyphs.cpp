#include "presentation/profile_screen/widgets/profile_glyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

void paintProfileGlyph(QPainter &painter, const QRectF &box, ProfileGlyph glyph, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = qMin(box.width(), box.height());
    const QPointF origin = box.center() - QPointF(s / 2, s / 2);
    const auto at = [&](qreal x, qreal y) { return origin + QPointF(x * s, y * s); };
    const auto rect = [&](qreal x1, qreal y1, qreal x2, qreal y2) { return QRectF(at(x1, y1), at(x2, y2)); };
    const auto circle = [&](qreal x, qreal y, qreal r) { painter.drawEllipse(rect(x - r, y - r, x + r, y + r)); };
    const auto line = [&](qreal x1, qreal y1, qreal x2, qreal y2) { painter.drawLine(at(x1, y1), at(x2, y2)); };
    const auto polyline = [&](std::initializer_list<QPointF> points) {
        QPainterPath path;
        bool first = true;
        for (const QPointF &p : points) {
            if (first)
                path.moveTo(at(p.x(), p.y()));
            else
                path.lineTo(at(p.x(), p.y()));
            first = false;
        }
        painter.drawPath(path);
    };
    const auto shoulders = [&](qreal cx, qreal top, qreal halfWidth, qreal bottom) {
        QPainterPath path(at(cx - halfWidth, bottom));
        path.cubicTo(at(cx - halfWidth, top), at(cx + halfWidth, top), at(cx + halfWidth, bottom));
        painter.drawPath(path);
    };
    const auto shield = [&]() {
        QPainterPath path(at(0.5, 0.1));
        path.lineTo(at(0.84, 0.22));
        path.lineTo(at(0.84, 0.48));
        path.cubicTo(at(0.84, 0.7), at(0.68, 0.84), at(0.5, 0.92));
        path.cubicTo(at(0.32, 0.84), at(0.16, 0.7), at(0.16, 0.48));
        path.lineTo(at(0.16, 0.22));
        path.closeSubpath();
        painter.drawPath(path);
    };
    const auto bin = [&]() {
        line(0.2, 0.26, 0.8, 0.26);
        polyline({{0.4, 0.26}, {0.42, 0.14}, {0.58, 0.14}, {0.6, 0.26}});
        polyline({{0.27, 0.26}, {0.31, 0.88}, {0.69, 0.88}, {0.73, 0.26}});
    };
    painter.setPen(QPen(color, qMax<qreal>(1.2, s * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);

    switch (glyph) {
    case ProfileGlyph::Person:
        circle(0.5, 0.32, 0.17);
        shoulders(0.5, 0.52, 0.32, 0.9);
        break;
    case ProfileGlyph::Account:
        circle(0.5, 0.5, 0.4);
        circle(0.5, 0.4, 0.13);
        shoulders(0.5, 0.58, 0.24, 0.8);
        break;
    case ProfileGlyph::Edit:
        polyline({{0.2, 0.8}, {0.22, 0.64}, {0.66, 0.2}, {0.8, 0.34}, {0.36, 0.78}, {0.2, 0.8}});
        line(0.58, 0.28, 0.72, 0.42);
        break;
    case ProfileGlyph::Settings: {
        circle(0.5, 0.5, 0.14);
        for (int i = 0; i < 8; ++i) {
            const qreal angle = i * M_PI / 4;
            line(0.5 + 0.26 * std::cos(angle), 0.5 + 0.26 * std::sin(angle), 0.5 + 0.38 * std::cos(angle),
                 0.5 + 0.38 * std::sin(angle));
        }
        circle(0.5, 0.5, 0.26);
        break;
    }
    case ProfileGlyph::OpenInNew:
        polyline({{0.46, 0.18}, {0.18, 0.18}, {0.18, 0.82}, {0.82, 0.82}, {0.82, 0.54}});
        polyline({{0.6, 0.16}, {0.84, 0.16}, {0.84, 0.4}});
        line(0.84, 0.16, 0.48, 0.52);
        break;
    case ProfileGlyph::Feed:
        painter.drawRoundedRect(rect(0.16, 0.16, 0.84, 0.84), 0.08 * s, 0.08 * s);
        line(0.3, 0.36, 0.7, 0.36);
        line(0.3, 0.5, 0.7, 0.5);
        line(0.3, 0.64, 0.56, 0.64);
        break;
    case ProfileGlyph::Route:
        circle(0.24, 0.76, 0.09);
        circle(0.76, 0.24, 0.09);
        {
            QPainterPath path(at(0.33, 0.76));
            path.cubicTo(at(0.9, 0.76), at(0.1, 0.24), at(0.67, 0.24));
            painter.drawPath(path);
        }
        break;
    case ProfileGlyph::Building:
        painter.drawRect(rect(0.22, 0.16, 0.78, 0.86));
        for (const qreal y : {0.3, 0.46, 0.62}) {
            line(0.36, y, 0.42, y);
            line(0.58, y, 0.64, y);
        }
        painter.drawRect(rect(0.44, 0.72, 0.56, 0.86));
        break;
    case ProfileGlyph::Dashboard:
        painter.drawRoundedRect(rect(0.16, 0.16, 0.46, 0.56), 0.05 * s, 0.05 * s);
        painter.drawRoundedRect(rect(0.54, 0.16, 0.84, 0.38), 0.05 * s, 0.05 * s);
        painter.drawRoundedRect(rect(0.16, 0.64, 0.46, 0.84), 0.05 * s, 0.05 * s);
        painter.drawRoundedRect(rect(0.54, 0.46, 0.84, 0.84), 0.05 * s, 0.05 * s);
        break;
    case ProfileGlyph::ArrowForward:
        line(0.18, 0.5, 0.82, 0.5);
        polyline({{0.56, 0.24}, {0.82, 0.5}, {0.56, 0.76}});
        break;
    case ProfileGlyph::Chevron:
        polyline({{0.4, 0.24}, {0.66, 0.5}, {0.4, 0.76}});
        break;
    case ProfileGlyph::Back:
        line(0.82, 0.5, 0.18, 0.5);
        polyline({{0.44, 0.24}, {0.18, 0.5}, {0.44, 0.76}});
        break;
    case ProfileGlyph::Grid:
        for (const qreal x : {0.18, 0.56}) {
            for (const qreal y : {0.18, 0.56})
                painter.drawRoundedRect(rect(x, y, x + 0.26, y + 0.26), 0.05 * s, 0.05 * s);
        }
        break;
    case ProfileGlyph::Stadium:
        painter.drawEllipse(rect(0.1, 0.3, 0.9, 0.78));
        painter.drawEllipse(rect(0.3, 0.44, 0.7, 0.64));
        line(0.5, 0.3, 0.5, 0.14);
        polyline({{0.5, 0.14}, {0.66, 0.19}, {0.5, 0.24}});
        break;
    case ProfileGlyph::Calendar:
        painter.drawRoundedRect(rect(0.16, 0.22, 0.84, 0.86), 0.06 * s, 0.06 * s);
        line(0.16, 0.4, 0.84, 0.4);
        line(0.34, 0.14, 0.34, 0.28);
        line(0.66, 0.14, 0.66, 0.28);
        break;
    case ProfileGlyph::Running:
        circle(0.62, 0.16, 0.08);
        polyline({{0.3, 0.4}, {0.46, 0.3}, {0.6, 0.34}, {0.52, 0.56}, {0.68, 0.7}, {0.64, 0.88}});
        polyline({{0.52, 0.56}, {0.38, 0.7}, {0.2, 0.72}});
        polyline({{0.6, 0.34}, {0.7, 0.46}, {0.82, 0.46}});
        break;
    case ProfileGlyph::Trophy:
        polyline({{0.3, 0.14}, {0.7, 0.14}, {0.7, 0.4}});
        {
            QPainterPath cup(at(0.3, 0.14));
            cup.lineTo(at(0.3, 0.4));
            cup.cubicTo(at(0.3, 0.62), at(0.7, 0.62), at(0.7, 0.4));
            painter.drawPath(cup);
        }
        polyline({{0.3, 0.2}, {0.16, 0.2}, {0.18, 0.34}, {0.32, 0.44}});
        polyline({{0.7, 0.2}, {0.84, 0.2}, {0.82, 0.34}, {0.68, 0.44}});
        line(0.5, 0.56, 0.5, 0.74);
        line(0.32, 0.84, 0.68, 0.84);
        line(0.38, 0.74, 0.62, 0.74);
        break;
    case ProfileGlyph::Sparkles: {
        const auto star = [&](qreal cx, qreal cy, qreal r) {
            QPainterPath path(at(cx, cy - r));
            path.quadTo(at(cx, cy), at(cx + r, cy));
            path.quadTo(at(cx, cy), at(cx, cy + r));
            path.quadTo(at(cx, cy), at(cx - r, cy));
            path.quadTo(at(cx, cy), at(cx, cy - r));
            painter.drawPath(path);
        };
        star(0.42, 0.56, 0.3);
        star(0.76, 0.24, 0.13);
        break;
    }
    case ProfileGlyph::SupportAgent:
    case ProfileGlyph::Support:
        circle(0.5, 0.44, 0.2);
        {
            QPainterPath band(at(0.2, 0.5));
            band.cubicTo(at(0.2, 0.08), at(0.8, 0.08), at(0.8, 0.5));
            painter.drawPath(band);
        }
        painter.drawRoundedRect(rect(0.14, 0.42, 0.24, 0.6), 0.03 * s, 0.03 * s);
        painter.drawRoundedRect(rect(0.76, 0.42, 0.86, 0.6), 0.03 * s, 0.03 * s);
        shoulders(0.5, 0.7, 0.3, 0.92);
        break;
    case ProfileGlyph::Document:
    case ProfileGlyph::Description:
        polyline({{0.6, 0.12}, {0.22, 0.12}, {0.22, 0.88}, {0.78, 0.88}, {0.78, 0.3}, {0.6, 0.12}, {0.6, 0.3},
                  {0.78, 0.3}});
        line(0.34, 0.5, 0.66, 0.5);
        line(0.34, 0.64, 0.66, 0.64);
        if (glyph == ProfileGlyph::Description)
            line(0.34, 0.76, 0.54, 0.76);
        break;
    case ProfileGlyph::PrivacyTip:
        shield();
        line(0.5, 0.44, 0.5, 0.66);
        circle(0.5, 0.33, 0.015);
        break;
    case ProfileGlyph::Shield:
        shield();
        polyline({{0.35, 0.5}, {0.46, 0.61}, {0.66, 0.4}});
        break;
    case ProfileGlyph::Logout:
        polyline({{0.5, 0.16}, {0.18, 0.16}, {0.18, 0.84}, {0.5, 0.84}});
        line(0.4, 0.5, 0.86, 0.5);
        polyline({{0.66, 0.3}, {0.86, 0.5}, {0.66, 0.7}});
        break;
    case ProfileGlyph::Delete:
        bin();
        line(0.44, 0.42, 0.45, 0.74);
        line(0.56, 0.42, 0.55, 0.74);
        break;
    case ProfileGlyph::DeleteForever:
        bin();
        line(0.4, 0.46, 0.6, 0.7);
        line(0.6, 0.46, 0.4, 0.7);
        break;
    case ProfileGlyph::Warning:
        polyline({{0.5, 0.12}, {0.9, 0.84}, {0.1, 0.84}, {0.5, 0.12}});
        line(0.5, 0.38, 0.5, 0.6);
        circle(0.5, 0.72, 0.015);
        break;
    case ProfileGlyph::Refresh: {
        QPainterPath arc;
        arc.arcMoveTo(rect(0.18, 0.18, 0.82, 0.82), 60);
        arc.arcTo(rect(0.18, 0.18, 0.82, 0.82), 60, 300);
        painter.drawPath(arc);
        polyline({{0.66, 0.1}, {0.68, 0.24}, {0.54, 0.28}});
        break;
    }
    }
    painter.restore();
}

QIcon profileGlyphIcon(ProfileGlyph glyph, const QColor &color, int side)
{
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintProfileGlyph(painter, QRectF(0, 0, side, side), glyph, color);
    return QIcon(pixmap);
}

ProfileGlyphView::ProfileGlyphView(ProfileGlyph glyph, const QColor &color, int side, QWidget *parent)
    : QWidget(parent)
    , m_glyph(glyph)
    , m_color(color)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProfileGlyphView::setGlyph(ProfileGlyph glyph)
{
    m_glyph = glyph;
    update();
}

void ProfileGlyphView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ProfileGlyphView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintProfileGlyph(painter, QRectF(rect()), m_glyph, m_color);
}
