#include "presentation/workspace_os/velmoranda_workspace_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>

namespace {

// The module folders keep one neutral outline whatever the main colour is, so that a row of
// modules reads as folders and only the accent dots carry the brand colour.
const QColor moduleFolderOutline(0x7F, 0x87, 0x82);

struct IconPens
{
    QPen main;
    QPen accent;
    QBrush accentFill;
};

QPen strokePen(const QColor &color)
{
    QPen pen(color, 1.65);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void strokeLine(QPainter &p, const QPen &pen, QPointF from, QPointF to)
{
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawLine(from, to);
}

void strokePolyline(QPainter &p, const QPen &pen, std::initializer_list<QPointF> points)
{
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points.begin(), int(points.size()));
}

void strokePolygon(QPainter &p, const QPen &pen, std::initializer_list<QPointF> points)
{
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(points.begin(), int(points.size()));
}

void strokePath(QPainter &p, const QPen &pen, const QPainterPath &path)
{
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void strokeRoundRect(QPainter &p, const QPen &pen, QRectF rect, qreal radius)
{
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rect, radius, radius);
}

void fillDot(QPainter &p, const QBrush &brush, QPointF centre, qreal radius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawEllipse(centre, radius, radius);
}

// An arc of the ellipse inscribed in `rect`; angles in radians, clockwise on screen.
void strokeArc(QPainter &p, const QPen &pen, QRectF rect, qreal start, qreal sweep)
{
    constexpr qreal toDegrees = 180.0 / M_PI;
    QPainterPath path;
    path.arcMoveTo(rect, -start * toDegrees);
    path.arcTo(rect, -start * toDegrees, -sweep * toDegrees);
    strokePath(p, pen, path);
}

void drawHome(QPainter &p, const IconPens &pens)
{
    strokePolyline(p, pens.accent, {{3.8, 11.5}, {12, 4.7}, {20.2, 11.5}});
    strokePolyline(p, pens.main, {{6, 10.1}, {6, 19}, {18, 19}, {18, 10.1}});
    strokeRoundRect(p, pens.main, QRectF(QPointF(10.1, 13), QPointF(13.9, 19)), 0.8);
}

void drawRecent(QPainter &p, const IconPens &pens)
{
    p.setPen(pens.main);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12.3, 12.2), 7.2, 7.2);
    strokeLine(p, pens.accent, {12.3, 12.2}, {12.3, 8.0});
    strokeLine(p, pens.accent, {12.3, 12.2}, {15.7, 14.1});
    strokePolyline(p, pens.main, {{4.3, 8.4}, {3.5, 5.8}, {6.2, 6.0}});
}

void drawStar(QPainter &p, const IconPens &pens)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal angle = i * M_PI / 5 - M_PI / 2;
        const qreal radius = i % 2 == 0 ? 7.4 : 3.4;
        star << QPointF(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
    }
    p.setPen(pens.accent);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(star);
}

void drawFolder(QPainter &p, const QPen &outline, const QBrush &dots)
{
    QPainterPath path;
    path.moveTo(3.2, 7.2);
    path.quadTo(3.2, 5.6, 4.8, 5.6);
    path.lineTo(9.1, 5.6);
    path.lineTo(10.9, 7.4);
    path.lineTo(19.2, 7.4);
    path.quadTo(20.8, 7.4, 20.8, 9);
    path.lineTo(20.8, 17.9);
    path.quadTo(20.8, 19.5, 19.2, 19.5);
    path.lineTo(4.8, 19.5);
    path.quadTo(3.2, 19.5, 3.2, 17.9);
    path.closeSubpath();
    strokePath(p, outline, path);
    for (const qreal x : {15.2, 17.3, 19.4})
        fillDot(p, dots, {x, 16.7}, 0.72);
}

