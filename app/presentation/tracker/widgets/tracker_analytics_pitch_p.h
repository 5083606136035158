#pragma once

// The field-projection choice with the projections it computed, so that a caller that places
// every point anyway (the heat map) projects each point once; not part of the interface.

#include "presentation/tracker/models/action_tracker_protocol.h"
#include "presentation/tracker/models/tracker_pitch_projection.h"

#include <QList>

#include <optional>

namespace analytics::detail {

struct FieldProjectionChoice
{
    bool useField = false;
    // One entry per point when the field was tried (empty otherwise).
    QList<std::optional<TrackerPitchProjection>> projections;
};

FieldProjectionChoice chooseFieldProjection(const QList<ActionTrackerGpsPoint> &points,
                                            const std::optional<TrackerFieldModel> &field);

} // namespace analytics::detail
