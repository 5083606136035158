#include "presentation/workspace_hub/workspace_hub_staff_access.h"

#include "core/time/iso_date_time.h"

#include <QCborArray>
#include "presentation/workspace_hub/workspace_hub_values.h"

using namespace Qt::StringLiterals;

namespace {

struct RoleTitles
{
    QStringView code;
    QStringView roleTitle;
    QStringView cardTitle;
};

constexpr RoleTitles roleTable[] = {
    {u"main", u"Главный тренер", u"Кабинет главного тренера"},
    {u"assistant", u"Ассистент", u"Кабинет ассистента"},
    {u"doctor", u"Медик", u"Кабинет медика"},
    {u"manager", u"Администратор", u"Кабинет администратора"},
    {u"press_assistant", u"Пресс-служба", u"Пресс-служба"},
    {u"esports_head_coach", u"Главный тренер Esports", u"Esports · главный тренер"},
    {u"esports_coach", u"Тренер Esports", u"Esports · тренер"},
    {u"esports_analyst", u"Аналитик Esports", u"Esports · аналитик"},
    {u"esports_streamer", u"Видео / стрим Esports", u"Esports · видео / стрим"},
    {u"esports_manager", u"Менеджер Esports", u"Esports · менеджер"},
    {u"esports_admin", u"Администратор Esports", u"Esports · администратор"},
};

constexpr RoleTitles otherRole{u"", u"Тренер", u"Кабинет тренера"};

const RoleTitles &titlesFor(const QString &code)
{
    for (const RoleTitles &titles : roleTable) {
        if (titles.code == code)
            return titles;
    }
    return otherRole;
}

} // namespace

WorkspaceHubStaffAccess::WorkspaceHubStaffAccess(QCborMap row, const StaffClubBranding *branding)
    : m_row(std::move(row))
    , m_branding(branding)
{
}

qint64 WorkspaceHubStaffAccess::accessId() const
{
    return workspace_hub::asInt(json::firstPresent(m_row, {u"id", u"staff_access_id"}));
}

qint64 WorkspaceHubStaffAccess::clubId() const
{
    return workspace_hub::asInt(json::firstPresent(m_row, {u"club_id", u"clubId"}));
}

QString WorkspaceHubStaffAccess::status() const
{
    return json::cleanText(m_row.value(u"status"_s)).toLower();
}

bool WorkspaceHubStaffAccess::isActive() const
{
    return status() == u"active" && !workspace_hub::asBool(m_row.value(u"requires_activation"_s));
}

bool WorkspaceHubStaffAccess::isRevoked() const
{
    return status() == u"revoked";
}

bool WorkspaceHubStaffAccess::isExpired(const QDateTime &now) const
{
    if (workspace_hub::asBool(m_row.value(u"expired"_s)))
        return true;
    QString expiry = json::cleanText(m_row.value(u"expires_at"_s));
    if (expiry.isEmpty())
        return false;
    expiry.replace(u' ', u'T');
    const QDateTime moment = IsoDateTime::parse(expiry, Qt::LocalTime);
    return moment.isValid() && moment < now;
}

bool WorkspaceHubStaffAccess::isPending(const QDateTime &now) const
{
    if (isRevoked() || isExpired(now))
        return false;
    return status() == u"pending" || workspace_hub::asBool(m_row.value(u"requires_activation"_s));
}

AccessGateState WorkspaceHubStaffAccess::gateState(const QDateTime &now) const
{
    if (isActive())
        return AccessGateState::Active;
    if (isRevoked())
        return AccessGateState::Revoked;
    if (isExpired(now))
        return AccessGateState::Expired;
    if (isPending(now))
        return AccessGateState::Pending;
    return AccessGateState::Unavailable;
}

QString WorkspaceHubStaffAccess::roleCode() const
{
    return json::cleanText(json::firstPresent(m_row, {u"role_code", u"profile", u"role"})).toLower();
}

QString WorkspaceHubStaffAccess::roleTitle() const
{
    const QString own = json::cleanText(m_row.value(u"role_title"_s));
    return own.isEmpty() ? titlesFor(roleCode()).roleTitle.toString() : own;
}

QString WorkspaceHubStaffAccess::cardTitle() const
{
    return titlesFor(roleCode()).cardTitle.toString();
}

