#pragma once

#include "core/result.h"
#include "presentation/workspace_os/workspace_player_data_bridge.h"

#include <QCborMap>
#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

// The read-only player sections of the workspace: testing sessions (and one session with the
// player's own results), the team matches that involve the player, and the player's activity.
// Replies are read tolerantly (noise before the JSON, rows under many keys up to three levels
// deep) and rows come back newest first, marked with the entity they stand for.
class WorkspacePlayerDataBrowserBridge
{
public:
    using Rows = QList<QCborMap>;

    // Physical, technical and tactical sessions of the player's team; fails when a request fails.
    static QCoro::Task<Result<Rows>> loadTestingSessions(WorkspacePlayerDataBridge bridge, qint64 clubId, QCborMap player,
                                                         std::optional<qint64> fallbackTeamId = std::nullopt);
    // The session with "workspace_results" (and "workspace_player_row" when the player's row
    // was found); the plain copy when the matrix cannot be read.
    static QCoro::Task<QCborMap> enrichTestingSessionForPlayer(WorkspacePlayerDataBridge bridge, qint64 clubId,
                                                               QCborMap player, QCborMap session,
                                                               std::optional<qint64> fallbackTeamId = std::nullopt);
    static QCoro::Task<Rows> loadTeamMatches(WorkspacePlayerDataBridge bridge, QCborMap player,
                                             std::optional<qint64> fallbackTeamId = std::nullopt);
    static QCoro::Task<Rows> loadPlayerActivity(WorkspacePlayerDataBridge bridge, QCborMap player,
                                                std::optional<qint64> fallbackTeamId = std::nullopt);
};
