#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

// The folder's outline width and dot radius for a box whose shorter side is `side`: they grow
// with the box between fixed limits so that small folders stay legible and large ones light.
qreal workspaceFolderStrokeWidth(qreal side);
qreal workspaceFolderDotRadius(qreal side);

// Draws the filled folder shape into a box of `size` at the painter's origin.
void paintWorkspaceFolderIcon(QPainter &painter, QSizeF size, const QColor &color, const QColor &fillColor,
                              const QColor &accentColor, bool showDots);

// A filled folder that scales with its box, optionally with three accent dots on its front.
class VelmorandaWorkspaceFolderIcon : public QWidget
{
    Q_OBJECT

public:
    VelmorandaWorkspaceFolderIcon(qreal size, const QColor &color, const QColor &fillColor,
                                  const QColor &accentColor, bool showDots, QWidget *parent = nullptr);

    bool showsDots() const { return m_showDots; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QColor m_fillColor;
    QColor m_accentColor;
    bool m_showDots;
};
