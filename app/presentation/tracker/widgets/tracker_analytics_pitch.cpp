#include "presentation/tracker/widgets/tracker_analytics_pitch.h"

#include "presentation/tracker/widgets/tracker_analytics_pitch_p.h"

#include <algorithm>
#include <cmath>
#include <compare>

namespace {

constexpr double minimumSpan = 0.00001;   // degrees
constexpr double spotSpread = 0.018;      // shares of the pitch
constexpr double insideShareEnough = 0.35;
constexpr double outsideShareAllowed = 0.45;
constexpr double pitchMargin = 10.0;       // pixels
constexpr double pitchAspect = 1.5441176470588236; // 105 : 68
constexpr double matchRotation = 0.0;      // radians

QPointF fieldCanvasPoint(const TrackerPitchProjection &projection, QSizeF size)
{
    return QPointF(std::clamp(projection.u, 0.0, 1.0) * size.width(), std::clamp(projection.v, 0.0, 1.0) * size.height());
}

double cross(QPointF o, QPointF a, QPointF p)
{
    return (a.x() - o.x()) * (p.y() - o.y()) - (a.y() - o.y()) * (p.x() - o.x());
}

} // namespace

Bounds Bounds::fromGps(const QList<ActionTrackerGpsPoint> &points)
{
    Bounds bounds;
    if (points.isEmpty())
        return bounds;
    bounds.minLat = bounds.maxLat = points.first().latitude;
    bounds.minLon = bounds.maxLon = points.first().longitude;
    for (const ActionTrackerGpsPoint &point : points) {
        bounds.minLat = std::min(bounds.minLat, point.latitude);
        bounds.maxLat = std::max(bounds.maxLat, point.latitude);
        bounds.minLon = std::min(bounds.minLon, point.longitude);
        bounds.maxLon = std::max(bounds.maxLon, point.longitude);
    }
    if (std::abs(bounds.maxLat - bounds.minLat) < minimumSpan)
        bounds.maxLat += minimumSpan;
    if (std::abs(bounds.maxLon - bounds.minLon) < minimumSpan)
        bounds.maxLon += minimumSpan;
    return bounds;
}

QPointF Bounds::project(const ActionTrackerGpsPoint &point, QSizeF size) const
{
    const double x = std::clamp((point.longitude - minLon) / (maxLon - minLon), 0.0, 1.0) * size.width();
    const double y = (1.0 - std::clamp((point.latitude - minLat) / (maxLat - minLat), 0.0, 1.0)) * size.height();
    return QPointF(x, y);
}

