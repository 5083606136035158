#pragma once

#include "presentation/tracker/reports/tracker_training_report_models.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace reporttest {

TrackerTrainingPlayerRow row(std::optional<qint64> id, const QString &name, double distanceM = 0);
TrackerReportPoint point(std::optional<qint64> id, const QString &name, qint64 timeMs, double speedKmh = 0,
                         double x = 0.5, double y = 0.5);
TrackerHeartRatePoint heartRate(std::optional<qint64> id, const QString &name, qint64 timeMs, qint64 bpm);
TrackerReportEvent reportEvent(const QString &kind, std::optional<qint64> id, const QString &name, qint64 timeMs,
                         bool placed = true);

// A training of three players (ids 12 and 23, and one known by name only) with a route, a
// heat map, heart rate, events, speed zones, periods and a microcycle.
TrackerTrainingReport teamReport();

// A file under tests/data/tracker_report_export/.
QByteArray dataFile(const QString &name);
// Where a golden file lives, to write it anew when VELMORANDA_WRITE_GOLDEN is set.
QString dataPath(const QString &name);

} // namespace reporttest
