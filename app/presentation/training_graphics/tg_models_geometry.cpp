// Geometry of the board elements: bounding boxes, the stroked outlines of the wave-like kinds,
// curve evaluation and the hit tests. Everything is computed anew from the element's fields.

#include "presentation/training_graphics/tg_models.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double twoPi = 2 * std::numbers::pi;

double dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

double length(QPointF v)
{
    return std::sqrt(v.x() * v.x() + v.y() * v.y());
}

// Distance from p to the segment a-b; a segment of squared length up to 0.00001 counts as its
// start point.
double segmentDistance(QPointF p, QPointF a, QPointF b)
{
    const QPointF e = b - a;
    const double lengthSquared = dot(e, e);
    if (lengthSquared > 0.00001) {
        const double s = std::clamp(dot(p - a, e) / lengthSquared, 0.0, 1.0);
        return length(p - (a + e * s));
    }
    return length(p - a);
}

TgElement::Box grownBox(std::initializer_list<const TgPoints *> lists, std::initializer_list<QPointF> extra, double margin)
{
    double left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    auto add = [&](QPointF p) {
        if (!any) {
            left = right = p.x();
            top = bottom = p.y();
            any = true;
            return;
        }
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    };
    for (QPointF p : extra)
        add(p);
    for (const TgPoints *list : lists) {
        for (QPointF p : *list)
            add(p);
    }
    if (!any)
        return {};
    return {left - margin, top - margin, right + margin, bottom + margin};
}

TgElement::Box centredBox(QPointF centre, double width, double height)
{
    return {centre.x() - width / 2, centre.y() - height / 2, centre.x() + width / 2, centre.y() + height / 2};
}

// Points start + d*t + n*s(t) along the way from start to end, or none when the way is
// shorter than 1.
template <class Offset>
TgPoints offsetWave(QPointF start, QPointF end, int count, Offset offset)
{
    TgPoints points;
    const QPointF d = end - start;
    const double l = length(d);
    if (l < 1 || count < 1)
        return points;
    const QPointF u = d / l;
    const QPointF n(-u.y(), u.x());
    points.reserve(count + 1);
    for (int i = 0; i <= count; ++i) {
        const double t = double(i) / count;
        points.append(start + d * t + n * offset(t));
    }
    return points;
}

QPainterPath polylinePath(const TgPoints &points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    return path;
}

// Whether any segment of the polyline lies within `threshold` of p; segments of squared length
// up to `skipBelow` are skipped.
bool polylineHit(const TgPoints &points, QPointF p, double threshold, double skipBelow)
{
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QPointF a = points.at(i);
        const QPointF b = points.at(i + 1);
        const QPointF e = b - a;
        const double lengthSquared = dot(e, e);
        if (skipBelow < 0 ? lengthSquared == 0 : lengthSquared <= skipBelow)
            continue;
        if (segmentDistance(p, a, b) <= threshold)
            return true;
    }
    return false;
}

constexpr double skipZeroLength = -1;

// The smoothed stroke of a wavy line as a flat polyline, following the same quadratic segments
// that its path draws; each quadratic segment is divided finely enough for arc-length walks.
TgPoints flattenSmoothStroke(const TgPoints &points)
{
    constexpr int divisions = 4;
    TgPoints flat;
    if (points.size() < 2)
        return flat;
    flat.reserve(points.size() * divisions);
    QPointF current = points.first();
    flat.append(current);
    for (qsizetype k = 1; k + 1 < points.size(); ++k) {
        const QPointF control = points.at(k);
        const QPointF end = (points.at(k) + points.at(k + 1)) / 2;
        for (int j = 1; j <= divisions; ++j)
            flat.append(TgCurve::quadraticBezier(current, control, end, double(j) / divisions));
        current = end;
    }
    flat.append(points.last());
    return flat;
}

} // namespace

// --- bounds ---

QRectF TgElement::bounds() const
{
    return boundsBox().toRect();
}

