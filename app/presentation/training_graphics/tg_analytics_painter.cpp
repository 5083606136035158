#include "presentation/training_graphics/tg_analytics_painter.h"

#include "presentation/training_graphics/tg_analytics_assets.h"
#include "presentation/training_graphics/tg_analytics_overlay.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextBoundaryFinder>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr TgColor frameGreen = 0xFF0D7B42;
constexpr TgColor ink = 0xFF0F172A;
constexpr TgColor paper = 0xFFF8FAFC;
constexpr TgColor netGrey = 0xFFCBD5E1;
constexpr TgColor dummyBase = 0xFF64748B;
constexpr TgColor chipYellow = 0xFFF6C445;
constexpr TgColor coneOrange = 0xFFFF8A00;
constexpr TgColor noteBorder = 0xFF86C89D;
constexpr TgColor shadowColor = 0x22000000;
constexpr TgColor white = 0xFFFFFFFF;

QColor qColor(TgColor color)
{
    return QColor::fromRgba(color);
}

QColor qColor(TgColor color, double opacity)
{
    return QColor::fromRgba(TgAnalyticsOverlayController::withOpacity(color, opacity));
}

QPen strokePen(QColor color, double width, bool round)
{
    QPen pen(color, width);
    pen.setCapStyle(round ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(round ? Qt::RoundJoin : Qt::MiterJoin);
    return pen;
}

void fillCircle(QPainter &painter, QPointF center, double radius, QColor color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(center, radius, radius);
}

void strokeCircle(QPainter &painter, QPointF center, double radius, const QPen &pen)
{
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(center, radius, radius);
}

void strokeLine(QPainter &painter, QPointF a, QPointF b, const QPen &pen)
{
    painter.setPen(pen);
    painter.drawLine(a, b);
}

// A contour of straight segments measured along its length.
class Contour
{
public:
    explicit Contour(QPolygonF points)
        : m_points(std::move(points))
    {
        m_lengths.reserve(m_points.size());
        double total = 0;
        for (qsizetype i = 0; i < m_points.size(); ++i) {
            if (i > 0)
                total += QLineF(m_points.at(i - 1), m_points.at(i)).length();
            m_lengths.append(total);
        }
    }

    double length() const { return m_lengths.isEmpty() ? 0 : m_lengths.last(); }

    // The point and unit direction at a distance along the contour.
    std::optional<std::pair<QPointF, QPointF>> at(double d) const
    {
        if (m_points.size() < 2 || d < 0 || d > length())
            return std::nullopt;
        for (qsizetype i = 1; i < m_points.size(); ++i) {
            const double segment = m_lengths.at(i) - m_lengths.at(i - 1);
            if (segment <= 0)
                continue;
            if (d <= m_lengths.at(i) || i == m_points.size() - 1) {
                const double t = (d - m_lengths.at(i - 1)) / segment;
                const QPointF a = m_points.at(i - 1);
                const QPointF b = m_points.at(i);
                return std::make_pair(a + (b - a) * t, (b - a) / segment);
            }
        }
        return std::nullopt;
    }

    // The piece of the contour from one distance to another.
    QPainterPath piece(double from, double to) const
    {
        QPainterPath path;
        const auto start = at(from);
        if (!start)
            return path;
        path.moveTo(start->first);
        for (qsizetype i = 1; i < m_points.size(); ++i) {
            if (m_lengths.at(i) > from && m_lengths.at(i) < to)
                path.lineTo(m_points.at(i));
        }
        if (const auto end = at(to))
            path.lineTo(end->first);
        return path;
    }

    const QPolygonF &points() const { return m_points; }

private:
    QPolygonF m_points;
    QList<double> m_lengths;
};

void drawDashedPath(QPainter &painter, const Contour &contour, const QPen &pen, double dash, double gap, bool dots)
{
    const double length = contour.length();
    const double period = dash + gap;
    if (period <= 0)
        return;
    for (double d = 0; d < length; d += period) {
        if (dots) {
            if (const auto point = contour.at(d))
                fillCircle(painter, point->first, pen.widthF() / 2, pen.color());
        } else {
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(contour.piece(d, std::min(d + dash, length)));
        }
    }
}

void drawOffsetPath(QPainter &painter, const Contour &contour, const QPen &pen, bool zigzag)
{
    const double w = pen.widthF();
    const double wavelength = std::max(16.0, 4.5 * w);
    const double amplitude = std::max(5.0, 1.35 * w);
    const double step = std::max(3.0, 0.65 * w);
    QPainterPath path;
    bool started = false;
    const double length = contour.length();
    for (double d = 0; d <= length; d += step) {
        const auto point = contour.at(d);
        if (!point)
            continue;
        const double s = std::sin(2 * std::numbers::pi * d / wavelength);
        const double offset = zigzag ? (s >= 0 ? amplitude : -amplitude) : amplitude * s;
        const QPointF u = point->second;
        const QPointF p = point->first + QPointF(-u.y(), u.x()) * offset;
        if (!started) {
            path.moveTo(p);
            started = true;
        } else {
            path.lineTo(p);
        }
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void strokePath(QPainter &painter, const Contour &contour, const QPen &pen, LineKind kind)
{
    const double w = pen.widthF();
    switch (kind) {
    case LineKind::normal: {
        QPainterPath path;
        path.addPolygon(contour.points());
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        break;
    }
    case LineKind::dashed:
        drawDashedPath(painter, contour, pen, 2.6 * w, 1.8 * w, false);
        break;
    case LineKind::dotted:
        drawDashedPath(painter, contour, pen, 0.01, 1.7 * w, true);
        break;
    case LineKind::wavy:
        drawOffsetPath(painter, contour, pen, false);
        break;
    case LineKind::zigzag:
        drawOffsetPath(painter, contour, pen, true);
        break;
    }
}

void drawLineEnding(QPainter &painter, QPointF from, QPointF to, const QPen &pen, LineEnd end, double s)
{
    const double length = QLineF(from, to).length();
    switch (end) {
    case LineEnd::none:
        return;
    case LineEnd::arrow: {
        if (length < 1)
            return;
        const double theta = std::atan2(to.y() - from.y(), to.x() - from.x());
        strokeLine(painter, to, to - s * QPointF(std::cos(theta - 0.58), std::sin(theta - 0.58)), pen);
        strokeLine(painter, to, to - s * QPointF(std::cos(theta + 0.58), std::sin(theta + 0.58)), pen);
        return;
    }
    case LineEnd::diamond: {
        if (length < 1)
            return;
        const QPointF u = (to - from) / length;
        const QPointF n(-u.y(), u.x());
        QPolygonF shape;
        shape << to << to + 0.32 * s * n << to + 0.55 * s * u << to - 0.32 * s * n;
        painter.setPen(Qt::NoPen);
        painter.setBrush(pen.color());
        painter.drawPolygon(shape);
        strokeLine(painter, from, to - 0.55 * s * u, pen);
        return;
    }
    case LineEnd::circle:
        fillCircle(painter, to, 0.35 * s, pen.color());
        return;
    }
}

void drawSoftShadow(QPainter &painter, QPointF center, double width, double height)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColor(shadowColor));
    painter.drawEllipse(QPointF(center.x(), center.y() + 0.12 * height), width / 2, height / 2);
}

// Text laid out with a font of 100 pixels and drawn scaled to the wanted size, so fractional
// sizes keep their proportions.
struct TextBlock
{
    QFont font;
    QStringList lines;
    QList<double> lineWidths;
    double scale = 1;
    double width = 0;
    double lineHeight = 0;

    double height() const { return lineHeight * lines.size(); }
};

constexpr double layoutPixels = 100;

QFont layoutFont(int weight)
{
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(int(layoutPixels));
    font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    return font;
}

TextBlock layOutText(const QString &text, double size, int weight, double maxWidth, int maxLines)
{
    TextBlock block;
    block.font = layoutFont(weight);
    block.scale = std::max(size, 0.0) / layoutPixels;
    block.lineHeight = 1.18 * size;
    if (block.scale <= 0)
        return block;
    const QFontMetricsF metrics(block.font);
    const double limit = maxWidth / block.scale;

    double intrinsic = 0;
    QStringList wrapped;
    const QStringList paragraphs = text.split(u'\n');
    for (const QString &paragraph : paragraphs) {
        intrinsic = std::max(intrinsic, metrics.horizontalAdvance(paragraph));
        QTextLayout layout(paragraph, block.font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(limit);
            wrapped.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
            any = true;
        }
        layout.endLayout();
        if (!any)
            wrapped.append(QString());
    }
    if (wrapped.size() > maxLines) {
        QString last = wrapped.at(maxLines - 1);
        wrapped = wrapped.mid(0, maxLines);
        const QString ellipsis = QStringLiteral("…");
        while (!last.isEmpty() && metrics.horizontalAdvance(last + ellipsis) > limit)
            last.chop(1);
        wrapped.last() = last + ellipsis;
    }
    block.lines = wrapped;
    for (const QString &line : std::as_const(block.lines))
        block.lineWidths.append(metrics.horizontalAdvance(line) * block.scale);
    block.width = std::min(intrinsic * block.scale, maxWidth);
    return block;
}

void drawTextBlock(QPainter &painter, const TextBlock &block, QPointF topLeft, QColor color, TgTextAlign align)
{
    if (block.scale <= 0)
        return;
    painter.setPen(color);
    painter.setFont(block.font);
    const QFontMetricsF metrics(block.font);
    for (qsizetype i = 0; i < block.lines.size(); ++i) {
        double x = topLeft.x();
        const double free = block.width - block.lineWidths.at(i);
        if (align == TgTextAlign::center)
            x += free / 2;
        else if (align == TgTextAlign::right || align == TgTextAlign::end)
            x += free;
        // The glyphs sit in the middle of their 1.18 line box.
        const double baseline = topLeft.y() + i * block.lineHeight
                                + (block.lineHeight - metrics.height() * block.scale) / 2
                                + metrics.ascent() * block.scale;
        painter.save();
        painter.translate(x, baseline);
        painter.scale(block.scale, block.scale);
        painter.drawText(QPointF(0, 0), block.lines.at(i));
        painter.restore();
    }
}

void paintText(QPainter &painter, const TgText &text)
{
    const bool note = text.name && text.name->startsWith(u"analytics_note:");
    painter.save();
    painter.translate(text.position);
    painter.rotate(text.rotation * 180 / std::numbers::pi);
    painter.translate(-text.position);
    const TextBlock block = layOutText(text.text, text.size, text.weight, note ? 330 : 360, note ? 7 : 3);
    const QPointF topLeft = text.position - QPointF(block.width / 2, block.height() / 2);
    if (note) {
        const QRectF card(topLeft.x() - 14, topLeft.y() - 11, block.width + 28, block.height() + 22);
        painter.setPen(strokePen(qColor(noteBorder), 2, false));
        painter.setBrush(qColor(white, 0.94));
        painter.drawRoundedRect(card, 14, 14);
    }
    drawTextBlock(painter, block, topLeft, qColor(text.color, text.opacity), text.alignment);
    painter.restore();
}

void drawCentredLabel(QPainter &painter, const QString &label, QPointF center, double size, TgColor color)
{
    TextBlock block = layOutText(label, size, 900, 1e9, 1);
    drawTextBlock(painter, block, center - QPointF(block.width / 2, block.height() / 2), qColor(color),
                  TgTextAlign::center);
}

void paintGoalStamp(QPainter &painter, QPointF c, double s)
{
    drawSoftShadow(painter, c, 0.9 * s, 0.16 * s);
    const QRectF frame(c.x() - 0.44 * s, c.y() - 0.24 * s, 0.88 * s, 0.48 * s);
    painter.setPen(strokePen(qColor(paper), 0.06 * s, false));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    const QPen net = strokePen(qColor(netGrey), 0.018 * s, false);
    for (int i = 1; i <= 4; ++i) {
        const double x = frame.left() + frame.width() * i / 5;
        strokeLine(painter, QPointF(x, frame.top()), QPointF(x, frame.bottom()), net);
    }
    for (int i = 1; i <= 2; ++i) {
        const double y = frame.top() + frame.height() * i / 3;
        strokeLine(painter, QPointF(frame.left(), y), QPointF(frame.right(), y), net);
    }
}

void paintDummyStamp(QPainter &painter, const TgStamp &stamp, QPointF c, double s)
{
    drawSoftShadow(painter, c, 0.82 * s, 0.18 * s);
    const QPen pen = strokePen(qColor(stamp.color.value_or(frameGreen), stamp.opacity), 0.07 * s, true);
    strokeCircle(painter, c - QPointF(0, 0.28 * s), 0.11 * s, pen);
    QPainterPath figure;
    figure.moveTo(c + QPointF(0, -0.15 * s));
    figure.lineTo(c + QPointF(0, 0.14 * s));
    figure.moveTo(c + QPointF(-0.18 * s, -0.02 * s));
    figure.lineTo(c + QPointF(0.18 * s, -0.02 * s));
    figure.moveTo(c + QPointF(0, 0.14 * s));
    figure.lineTo(c + QPointF(-0.14 * s, 0.38 * s));
    figure.moveTo(c + QPointF(0, 0.14 * s));
    figure.lineTo(c + QPointF(0.14 * s, 0.38 * s));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(figure);
    strokeLine(painter, c + QPointF(0, 0.38 * s), c + QPointF(0, 0.5 * s), pen);
    strokeLine(painter, c + QPointF(-0.2 * s, 0.5 * s), c + QPointF(0.2 * s, 0.5 * s),
               strokePen(qColor(dummyBase), 0.08 * s, true));
}

void paintConeStamp(QPainter &painter, const TgStamp &stamp, QPointF c, double s)
{
    const double b = 0.68 * s;
    const double h = 0.82 * s;
    drawSoftShadow(painter, c, b, 0.18 * s);
    QPolygonF triangle;
    triangle << c + QPointF(0, -h / 2) << c + QPointF(-b / 2, h / 2) << c + QPointF(b / 2, h / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColor(stamp.color.value_or(coneOrange), stamp.opacity));
    painter.drawPolygon(triangle);
    painter.setPen(strokePen(qColor(white, 0.28), 0.045 * s, false));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(triangle);
    QPen stripe = strokePen(qColor(white, 0.9), 0.08 * s, false);
    stripe.setCapStyle(Qt::RoundCap);
    strokeLine(painter, c + QPointF(-0.28 * b, -0.02 * h), c + QPointF(0.2 * b, -0.02 * h), stripe);
    strokeLine(painter, c + QPointF(-0.35 * b, 0.18 * h), c + QPointF(0.28 * b, 0.18 * h), stripe);
}

void paintChipStamp(QPainter &painter, const TgStamp &stamp, QPointF c, double s)
{
    const TgColor k = stamp.color.value_or(chipYellow);
    drawSoftShadow(painter, c, 0.6 * s, 0.16 * s);
    const double rx = 0.36 * s;
    const double ry = 0.12 * s;
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColor(k, 0.45));
    painter.drawEllipse(c + QPointF(0, 0.04 * s), rx, ry);
    painter.setBrush(qColor(k, stamp.opacity));
    painter.drawEllipse(c - QPointF(0, 0.02 * s), rx, ry);
    painter.setPen(strokePen(qColor(white, 0.75), 0.06 * s, false));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c - QPointF(0, 0.02 * s), rx, ry);
}

