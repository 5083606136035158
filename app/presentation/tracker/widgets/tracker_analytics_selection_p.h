#pragma once

// Forms of the selection helpers that reuse work across many points (a box computed once);
// not part of the interface.

#include "presentation/tracker/models/tracker_pro_models.h"
#include "presentation/tracker/widgets/tracker_analytics_pitch.h"

#include <QString>

#include <optional>

namespace analytics::detail {

// The box that `movementFieldZone` uses for `points`: none for fewer than 2 points.
std::optional<Bounds> fieldZoneBounds(const QList<ActionTrackerGpsPoint> &points);

// `movementFieldZone` with that box given.
QString fieldZone(const ActionTrackerGpsPoint &point, const std::optional<TrackerFieldModel> &field,
                  const std::optional<Bounds> &bounds);

} // namespace analytics::detail
