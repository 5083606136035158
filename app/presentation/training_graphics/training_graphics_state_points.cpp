// Point editing of curves, wavy lines, zigzags, springs and spirals, turning lines into
// editable curves, and the style and shape updates of these kinds.
#include "presentation/training_graphics/tg_element_edit.h"
#include "presentation/training_graphics/training_graphics_state.h"
#include "presentation/training_graphics/training_graphics_state_edits.h"

#include <QLineF>

#include <algorithm>

namespace {

constexpr double pointReach = 25;

double distance(QPointF a, QPointF b)
{
    return QLineF(a, b).length();
}

// The editable form of a spring or zigzag: the same id, shape and look (the other base fields
// start afresh), with control points sampled along its wave.
template <class Editable, class Plain>
std::shared_ptr<Editable> editableOscillation(const Plain &plain)
{
    auto editable = std::make_shared<Editable>();
    TgElementEdit::resetMeta(*editable, plain.id);
    TgElementEdit::copyOscillation(*editable, plain);
    editable->controlPoints = TgElementEdit::controlPointSeries(editable->start, editable->endPoint, 13,
                                                                editable->amplitude, editable->frequency, editable->phase);
    return editable;
}

} // namespace

void TgState::editSelectedCurvePoints()
{
    const auto *curve = tgAs<TgEditableCurve>(selected());
    if (!curve)
        return;
    commitUndo();
    auto copy = std::make_shared<TgEditableCurve>(*curve);
    copy->showControlPoints = true;
    const qsizetype index = indexOfElement(curve->id);
    if (index >= 0)
        m_elements[index] = copy;
    m_tool = TgTool::editPoints;
    notifyListeners();
}

void TgState::editWavyPoints()
{
    const std::optional<QString> id = selectedId();
    if (!id)
        return;
    const qsizetype index = indexOfElement(*id);
    if (index < 0)
        return;
    const auto *wavy = tgAs<TgWavy>(m_elements.at(index));
    if (!wavy)
        return;
    auto editable = std::make_shared<TgEditableWavy>();
    static_cast<TgWavy &>(*editable) = *wavy;
    editable->showControlPoints = true;
    editable->selectedPointIndex = -1;
    m_elements[index] = editable;
    setTool(TgTool::editPoints);
    notifyListeners();
}

void TgState::editZigzagPoints()
{
    const auto *zigzag = tgAs<TgZigzag>(selected());
    if (!zigzag)
        return;
    commitUndo();
    if (distance(zigzag->start, zigzag->endPoint) < 1)
        return;
    enterPointEditing(editableOscillation<TgEditableZigzag>(*zigzag));
}

void TgState::editSpringPoints()
{
    const auto *spring = tgAs<TgSpring>(selected());
    if (!spring)
        return;
    commitUndo();
    if (distance(spring->start, spring->endPoint) < 1)
        return;
    enterPointEditing(editableOscillation<TgEditableSpring>(*spring));
}

void TgState::editSpiralPoints()
{
    const auto *spiral = tgAs<TgSpiral>(selected());
    if (!spiral)
        return;
    commitUndo();
    if (distance(spiral->start, spiral->endPoint) < 1)
        return;
    auto editable = std::make_shared<TgEditableSpiral>();
    TgElementEdit::resetMeta(*editable, spiral->id);
    TgElementEdit::copySpiral(*editable, *spiral);
    editable->grow = 0;
    editable->controlPoints = TgElementEdit::controlPointSeries(
        editable->start, editable->endPoint, 17, editable->amplitude, editable->turns, editable->phase, editable->fadeEdge);
    enterPointEditing(editable);
}

void TgState::editLineLength()
{
    editLineAsCurve(false);
}

void TgState::editSelectedLinePoints()
{
    editLineAsCurve(true);
}