void drawPage(QPainter &p, const IconPens &pens, bool shortLastLine)
{
    strokePolygon(p, pens.main, {{6.3, 3.5}, {14.5, 3.5}, {18.4, 7.4}, {18.4, 20.4}, {6.3, 20.4}});
    strokePolyline(p, pens.main, {{14.5, 3.5}, {14.5, 7.4}, {18.4, 7.4}});
    strokeLine(p, pens.accent, {8.8, 11.1}, {15.9, 11.1});
    strokeLine(p, pens.main, {8.8, 14.1}, {15.1, 14.1});
    strokeLine(p, pens.main, {8.8, 17.1}, {shortLastLine ? 13.3 : 14.2, 17.1});
}

void drawShortcut(QPainter &p, const IconPens &pens)
{
    strokeLine(p, pens.main, {5.5, 17.8}, {17.7, 5.6});
    strokePolyline(p, pens.accent, {{12.2, 5.6}, {17.7, 5.6}, {17.7, 11.1}});
    strokeLine(p, pens.main, {5.5, 17.8}, {10.2, 17.8});
}

void drawMenu(QPainter &p, const IconPens &pens)
{
    strokeLine(p, pens.main, {5, 7}, {19, 7});
    strokeLine(p, pens.main, {5, 12}, {16, 12});
    strokeLine(p, pens.main, {5, 17}, {19, 17});
    fillDot(p, pens.accentFill, {19, 12}, 1.1);
}

void drawBack(QPainter &p, const IconPens &pens)
{
    strokeLine(p, pens.main, {19, 12}, {5.5, 12});
    strokeLine(p, pens.accent, {5.5, 12}, {10.1, 7.4});
    strokeLine(p, pens.accent, {5.5, 12}, {10.1, 16.6});
}

void drawRefresh(QPainter &p, const IconPens &pens)
{
    strokeArc(p, pens.main, QRectF(QPointF(5, 5), QPointF(19, 19)), -0.2, 1.55 * M_PI);
    strokePolyline(p, pens.accent, {{18.6, 5.5}, {18.9, 10.0}, {14.6, 9.2}});
}

void drawSearch(QPainter &p, const IconPens &pens)
{
    p.setPen(pens.main);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10.6, 10.6), 5.4, 5.4);
    strokeLine(p, pens.accent, {14.5, 14.5}, {19.2, 19.2});
}

void drawPlus(QPainter &p, const IconPens &pens)
{
    strokeLine(p, pens.accent, {12, 5}, {12, 19});
    strokeLine(p, pens.accent, {5, 12}, {19, 12});
}

void drawGrid(QPainter &p, const IconPens &pens)
{
    const QRectF squares[] = {QRectF(QPointF(5, 5), QPointF(10.2, 10.2)), QRectF(QPointF(13.8, 5), QPointF(19, 10.2)),
                              QRectF(QPointF(5, 13.8), QPointF(10.2, 19)), QRectF(QPointF(13.8, 13.8), QPointF(19, 19))};
    for (const QRectF &square : squares) {
        const bool topRight = square.left() > 10 && square.top() < 10;
        strokeRoundRect(p, topRight ? pens.accent : pens.main, square, 1.2);
    }
}

void drawList(QPainter &p, const IconPens &pens)
{
    for (const qreal y : {6.5, 12.0, 17.5}) {
        fillDot(p, pens.accentFill, {5.4, y}, 0.9);
        strokeLine(p, pens.main, {8.5, y}, {19, y});
    }
}

void drawChevron(QPainter &p, const IconPens &pens)
{
    strokePolyline(p, pens.main, {{9, 6.5}, {14.5, 12}, {9, 17.5}});
}

void drawMore(QPainter &p, const IconPens &pens)
{
    for (const qreal x : {6.5, 12.0, 17.5})
        fillDot(p, pens.accentFill, {x, 12}, 1.25);
}

void drawClose(QPainter &p, const IconPens &pens)
{
    strokeLine(p, pens.main, {6.5, 6.5}, {17.5, 17.5});
    strokeLine(p, pens.main, {17.5, 6.5}, {6.5, 17.5});
}