void paintBallStamp(QPainter &painter, const TgStamp &stamp, QPointF c, double s)
{
    drawSoftShadow(painter, c, 0.58 * s, 0.18 * s);
    const double r = 0.34 * s;
    fillCircle(painter, c, r, qColor(white, stamp.opacity));
    strokeCircle(painter, c, r, strokePen(qColor(ink), 0.05 * s, false));
    QPolygonF patch;
    for (int i = 0; i < 5; ++i) {
        const double phi = i * 2 * std::numbers::pi / 5 - std::numbers::pi / 2;
        patch << c + 0.34 * r * QPointF(std::cos(phi), std::sin(phi));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColor(ink));
    painter.drawPolygon(patch);
    const QPen spoke = strokePen(qColor(ink), 0.035 * s, false);
    for (const QPointF &corner : std::as_const(patch))
        strokeLine(painter, c, corner, spoke);
}

void paintPlayerStamp(QPainter &painter, const TgStamp &stamp, QPointF c, double s)
{
    QString name = TgAnalyticsAssets::queryValue(stamp.asset, u"name"_qs).value_or(QString()).trimmed();
    if (name.isEmpty())
        name = stamp.name.value_or(QString()).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Игрок");
    const QString number = TgAnalyticsAssets::queryValue(stamp.asset, u"number"_qs).value_or(QString()).trimmed();
    const TgColor ring = TgAnalyticsPainter::stampRingColor(stamp);

    drawSoftShadow(painter, c, 0.72 * s, 0.24 * s);
    fillCircle(painter, c, 0.42 * s, qColor(paper));
    strokeCircle(painter, c, 0.42 * s, strokePen(qColor(ring, stamp.opacity), 0.11 * s, false));
    fillCircle(painter, c, 0.31 * s, qColor(ring, 0.14 * stamp.opacity));
    drawCentredLabel(painter, TgAnalyticsPainter::stampInitials(name), c - QPointF(0, 0.03 * s), 0.23 * s, ink);
    if (!number.isEmpty()) {
        const QRectF badge(c.x() - 0.21 * s, c.y() + 0.34 * s - 0.11 * s, 0.42 * s, 0.22 * s);
        painter.setPen(Qt::NoPen);
        painter.setBrush(qColor(ring, stamp.opacity));
        painter.drawRoundedRect(badge, 0.11 * s, 0.11 * s);
        drawCentredLabel(painter, number, c + QPointF(0, 0.34 * s), 0.15 * s, white);
    }
}

