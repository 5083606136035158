#pragma once

#include "presentation/workspace_os/workspace_finder_node.h"

#include <QCborMap>
#include <QString>

#include <optional>

// One stable name for a club entity however it reaches the workspace (a node with a kind, a
// raw server record, a section record): the entity type and id that document links and
// attachments use, and the storage key of the entity's record document. The same entity
// gives the same identity in every run.
struct WorkspaceEntityIdentity
{
    QString type; // sanitised: lower case, runs outside a-z A-Z 0-9 _ - as one "_"
    QString id;   // sanitised the same way
    QString key;  // "velmoranda_entity_" + club id + "_" + type + "_" + id

    bool isValid() const { return !type.isEmpty() && !id.isEmpty(); }

    // `fallbackId` names the record when nothing better is found (the node id, or a record
    // key); `hint` names its section or context; `fallbackType` is the type to use when
    // nothing else tells one. The payload's "_workspace_entity_type" and
    // "_workspace_entity_id" win when both are set.
    static WorkspaceEntityIdentity resolve(qint64 clubId, const QString &fallbackId, const QCborMap &payload,
                                           const QString &hint, const QString &fallbackType = {},
                                           std::optional<WorkspaceFinderNodeKind> kind = std::nullopt);
};