void drawEmptyFolder(QPainter &p, const IconPens &pens)
{
    QPainterPath back;
    back.moveTo(3.2, 8);
    back.lineTo(3.2, 6.7);
    back.quadTo(3.2, 5.4, 4.7, 5.4);
    back.lineTo(9, 5.4);
    back.lineTo(10.7, 7.1);
    back.lineTo(19.2, 7.1);
    back.quadTo(20.7, 7.1, 20.7, 8.6);
    back.lineTo(20.7, 10.2);
    strokePath(p, pens.main, back);

    QPainterPath flap;
    flap.moveTo(4, 10.1);
    flap.lineTo(20.3, 10.1);
    flap.lineTo(18.5, 18.5);
    flap.quadTo(18.2, 19.6, 16.9, 19.6);
    flap.lineTo(5.4, 19.6);
    flap.quadTo(4.1, 19.6, 3.8, 18.3);
    flap.lineTo(2.9, 11.5);
    flap.quadTo(2.7, 10.1, 4, 10.1);
    strokePath(p, pens.accent, flap);
}

void drawBold(QPainter &p, const IconPens &pens)
{
    QPainterPath letter;
    letter.moveTo(8.2, 5);
    letter.lineTo(8.2, 19);
    letter.lineTo(13.1, 19);
    letter.quadTo(17.2, 19, 17.2, 15.2);
    letter.quadTo(17.2, 12.7, 14.6, 12.2);
    letter.quadTo(16.5, 11.4, 16.5, 8.8);
    letter.quadTo(16.5, 5, 12.8, 5);
    letter.closeSubpath();
    strokePath(p, pens.main, letter);
    strokeLine(p, pens.accent, {8.4, 12.1}, {13.5, 12.1});
}

void drawItalic(QPainter &p, const IconPens &pens)
{
    strokeLine(p, pens.main, {10, 5.3}, {17.1, 5.3});
    strokeLine(p, pens.main, {6.9, 18.7}, {14, 18.7});
    strokeLine(p, pens.accent, {13.9, 5.3}, {10.1, 18.7});
}

void drawHeading(QPainter &p, const IconPens &pens)
{
    strokeLine(p, pens.main, {6, 6}, {6, 18});
    strokeLine(p, pens.main, {13, 6}, {13, 18});
    strokeLine(p, pens.accent, {6, 12}, {13, 12});
    strokePolyline(p, pens.accent, {{16.2, 9}, {18.6, 7.4}, {18.6, 16.6}});
}

void drawBullets(QPainter &p, const IconPens &pens)
{
    for (const qreal y : {7.0, 12.0, 17.0}) {
        fillDot(p, pens.accentFill, {5.5, y}, 1);
        strokeLine(p, pens.main, {9, y}, {19, y});
    }
}

void drawNumbered(QPainter &p, const IconPens &pens)
{
    for (const qreal y : {7.0, 12.0, 17.0})
        strokeLine(p, pens.main, {8.8, y}, {19, y});
    strokePolyline(p, pens.accent, {{4.7, 5.9}, {5.8, 5.2}, {5.8, 8.5}});
    strokeArc(p, pens.accent, QRectF(QPointF(4.2, 10), QPointF(7.2, 12.4)), M_PI, M_PI);
    strokePolyline(p, pens.accent, {{7.2, 11.2}, {4.4, 13.8}, {7.2, 13.8}});
    strokeArc(p, pens.accent, QRectF(QPointF(4.3, 15.2), QPointF(7.1, 17.5)), -M_PI / 2, M_PI);
    strokeArc(p, pens.accent, QRectF(QPointF(4.3, 16.6), QPointF(7.1, 18.9)), -M_PI / 2, M_PI);
}

void drawQuote(QPainter &p, const IconPens &pens)
{
    strokeRoundRect(p, pens.main, QRectF(QPointF(5.3, 6.8), QPointF(10.3, 13)), 1.4);
    strokeRoundRect(p, pens.main, QRectF(QPointF(13.7, 6.8), QPointF(18.7, 13)), 1.4);
    strokeLine(p, pens.accent, {9.1, 12.3}, {6.9, 17});
    strokeLine(p, pens.accent, {17.5, 12.3}, {15.3, 17});
}

