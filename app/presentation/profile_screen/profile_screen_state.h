#pragma once

#include <QCborMap>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// Where the work system of a role is opened: a named route and its arguments.
struct WorkspaceTarget
{
    QString route;
    QVariantMap arguments;

    friend bool operator==(const WorkspaceTarget &, const WorkspaceTarget &) = default;
};

// What the profile tab knows about the signed-in user: the stored account data and the teams
// of the role, and the texts and targets that the tab's cards derive from them.
struct ProfileScreenState
{
    QString role; // exactly as stored
    QString firstName;
    QString lastName;
    QString email;
    QString avatarUrl; // absolute, or empty

    bool clubTeamsLoading = false;
    qint64 clubTeamsCount = 0;
    QString clubTeamName;
    QString clubTeamLogo;

    qint64 myTeamId = 0;
    QString myTeamName;
    QString myTeamLogo;

    // Normalised, without duplicates, in the server's order.
    QList<QCborMap> assignedTeams;
    qint64 assignedTeamId = 0;
    QString assignedTeamName;
    QString assignedTeamLogo;

    qint64 playerTeamId = 0;
    QString playerTeamName;
    QString playerTeamLogo;

    // Why the last load of the role's teams failed; empty when it did not.
    QString teamsError;

    // Role tests on the stored role, trimmed and lower-cased.
    bool isClub() const;
    bool isCoach() const;
    bool isPlayer() const;

    static QString roleLabelRu(const QString &role);
    // First and last name, trimmed; "Пользователь" when both are empty.
    QString accountDisplayName() const;
    // The account card's team pill; empty when there is none.
    QString mainTeamLabel() const;

    // The role's work system, or nothing for a role that has none yet.
    std::optional<WorkspaceTarget> workspaceOpenAction(qint64 userId) const;
    QString workspaceIdentityTitle() const;
    QString workspaceHeroSubtitle() const;
    QString workspaceSubtitle() const;
    QString workspaceCtaText() const;
    QString workspaceLogoUrl() const;
    // The initials of the first two words of the title, upper-cased.
    QString workspaceLogoFallback() const;
    // "ФУНКЦИИ", then the role's badge.
    QStringList workspaceBadges() const;
};
