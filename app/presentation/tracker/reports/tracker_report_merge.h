#pragma once

#include "presentation/tracker/reports/tracker_training_report_models.h"

#include <QList>

namespace tracker_report {

// One report of a training recorded several times. The recordings are overlapping views of
// the same training, not consecutive parts: a player's values are the largest any recording
// holds (never a sum), heart-rate averages are weighted by their samples, durations are the
// longest, lists are united without duplicates, and team totals are recomputed from the
// merged rows. `reports` is not empty; `sessionIds` lists every requested id, loaded or not.
TrackerTrainingReport mergeTrainingReports(const QList<TrackerTrainingReport> &reports, const QList<qint64> &sessionIds);

} // namespace tracker_report
