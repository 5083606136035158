#pragma once

#include <QString>

// What the hub makes of the account's role text. A role may pass several tests (a role naming
// both "esports" and "coach" is a coach and a player); callers decide by the order they ask.
class WorkspaceHubRole
{
public:
    explicit WorkspaceHubRole(const QString &role = {});

    // The role text trimmed and lower-cased.
    const QString &normalized() const { return m_normalized; }

    bool isClub() const;
    bool isCoach() const;
    bool isEsportsPlayer() const;
    // Also true for an esports player.
    bool isPlayer() const;
    bool isParent() const;

private:
    QString m_normalized;
};
