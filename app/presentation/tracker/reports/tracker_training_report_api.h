#pragma once

#include "core/result.h"
#include "presentation/tracker/models/tracker_pro_models.h"
#include "presentation/tracker/reports/tracker_report_failure.h"
#include "presentation/tracker/reports/tracker_training_report_models.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

using TrackerReportResult = Result<TrackerTrainingReport, TrackerReportFailure>;

// Loads training reports from the tracker server. A report is asked for with the richest
// set of sections first and, while the server fails, with ever smaller sets; its maximum
// speeds are checked against the recorded GPS points and its rows take the roster's
// identities; several recordings of one training are loaded side by side and merged.
// Failures come back with their kind and a Russian message for the screen. The client keeps
// nothing between calls; an operation carries what it needs, so the client may go away while
// one runs.
class TrackerTrainingReportApi
{
public:
    static constexpr std::chrono::milliseconds requestTimeout{25000};
    static constexpr std::chrono::milliseconds retryPause{350};
    static constexpr std::chrono::milliseconds pointsTimeout{18000};
    static constexpr std::chrono::milliseconds rosterTimeout{10000};
    static constexpr int teamPointsLimit = 12000;
    static constexpr int personalPointsLimit = 15000;

    // The tracker API base from the settings.
    TrackerTrainingReportApi();
    explicit TrackerTrainingReportApi(QString baseUrl);

    const QString &baseUrl() const { return m_baseUrl; }

    // The report of one recording. Without `rosterPlayers` the team's roster is asked for.
    QCoro::Task<TrackerReportResult> loadTrainingReport(qint64 sessionId, qint64 teamId,
                                                        QList<TrackerPlayerOption> rosterPlayers = {}) const;
    // One report of a training recorded in `sessionId` and `sessionIds` (ids above 0, each
    // once, in that order): none gives the empty report without a request, one that
    // recording's report, several their reports merged.
    QCoro::Task<TrackerReportResult> loadTrainingReports(qint64 sessionId, QList<qint64> sessionIds, qint64 teamId,
                                                         QList<TrackerPlayerOption> rosterPlayers = {}) const;
    // The one-player report of a personal recording, built here from the player's own
    // session, its points and its heart-rate summary.
    QCoro::Task<TrackerReportResult> loadPersonalTrainingReport(qint64 ownerUserId, std::optional<qint64> playerId,
                                                                qint64 sessionId, qint64 teamId, QString teamName,
                                                                QList<TrackerPlayerOption> rosterPlayers = {}) const;

private:
    QString m_baseUrl;
};
