#pragma once

#include "presentation/workspace_hub/workspace_hub_role.h"
#include "presentation/workspace_hub/workspace_hub_staff_access.h"

#include <QCborMap>
#include <QList>
#include <QString>

#include <optional>

// What the hub knows of the signed-in account: names and role, club and team with their
// pictures, staff accesses, press assignments and the club's esports direction. Empty texts
// and 0 ids stand for "not known".
struct WorkspaceHubData
{
    QString role;
    QString firstName;
    QString lastName;
    QString clubName;
    QString teamName;
    QString teamLogoUrl;
    QString clubLogoUrl;
    QString avatarUrl;
    qint64 teamId = 0;
    std::optional<QCborMap> playerRecord;
    bool hasAssignedTeam = false;

    QList<QCborMap> staffAccesses;
    bool staffStatusLoaded = false;
    bool hasStaffAccess = false;
    QString staffError; // shown as a notice when the staff status could not be read
    StaffClubBranding branding;

    QList<QCborMap> pressAssignments;
    bool esportsDirectionActive = false;
    bool esportsDirectionLoaded = false;

    WorkspaceHubRole roleOf() const { return WorkspaceHubRole(role); }
    bool hasPressAccess() const { return !pressAssignments.isEmpty(); }
    // Staff accesses replace the role's own workspaces on the hub.
    bool staffMode() const { return hasStaffAccess; }
    WorkspaceHubStaffAccess staffAccess(const QCborMap &row) const { return WorkspaceHubStaffAccess(row, &branding); }
    // The club whose esports direction counts: the player's club, else a club account's own
    // id (its user id), else none (0).
    qint64 esportsClubId(qint64 userId) const;
};