bool TgElement::boxHit(QPointF point, double tolerance) const
{
    const Box box = boundsBox();
    return Box{box.left - tolerance, box.top - tolerance, box.right + tolerance, box.bottom + tolerance}.contains(point);
}

bool TgElement::hitTest(QPointF point, double tolerance) const
{
    return boxHit(point, tolerance);
}

TgElement::Box TgLine::boundsBox() const
{
    return grownBox({}, {a, b}, width + 10);
}

TgElement::Box TgRect::boundsBox() const
{
    return centredBox(position, width, height);
}

TgElement::Box TgCircle::boundsBox() const
{
    return centredBox(position, 2 * radius, 2 * radius);
}

TgElement::Box TgText::boundsBox() const
{
    const double w = std::max(8.0, 0.6 * size * text.size());
    const double h = std::max(8.0, 1.4 * size);
    return centredBox(position, w, h);
}

TgElement::Box TgStamp::boundsBox() const
{
    return centredBox(pos, size, size);
}

TgElement::Box TgPolyline::boundsBox() const
{
    return grownBox({&points}, {}, width + 12);
}

TgElement::Box TgZone::boundsBox() const
{
    return grownBox({&points}, {}, borderWidth + 12);
}

TgElement::Box TgGroup::boundsBox() const
{
    return {};
}

TgElement::Box TgCurve::boundsBox() const
{
    return grownBox({&points}, {}, 2 * width + 20);
}

TgElement::Box TgWavy::boundsBox() const
{
    Box box = grownBox({&controlPoints}, {start, endPoint}, amplitude + width + 40);
    return box;
}

TgElement::Box TgSpring::boundsBox() const
{
    return grownBox({}, {start, endPoint}, amplitude + width + 30);
}

TgElement::Box TgZigzag::boundsBox() const
{
    return grownBox({}, {start, endPoint}, amplitude + width + 40);
}

TgElement::Box TgSpiral::boundsBox() const
{
    return grownBox({}, {start, endPoint}, amplitude + width + 40);
}

// --- point generators and paths ---

TgPoints TgSpring::generateSpringPoints(int count) const
{
    return offsetWave(start, endPoint, count, [this](double t) {
        return std::sin(twoPi * frequency * t + phase) * amplitude * (1 - 0.5 * t);
    });
}

TgPoints TgZigzag::generateZigzagPoints(int) const
{
    const double l = length(endPoint - start);
    if (l < 1)
        return {};
    const int count = int(std::clamp(std::round(l / 5), 20.0, 200.0));
    return offsetWave(start, endPoint, count, [this](double t) {
        return std::sin(twoPi * frequency * t + phase) > 0 ? amplitude : -amplitude;
    });
}

TgPoints TgSpiral::generateSpiralPoints() const
{
    const double f = std::clamp(fadeEdge, 0.0, 0.49);
    auto envelope = [f](double t) {
        if (f <= 0)
            return 1.0;
        const double rise = t < f ? t / f : 1.0;
        const double fall = t > 1 - f ? (1 - t) / f : 1.0;
        return std::clamp(std::min(rise, fall), 0.0, 1.0);
    };
    return offsetWave(start, endPoint, 180, [this, envelope](double t) {
        return std::sin(twoPi * turns * t + phase) * amplitude * (1 + grow * t) * envelope(t);
    });
}

QPainterPath TgSpring::getPath() const
{
    return polylinePath(generateSpringPoints(150));
}

QPainterPath TgZigzag::getPath() const
{
    return polylinePath(generateZigzagPoints(50));
}

QPainterPath TgSpiral::getPath() const
{
    return polylinePath(generateSpiralPoints());
}

QPainterPath TgEditableSpring::getPath() const
{
    if (showControlPoints && !controlPoints.isEmpty())
        return polylinePath(controlPoints);
    return TgSpring::getPath();
}

