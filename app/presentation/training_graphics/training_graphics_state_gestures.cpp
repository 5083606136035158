// Moving, rotating and scaling the selection: each gesture is one undo step.
#include "presentation/training_graphics/tg_element_edit.h"
#include "presentation/training_graphics/training_graphics_state.h"

#include <algorithm>
#include <cmath>

namespace {

double scaledWithin(double value, double factor, double low, double high)
{
    return std::clamp(value * factor, low, high);
}

} // namespace

void TgState::moveSelected(QPointF delta)
{
    if (m_selectedIds.isEmpty())
        return;
    for (const QString &id : std::as_const(m_selectedIds)) {
        const qsizetype index = indexOfElement(id);
        if (index < 0)
            continue;
        const TgElementPtr &element = m_elements.at(index);
        if (element->locked || element->hidden || element->elementKind() == TgElementKind::group)
            continue;
        m_elements[index] = TgElementEdit::mapPoints(*element, [delta](QPointF p) { return p + delta; });
    }
    notifyListeners();
}

void TgState::commitOnceForGestureStart()
{
    if (m_selectedIds.isEmpty())
        return;
    commitUndo();
    QHash<QString, TgElementPtr> originals;
    for (const QString &id : std::as_const(m_selectedIds)) {
        const qsizetype index = indexOfElement(id);
        if (index >= 0)
            originals.insert(id, m_elements.at(index));
    }
    m_gestureOriginals = originals;
}

void TgState::transformSelectedGesture(QPointF pivot, QPointF translation, double angle, double scale)
{
    if (m_selectedIds.isEmpty() || !m_gestureOriginals || m_gestureOriginals->isEmpty())
        return;
    const double s = std::clamp(scale, 0.1, 10.0);
    for (const QString &id : std::as_const(m_selectedIds)) {
        const qsizetype index = indexOfElement(id);
        if (index < 0)
            continue;
        const TgElementPtr original = m_gestureOriginals->value(id);
        if (!original || original->locked || original->hidden || original->elementKind() == TgElementKind::group)
            continue;
        std::shared_ptr<TgElement> copy = TgElementEdit::mapPoints(
            *original, [=](QPointF q) { return transformGesturePoint(q, pivot, translation, angle, s); });
        TgElement *e = copy.get();
        if (auto *stamp = dynamic_cast<TgStamp *>(e)) {
            stamp->size = scaledWithin(stamp->size, s, 16, 1200);
            stamp->rotation += angle;
        } else if (auto *text = dynamic_cast<TgText *>(e)) {
            text->size = scaledWithin(text->size, s, 7, 320);
            text->rotation += angle;
        } else if (auto *circle = dynamic_cast<TgCircle *>(e)) {
            circle->radius = scaledWithin(circle->radius, s, 6, 2000);
            circle->rotation += angle;
        } else if (auto *rect = dynamic_cast<TgRect *>(e)) {
            rect->width = scaledWithin(rect->width, s, 12, 4000);
            rect->height = scaledWithin(rect->height, s, 12, 4000);
            rect->rotation += angle;
        } else if (auto *line = dynamic_cast<TgLine *>(e)) {
            line->arrowSize = scaledWithin(line->arrowSize, s, 5, 120);
        } else if (auto *polyline = dynamic_cast<TgPolyline *>(e)) {
            polyline->arrowSize = scaledWithin(polyline->arrowSize, s, 5, 120);
        } else if (auto *curve = dynamic_cast<TgCurve *>(e)) {
            curve->arrowSize = scaledWithin(curve->arrowSize, s, 5, 120);
        } else if (auto *wavy = dynamic_cast<TgWavy *>(e)) {
            wavy->amplitude = scaledWithin(wavy->amplitude, s, 2, 500);
            wavy->wavelength = scaledWithin(wavy->wavelength, s, 4, 1000);
            wavy->arrowSize = scaledWithin(wavy->arrowSize, s, 5, 120);
        } else if (auto *spring = dynamic_cast<TgSpring *>(e)) {
            spring->amplitude = scaledWithin(spring->amplitude, s, 2, 500);
            spring->arrowSize = scaledWithin(spring->arrowSize, s, 5, 120);
        } else if (auto *zigzag = dynamic_cast<TgZigzag *>(e)) {
            zigzag->amplitude = scaledWithin(zigzag->amplitude, s, 2, 500);
            zigzag->arrowSize = scaledWithin(zigzag->arrowSize, s, 5, 120);
        } else if (auto *spiral = dynamic_cast<TgSpiral *>(e)) {
            spiral->amplitude = scaledWithin(spiral->amplitude, s, 2, 500);
            spiral->arrowSize = scaledWithin(spiral->arrowSize, s, 5, 120);
        }
        m_elements[index] = copy;
    }
    notifyListeners();
}

void TgState::finishGestureCommit()
{
    m_gestureOriginals.reset();
    notifyListeners();
}

QPointF TgState::transformGesturePoint(QPointF q, QPointF pivot, QPointF translation, double angle, double scale)
{
    const double dx = q.x() - pivot.x();
    const double dy = q.y() - pivot.y();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return pivot + QPointF(dx * c - dy * s, dx * s + dy * c) * scale + translation;
}
