#include "presentation/club_workspace/zad_staff_glyphs.h"

#include "widgets/unit_glyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

void paintStaffGlyph(QPainter &painter, const QRectF &box, StaffGlyph glyph, const QColor &color)
{
    painter.save();
    const UnitGlyph g(painter, box, color, 1.2, 0.08);
    const qreal corner = 0.06 * g.side();
    const auto eye = [&] {
        QPainterPath lid(g.at(0.1, 0.5));
        lid.quadTo(g.at(0.5, 0.12), g.at(0.9, 0.5));
        lid.quadTo(g.at(0.5, 0.88), g.at(0.1, 0.5));
        painter.drawPath(lid);
        g.circle(0.5, 0.5, 0.12);
    };
    const auto padlock = [&] {
        painter.drawRoundedRect(g.rect(0.2, 0.44, 0.8, 0.86), corner, corner);
        QPainterPath shackle(g.at(0.32, 0.44));
        shackle.lineTo(g.at(0.32, 0.32));
        shackle.cubicTo(g.at(0.32, 0.08), g.at(0.68, 0.08), g.at(0.68, 0.32));
        shackle.lineTo(g.at(0.68, 0.44));
        painter.drawPath(shackle);
    };

    switch (glyph) {
    case StaffGlyph::Briefcase:
        painter.drawRoundedRect(g.rect(0.12, 0.3, 0.88, 0.82), corner, corner);
        g.polyline({{0.36, 0.3}, {0.38, 0.18}, {0.62, 0.18}, {0.64, 0.3}});
        g.line(0.12, 0.52, 0.88, 0.52);
        break;
    case StaffGlyph::ExpandMore:
        g.polyline({{0.26, 0.4}, {0.5, 0.64}, {0.74, 0.4}});
        break;
    case StaffGlyph::ExpandLess:
        g.polyline({{0.26, 0.6}, {0.5, 0.36}, {0.74, 0.6}});
        break;
    case StaffGlyph::Chevron:
        g.polyline({{0.4, 0.24}, {0.66, 0.5}, {0.4, 0.76}});
        break;
    case StaffGlyph::Copy:
        painter.drawRoundedRect(g.rect(0.34, 0.3, 0.82, 0.86), corner, corner);
        g.polyline({{0.66, 0.3}, {0.66, 0.14}, {0.18, 0.14}, {0.18, 0.7}, {0.34, 0.7}});
        break;
    case StaffGlyph::Show:
        eye();
        break;
    case StaffGlyph::Hide:
        eye();
        g.line(0.16, 0.16, 0.84, 0.84);
        break;
    case StaffGlyph::Key:
        g.circle(0.3, 0.5, 0.16);
        g.line(0.46, 0.5, 0.88, 0.5);
        g.line(0.76, 0.5, 0.76, 0.66);
        g.line(0.86, 0.5, 0.86, 0.62);
        break;
    case StaffGlyph::Lock:
        padlock();
        g.line(0.5, 0.6, 0.5, 0.7);
        break;
    case StaffGlyph::Person:
        g.circle(0.5, 0.32, 0.17);
        g.shoulders(0.5, 0.52, 0.32, 0.9);
        break;
    case StaffGlyph::Calendar:
        painter.drawRoundedRect(g.rect(0.16, 0.22, 0.84, 0.86), corner, corner);
        g.line(0.16, 0.4, 0.84, 0.4);
        g.line(0.34, 0.14, 0.34, 0.28);
        g.line(0.66, 0.14, 0.66, 0.28);
        break;
    case StaffGlyph::Edit:
        g.polyline({{0.2, 0.8}, {0.22, 0.64}, {0.66, 0.2}, {0.8, 0.34}, {0.36, 0.78}, {0.2, 0.8}});
        g.line(0.58, 0.28, 0.72, 0.42);
        break;
    case StaffGlyph::Send:
        g.polyline({{0.14, 0.2}, {0.88, 0.5}, {0.14, 0.8}, {0.24, 0.5}, {0.14, 0.2}});
        g.line(0.24, 0.5, 0.56, 0.5);
        break;
    case StaffGlyph::Refresh:
        g.circularArrow();
        break;
    case StaffGlyph::Block:
        g.circle(0.5, 0.5, 0.36);
        g.line(0.25, 0.25, 0.75, 0.75);
        break;
    case StaffGlyph::Close:
        g.line(0.26, 0.26, 0.74, 0.74);
        g.line(0.74, 0.26, 0.26, 0.74);
        break;
    case StaffGlyph::Check:
        g.polyline({{0.2, 0.52}, {0.42, 0.74}, {0.82, 0.3}});
        break;
    case StaffGlyph::Warning:
        g.polyline({{0.5, 0.14}, {0.9, 0.84}, {0.1, 0.84}, {0.5, 0.14}});
        g.line(0.5, 0.4, 0.5, 0.6);
        g.line(0.5, 0.7, 0.5, 0.72);
        break;
    case StaffGlyph::PersonAdd:
        g.circle(0.4, 0.32, 0.16);
        g.shoulders(0.4, 0.52, 0.3, 0.9);
        g.line(0.72, 0.4, 0.92, 0.4);
        g.line(0.82, 0.3, 0.82, 0.5);
        break;
    }
    painter.restore();
}

QIcon staffGlyphIcon(StaffGlyph glyph, const QColor &color, int side)
{
    return glyphIcon<StaffGlyph>(paintStaffGlyph, glyph, color, side);
}
