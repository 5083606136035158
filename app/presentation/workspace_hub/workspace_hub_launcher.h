#pragma once

#include "presentation/workspace_hub/workspace_hub_data.h"

#include <QCborMap>
#include <QString>

#include <functional>

class QWidget;

// What choosing a card leads to: a notice, a page above the hub, a named route with its
// arguments, or nothing.
struct WorkspaceOpening
{
    enum class Kind { Nothing, Notice, Page, Route };

    Kind kind = Kind::Nothing;
    QString noticeTitle;
    QString noticeMessage;
    std::function<QWidget *()> page; // Page: built when it is pushed
    QString routeName;               // Route
    QCborMap routeArguments;         // Route
    bool refreshEsportsOnReturn = false;

    static WorkspaceOpening notice(QString title, QString message);
};

// Where each of the hub's cards leads, and what it writes to the preferences first (the
// active workspace type and scope, the staff club), in the order the other workspaces read
// them. Every opener reads the acting user from the preferences.
class WorkspaceHubLauncher
{
public:
    static constexpr QStringView clubWorkspaceRoute = u"/club-workspace";

    // The role's own workspace: the player's cabinet, the coach's team, the club cabinet.
    static WorkspaceOpening openWorkspace(const WorkspaceHubData &data);
    static WorkspaceOpening openStaffWorkspace(const WorkspaceHubData &data, const QCborMap &row);
    static WorkspaceOpening openEsportsWorkspace(const WorkspaceHubData &data);
    static WorkspaceOpening openPressWorkspace(const WorkspaceHubData &data);
    static WorkspaceOpening openPlayerTeam(const WorkspaceHubData &data);
    static WorkspaceOpening openProfile();

    // The club cabinet's route arguments in their three forms, keys in the order written.
    static QCborMap clubArguments(qint64 userId, qint64 teamId);
    static QCborMap trainerArguments(qint64 userId, qint64 teamId);
    static QCborMap staffArguments(qint64 userId, qint64 clubId, qint64 teamId, qint64 staffAccessId,
                                   const QString &roleCode);

    // Ends the session on this device in one store write: signed out, user id 0, names,
    // e-mail, role and photo emptied; the team id, the club and workspace keys stay.
    static bool clearLocalProfileSession();
};
