#pragma once

#include "presentation/tracker/models/tracker_pro_models.h"
#include "presentation/tracker/widgets/tracker_analytics_bundle.h"
#include "presentation/tracker/widgets/tracker_heart_rate_analytics.h"
#include "presentation/tracker/widgets/tracker_track_validation.h"

#include <QList>
#include <QString>

#include <optional>

// The per-player load rows that the overview, ratings and team views rank players by.
namespace analytics {

// The rows of the current selection: summed from the period's recordings (else the server's
// dashboard rows), the selected recording's own row in place of its player's, roster names and
// photos, and rows of heart-rate-only players merged in.
QList<TrackerPlayerLoadRow> rowsForAnalytics(const AnalyticsBundle &bundle, const std::optional<TrackerSessionModel> &session,
                                             const LocalTrackAnalysis &analysis,
                                             const std::optional<TrackerPlayerOption> &fixedPlayer);

// The row of the selected recording, each figure from the local analysis when it has one;
// none without a recording and without any analysed movement.
std::optional<TrackerPlayerLoadRow> rowFromSession(const std::optional<TrackerSessionModel> &session,
                                                   const LocalTrackAnalysis &analysis,
                                                   const std::optional<TrackerPlayerOption> &fixedPlayer,
                                                   const QList<TrackerPlayerOption> &players = {});

// One row per player summed over the recordings (load score as the mean per recording),
// largest distance first.
QList<TrackerPlayerLoadRow> periodRowsFromSessions(const QList<TrackerSessionModel> &sessions,
                                                   const QList<TrackerPlayerOption> &roster);

QList<TrackerPlayerLoadRow> rowsWithRosterNames(const QList<TrackerPlayerLoadRow> &rows,
                                                const QList<TrackerPlayerOption> &roster);
TrackerPlayerLoadRow rowWithRosterName(const TrackerPlayerLoadRow &row, const QList<TrackerPlayerOption> &roster);

// A row per heart-rate player with data, movement figures 0 and a heart-rate load score.
QList<TrackerPlayerLoadRow> heartRateRows(const AnalyticsHeartRate &heartRate, const QList<TrackerPlayerOption> &roster);

// The heart-rate rows folded into the movement rows by player id (else name); players known
// only from heart rate are appended.
QList<TrackerPlayerLoadRow> mergeHeartRateRows(const QList<TrackerPlayerLoadRow> &rows,
                                               const QList<TrackerPlayerLoadRow> &heartRateRows);

// The roster entry of an id (its own or an identity id of at least 1); the two spellings take
// the arguments in either order.
std::optional<TrackerPlayerOption> rosterPlayerById(std::optional<qint64> id, const QList<TrackerPlayerOption> &roster);
std::optional<TrackerPlayerOption> analyticsRosterPlayer(const QList<TrackerPlayerOption> &roster, std::optional<qint64> id);

// The roster name, else the given name, unless generic; else "Команда" without an id, else
// "Игрок <id>".
QString rosterNameForPlayer(std::optional<qint64> id, const QList<TrackerPlayerOption> &roster, const QString &name);

} // namespace analytics
