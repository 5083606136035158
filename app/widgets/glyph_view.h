#pragma once

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

// A glyph family is an enum and a function that paints one of its glyphs into a box.
template <class Glyph>
using GlyphPainter = void (*)(QPainter &painter, const QRectF &box, Glyph glyph, const QColor &color);

// An icon of one glyph, drawn at twice its size so that it stays sharp on a scaled screen.
template <class Glyph>
QIcon glyphIcon(GlyphPainter<Glyph> paint, Glyph glyph, const QColor &color, int side)
{
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, side, side), glyph, color);
    return QIcon(pixmap);
}

// A glyph of a fixed size that can change its drawing and colour in place; it lets mouse
// events through to what lies below.
template <class Glyph, GlyphPainter<Glyph> paint>
class GlyphView : public QWidget
{
public:
    GlyphView(Glyph glyph, const QColor &color, int side, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_glyph(glyph)
        , m_color(color)
    {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    Glyph glyph() const { return m_glyph; }
    QColor color() const { return m_color; }

    void setGlyph(Glyph glyph)
    {
        if (glyph == m_glyph)
            return;
        m_glyph = glyph;
        update();
    }

    void setColor(const QColor &color)
    {
        if (color == m_color)
            return;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paint(painter, QRectF(rect()), m_glyph, m_color);
    }

private:
    Glyph m_glyph;
    QColor m_color;
};