QPainterPath TgEditableZigzag::getPath() const
{
    if (showControlPoints && !controlPoints.isEmpty())
        return polylinePath(controlPoints);
    return TgZigzag::getPath();
}

QPainterPath TgEditableSpiral::getPath() const
{
    if (showControlPoints && !controlPoints.isEmpty())
        return polylinePath(controlPoints);
    return TgSpiral::getPath();
}

double TgWavy::polyLen(const TgPoints &points)
{
    double total = 0;
    for (qsizetype i = 0; i + 1 < points.size(); ++i)
        total += length(points.at(i + 1) - points.at(i));
    return total;
}

QPointF TgWavy::catmullRomSpline(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t)
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    return 0.5
        * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (3 * p1 - p0 - 3 * p2 + p3) * t3);
}

TgPoints TgWavy::generateBasePoints() const
{
    TgPoints pts;
    pts.reserve(controlPoints.size() + 2);
    pts.append(start);
    pts.append(controlPoints);
    pts.append(endPoint);

    const int count = int(std::clamp(std::round(polyLen(pts) / 40), 12.0, 30.0));
    TgPoints result;
    result.reserve((pts.size() - 1) * (count + 1));
    for (qsizetype i = 0; i + 1 < pts.size(); ++i) {
        const QPointF p0 = pts.at(i == 0 ? 0 : i - 1);
        const QPointF p1 = pts.at(i);
        const QPointF p2 = pts.at(i + 1);
        const QPointF p3 = i + 2 < pts.size() ? pts.at(i + 2) : p2;
        for (int j = 0; j <= count; ++j)
            result.append(catmullRomSpline(p0, p1, p2, p3, double(j) / count));
    }
    return result;
}

QPainterPath TgWavy::smoothPathFromPoints(const TgPoints &points) const
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    if (points.size() == 1) {
        const double r = width / 2;
        path.addEllipse(points.first(), r, r);
        return path;
    }
    path.moveTo(points.first());
    for (qsizetype k = 1; k + 1 < points.size(); ++k)
        path.quadTo(points.at(k), (points.at(k) + points.at(k + 1)) / 2);
    path.lineTo(points.last());
    return path;
}

QPainterPath TgWavy::getPath() const
{
    return smoothPathFromPoints(generateBasePoints());
}

QPointF TgCurve::quadraticBezier(QPointF p0, QPointF p1, QPointF p2, double t)
{
    const double u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

QPointF TgCurve::cubicBezier(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

QPointF TgCurve::pointAt(double t) const
{
    if (points.isEmpty())
        return QPointF(0, 0);
    switch (curveType) {
    case CurveType::line:
        return points.first() + (points.last() - points.first()) * t;
    case CurveType::quadratic:
        if (points.size() >= 3)
            return quadraticBezier(points.at(0), points.at(1), points.at(2), t);
        break;
    case CurveType::cubic:
        if (points.size() >= 4)
            return cubicBezier(points.at(0), points.at(1), points.at(2), points.at(3), t);
        break;
    }
    return points.first();
}

// --- hit tests ---

bool TgLine::hitTest(QPointF point, double tolerance) const
{
    return segmentDistance(point, a, b) <= width + 10 + tolerance;
}

bool TgText::hitTest(QPointF point, double tolerance) const
{
    return boxHit(point, tolerance);
}

bool TgPolyline::hitTest(QPointF point, double tolerance) const
{
    if (points.size() < 2)
        return false;
    const double threshold = width + 10 + tolerance;
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        if (segmentDistance(point, points.at(i), points.at(i + 1)) <= threshold)
            return true;
    }
    return false;
}

bool TgZone::contains(QPointF p) const
{
    bool inside = false;
    qsizetype j = points.size() - 1;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF pi = points.at(i);
        const QPointF pj = points.at(j);
        double c = pj.y() - pi.y();
        if (c == 0)
            c = 0.00001;
        if ((pi.y() > p.y()) != (pj.y() > p.y())) {
            const double x = (pj.x() - pi.x()) * (p.y() - pi.y()) / c + pi.x();
            if (p.x() < x)
                inside = !inside;
        }
        j = i;
    }
    return inside;
}

