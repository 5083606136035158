#pragma once

#include "presentation/workspace_hub/workspace_hub_data.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The content of one plain choice card.
struct HubCardData
{
    QString title;
    QString subtitle;
    QString imageUrl; // empty: the brand picture
    bool circularImage = false;
};

// The title and the line above the staff access cards.
struct StaffClubHeader
{
    QString title;
    QString line;
};

// The hub's texts and cards as the account's role and accesses decide them; pure functions
// of the data (and of the time, for the staff rows' expiry).
namespace workspace_hub_texts {

QString choiceSubtitle(const WorkspaceHubData &data);
QString accessHint(const WorkspaceHubData &data);
QString fullName(const WorkspaceHubData &data);
QString accountRoleLine(const WorkspaceHubData &data, const QDateTime &now);
std::optional<StaffClubHeader> staffClubHeader(const WorkspaceHubData &data);

HubCardData profileCard(const WorkspaceHubData &data);
// Club accounts outside staff mode.
std::optional<HubCardData> clubCabinetCard(const WorkspaceHubData &data);
// The player centre or the trainer cabinet, outside staff mode.
std::optional<HubCardData> workspaceCard(const WorkspaceHubData &data);
std::optional<HubCardData> pressCard(const WorkspaceHubData &data);
std::optional<HubCardData> esportsCard(const WorkspaceHubData &data);
// Players that are not esports players, in staff mode too.
std::optional<HubCardData> playerTeamCard(const WorkspaceHubData &data);
bool showsParentCard(const WorkspaceHubData &data);
bool showsTrainerNoTeamNotice(const WorkspaceHubData &data);

} // namespace workspace_hub_texts
