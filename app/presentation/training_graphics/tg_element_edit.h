#pragma once

#include "presentation/training_graphics/tg_models.h"

#include <functional>
#include <memory>
#include <optional>

// Building blocks of the editor state's edits: a changeable copy of an element of any kind, the
// point fields of each kind, and the sampled wave that seeds control points.
namespace TgElementEdit {

// A copy of the element, of the same kind, that the caller may change before sharing it.
std::shared_ptr<TgElement> clone(const TgElement &element);

// A copy whose point fields (positions, end points, point lists, control points) went through
// `map`; a group comes back unchanged.
std::shared_ptr<TgElement> mapPoints(const TgElement &element, const std::function<QPointF(QPointF)> &map);

// Gives the element the id and the base fields of a new element: the default layer, unlocked,
// shown, no name, no creation time.
void resetMeta(TgElement &element, const QString &id);
// Copy the shape and look of a spring or zigzag, or of a spiral (every field of its own); the
// base fields stay.
void copyOscillation(TgOscillation &target, const TgOscillation &source);
void copySpiral(TgSpiral &target, const TgSpiral &source);

// Whether the element is one of the point-editable kinds.
bool isEditable(const TgElement &element);
// The control points of an editable element (a curve's points, the others' control points).
TgPoints controlPoints(const TgElement &element);
int selectedPointIndex(const TgElement &element);
bool showsControlPoints(const TgElement &element);
// Sets the editing fields of an editable element (changeable copy).
void setEditing(TgElement &element, std::optional<int> selectedPointIndex, std::optional<bool> showControlPoints);

// N points from S to E swinging A x w(t) x sin(2 pi C t + phase) across the line, where w(t)
// rises over the first and falls over the last share `fade` of the length when a fade is given.
TgPoints controlPointSeries(QPointF start, QPointF end, int count, double amplitude, double cycles, double phase,
                            std::optional<double> fade = std::nullopt);

} // namespace TgElementEdit