QString WorkspaceHubStaffAccess::ownClubName() const
{
    return json::cleanText(json::firstPresent(m_row, {u"club_name", u"clubName"}));
}

QString WorkspaceHubStaffAccess::clubName() const
{
    const qint64 id = clubId();
    const QString branded = m_branding ? m_branding->names.value(id).trimmed() : QString();
    if (!branded.isEmpty())
        return branded;
    const QString own = ownClubName();
    if (!own.isEmpty())
        return own;
    return id < 1 ? u"Рабочий клуб"_s : u"Клуб #"_s + QString::number(id);
}

QString WorkspaceHubStaffAccess::image() const
{
    const QString branded = m_branding ? m_branding->logos.value(clubId()).trimmed() : QString();
    if (!branded.isEmpty())
        return branded;
    return workspace_hub::normalizeMediaUrl(
        json::firstPresent(m_row, {u"club_logo_url", u"clubLogoUrl", u"club_logo", u"clubLogo"}));
}

QString WorkspaceHubStaffAccess::teamsText(const QString &none) const
{
    QStringList names;
    for (const QCborMap &team : teams()) {
        const QString name = json::cleanText(json::firstPresent(team, {u"team_name", u"name"}));
        if (!name.isEmpty())
            names << name;
    }
    if (names.isEmpty())
        return none;
    if (names.size() <= 2)
        return names.join(u", ");
    return names.first(2).join(u", ") + u" +"_s + QString::number(names.size() - 2);
}

QString WorkspaceHubStaffAccess::subtitle() const
{
    QString club = ownClubName();
    if (club.isEmpty()) {
        const qint64 id = clubId();
        club = id < 1 ? u"Клуб"_s : u"Клуб #"_s + QString::number(id);
    }
    return club + u" · "_s + teamsText(u"команды не назначены"_s);
}

QString WorkspaceHubStaffAccess::hubSubtitle() const
{
    return roleTitle() + u" · "_s + teamsText(u"команды пока не назначены"_s);
}

QList<QCborMap> WorkspaceHubStaffAccess::teams() const
{
    QCborValue value;
    if (isEsports() && json::isPresent(m_row.value(u"esports_teams"_s)))
        value = m_row.value(u"esports_teams"_s);
    else
        value = m_row.contains(u"teams"_s) ? m_row.value(u"teams"_s) : m_row.value(u"scopes"_s);
    return json::objectElements(value);
}

qint64 WorkspaceHubStaffAccess::firstTeamId() const
{
    const QList<QCborMap> all = teams();
    return all.isEmpty() ? 0 : workspace_hub::asInt(json::firstPresent(all.first(), {u"team_id", u"id"}));
}

QString WorkspaceHubStaffAccess::firstTeamName() const
{
    const QList<QCborMap> all = teams();
    return all.isEmpty() ? QString()
                         : json::cleanText(json::firstPresent(all.first(), {u"team_name", u"name"}));
}

QList<qint64> WorkspaceHubStaffAccess::teamIds() const
{
    QList<qint64> ids;
    for (const QCborMap &team : teams()) {
        const qint64 id = workspace_hub::asInt(json::firstPresent(team, {u"team_id", u"id"}));
        if (id > 0 && !ids.contains(id))
            ids << id;
    }
    return ids;
}

bool WorkspaceHubStaffAccess::isEsports() const
{
    const QString direction = json::cleanText(
        json::firstPresent(m_row, {u"workspace_type", u"workspace", u"direction", u"module"})).toLower();
    return direction.contains(u"esport") || direction.contains(u"cyber") || direction.contains(u"кибер")
        || roleCode().startsWith(u"esports_");
}

QList<qint64> WorkspaceHubStaffAccess::esportsAthleteIds() const
{
    const QCborValue value = json::firstPresent(m_row, {u"esports_players", u"players", u"player_ids", u"athlete_ids"});
    QList<qint64> ids;
    if (!value.isArray())
        return ids;
    for (const QCborValue &element : value.toArray()) {
        const qint64 id = workspace_hub::asInt(
            element.isMap() ? json::firstPresent(element.toMap(), {u"player_id", u"athlete_id", u"id"}) : element);
        if (id > 0 && !ids.contains(id))
            ids << id;
    }
    return ids;
}
