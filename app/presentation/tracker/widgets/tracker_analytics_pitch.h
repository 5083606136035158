#pragma once

#include "presentation/tracker/models/action_tracker_protocol.h"
#include "presentation/tracker/models/tracker_pro_models.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The latitude and longitude box of a point list. Neither span is below 0.00001 degrees.
struct Bounds
{
    double minLat = 0.0;
    double maxLat = 0.0;
    double minLon = 0.0;
    double maxLon = 0.0;

    // `points` must not be empty.
    static Bounds fromGps(const QList<ActionTrackerGpsPoint> &points);
    // North at the top; not yet fitted into the pitch.
    QPointF project(const ActionTrackerGpsPoint &point, QSizeF size) const;

    friend bool operator==(const Bounds &, const Bounds &) = default;
};

// Placement of GPS points on the pitch views: through the calibrated field's corners when the
// points lie on it, else through the points' own box.
namespace analytics {

// Whether the points are to be placed through the field: all corners known, at least two
// points on it, spread over more than a spot, and most of them inside the pitch.
bool shouldUseFieldProjection(const QList<ActionTrackerGpsPoint> &points, const std::optional<TrackerFieldModel> &field);

// The canvas less a 10-pixel margin on every side (at least 1 pixel each way).
QRectF pitchInnerRect(QSizeF size);
// A canvas point moved to the same shares of the inner rectangle.
QPointF fitPointToPitch(QPointF point, QSizeF size);

// Through the field (corner A top left, B top right, D bottom left; points off the pitch
// pinned to its edge) when `useField` holds and the field places the point, else through the
// bounds; fitted either way.
QPointF matchProjectPoint(const ActionTrackerGpsPoint &point, QSizeF size, const Bounds &bounds,
                          const std::optional<TrackerFieldModel> &field, bool useField);
// As `matchProjectPoint`; without bounds (and without the field) the canvas centre, not fitted.
QPointF projectGpsForSize(const ActionTrackerGpsPoint &point, QSizeF size, const std::optional<TrackerFieldModel> &field,
                          const std::optional<Bounds> &bounds, bool useField);

// The point turned about the canvas centre by the match view's rotation (none at present).
QPointF rotateMatchPoint(QPointF point, QSizeF size);

// The largest 105:68 rectangle centred in the canvas (each side taken as at least 1).
QRectF analyticsPitchFrame(QSizeF size);

// Convex hull by the monotone chain; fewer than 4 points come back unchanged; collinear and
// repeated points are dropped.
QList<QPointF> telemetryConvexHull(const QList<QPointF> &points);

} // namespace analytics
