#include "presentation/personal_trainings/player_route_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double metresPerDegree = 111320.0;

QColor withAlpha(QRgb rgb, double opacity)
{
    QColor color = QColor::fromRgba(rgb);
    color.setAlphaF(opacity);
    return color;
}

void fillRounded(QPainter &painter, const QRectF &rect, const QBrush &brush)
{
    QPainterPath path;
    path.addRoundedRect(rect, 16, 16);
    painter.fillPath(path, brush);
}

void centredText(QPainter &painter, const QRectF &box, const QString &text, double pixelSize, int weight,
                 const QColor &color)
{
    QFont font = painter.font();
    font.setPixelSize(int(std::lround(pixelSize)));
    font.setWeight(QFont::Weight(weight));
    painter.setFont(font);
    painter.setPen(color);
    const QRectF area(box.center().x() - (box.width() - 48) / 2, box.top(), box.width() - 48, box.height());
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
}

void drawPitch(QPainter &painter, const QRectF &r)
{
    const double w = r.width();
    const double h = r.height();
    fillRounded(painter, r, QColor(0xFF76947B));
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(r.adjusted(8, 8, -8, -8), 8, 8);
    painter.setClipPath(clip);
    const double stripe = std::max(w / 12.0, 34.0);
    for (int i = 0; i < 14; ++i)
        painter.fillRect(QRectF(8 + i * stripe, 8, stripe, h - 16), QColor(i % 2 ? 0xFF819E86 : 0xFF719078));
    painter.restore();

    painter.setPen(QPen(withAlpha(0xFFFFFFFF, 0.78), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(10, 10, w - 20, h - 20), 12, 12);
    painter.drawLine(QPointF(w / 2, 10), QPointF(w / 2, h - 10));
    const double circle = 0.12 * std::min(w, h);
    painter.drawEllipse(QPointF(w / 2, h / 2), circle, circle);
    painter.drawRect(QRectF(10, 0.28 * h, 0.17 * w, 0.44 * h));
    painter.drawRect(QRectF(10, 0.38 * h, 0.08 * w, 0.24 * h));
    painter.drawRect(QRectF(w - 10 - 0.17 * w, 0.28 * h, 0.17 * w, 0.44 * h));
    painter.drawRect(QRectF(w - 10 - 0.08 * w, 0.38 * h, 0.08 * w, 0.24 * h));
}

void drawRunningArea(QPainter &painter, const QRectF &inner)
{
    const double l = inner.left(), t = inner.top(), r = inner.right(), b = inner.bottom();
    const double w = inner.width(), h = inner.height();
    painter.setPen(QPen(withAlpha(0xFF8EC7A8, 0.18), 1));
    for (double x = l; x <= r; x += 34)
        painter.drawLine(QPointF(x, t), QPointF(x, b));
    for (double y = t; y <= b; y += 34)
        painter.drawLine(QPointF(l, y), QPointF(r, y));

    QPainterPath road1(QPointF(l - 8, t + 0.86 * h));
    road1.cubicTo(QPointF(l + 0.26 * w, t + 0.72 * h), QPointF(l + 0.62 * w, t + 0.32 * h), QPointF(r + 8, t + 0.22 * h));
    QPainterPath road2(QPointF(l + 0.18 * w, t - 8));
    road2.cubicTo(QPointF(l + 0.28 * w, t + 0.28 * h), QPointF(l + 0.72 * w, t + 0.64 * h), QPointF(r - 0.08 * w, b + 8));
    painter.setBrush(Qt::NoBrush);
    for (const QPainterPath &road : {road1, road2}) {
        painter.setPen(QPen(withAlpha(0xFFB5DCC6, 0.62), 10, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(road);
        painter.setPen(QPen(withAlpha(0xFFFFFFFF, 0.68), 8, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(road);
    }
}

void drawHeartRate(QPainter &painter, const QRectF &r, const QList<HeartRateSample> &samples)
{
    fillRounded(painter, r, QColor(0xFFFAFBFA));
    const QRectF plot = r.adjusted(14, 14, -14, -14);
    painter.setPen(QPen(QColor(0xFFE7EBE8), 0.8));
    for (int i = 0; i <= 4; ++i) {
        const double y = plot.top() + i * plot.height() / 4;
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    if (samples.size() < 2)
        return;
    int highest = samples.first().bpm;
    int lowest = highest;
    for (const auto &sample : samples) {
        highest = std::max(highest, sample.bpm);
        lowest = std::min(lowest, sample.bpm);
    }
    const double upper = std::clamp(highest, 120, 210);
    const double lower = std::clamp(double(lowest), 40.0, upper - 1);
    QPainterPath curve;
    const qsizetype n = samples.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF at(plot.left() + double(i) * plot.width() / double(std::max<qsizetype>(n - 1, 1)),
                         plot.bottom() - (samples.at(i).bpm - lower) * plot.height() / std::max(upper - lower, 1.0));
        if (i == 0)
            curve.moveTo(at);
        else
            curve.lineTo(at);
    }
    painter.setPen(QPen(QColor(0xFFE5485D), 2.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
}

QColor trackColour(double speed)
{
    return QColor(speed >= 18 ? 0xFFF97316 : speed >= 7 ? 0xFF00A750 : 0xFF2563EB);
}

void disc(QPainter &painter, const QPointF &at, double radius, const QColor &colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(at, radius, radius);
}

} // namespace

QString PlayerRoutePainter::emptyText(const PlayerRouteInputs &inputs)
{
    if (inputs.heartRate)
        return inputs.samples.size() < 2 ? QStringLiteral("После подключения кардиодатчика здесь появится график ЧСС")
                                         : QString();
    if (!inputs.points.isEmpty())
        return {};
    return inputs.running ? QStringLiteral("Определяем старт маршрута…")
                          : QStringLiteral("После старта здесь появятся GPS-точки");
}

QList<QPointF> PlayerRoutePainter::routePositions(const QList<ActionTrackerGpsPoint> &points, const QRectF &target)
{
    QList<QPointF> positions;
    if (points.isEmpty())
        return positions;
    double latitudeSum = 0.0;
    for (const auto &point : points)
        latitudeSum += point.latitude;
    const double meanLatitude = latitudeSum / double(std::max<qsizetype>(points.size(), 1));
    const double k = std::clamp(std::abs(std::cos(meanLatitude * std::numbers::pi / 180.0)), 0.2, 1.0);
    const ActionTrackerGpsPoint &first = points.first();
    QList<QPointF> metres;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const auto &point : points) {
        const QPointF m((point.longitude - first.longitude) * k * metresPerDegree,
                        (point.latitude - first.latitude) * metresPerDegree);
        minX = std::min(minX, m.x());
        maxX = std::max(maxX, m.x());
        minY = std::min(minY, m.y());
        maxY = std::max(maxY, m.y());
        metres.append(m);
    }
    const double spanX = std::max(maxX - minX, 55.0);
    const double spanY = std::max(maxY - minY, 55.0);
    const double scale = std::min(target.width() / spanX, target.height() / spanY);
    for (const QPointF &m : metres)
        positions.append(QPointF(target.center().x() + (m.x() - (minX + maxX) / 2) * scale,
                                 target.center().y() - (m.y() - (minY + maxY) / 2) * scale));
    return positions;
}

void PlayerRoutePainter::paint(QPainter &painter, const QSizeF &size, const PlayerRouteInputs &inputs)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(QPointF(0, 0), size);
    const double w = size.width();
    const double h = size.height();
    if (inputs.heartRate) {
        drawHeartRate(painter, whole, inputs.samples);
        if (inputs.samples.size() < 2)
            centredText(painter, whole, emptyText(inputs), 11.5, 600, QColor(0xFF66716A));
        return;
    }
    const QRectF inner(12, 12, w - 24, h - 24);
    if (inputs.running) {
        QLinearGradient gradient(whole.topLeft(), whole.bottomRight());
        gradient.setColorAt(0, QColor(0xFFF3FAF6));
        gradient.setColorAt(1, QColor(0xFFE7F3EC));
        fillRounded(painter, whole, gradient);
        drawRunningArea(painter, inner);
    } else {
        drawPitch(painter, whole);
    }
    if (inputs.points.isEmpty()) {
        centredText(painter, whole, emptyText(inputs), 12, 700,
                    inputs.running ? QColor(0xFF087846) : withAlpha(0xFFFFFFFF, 0.86));
        return;
    }

    const QList<QPointF> positions = routePositions(inputs.points, inner.adjusted(10, 10, -10, -10));
    if (inputs.heat) {
        for (qsizetype i = 0; i < positions.size(); ++i) {
            const double speed = inputs.points.at(i).speedKmh.value_or(0.0);
            const QRgb rgb = speed >= 18 ? 0xFFF97316 : speed >= 14 ? 0xFFF59E0B : 0xFF00A750;
            const double radius = speed >= 18 ? 16 : speed >= 14 ? 13 : 10;
            QColor outer = QColor::fromRgba(rgb);
            outer.setAlpha(19);
            QColor core = QColor::fromRgba(rgb);
            core.setAlpha(26);
            disc(painter, positions.at(i), radius, outer);
            disc(painter, positions.at(i), radius * 0.48, core);
        }
    } else if (positions.size() >= 2) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withAlpha(0xFF000000, 0.12), 6, Qt::SolidLine, Qt::RoundCap));
        for (qsizetype i = 1; i < positions.size(); ++i)
            painter.drawLine(positions.at(i - 1), positions.at(i));
        for (qsizetype i = 1; i < positions.size(); ++i) {
            painter.setPen(QPen(trackColour(inputs.points.at(i).speedKmh.value_or(0.0)), 3.4, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(positions.at(i - 1), positions.at(i));
        }
    }
    disc(painter, positions.first(), 6.5, Qt::white);
    disc(painter, positions.first(), 3.8, QColor(0xFF087846));
    disc(painter, positions.last(), 13, withAlpha(0xFF00A750, 0.18));
    disc(painter, positions.last(), 8, Qt::white);
    disc(painter, positions.last(), 5.3, QColor(0xFF00A750));
}

PlayerRouteView::PlayerRouteView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("personalRouteView"));
    setFixedHeight(210);
}

void PlayerRouteView::setInputs(PlayerRouteInputs inputs)
{
    m_inputs = std::move(inputs);
    update();
}

void PlayerRouteView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PlayerRoutePainter::paint(painter, size(), m_inputs);
}