void paintStamp(QPainter &painter, const TgStamp &stamp)
{
    const QString asset = stamp.asset.toLower();
    const QPointF c = stamp.pos;
    const double s = stamp.size;
    painter.save();
    painter.translate(c);
    painter.rotate(stamp.rotation * 180 / std::numbers::pi);
    painter.translate(-c);
    if (asset.startsWith(u"velmoranda://player-avatar") || asset.endsWith(u"player") || asset == u"analytics://player")
        paintPlayerStamp(painter, stamp, c, s);
    else if (asset.startsWith(u"velmoranda://ball") || asset == u"analytics://ball")
        paintBallStamp(painter, stamp, c, s);
    else if (asset.startsWith(u"velmoranda://chip"))
        paintChipStamp(painter, stamp, c, s);
    else if (asset.startsWith(u"velmoranda://cone") || asset == u"analytics://cone")
        paintConeStamp(painter, stamp, c, s);
    else if (asset.startsWith(u"velmoranda://dummy"))
        paintDummyStamp(painter, stamp, c, s);
    else if (asset.startsWith(u"velmoranda://goal"))
        paintGoalStamp(painter, c, s);
    else
        paintChipStamp(painter, stamp, c, s);
    painter.restore();
}

void paintSelectionFrame(QPainter &painter, const TgElement &element, double k)
{
    const QRectF frame = element.bounds().adjusted(-9 * k, -9 * k, 9 * k, 9 * k);
    const QPointF handle = tgAnalyticsRotationHandle(frame, 34 * k);
    const QPen pen = strokePen(qColor(frameGreen), 2.2 * k, false);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 8, 8);
    strokeLine(painter, QPointF(frame.center().x(), frame.top()), handle, pen);
    for (const QPointF corner : {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()}) {
        fillCircle(painter, corner, 7 * k, qColor(white));
        strokeCircle(painter, corner, 7 * k, strokePen(qColor(frameGreen), 2 * k, false));
    }
    fillCircle(painter, handle, 9 * k, qColor(frameGreen));
    // A clockwise arc on screen from -0.35 rad sweeping 261 degrees: Qt counts angles the
    // other way round.
    const double r = 4.5 * k;
    QPainterPath arc;
    const QRectF box(handle.x() - r, handle.y() - r, 2 * r, 2 * r);
    const double startDegrees = 0.35 * 180 / std::numbers::pi;
    const double sweepDegrees = 4.5553093477052 * 180 / std::numbers::pi;
    arc.arcMoveTo(box, startDegrees);
    arc.arcTo(box, startDegrees, -sweepDegrees);
    painter.setPen(strokePen(qColor(white), 1.8 * k, true));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arc);
}

