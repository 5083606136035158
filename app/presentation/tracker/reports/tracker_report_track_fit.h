#pragma once

#include <QList>
#include <QPointF>

namespace tracker_report {

// Positions on the 105 m x 68 m pitch, as fractions 0..1 (x along the length, y across,
// north up), for a track known only in degrees: the track is scaled as a whole into the
// pitch and centred, so its shape and proportions stay. Each input is (latitude, longitude);
// a track without extent lands on the centre spot.
QList<QPointF> fitTrackToPitch(const QList<QPointF> &latitudeLongitude);

} // namespace tracker_report
