#include "presentation/training_graphics/tg_element_edit.h"

#include <QLineF>

#include <cmath>
#include <type_traits>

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

// Calls `visit` with the element as its editable kind (const when the element is); false for
// a kind that is not editable.
template <class Element, class Visit>
bool visitEditable(Element &element, Visit &&visit)
{
    const auto as = [&element, &visit]<class T>(std::type_identity<T>) {
        using Typed = std::conditional_t<std::is_const_v<Element>, const T, T>;
        auto *typed = dynamic_cast<Typed *>(&element);
        if (typed)
            visit(*typed);
        return typed != nullptr;
    };
    return as(std::type_identity<TgEditableCurve>()) || as(std::type_identity<TgEditableWavy>())
        || as(std::type_identity<TgEditableSpring>()) || as(std::type_identity<TgEditableZigzag>())
        || as(std::type_identity<TgEditableSpiral>());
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
    // Springs, zigzags and spirals: the end points, and the control points of the editable form.
    const auto mapWave = [&map](auto *wave, auto *editable) {
        wave->start = map(wave->start);
        wave->endPoint = map(wave->endPoint);
        if (editable)
            editable->controlPoints = mapped(editable->controlPoints, map);
    };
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
        mapWave(spring, dynamic_cast<TgEditableSpring *>(e));
    } else if (auto *zigzag = dynamic_cast<TgZigzag *>(e)) {
        mapWave(zigzag, dynamic_cast<TgEditableZigzag *>(e));
    } else if (auto *spiral = dynamic_cast<TgSpiral *>(e)) {
        mapWave(spiral, dynamic_cast<TgEditableSpiral *>(e));
    }
    return copy;
}

void resetMeta(TgElement &element, const QString &id)
{
    element.id = id;
    element.layer = QStringLiteral("default");
    element.locked = false;
    element.hidden = false;
    element.name.reset();
    element.createdAt.reset();
}

void copyOscillation(TgOscillation &target, const TgOscillation &source)
{
    target.start = source.start;
    target.endPoint = source.endPoint;
    target.color = source.color;
    target.width = source.width;
    target.kind = source.kind;
    target.opacity = source.opacity;
    target.amplitude = source.amplitude;
    target.frequency = source.frequency;
    target.phase = source.phase;
    target.lineEnd = source.lineEnd;
    target.arrowSize = source.arrowSize;
}

void copySpiral(TgSpiral &target, const TgSpiral &source)
{
    target.start = source.start;
    target.endPoint = source.endPoint;
    target.color = source.color;
    target.width = source.width;
    target.kind = source.kind;
    target.opacity = source.opacity;
    target.amplitude = source.amplitude;
    target.turns = source.turns;
    target.phase = source.phase;
    target.fadeEdge = source.fadeEdge;
    target.grow = source.grow;
    target.lineEnd = source.lineEnd;
    target.arrowSize = source.arrowSize;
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
    TgPoints points;
    visitEditable(element, [&points](const auto &editable) {
        if constexpr (std::is_same_v<std::decay_t<decltype(editable)>, TgEditableCurve>)
            points = editable.points;
        else
            points = editable.controlPoints;
    });
    return points;
}

int selectedPointIndex(const TgElement &element)
{
    int index = -1;
    visitEditable(element, [&index](const auto &editable) { index = editable.selectedPointIndex; });
    return index;
}

bool showsControlPoints(const TgElement &element)
{
    bool shown = false;
    visitEditable(element, [&shown](const auto &editable) { shown = editable.showControlPoints; });
    return shown;
}

void setEditing(TgElement &element, std::optional<int> index, std::optional<bool> show)
{
    visitEditable(element, [&](auto &editable) {
        if (index)
            editable.selectedPointIndex = *index;
        if (show)
            editable.showControlPoints = *show;
    });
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
