#pragma once

#include "widgets/glyph_view.h"

#include <QColor>
#include <QIcon>

class QPainter;

// The line icons of the staff panels, drawn with the unit-square glyph painter so that they
// share the stroke and the proportions of the rest of the application's icons.
enum class StaffGlyph {
    Briefcase,
    ExpandMore,
    ExpandLess,
    Chevron,
    Copy,
    Show,
    Hide,
    Key,
    Lock,
    Person,
    Calendar,
    Edit,
    Send,
    Refresh,
    Block,
    Close,
    Check,
    Warning,
    PersonAdd,
};

void paintStaffGlyph(QPainter &painter, const QRectF &box, StaffGlyph glyph, const QColor &color);
QIcon staffGlyphIcon(StaffGlyph glyph, const QColor &color, int side = 18);

using StaffGlyphView = GlyphView<StaffGlyph, paintStaffGlyph>;
