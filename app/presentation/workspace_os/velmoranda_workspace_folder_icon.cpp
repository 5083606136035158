#include "presentation/workspace_os/velmoranda_workspace_folder_icon.h"

#include <QPainter>
#include <QPainterPath>

qreal workspaceFolderStrokeWidth(qreal side)
{
    return std::clamp(0.072 * side, 2.2, 4.6);
}

qreal workspaceFolderDotRadius(qreal side)
{
    return std::clamp(0.014 * side, 0.75, 1.25);
}

void paintWorkspaceFolderIcon(QPainter &painter, QSizeF size, const QColor &color, const QColor &fillColor,
                              const QColor &accentColor, bool showDots)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal side = std::min(w, h);
    if (!(side > 0))
        return;

    QPainterPath path;
    path.moveTo(0.16 * w, 0.30 * h);
    path.quadTo(0.16 * w, 0.25 * h, 0.22 * w, 0.25 * h);
    path.lineTo(0.41 * w, 0.25 * h);
    path.quadTo(0.45 * w, 0.25 * h, 0.48 * w, 0.29 * h);
    path.lineTo(0.53 * w, 0.35 * h);
    path.lineTo(0.79 * w, 0.35 * h);
    path.quadTo(0.85 * w, 0.35 * h, 0.85 * w, 0.41 * h);
    path.lineTo(0.85 * w, 0.70 * h);
    path.quadTo(0.85 * w, 0.76 * h, 0.79 * w, 0.76 * h);
    path.lineTo(0.21 * w, 0.76 * h);
    path.quadTo(0.15 * w, 0.76 * h, 0.15 * w, 0.70 * h);
    path.lineTo(0.15 * w, 0.31 * h);
    path.closeSubpath();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, fillColor);
    QPen outline(color, workspaceFolderStrokeWidth(side));
    outline.setCapStyle(Qt::RoundCap);
    outline.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(path, outline);
    if (showDots) {
        const qreal radius = workspaceFolderDotRadius(side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accentColor);
        for (const qreal x : {0.68, 0.735, 0.79})
            painter.drawEllipse(QPointF(x * w, 0.64 * h), radius, radius);
    }
    painter.restore();
}

VelmorandaWorkspaceFolderIcon::VelmorandaWorkspaceFolderIcon(qreal size, const QColor &color, const QColor &fillColor,
                                                             const QColor &accentColor, bool showDots, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_fillColor(fillColor)
    , m_accentColor(accentColor)
    , m_showDots(showDots)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int side = qCeil(size);
    setFixedSize(side, side);
}

void VelmorandaWorkspaceFolderIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintWorkspaceFolderIcon(painter, size(), m_color, m_fillColor, m_accentColor, m_showDots);
}
