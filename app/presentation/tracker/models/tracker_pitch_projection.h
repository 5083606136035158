#pragma once

#include "presentation/tracker/models/tracker_pro_models.h"

#include <optional>

// A position on a pitch: metres from corner A along the length (towards B) and the width
// (towards D), and the same as shares of the pitch.
struct TrackerPitchProjection
{
    double xMeters = 0.0;
    double yMeters = 0.0;
    double u = 0.0; // 0 at the A–D side, 1 at the B–C side
    double v = 0.0; // 0 at the A–B side, 1 at the D–C side
    bool isInside = false; // u and v within -0.03 .. 1.03

    friend bool operator==(const TrackerPitchProjection &, const TrackerPitchProjection &) = default;
};

// Places GPS positions on a pitch given by four GPS corners. The corners need not form a
// rectangle: the pitch is treated as a general quadrilateral (a bilinear map from the unit
// square), solved from the parallelogram estimate by a few Newton steps.
class TrackerPitchProjector
{
public:
    // Share of the pitch by which a position may lie beyond a line and still count as inside.
    static constexpr double insideMargin = 0.03;

    // None when the pitch is absent, not calibrated, degenerate, or the result not finite.
    static std::optional<TrackerPitchProjection> projectGps(const TrackerFieldModel &field, double latitude,
                                                            double longitude);
    static std::optional<TrackerPitchProjection> projectGps(const std::optional<TrackerFieldModel> &field,
                                                            double latitude, double longitude);
    // A position already in pitch metres; the pitch's size (105 x 68 without a pitch) is
    // limited to 1..500 m for the shares.
    static TrackerPitchProjection fromFieldMeters(const TrackerFieldModel &field, double x, double y);
    static TrackerPitchProjection fromFieldMeters(const std::optional<TrackerFieldModel> &field, double x, double y);
};
