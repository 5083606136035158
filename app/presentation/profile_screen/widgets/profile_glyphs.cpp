#include "presentation/profile_screen/widgets/profile_glyphs.h"

#include "widgets/unit_glyph.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

void paintProfileGlyph(QPainter &painter, const QRectF &box, ProfileGlyph glyph, const QColor &color)
{
    painter.save();
    const UnitGlyph g(painter, box, color, 1.2, 0.08);
    const auto bin = [&]() {
        g.line(0.2, 0.26, 0.8, 0.26);
        g.polyline({{0.4, 0.26}, {0.42, 0.14}, {0.58, 0.14}, {0.6, 0.26}});
        g.polyline({{0.27, 0.26}, {0.31, 0.88}, {0.69, 0.88}, {0.73, 0.26}});
    };

    switch (glyph) {
    case ProfileGlyph::Person:
        g.circle(0.5, 0.32, 0.17);
        g.shoulders(0.5, 0.52, 0.32, 0.9);
        break;
    case ProfileGlyph::Account:
        g.circle(0.5, 0.5, 0.4);
        g.circle(0.5, 0.4, 0.13);
        g.shoulders(0.5, 0.58, 0.24, 0.8);
        break;
    case ProfileGlyph::Edit:
        g.polyline({{0.2, 0.8}, {0.22, 0.64}, {0.66, 0.2}, {0.8, 0.34}, {0.36, 0.78}, {0.2, 0.8}});
        g.line(0.58, 0.28, 0.72, 0.42);
        break;
    case ProfileGlyph::Settings: {
        g.circle(0.5, 0.5, 0.14);
        for (int i = 0; i < 8; ++i) {
            const qreal angle = i * M_PI / 4;
            g.line(0.5 + 0.26 * std::cos(angle), 0.5 + 0.26 * std::sin(angle), 0.5 + 0.38 * std::cos(angle),
                   0.5 + 0.38 * std::sin(angle));
        }
        g.circle(0.5, 0.5, 0.26);
        break;
    }
    case ProfileGlyph::OpenInNew:
        g.polyline({{0.46, 0.18}, {0.18, 0.18}, {0.18, 0.82}, {0.82, 0.82}, {0.82, 0.54}});
        g.polyline({{0.6, 0.16}, {0.84, 0.16}, {0.84, 0.4}});
        g.line(0.84, 0.16, 0.48, 0.52);
        break;
    case ProfileGlyph::Feed:
        painter.drawRoundedRect(g.rect(0.16, 0.16, 0.84, 0.84), 0.08 * g.side(), 0.08 * g.side());
        g.line(0.3, 0.36, 0.7, 0.36);
        g.line(0.3, 0.5, 0.7, 0.5);
        g.line(0.3, 0.64, 0.56, 0.64);
        break;
    case ProfileGlyph::Route:
        g.circle(0.24, 0.76, 0.09);
        g.circle(0.76, 0.24, 0.09);
        {
            QPainterPath path(g.at(0.33, 0.76));
            path.cubicTo(g.at(0.9, 0.76), g.at(0.1, 0.24), g.at(0.67, 0.24));
            painter.drawPath(path);
        }
        break;
    case ProfileGlyph::Building:
        painter.drawRect(g.rect(0.22, 0.16, 0.78, 0.86));
        for (const qreal y : {0.3, 0.46, 0.62}) {
            g.line(0.36, y, 0.42, y);
            g.line(0.58, y, 0.64, y);
        }
        painter.drawRect(g.rect(0.44, 0.72, 0.56, 0.86));
        break;
    case ProfileGlyph::Dashboard:
        painter.drawRoundedRect(g.rect(0.16, 0.16, 0.46, 0.56), 0.05 * g.side(), 0.05 * g.side());
        painter.drawRoundedRect(g.rect(0.54, 0.16, 0.84, 0.38), 0.05 * g.side(), 0.05 * g.side());
        painter.drawRoundedRect(g.rect(0.16, 0.64, 0.46, 0.84), 0.05 * g.side(), 0.05 * g.side());
        painter.drawRoundedRect(g.rect(0.54, 0.46, 0.84, 0.84), 0.05 * g.side(), 0.05 * g.side());
        break;
    case ProfileGlyph::ArrowForward:
        g.line(0.18, 0.5, 0.82, 0.5);
        g.polyline({{0.56, 0.24}, {0.82, 0.5}, {0.56, 0.76}});
        break;
    case ProfileGlyph::Chevron:
        g.polyline({{0.4, 0.24}, {0.66, 0.5}, {0.4, 0.76}});
        break;
    case ProfileGlyph::Back:
        g.line(0.82, 0.5, 0.18, 0.5);
        g.polyline({{0.44, 0.24}, {0.18, 0.5}, {0.44, 0.76}});
        break;
    case ProfileGlyph::Grid:
        for (const qreal x : {0.18, 0.56}) {
            for (const qreal y : {0.18, 0.56})
                painter.drawRoundedRect(g.rect(x, y, x + 0.26, y + 0.26), 0.05 * g.side(), 0.05 * g.side());
        }
        break;
    case ProfileGlyph::Stadium:
        painter.drawEllipse(g.rect(0.1, 0.3, 0.9, 0.78));
        painter.drawEllipse(g.rect(0.3, 0.44, 0.7, 0.64));
        g.line(0.5, 0.3, 0.5, 0.14);
        g.polyline({{0.5, 0.14}, {0.66, 0.19}, {0.5, 0.24}});
        break;
    case ProfileGlyph::Calendar:
        painter.drawRoundedRect(g.rect(0.16, 0.22, 0.84, 0.86), 0.06 * g.side(), 0.06 * g.side());
        g.line(0.16, 0.4, 0.84, 0.4);
        g.line(0.34, 0.14, 0.34, 0.28);
        g.line(0.66, 0.14, 0.66, 0.28);
        break;
    case ProfileGlyph::Running:
        g.circle(0.62, 0.16, 0.08);
        g.polyline({{0.3, 0.4}, {0.46, 0.3}, {0.6, 0.34}, {0.52, 0.56}, {0.68, 0.7}, {0.64, 0.88}});
        g.polyline({{0.52, 0.56}, {0.38, 0.7}, {0.2, 0.72}});
        g.polyline({{0.6, 0.34}, {0.7, 0.46}, {0.82, 0.46}});
        break;
    case ProfileGlyph::Trophy:
        g.polyline({{0.3, 0.14}, {0.7, 0.14}, {0.7, 0.4}});
        {
            QPainterPath cup(g.at(0.3, 0.14));
            cup.lineTo(g.at(0.3, 0.4));
            cup.cubicTo(g.at(0.3, 0.62), g.at(0.7, 0.62), g.at(0.7, 0.4));
            painter.drawPath(cup);
        }
        g.polyline({{0.3, 0.2}, {0.16, 0.2}, {0.18, 0.34}, {0.32, 0.44}});
        g.polyline({{0.7, 0.2}, {0.84, 0.2}, {0.82, 0.34}, {0.68, 0.44}});
        g.line(0.5, 0.56, 0.5, 0.74);
        g.line(0.32, 0.84, 0.68, 0.84);
        g.line(0.38, 0.74, 0.62, 0.74);
        break;
    case ProfileGlyph::Sparkles: {
        const auto star = [&](qreal cx, qreal cy, qreal r) {
            QPainterPath path(g.at(cx, cy - r));
            path.quadTo(g.at(cx, cy), g.at(cx + r, cy));
            path.quadTo(g.at(cx, cy), g.at(cx, cy + r));
            path.quadTo(g.at(cx, cy), g.at(cx - r, cy));
            path.quadTo(g.at(cx, cy), g.at(cx, cy - r));
            painter.drawPath(path);
        };
        star(0.42, 0.56, 0.3);
        star(0.76, 0.24, 0.13);
        break;
    }
    case ProfileGlyph::SupportAgent:
    case ProfileGlyph::Support:
        g.circle(0.5, 0.44, 0.2);
        {
            QPainterPath band(g.at(0.2, 0.5));
            band.cubicTo(g.at(0.2, 0.08), g.at(0.8, 0.08), g.at(0.8, 0.5));
            painter.drawPath(band);
        }
        painter.drawRoundedRect(g.rect(0.14, 0.42, 0.24, 0.6), 0.03 * g.side(), 0.03 * g.side());
        painter.drawRoundedRect(g.rect(0.76, 0.42, 0.86, 0.6), 0.03 * g.side(), 0.03 * g.side());
        g.shoulders(0.5, 0.7, 0.3, 0.92);
        break;
    case ProfileGlyph::Document:
    case ProfileGlyph::Description:
        g.polyline({{0.6, 0.12}, {0.22, 0.12}, {0.22, 0.88}, {0.78, 0.88}, {0.78, 0.3}, {0.6, 0.12}, {0.6, 0.3},
                  {0.78, 0.3}});
        g.line(0.34, 0.5, 0.66, 0.5);
        g.line(0.34, 0.64, 0.66, 0.64);
        if (glyph == ProfileGlyph::Description)
            g.line(0.34, 0.76, 0.54, 0.76);
        break;
    case ProfileGlyph::PrivacyTip:
        g.shield();
        g.line(0.5, 0.44, 0.5, 0.66);
        g.circle(0.5, 0.33, 0.015);
        break;
    case ProfileGlyph::Shield:
        g.shield();
        g.polyline({{0.35, 0.5}, {0.46, 0.61}, {0.66, 0.4}});
        break;
    case ProfileGlyph::Logout:
        g.polyline({{0.5, 0.16}, {0.18, 0.16}, {0.18, 0.84}, {0.5, 0.84}});
        g.line(0.4, 0.5, 0.86, 0.5);
        g.polyline({{0.66, 0.3}, {0.86, 0.5}, {0.66, 0.7}});
        break;
    case ProfileGlyph::Delete:
        bin();
        g.line(0.44, 0.42, 0.45, 0.74);
        g.line(0.56, 0.42, 0.55, 0.74);
        break;
    case ProfileGlyph::DeleteForever:
        bin();
        g.line(0.4, 0.46, 0.6, 0.7);
        g.line(0.6, 0.46, 0.4, 0.7);
        break;
    case ProfileGlyph::Warning:
        g.polyline({{0.5, 0.12}, {0.9, 0.84}, {0.1, 0.84}, {0.5, 0.12}});
        g.line(0.5, 0.38, 0.5, 0.6);
        g.circle(0.5, 0.72, 0.015);
        break;
    case ProfileGlyph::Refresh:
        g.circularArrow();
        break;
    }
    painter.restore();
}

QIcon profileGlyphIcon(ProfileGlyph glyph, const QColor &color, int side)
{
    return glyphIcon<ProfileGlyph>(paintProfileGlyph, glyph, color, side);
}
