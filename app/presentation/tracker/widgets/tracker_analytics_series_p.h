#pragma once

// Index forms of the track split, shared by the analytics sources so that passes over long
// sessions need not copy points; not part of their interface.

#include "presentation/tracker/models/action_tracker_protocol.h"

#include <QList>

namespace analytics::detail {

// The tracks of `movementTrackSeries` as lists of indexes into `points`, each in time order.
QList<QList<int>> trackSeriesIndexes(const QList<ActionTrackerGpsPoint> &points);

// The points at the indexes, in that order.
QList<ActionTrackerGpsPoint> pick(const QList<ActionTrackerGpsPoint> &points, const QList<int> &indexes);

} // namespace analytics::detail