void paintElement(QPainter &painter, const TgElementPtr &element, bool selected, double k, bool preview)
{
    if (const auto *line = tgAs<TgLine>(element)) {
        const double f = preview ? 0.72 : 1;
        const QPen pen = strokePen(qColor(line->color, line->opacity * f), line->width, true);
        strokePath(painter, Contour(QPolygonF{line->a, line->b}), pen, line->kind);
        drawLineEnding(painter, line->a, line->b, pen, line->end, line->arrowSize);
    } else if (const auto *polyline = tgAs<TgPolyline>(element)) {
        if (polyline->points.size() >= 2) {
            const double f = preview ? 0.72 : 1;
            const QPen pen = strokePen(qColor(polyline->color, polyline->opacity * f), polyline->width, true);
            strokePath(painter, Contour(QPolygonF(polyline->points)), pen, polyline->kind);
            if (polyline->end != LineEnd::none) {
                const qsizetype n = polyline->points.size();
                drawLineEnding(painter, polyline->points.at(n - 2), polyline->points.at(n - 1), pen, polyline->end,
                               polyline->arrowSize);
            }
        }
    } else if (const auto *zone = tgAs<TgZone>(element)) {
        if (zone->points.size() >= 3) {
            const double f = preview ? 0.72 : 1;
            const QPolygonF polygon(zone->points);
            painter.setPen(Qt::NoPen);
            painter.setBrush(qColor(zone->fill, zone->opacity * f));
            painter.drawPolygon(polygon);
            painter.setPen(strokePen(qColor(zone->border, f), zone->borderWidth, false));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(polygon);
        }
    } else if (const auto *circle = tgAs<TgCircle>(element)) {
        const double f = preview ? 0.7 : 1;
        fillCircle(painter, circle->position, circle->radius, qColor(circle->fill, 0.12 * f));
        strokeCircle(painter, circle->position, circle->radius,
                     strokePen(qColor(circle->border, f), circle->borderWidth, false));
    } else if (const auto *text = tgAs<TgText>(element)) {
        paintText(painter, *text);
    } else if (const auto *stamp = tgAs<TgStamp>(element)) {
        if (!TgAnalyticsAssets::isBundleStamp(stamp->asset))
            paintStamp(painter, *stamp);
    }
    if (selected && !element->locked)
        paintSelectionFrame(painter, *element, k);
}

} // namespace

