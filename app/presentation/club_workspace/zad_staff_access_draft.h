#pragma once

#include "core/staff_access/staff_access_records.h"
#include "core/staff_access/staff_team_roles_api.h"

#include <QCborMap>
#include <QList>
#include <QString>

#include <optional>

// The club's teams as the staff editors read them: lenient ids and names.
namespace staff_teams {

// "id", else "team_id", else "teamId"; 0 when it does not read.
qint64 clubTeamId(const QCborMap &team);
// "name", else "team_name", else "teamName", trimmed; "Команда #<id>" when empty.
QString clubTeamName(const QCborMap &team);
// The distinct club team ids above 0, in list order.
QList<qint64> clubTeamIds(const QList<QCborMap> &teams);
// The id of one team of an access record: "team_id", else "id".
qint64 accessTeamId(const QCborMap &entry);

} // namespace staff_teams

// The teams and per-team roles being edited for one Staff Key, before they are sent.
class StaffAccessDraft
{
public:
    const QString &defaultRole() const { return m_defaultRole; }
    void setDefaultRole(const QString &code) { m_defaultRole = code; }
    // The selected team ids, in the order they were checked.
    const QList<qint64> &teamIds() const { return m_teamIds; }
    bool isSelected(qint64 teamId) const { return m_teamIds.contains(teamId); }

    // The stored key's role and teams: its role code as the default role, its teams (id above
    // 0) with their known roles; nothing selected without a record.
    void syncFrom(const std::optional<QCborMap> &access, const QString &roleCode);

    // A team's own role, else the default role.
    QString roleForTeam(qint64 teamId) const;
    void setTeamRole(qint64 teamId, const QString &code) { m_teamRoles.insert(teamId, code); }
    // Checking gives a team without a role of its own the default role; unchecking keeps the
    // role for a later check. Ids below 1 are ignored.
    void setChecked(qint64 teamId, bool checked);
    void selectOnly(const QList<qint64> &teamIds) { m_teamIds = teamIds; }
    void clearSelection() { m_teamIds.clear(); }

    // Every selected team with its role.
    StaffTeamRoles selectedRoles() const;

private:
    QString m_defaultRole = StaffRoles::defaultCode();
    QList<qint64> m_teamIds;
    StaffTeamRoles m_teamRoles;
};
