#pragma once

#include "core/result.h"

#include <QString>

#include <qcoro/qcorotask.h>

class WorkspaceFinderNode;

// The outcome of a drop that the bridge may carry out on the club's data.
struct WorkspaceMoveResult
{
    bool handled = false; // the bridge took the drop on itself
    bool ok = false;      // the change was made
    QString message;      // text for the user, may be empty
};

// Carries out the drops of the workspace finder that change club data: a player node dropped
// on a team node transfers the player to that team. Every other pair is left to the finder.
class WorkspaceEntityMoveBridge
{
public:
    // `apiBase` empty: the API server base followed by "/api".
    explicit WorkspaceEntityMoveBridge(QString apiBase = {});

    const QString &apiBase() const { return m_apiBase; }

    // Fails only when the request cannot be sent or runs out of time.
    QCoro::Task<Result<WorkspaceMoveResult>> move(WorkspaceFinderNode dragged, WorkspaceFinderNode target) const;

private:
    QString m_apiBase;
};
