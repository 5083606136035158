#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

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

// A glyph of a fixed size.
class ProfileGlyphView : public QWidget
{
public:
    ProfileGlyphView(ProfileGlyph glyph, const QColor &color, int side, QWidget *parent = nullptr);

    void setGlyph(ProfileGlyph glyph);
    void setColor(const QColor &color);
    ProfileGlyph glyph() const { return m_glyph; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProfileGlyph m_glyph;
    QColor m_color;
};