void drawSave(QPainter &p, const IconPens &pens)
{
    strokePolygon(p, pens.main, {{5, 4.8}, {16.8, 4.8}, {19.2, 7.2}, {19.2, 19.2}, {4.8, 19.2}});
    p.setPen(pens.main);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(QPointF(8, 5), QPointF(15.2, 9.4)));
    strokeRoundRect(p, pens.accent, QRectF(QPointF(8, 13.1), QPointF(16, 17.9)), 1);
}

void drawKind(QPainter &p, VelmorandaWorkspaceIconKind kind, const IconPens &pens)
{
    using Kind = VelmorandaWorkspaceIconKind;
    if (kind >= Kind::teams && kind <= Kind::parents) {
        QPen outline = pens.main;
        outline.setColor(moduleFolderOutline);
        drawFolder(p, outline, pens.accentFill);
        return;
    }
    switch (kind) {
    case Kind::home: drawHome(p, pens); break;
    case Kind::recent: drawRecent(p, pens); break;
    case Kind::star: drawStar(p, pens); break;
    case Kind::folder: drawFolder(p, pens.main, pens.accentFill); break;
    case Kind::document: drawPage(p, pens, false); break;
    case Kind::shortcut: drawShortcut(p, pens); break;
    case Kind::note: drawPage(p, pens, true); break;
    case Kind::menu: drawMenu(p, pens); break;
    case Kind::back: drawBack(p, pens); break;
    case Kind::refresh: drawRefresh(p, pens); break;
    case Kind::search: drawSearch(p, pens); break;
    case Kind::plus: drawPlus(p, pens); break;
    case Kind::grid: drawGrid(p, pens); break;
    case Kind::list: drawList(p, pens); break;
    case Kind::chevronRight: drawChevron(p, pens); break;
    case Kind::more: drawMore(p, pens); break;
    case Kind::close: drawClose(p, pens); break;
    case Kind::emptyFolder: drawEmptyFolder(p, pens); break;
    case Kind::bold: drawBold(p, pens); break;
    case Kind::italic: drawItalic(p, pens); break;
    case Kind::heading: drawHeading(p, pens); break;
    case Kind::bullets: drawBullets(p, pens); break;
    case Kind::numbered: drawNumbered(p, pens); break;
    case Kind::quote: drawQuote(p, pens); break;
    case Kind::save: drawSave(p, pens); break;
    default: break;
    }
}

} // namespace

void paintWorkspaceIcon(QPainter &painter, QSizeF size, VelmorandaWorkspaceIconKind kind, const QColor &color,
                        const QColor &accentColor)
{
    const qreal side = std::min(size.width(), size.height());
    if (!(side > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 24, side / 24);
    drawKind(painter, kind, IconPens{strokePen(color), strokePen(accentColor), QBrush(accentColor)});
    painter.restore();
}

VelmorandaWorkspaceIcon::VelmorandaWorkspaceIcon(VelmorandaWorkspaceIconKind kind, qreal size, const QColor &color,
                                                 const QColor &accentColor, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_color(color)
    , m_accentColor(accentColor)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setIconSize(size);
}

void VelmorandaWorkspaceIcon::setKind(VelmorandaWorkspaceIconKind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    update();
}

void VelmorandaWorkspaceIcon::setColors(const QColor &color, const QColor &accentColor)
{
    if (color == m_color && accentColor == m_accentColor)
        return;
    m_color = color;
    m_accentColor = accentColor;
    update();
}

void VelmorandaWorkspaceIcon::setIconSize(qreal size)
{
    const int side = qCeil(size);
    setFixedSize(side, side);
}

void VelmorandaWorkspaceIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintWorkspaceIcon(painter, size(), m_kind, m_color, m_accentColor);
}