bool TgZone::hitTest(QPointF point, double tolerance) const
{
    if (points.size() < 3)
        return false;
    if (contains(point))
        return true;
    const double threshold = borderWidth + 10 + tolerance;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF a = points.at(i);
        const QPointF b = points.at((i + 1) % points.size());
        const QPointF e = b - a;
        if (dot(e, e) <= 0.00001)
            continue;
        if (segmentDistance(point, a, b) <= threshold)
            return true;
    }
    return false;
}

namespace {

bool hitTestLine(QPointF p, QPointF a, QPointF b, double threshold)
{
    return segmentDistance(p, a, b) <= threshold;
}

bool hitTestQuadratic(QPointF p, QPointF p0, QPointF p1, QPointF p2, double threshold)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= 20; ++i)
        best = std::min(best, length(p - TgCurve::quadraticBezier(p0, p1, p2, i / 20.0)));
    return best <= threshold;
}

bool hitTestCubic(QPointF p, QPointF p0, QPointF p1, QPointF p2, QPointF p3, double threshold)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= 30; ++i)
        best = std::min(best, length(p - TgCurve::cubicBezier(p0, p1, p2, p3, i / 30.0)));
    return best <= threshold;
}

} // namespace

bool TgCurve::hitTest(QPointF point, double tolerance) const
{
    if (points.size() < 2)
        return false;
    const double threshold = width + 10 + tolerance;
    switch (curveType) {
    case CurveType::line:
        return hitTestLine(point, points.first(), points.last(), threshold);
    case CurveType::quadratic:
        return points.size() >= 3 && hitTestQuadratic(point, points.at(0), points.at(1), points.at(2), threshold);
    case CurveType::cubic:
        return points.size() >= 4
            && hitTestCubic(point, points.at(0), points.at(1), points.at(2), points.at(3), threshold);
    }
    return false;
}

bool TgSpring::hitTest(QPointF point, double tolerance) const
{
    if (!boundsBox().contains(point))
        return false;
    return polylineHit(generateSpringPoints(40), point, width + 20 + tolerance, skipZeroLength);
}

bool TgZigzag::hitTest(QPointF point, double tolerance) const
{
    if (!boundsBox().contains(point))
        return false;
    return polylineHit(generateZigzagPoints(50), point, width + 20 + tolerance, skipZeroLength);
}

bool TgSpiral::hitTest(QPointF point, double tolerance) const
{
    if (!boundsBox().contains(point))
        return false;
    return polylineHit(generateSpiralPoints(), point, width + 18 + tolerance, 0.000001);
}

bool TgWavy::hitTest(QPointF point, double tolerance) const
{
    if (!boundsBox().contains(point))
        return false;
    const double threshold = width + 18 + tolerance;
    const double step = std::clamp(0.8 * threshold, 2.0, 12.0);

    // Walk the drawn stroke by arc length and test the sampled points.
    const TgPoints flat = flattenSmoothStroke(generateBasePoints());
    const double total = polyLen(flat);
    if (total <= 0.001)
        return false;
    double s = 0;
    double segmentStart = 0;
    qsizetype segment = 0;
    while (s <= total) {
        while (segment + 1 < flat.size() - 1) {
            const double segmentLength = length(flat.at(segment + 1) - flat.at(segment));
            if (segmentStart + segmentLength >= s)
                break;
            segmentStart += segmentLength;
            ++segment;
        }
        const QPointF a = flat.at(segment);
        const QPointF b = flat.at(segment + 1);
        const double segmentLength = length(b - a);
        const double along = segmentLength > 0 ? std::clamp((s - segmentStart) / segmentLength, 0.0, 1.0) : 0.0;
        if (length(point - (a + (b - a) * along)) <= threshold)
            return true;
        s += step;
    }
    return false;
}