void TgState::editLineAsCurve(bool withMiddlePoint)
{
    const TgElementPtr current = selected();
    if (!current || current->elementKind() != TgElementKind::line)
        return;
    const auto *line = tgAs<TgLine>(current);
    commitUndo();
    auto curve = std::make_shared<TgEditableCurve>();
    TgElementEdit::resetMeta(*curve, line->id);
    curve->color = line->color;
    curve->width = line->width;
    curve->kind = line->kind;
    curve->opacity = line->opacity;
    curve->end = line->end;
    curve->arrowSize = line->arrowSize;
    curve->cap = TgStrokeCap::round;
    curve->join = TgStrokeJoin::round;
    curve->dash.reset();
    if (withMiddlePoint) {
        const double k = line->curveAmount != 0 ? line->curveAmount * 0.5 : 0.3;
        const QPointF middle = (line->a + line->b) / 2
                               + k * QPointF(line->b.y() - line->a.y(), -(line->b.x() - line->a.x()));
        curve->points = {line->a, middle, line->b};
        curve->curveType = CurveType::quadratic;
        curve->selectedPointIndex = 1;
    } else {
        curve->points = {line->a, line->b};
        curve->curveType = CurveType::line;
        curve->selectedPointIndex = -1;
    }
    curve->showControlPoints = true;
    const qsizetype index = indexOfElement(line->id);
    if (index >= 0)
        m_elements[index] = curve;
    selectById(curve->id);
    m_tool = TgTool::editPoints;
    notifyListeners();
}

void TgState::enterPointEditing(const std::shared_ptr<TgElement> &element)
{
    TgElementEdit::setEditing(*element, -1, true);
    const qsizetype index = indexOfElement(element->id);
    if (index >= 0)
        m_elements[index] = element;
    selectById(element->id);
    m_tool = TgTool::editPoints;
    notifyListeners();
}

void TgState::finishEditPoints()
{
    const TgElementPtr current = selected();
    if (!current || !TgElementEdit::isEditable(*current))
        return;
    finishEditableMode(current);
    notifyListeners();
}

void TgState::finishEditableMode(const TgElementPtr &element)
{
    const qsizetype index = indexOfElement(element->id);
    if (index < 0)
        return;
    const TgElementPtr &current = m_elements.at(index);
    if (TgElementEdit::isEditable(*current)) {
        std::shared_ptr<TgElement> copy = TgElementEdit::clone(*current);
        TgElementEdit::setEditing(*copy, -1, false);
        m_elements[index] = copy;
        selectById(copy->id);
    }
    m_tool = TgTool::select;
}

std::optional<int> TgState::hitEditablePoint(const TgElementPtr &element, QPointF point)
{
    if (!element || !TgElementEdit::isEditable(*element) || !TgElementEdit::showsControlPoints(*element))
        return std::nullopt;
    const TgPoints points = TgElementEdit::controlPoints(*element);
    for (int k = 0; k < points.size(); ++k) {
        if (distance(points.at(k), point) <= pointReach)
            return k;
    }
    return std::nullopt;
}

void TgState::setEditableSelectedPoint(const TgElementPtr &element, int index)
{
    const qsizetype at = indexOfElement(element->id);
    if (at < 0 || !TgElementEdit::isEditable(*m_elements.at(at)))
        return;
    std::shared_ptr<TgElement> copy = TgElementEdit::clone(*m_elements.at(at));
    TgElementEdit::setEditing(*copy, index, std::nullopt);
    m_elements[at] = copy;
}

void TgState::dragEditablePoint(const TgElementPtr &element, QPointF pointer)
{
    const int k = TgElementEdit::selectedPointIndex(*element);
    TgPoints points = TgElementEdit::controlPoints(*element);
    // An index beyond the points (only stored data can hold one) moves nothing.
    if (k < 0 || k >= points.size())
        return;
    const QPointF delta = pointer - m_panLast.value_or(pointer);
    points[k] += delta;

    std::shared_ptr<TgElement> copy = TgElementEdit::clone(*element);
    if (auto *curve = dynamic_cast<TgEditableCurve *>(copy.get())) {
        curve->points = points;
    } else {
        const auto reshape = [&points, k](auto *shape) {
            QPointF s = shape->start;
            QPointF e = shape->endPoint;
            if (k == 0)
                s = points.first();
            else if (k == points.size() - 1)
                e = points.last();
            const qsizetype m = points.size() - 1;
            double largest = 0;
            for (qsizetype i = 1; i < m; ++i)
                largest = std::max(largest, distance(points.at(i), s + (e - s) * (double(i) / m)));
            shape->start = s;
            shape->endPoint = e;
            shape->amplitude = 1.2 * largest;
            shape->controlPoints = points;
            shape->selectedPointIndex = k;
        };
        if (auto *wavy = dynamic_cast<TgEditableWavy *>(copy.get()))
            reshape(wavy);
        else if (auto *zigzag = dynamic_cast<TgEditableZigzag *>(copy.get()))
            reshape(zigzag);
        else if (auto *spring = dynamic_cast<TgEditableSpring *>(copy.get()))
            reshape(spring);
        else if (auto *spiral = dynamic_cast<TgEditableSpiral *>(copy.get()))
            reshape(spiral);
    }
    const qsizetype index = indexOfElement(element->id);
    if (index >= 0)
        m_elements[index] = copy;
    m_panLast = pointer;
    notifyListeners();
}

