#pragma once

#include "presentation/workspace_os/workspace_entity_data_bridge.h"
#include "presentation/workspace_os/workspace_finder_node.h"
#include "presentation/workspace_os/workspace_player_data_bridge.h"

#include <QCborMap>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// Presents the club's records as read-only system nodes inside the module folders of the
// club's document workspace (matches, trainings, calendar, plans, testing, medical, documents,
// reports, video, tracker, chat, parents). Built with the club data its creator holds; keeps
// no cache, so every load asks the server again. Loads never fail: whatever cannot be read
// contributes no nodes. Node ids are the same in every run for the same rows.
class WorkspaceRootDataBridge
{
public:
    using Rows = QList<QCborMap>;

    // `scopeTeamId` of 1 or more narrows every folder to that team; `scopeTeamName` names it
    // when no listed team has that id.
    WorkspaceRootDataBridge(qint64 clubId, Rows teams, Rows players, Rows trainers,
                            std::optional<qint64> scopeTeamId = std::nullopt, QString scopeTeamName = {});

    // The nodes of one module folder; an unknown key gives an empty list without a request.
    QCoro::Task<QList<WorkspaceFinderNode>> loadFolder(QString moduleKey) const;
    // One folder of the plan library (none or 0: its root): sub-folders, then the plans filed
    // in it, then its training graphics.
    QCoro::Task<QList<WorkspaceFinderNode>> loadPlanLibraryFolder(std::optional<qint64> folderId = std::nullopt) const;

private:
    using Nodes = QList<WorkspaceFinderNode>;
    struct TeamCollection;

    Rows effectiveTeams() const;
    QCoro::Task<Nodes> loadTeamCollection(const TeamCollection &collection) const;
    QCoro::Task<Nodes> loadTrackerSessions() const;
    QCoro::Task<Nodes> loadDocuments() const;
    QCoro::Task<Nodes> loadPlayerMedical(bool documentsOnly) const;
    QCoro::Task<Nodes> loadTrainerDocuments(QCborMap trainer) const;
    QCoro::Task<Rows> loadPlanFolderTree() const;
    QCoro::Task<Nodes> loadTrainingGraphicsForFolder(qint64 folderId) const;

    qint64 m_clubId;
    Rows m_teams;
    Rows m_players;
    Rows m_trainers;
    qint64 m_scopeTeamId;
    QString m_scopeTeamName;
    WorkspaceEntityDataBridge m_entityBridge;
    WorkspacePlayerDataBridge m_playerBridge;
};
