#pragma once

#include "core/result.h"
#include "presentation/tracker/reports/tracker_training_report_api.h"
#include "presentation/workspace_os/workspace_entity_data_bridge.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

// An AI analysis of a finished training as it is kept in the document workspace.
struct TrackerAiAnalysisDocument
{
    QString documentId; // client uid of the workspace node that holds the analysis
    QString title;
    QString body; // may be empty when only the node could be read

    friend bool operator==(const TrackerAiAnalysisDocument &, const TrackerAiAnalysisDocument &) = default;
};

// Turns a finished training recorded with GPS trackers into a written analysis by the AI
// assistant and keeps it as a note document in the club's document workspace, linked to its
// recordings and to the matching calendar training; also finds the analyses already kept.
//
// It holds no state between calls: each call starts from the servers' current data and makes
// its own workspace client, and carries what it needs, so the service may go away while a
// call runs. Failures come back with a message for the user; details go to the console
// under "[TRACKER_AI_ARCHIVE]".
class TrackerWorkspaceAiArchiveService
{
public:
    static constexpr std::chrono::milliseconds aiTimeout{45000};
    static constexpr int reportAttempts = 4;
    static constexpr int aiAttempts = 3;

    // The tracker server, the club endpoints, the workspace and the AI service from the
    // settings.
    TrackerWorkspaceAiArchiveService();

    // Analyses one training and writes (or overwrites) its document. `trainingDate` is the
    // caller's date of the training; session ids not above 0 are ignored.
    QCoro::Task<Result<TrackerAiAnalysisDocument>> archiveTraining(qint64 clubId, std::optional<QDateTime> trainingDate,
                                                                   bool personal, QList<qint64> sessionIds,
                                                                   qint64 teamId, QString teamName, qint64 userId,
                                                                   std::optional<qint64> playerId = std::nullopt,
                                                                   QString playerName = {}) const;

    // The recordings of the club that already have an analysis (of the team, or of any team
    // when `teamId` is not above 0). Empty without a request for a club id below 1.
    QCoro::Task<Result<QSet<qint64>>> existingAnalysisSessionIds(qint64 clubId, qint64 teamId, qint64 userId) const;

    // The newest analysis that covers the recording, with its text; none without a request
    // unless club and session ids are above 0.
    QCoro::Task<Result<std::optional<TrackerAiAnalysisDocument>>> findExistingAnalysis(qint64 clubId, qint64 sessionId,
                                                                                       qint64 teamId,
                                                                                       qint64 userId) const;

private:
    TrackerTrainingReportApi m_reports;   // on the tracker API base
    WorkspaceEntityDataBridge m_calendar; // the team's calendar events
    QUrl m_chatEndpoint;                  // the AI assistant's chat
};
