#pragma once

#include "presentation/tracker/reports/tracker_training_report_models.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// Narrows a training report to the players the user picked and rebuilds what depends on
// them: rows, route and heat-map points, heart-rate samples, events, speed-zone counts, the
// summary and the status texts. Pure functions; nothing is changed in place.
//
// A player is named by a key: the row's id when above 0, else -100000 minus the row's index
// in the report's rows (`players`, else `diagnosticPlayers`). An empty selection stands for
// every player.
class TrackerReportSelection
{
public:
    static constexpr qint64 keyBase = -100000;

    // The key of the row at `index` of the report's rows.
    static qint64 playerKey(const TrackerTrainingPlayerRow &row, qsizetype index);

    // `identities` maps a key to further ids of the same person; `names` selects rows that
    // have no id by their name, when that name is unique among the rows.
    static TrackerTrainingReport filter(const TrackerTrainingReport &report, const QSet<qint64> &selectedKeys,
                                        const QHash<qint64, QSet<qint64>> &identities = {},
                                        const QSet<QString> &names = {});
    static TrackerReportSummary summarize(const QList<TrackerTrainingPlayerRow> &rows,
                                          const QList<TrackerHeartRatePoint> &heartRatePoints);
    static QString normalizeName(const QString &name);
    // Each point's place on the time axis, 0..1: by time when every point has one and they
    // differ, else by position in the list.
    static QList<double> speedRatios(const QList<TrackerReportPoint> &points);
};
