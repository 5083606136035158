#include "presentation/tracker/reports/tracker_report_track_fit.h"

#include <algorithm>
#include <cmath>

namespace tracker_report {

QList<QPointF> fitTrackToPitch(const QList<QPointF> &latitudeLongitude)
{
    constexpr double pitchLength = 105.0;
    constexpr double pitchWidth = 68.0;
    constexpr double metresPerDegree = 6371000.0 * M_PI / 180.0;
    if (latitudeLongitude.isEmpty())
        return {};

    // Local flat metres around the first fix: plenty for a training ground.
    const double latitude0 = latitudeLongitude.first().x();
    const double longitude0 = latitudeLongitude.first().y();
    const double eastScale = metresPerDegree * std::cos(latitude0 * M_PI / 180.0);
    QList<QPointF> metres;
    metres.reserve(latitudeLongitude.size());
    double minEast = 0.0, maxEast = 0.0, minNorth = 0.0, maxNorth = 0.0;
    for (const QPointF &fix : latitudeLongitude) {
        const QPointF local((fix.y() - longitude0) * eastScale, (fix.x() - latitude0) * metresPerDegree);
        minEast = std::min(minEast, local.x());
        maxEast = std::max(maxEast, local.x());
        minNorth = std::min(minNorth, local.y());
        maxNorth = std::max(maxNorth, local.y());
        metres.append(local);
    }
    const double width = maxEast - minEast;
    const double height = maxNorth - minNorth;
    const double scale = width <= 0.0 && height <= 0.0 ? 0.0
                         : width <= 0.0              ? pitchWidth / height
                         : height <= 0.0             ? pitchLength / width
                                                     : std::min(pitchLength / width, pitchWidth / height);
    const double marginX = (pitchLength - width * scale) / 2.0;
    const double marginY = (pitchWidth - height * scale) / 2.0;

    QList<QPointF> fitted;
    fitted.reserve(metres.size());
    for (const QPointF &local : std::as_const(metres)) {
        const double x = (marginX + (local.x() - minEast) * scale) / pitchLength;
        const double y = (marginY + (maxNorth - local.y()) * scale) / pitchWidth;
        fitted.append(QPointF(std::clamp(x, 0.0, 1.0), std::clamp(y, 0.0, 1.0)));
    }
    return fitted;
}

} // namespace tracker_report