TgAnalyticsPainter::TgAnalyticsPainter(const TgAnalyticsOverlayController *controller, QSizeF sceneSize)
    : m_controller(controller)
    , m_sceneSize(sceneSize)
{
}

double TgAnalyticsPainter::frameScale(QSizeF size)
{
    const double s = std::max(std::min(size.width() / 1050, size.height() / 680), 0.001);
    return std::clamp(1 / s, 1.0, 3.0);
}

void TgAnalyticsPainter::paint(QPainter &painter, QSizeF size) const
{
    if (!m_controller)
        return;
    const double k = frameScale(size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(size.width() / 1050, size.height() / 680);
    const std::optional<QString> selectedId = m_controller->selectedId();
    for (const TgElementPtr &element : m_controller->elements()) {
        if (element->hidden)
            continue;
        paintElement(painter, element, selectedId && element->id == *selectedId, k, false);
    }
    if (const TgElementPtr preview = m_controller->previewElement())
        paintElement(painter, preview, false, k, true);
    painter.restore();
}

bool TgAnalyticsPainter::shouldRepaint(const TgAnalyticsPainter &previous) const
{
    return previous.m_controller != m_controller || previous.m_sceneSize != m_sceneSize;
}

QString TgAnalyticsPainter::stampInitials(const QString &name)
{
    const QStringList words = name.trimmed().split(QRegularExpression(u"\\s+"_qs), Qt::SkipEmptyParts);
    const auto firstCharacter = [](const QString &word) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
        const qsizetype end = finder.toNextBoundary();
        return word.left(end < 0 ? word.size() : end).toUpper();
    };
    if (words.isEmpty())
        return QStringLiteral("P");
    if (words.size() == 1)
        return firstCharacter(words.first());
    return firstCharacter(words.first()) + firstCharacter(words.last());
}

TgColor TgAnalyticsPainter::stampRingColor(const TgStamp &stamp)
{
    const QString ring = TgAnalyticsAssets::queryValue(stamp.asset, u"ring"_qs).value_or(QString()).trimmed();
    bool ok = false;
    qint64 value = 0;
    if (ring.startsWith(u"0x", Qt::CaseInsensitive)) {
        value = qint64(ring.mid(2).toULongLong(&ok, 16));
    } else if (ring.contains(QRegularExpression(u"[a-fA-F]"_qs))) {
        value = qint64(ring.toULongLong(&ok, 16));
    } else {
        value = ring.toLongLong(&ok, 10);
    }
    if (!ok)
        return stamp.color.value_or(frameGreen);
    return TgColor(quint64(value) & 0xFFFFFFFFu);
}

void TgStrokePreviewPainter::paint(QPainter &painter, QSizeF size) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(strokePen(qColor(m_color), std::clamp(m_width, 2.0, 12.0), true));
    painter.drawLine(QPointF(0, size.height() / 2), QPointF(size.width(), size.height() / 2));
    painter.restore();
}