namespace analytics {

namespace detail {

FieldProjectionChoice chooseFieldProjection(const QList<ActionTrackerGpsPoint> &points,
                                            const std::optional<TrackerFieldModel> &field)
{
    FieldProjectionChoice choice;
    if (!field || !field->hasCalibration() || points.size() < 2)
        return choice;
    choice.projections.reserve(points.size());
    int projected = 0;
    int inside = 0;
    int outside = 0;
    double minU = 0, maxU = 0, minV = 0, maxV = 0;
    for (const ActionTrackerGpsPoint &point : points) {
        const auto projection = TrackerPitchProjector::projectGps(*field, point.latitude, point.longitude);
        choice.projections.append(projection);
        if (!projection)
            continue;
        if (projected == 0) {
            minU = maxU = projection->u;
            minV = maxV = projection->v;
        } else {
            minU = std::min(minU, projection->u);
            maxU = std::max(maxU, projection->u);
            minV = std::min(minV, projection->v);
            maxV = std::max(maxV, projection->v);
        }
        ++projected;
        if (projection->isInside)
            ++inside;
        if (projection->u < 0 || projection->u > 1 || projection->v < 0 || projection->v > 1)
            ++outside;
    }
    if (projected < 2)
        return choice;
    if (std::abs(maxU - minU) < spotSpread && std::abs(maxV - minV) < spotSpread)
        return choice; // everything in one spot: the field says nothing about the shape
    choice.useField = double(inside) / projected >= insideShareEnough || double(outside) / projected <= outsideShareAllowed;
    return choice;
}

} // namespace detail

bool shouldUseFieldProjection(const QList<ActionTrackerGpsPoint> &points, const std::optional<TrackerFieldModel> &field)
{
    return detail::chooseFieldProjection(points, field).useField;
}

QRectF pitchInnerRect(QSizeF size)
{
    return QRectF(QPointF(pitchMargin, pitchMargin),
                  QPointF(pitchMargin + std::max(size.width() - 2 * pitchMargin, 1.0),
                          pitchMargin + std::max(size.height() - 2 * pitchMargin, 1.0)));
}

QPointF fitPointToPitch(QPointF point, QSizeF size)
{
    const QRectF inner = pitchInnerRect(size);
    const double nx = size.width() > 0 ? std::clamp(point.x() / size.width(), 0.0, 1.0) : 0.5;
    const double ny = size.height() > 0 ? std::clamp(point.y() / size.height(), 0.0, 1.0) : 0.5;
    return QPointF(inner.left() + nx * (inner.right() - inner.left()), inner.top() + ny * (inner.bottom() - inner.top()));
}

QPointF matchProjectPoint(const ActionTrackerGpsPoint &point, QSizeF size, const Bounds &bounds,
                          const std::optional<TrackerFieldModel> &field, bool useField)
{
    return projectGpsForSize(point, size, field, bounds, useField);
}

QPointF projectGpsForSize(const ActionTrackerGpsPoint &point, QSizeF size, const std::optional<TrackerFieldModel> &field,
                          const std::optional<Bounds> &bounds, bool useField)
{
    if (useField) {
        if (const auto projection = TrackerPitchProjector::projectGps(field, point.latitude, point.longitude))
            return fitPointToPitch(fieldCanvasPoint(*projection, size), size);
    }
    if (bounds)
        return fitPointToPitch(bounds->project(point, size), size);
    return QPointF(size.width() / 2, size.height() / 2);
}

QPointF rotateMatchPoint(QPointF point, QSizeF size)
{
    const double cx = size.width() / 2;
    const double cy = size.height() / 2;
    const double c = std::cos(matchRotation);
    const double s = std::sin(matchRotation);
    return QPointF(cx + (point.x() - cx) * c - (point.y() - cy) * s, cy + (point.x() - cx) * s + (point.y() - cy) * c);
}

QRectF analyticsPitchFrame(QSizeF size)
{
    const double w = std::max(size.width(), 1.0);
    const double h = std::max(size.height(), 1.0);
    double frameWidth = w;
    double frameHeight = w / pitchAspect;
    if (h < frameHeight) {
        frameHeight = h;
        frameWidth = pitchAspect * h;
    }
    return QRectF((w - frameWidth) / 2, (h - frameHeight) / 2, frameWidth, frameHeight);
}

QList<QPointF> telemetryConvexHull(const QList<QPointF> &points)
{
    if (points.size() < 4)
        return points;
    QList<QPointF> sorted = points;
    std::sort(sorted.begin(), sorted.end(), [](QPointF a, QPointF b) {
        const auto byX = std::strong_order(a.x(), b.x());
        return byX != 0 ? byX < 0 : std::strong_order(a.y(), b.y()) < 0;
    });
    QList<QPointF> lower;
    for (const QPointF &p : sorted) {
        while (lower.size() >= 2 && cross(lower.at(lower.size() - 2), lower.last(), p) <= 0)
            lower.removeLast();
        lower.append(p);
    }
    QList<QPointF> upper;
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it) {
        while (upper.size() >= 2 && cross(upper.at(upper.size() - 2), upper.last(), *it) <= 0)
            upper.removeLast();
        upper.append(*it);
    }
    lower.removeLast();
    upper.removeLast();
    return lower + upper;
}

} // namespace analytics
