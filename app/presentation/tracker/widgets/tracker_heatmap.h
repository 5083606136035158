#pragma once

#include "presentation/tracker/models/action_tracker_protocol.h"
#include "presentation/tracker/models/tracker_pro_models.h"

#include <QList>
#include <QPointF>

#include <optional>

// Heat maps built on the client from GPS points, on the 105 x 68 m pitch drawing.
namespace analytics {

// One cell per occupied tenth-of-a-metre position, in the order the cells were first hit,
// weighted by the number of points in it. Points are placed through the field when its
// projection suits them, else through their own box; fewer than 2 points give no cells.
QList<TrackerHeatPoint> heatmapFromGpsStatic(const QList<ActionTrackerGpsPoint> &points,
                                             const std::optional<TrackerFieldModel> &field);

// The cells of normalised positions (each share limited to 0..1): x x 105 and y x 68 rounded
// to one decimal, halves away from zero.
QList<TrackerHeatPoint> heatmapFromOffsets(const QList<QPointF> &offsets);

// Whether every occupied cell lies within less than 1 m of the others both ways.
bool isHeatCollapsed(const QList<TrackerHeatPoint> &cells);

} // namespace analytics
