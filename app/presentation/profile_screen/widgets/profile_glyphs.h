#pragma once

#include "widgets/glyph_view.h"

#include <QColor>
#include <QIcon>

class QPainter;

// The outlined icons of the profile tab and the profile settings screen.
enum class ProfileGlyph {
    Person,
    Account,
    Edit,
    Settings,
    OpenInNew,
    Feed,
    Route,
    Building,
    Dashboard,
    ArrowForward,
    Chevron,
    Back,
    Grid,
    Stadium,
    Calendar,
    Running,
    Trophy,
    Sparkles,
    SupportAgent,
    Support,
    Document,
    Description,
    PrivacyTip,
    Shield,
    Logout,
    Delete,
    DeleteForever,
    Warning,
    Refresh,
};

// Draws `glyph` in `color` inside the square centred in `box`.
void paintProfileGlyph(QPainter &painter, const QRectF &box, ProfileGlyph glyph, const QColor &color);
QIcon profileGlyphIcon(ProfileGlyph glyph, const QColor &color, int side = 18);

using ProfileGlyphView = GlyphView<ProfileGlyph, paintProfileGlyph>;
