#include "presentation/club_workspace/zad_staff_access_draft.h"

#include "core/json/json_record.h"
#include "core/json/json_value.h"
#include "core/staff_access/staff_access_records.h"

using namespace Qt::StringLiterals;

namespace staff_teams {

// Team lists come from several servers that write ids each their own way, so an id is read
// leniently: a number truncated, a text holding an integer.
qint64 clubTeamId(const QCborMap &team)
{
    return json::numberTruncatedOrIntegerText(JsonRecord(team).value({u"id", u"team_id", u"teamId"}));
}

QString clubTeamName(const QCborMap &team)
{
    const QString name = json::presentText(JsonRecord(team).value({u"name", u"team_name", u"teamName"})).trimmed();
    return name.isEmpty() ? u"Команда #"_s + QString::number(clubTeamId(team)) : name;
}

QList<qint64> clubTeamIds(const QList<QCborMap> &teams)
{
    QList<qint64> ids;
    for (const QCborMap &team : teams) {
        const qint64 id = clubTeamId(team);
        if (id > 0 && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

qint64 accessTeamId(const QCborMap &entry)
{
    return json::numberTruncatedOrIntegerText(JsonRecord(entry).value({u"team_id", u"id"}));
}

} // namespace staff_teams

void StaffAccessDraft::syncFrom(const std::optional<QCborMap> &access, const QString &roleCode)
{
    m_defaultRole = roleCode;
    m_teamIds.clear();
    m_teamRoles.clear();
    if (!access)
        return;
    for (const QCborMap &entry : json::objectElements(access->value(u"teams"_s))) {
        const qint64 id = staff_teams::accessTeamId(entry);
        if (id <= 0)
            continue;
        m_teamIds.append(id);
        const QString profile = json::presentText(entry.value(u"profile"_s)).trimmed();
        m_teamRoles.insert(id, StaffRoles::isKnown(profile) ? profile : m_defaultRole);
    }
}

QString StaffAccessDraft::roleForTeam(qint64 teamId) const
{
    return m_teamRoles.value(teamId, m_defaultRole);
}

void StaffAccessDraft::setChecked(qint64 teamId, bool checked)
{
    if (teamId <= 0)
        return;
    if (!checked) {
        m_teamIds.removeAll(teamId);
        return;
    }
    if (!m_teamIds.contains(teamId))
        m_teamIds.append(teamId);
    if (!m_teamRoles.contains(teamId))
        m_teamRoles.insert(teamId, m_defaultRole);
}

StaffTeamRoles StaffAccessDraft::selectedRoles() const
{
    StaffTeamRoles roles;
    for (qint64 id : m_teamIds)
        roles.insert(id, roleForTeam(id));
    return roles;
}