void TgState::updateSelectedWavy(const TgWavyUpdate &u)
{
    const std::optional<QString> id = selectedId();
    if (!id)
        return;
    const qsizetype index = indexOfElement(*id);
    if (index < 0 || !tgAs<TgWavy>(m_elements.at(index)))
        return;
    std::shared_ptr<TgElement> copy = TgElementEdit::clone(*m_elements.at(index));
    auto *wavy = static_cast<TgWavy *>(copy.get());
    wavy->amplitude = u.amplitude.value_or(wavy->amplitude);
    wavy->arrowSize = u.arrowSize.value_or(wavy->arrowSize);
    wavy->color = u.color.value_or(wavy->color);
    wavy->kind = u.kind.value_or(wavy->kind);
    wavy->lineEnd = u.lineEnd.value_or(wavy->lineEnd);
    wavy->opacity = u.opacity.value_or(wavy->opacity);
    wavy->phase = u.phase.value_or(wavy->phase);
    wavy->wavelength = u.wavelength.value_or(wavy->wavelength);
    wavy->width = u.width.value_or(wavy->width);
    m_elements[index] = copy;
    notifyListeners();
}

void TgState::updateSelectedSpring(const TgOscillationUpdate &u)
{
    updateSelectedOscillation<TgSpring, TgEditableSpring>(u);
}

void TgState::updateSelectedZigzag(const TgOscillationUpdate &u)
{
    updateSelectedOscillation<TgZigzag, TgEditableZigzag>(u);
}

template <class Plain, class Editable>
void TgState::updateSelectedOscillation(const TgOscillationUpdate &u)
{
    if (m_selectedIds.isEmpty())
        return;
    commitUndo();
    const TgElementPtr current = selected();
    if (!tgAs<Plain>(current))
        return;
    const qsizetype index = indexOfElement(current->id);
    std::shared_ptr<TgElement> copy = TgElementEdit::clone(*current);
    auto *shape = static_cast<Plain *>(copy.get());
    shape->color = u.color.value_or(shape->color);
    shape->width = u.width.value_or(shape->width);
    shape->opacity = u.opacity.value_or(shape->opacity);
    shape->amplitude = u.amplitude.value_or(shape->amplitude);
    shape->frequency = u.frequency.value_or(shape->frequency);
    auto *editable = dynamic_cast<Editable *>(copy.get());
    if (editable && (u.amplitude || u.frequency) && distance(editable->start, editable->endPoint) > 0) {
        editable->controlPoints = TgElementEdit::controlPointSeries(editable->start, editable->endPoint, 13,
                                                                    editable->amplitude, editable->frequency,
                                                                    editable->phase);
    }
    m_elements[index] = copy;
    notifyListeners();
}

void TgState::updateSelectedSpiral(const TgSpiralUpdate &u)
{
    if (m_selectedIds.isEmpty())
        return;
    commitUndo();
    const TgElementPtr current = selected();
    if (!tgAs<TgSpiral>(current))
        return;
    const qsizetype index = indexOfElement(current->id);
    std::shared_ptr<TgElement> copy = TgElementEdit::clone(*current);
    auto *spiral = static_cast<TgSpiral *>(copy.get());
    spiral->color = u.color.value_or(spiral->color);
    spiral->width = u.width.value_or(spiral->width);
    spiral->opacity = u.opacity.value_or(spiral->opacity);
    spiral->amplitude = u.amplitude.value_or(spiral->amplitude);
    spiral->turns = u.turns.value_or(spiral->turns);
    spiral->fadeEdge = u.fadeEdge.value_or(spiral->fadeEdge);
    auto *editable = dynamic_cast<TgEditableSpiral *>(copy.get());
    if (editable && (u.amplitude || u.turns || u.fadeEdge) && distance(editable->start, editable->endPoint) > 0) {
        editable->controlPoints = TgElementEdit::controlPointSeries(editable->start, editable->endPoint, 17,
                                                                    editable->amplitude, editable->turns,
                                                                    editable->phase, editable->fadeEdge);
    }
    m_elements[index] = copy;
    notifyListeners();
}
