#pragma once

#include "presentation/tracker/models/tracker_pro_models.h"
#include "presentation/tracker/reports/tracker_training_report_models.h"

#include <QList>
#include <QString>

#include <optional>

namespace tracker_report {

// The one roster player an id (own id first, then identity ids) or, without an id, a name
// stands for; none when nobody or more than one player fits, or the name is a placeholder
// such as "Игрок 7".
std::optional<TrackerPlayerOption> uniqueReportRosterPlayer(const QList<TrackerPlayerOption> &roster,
                                                            std::optional<qint64> playerId,
                                                            const QString &name = {});

// The report with the roster's names, photos, numbers and positions in the rows it can tell
// for certain, and the roster's names in their events; ids and measured values stay.
TrackerTrainingReport withRosterIdentity(const TrackerTrainingReport &report,
                                         const QList<TrackerPlayerOption> &rosterPlayers);

} // namespace tracker_report
