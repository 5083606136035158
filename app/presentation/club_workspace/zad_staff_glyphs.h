#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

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

// A glyph of a fixed size that can change its drawing in place.
class StaffGlyphView : public QWidget
{
public:
    StaffGlyphView(StaffGlyph glyph, const QColor &color, int side, QWidget *parent = nullptr);

    StaffGlyph glyph() const { return m_glyph; }
    QColor color() const { return m_color; }
    void setGlyph(StaffGlyph glyph);
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StaffGlyph m_glyph;
    QColor m_color;
};
