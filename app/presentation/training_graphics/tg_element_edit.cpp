#include "presentation/training_graphics/tg_element_edit.h"

#include <QLineF>

#include <cmath>

namespace TgElementEdit {

namespace {

template <class T>
std::shared_ptr<TgElement> copyOf(const TgElement &element)
{
    return std::make_shared<T>(static_cast<const T &>(element));
}

TgPoints mapped(const TgPoints &points, const std::function<QPointF(QPointF)> &map)
{
    TgPoints result;
    result.reserve(points.size());
    for (const QPointF &p : points)
        result.append(map(p));
    return result;
}

} // namespace

std::shared_ptr<TgElement> clone(const TgElement &element)
{
    switch (element.elementKind()) {
    case TgElementKind::line:
        return copyOf<TgLine>(element);
    case TgElementKind::rect:
        return copyOf<TgRect>(element);
    case TgElementKind::circle:
        return copyOf<TgCircle>(element);
    case TgElementKind::text:
        return copyOf<TgText>(element);
    case TgElementKind::stamp:
        return copyOf<TgStamp>(element);
    case TgElementKind::polyline:
        return copyOf<TgPolyline>(element);
    case TgElementKind::zone:
        return copyOf<TgZone>(element);
    case TgElementKind::group:
        return copyOf<TgGroup>(element);
    case TgElementKind::curve:
        return copyOf<TgCurve>(element);
    case TgElementKind::editableCurve:
        return copyOf<TgEditableCurve>(element);
    case TgElementKind::wavy:
        return copyOf<TgWavy>(element);
    case TgElementKind::editableWavy:
        return copyOf<TgEditableWavy>(element);
    case TgElementKind::spring:
        return copyOf<TgSpring>(element);
    case TgElementKind::editableSpring:
        return copyOf<TgEditableSpring>(element);
    case TgElementKind::spiral:
        return copyOf<TgSpiral>(element);
    case TgElementKind::editableSpiral:
        return copyOf<TgEditableSpiral>(element);
    case TgElementKind::zigzag:
        return copyOf<TgZigzag>(element);
    case TgElementKind::editableZigzag:
        return copyOf<TgEditableZigzag>(element);
    }
    return nullptr;
}

std::shared_ptr<TgElement> mapPoints(const TgElement &element, const std::function<QPointF(QPointF)> &map)
{
    std::shared_ptr<TgElement> copy = clone(element);
    TgElement *e = copy.get();
    if (auto *stamp = dynamic_cast<TgStamp *>(e)) {
        stamp->pos = map(stamp->pos);
    } else if (auto *text = dynamic_cast<TgText *>(e)) {
        text->position = map(text->position);
    } else if (auto *circle = dynamic_cast<TgCircle *>(e)) {
        circle->position = map(circle->position);
    } else if (auto *rect = dynamic_cast<TgRect *>(e)) {
        rect->position = map(rect->position);
    } else if (auto *line = dynamic_cast<TgLine *>(e)) {
        line->a = map(line->a);
        line->b = map(line->b);
    } else if (auto *curve = dynamic_cast<TgCurve *>(e)) {
        curve->points = mapped(curve->points, map);
    } else if (auto *polyline = dynamic_cast<TgPolyline *>(e)) {
        polyline->points = mapped(polyline->points, map);
    } else if (auto *zone = dynamic_cast<TgZone *>(e)) {
        zone->points = mapped(zone->points, map);
    } else if (auto *wavy = dynamic_cast<TgWavy *>(e)) {
        wavy->start = map(wavy->start);
        wavy->endPoint = map(wavy->endPoint);
        wavy->controlPoints = mapped(wavy->controlPoints, map);
    } else if (auto *spring = dynamic_cast<TgSpring *>(e)) {
        spring->start = map(spring->start);
        spring->endPoint = map(spring->endPoint);
        if (auto *editable = dynamic_cast<TgEditableSpring *>(e))
            editable->controlPoints = mapped(editable->controlPoints, map);
    } else if (auto *zigzag = dynamic_cast<TgZigzag *>(e)) {
        zigzag->start = map(zigzag->start);
        zigzag->endPoint = map(zigzag->endPoint);
        if (auto *editable = dynamic_cast<TgEditableZigzag *>(e))
            editable->controlPoints = mapped(editable->controlPoints, map);
    } else if (auto *spiral = dynamic_cast<TgSpiral *>(e)) {
        spiral->start = map(spiral->start);
        spiral->endPoint = map(spiral->endPoint);
        if (auto *editable = dynamic_cast<TgEditableSpiral *>(e))
            editable->controlPoints = mapped(editable->controlPoints, map);
    }
    return copy;
}

bool isEditable(const TgElement &element)
{
    switch (element.elementKind()) {
    case TgElementKind::editableCurve:
    case TgElementKind::editableWavy:
    case TgElementKind::editableSpring:
    case TgElementKind::editableSpiral:
    case TgElementKind::editableZigzag:
        return true;
    default:
        return false;
    }
}

TgPoints controlPoints(const TgElement &element)
{
    if (const auto *curve = dynamic_cast<const TgEditableCurve *>(&element))
        return curve->points;
    if (const auto *wavy = dynamic_cast<const TgEditableWavy *>(&element))
        return wavy->controlPoints;
    if (const auto *spring = dynamic_cast<const TgEditableSpring *>(&element))
        return spring->controlPoints;
    if (const auto *zigzag = dynamic_cast<const TgEditableZigzag *>(&element))
        return zigzag->controlPoints;
    if (const auto *spiral = dynamic_cast<const TgEditableSpiral *>(&element))
        return spiral->controlPoints;
    return {};
}

int selectedPointIndex(const TgElement &element)
{
    if (const auto *curve = dynamic_cast<const TgEditableCurve *>(&element))
        return curve->selectedPointIndex;
    if (const auto *wavy = dynamic_cast<const TgEditableWavy *>(&element))
        return wavy->selectedPointIndex;
    if (const auto *spring = dynamic_cast<const TgEditableSpring *>(&element))
        return spring->selectedPointIndex;
    if (const auto *zigzag = dynamic_cast<const TgEditableZigzag *>(&element))
        return zigzag->selectedPointIndex;
    if (const auto *spiral = dynamic_cast<const TgEditableSpiral *>(&element))
        return spiral->selectedPointIndex;
    return -1;
}

bool showsControlPoints(const TgElement &element)
{
    if (const auto *curve = dynamic_cast<const TgEditableCurve *>(&element))
        return curve->showControlPoints;
    if (const auto *wavy = dynamic_cast<const TgEditableWavy *>(&element))
        return wavy->showControlPoints;
    if (const auto *spring = dynamic_cast<const TgEditableSpring *>(&element))
        return spring->showControlPoints;
    if (const auto *zigzag = dynamic_cast<const TgEditableZigzag *>(&element))
        return zigzag->showControlPoints;
    if (const auto *spiral = dynamic_cast<const TgEditableSpiral *>(&element))
        return spiral->showControlPoints;
    return false;
}

void setEditing(TgElement &element, std::optional<int> index, std::optional<bool> show)
{
    const auto apply = [&](auto *editable) {
        if (index)
            editable->selectedPointIndex = *index;
        if (show)
            editable->showControlPoints = *show;
    };
    if (auto *curve = dynamic_cast<TgEditableCurve *>(&element))
        apply(curve);
    else if (auto *wavy = dynamic_cast<TgEditableWavy *>(&element))
        apply(wavy);
    else if (auto *spring = dynamic_cast<TgEditableSpring *>(&element))
        apply(spring);
    else if (auto *zigzag = dynamic_cast<TgEditableZigzag *>(&element))
        apply(zigzag);
    else if (auto *spiral = dynamic_cast<TgEditableSpiral *>(&element))
        apply(spiral);
}

TgPoints controlPointSeries(QPointF start, QPointF end, int count, double amplitude, double cycles, double phase,
                            std::optional<double> fade)
{
    constexpr double pi = 3.141592653589793;
    const QPointF d = end - start;
    const double length = std::hypot(d.x(), d.y());
    TgPoints points;
    if (count < 2 || !(length > 0))
        return points;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / (count - 1);
        double w = 1;
        if (fade && *fade > 0) {
            const double f = *fade;
            if (t < f)
                w = t / f;
            else if (t > 1 - f)
                w = (1 - t) / f;
        }
        points.append(start + d * t + n * (amplitude * w * std::sin(2 * pi * cycles * t + phase)));
    }
    return points;
}

} // namespace TgElementEdit
