#include "presentation/workspace_hub/workspace_hub_launcher.h"

#include "core/json/json_value.h"
#include "core/utils/pref_utils.h"
#include "platform/key_value_store.h"
#include "presentation/club_workspace/zad_press_assistant_screen.h"
#include "presentation/esports_workspace/esports_workspace_screen.h"
#include "presentation/my_profile_screen/my_profile_screen.h"
#include "presentation/player_screen/player_dashboard_screen.h"
#include "presentation/workspace_hub/workspace_hub_values.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

const QString defaultSport = u"Футбол"_s;

std::optional<qint64> positive(qint64 value)
{
    return value > 0 ? std::optional<qint64>(value) : std::nullopt;
}

WorkspaceOpening page(std::function<QWidget *()> build)
{
    WorkspaceOpening opening;
    opening.kind = WorkspaceOpening::Kind::Page;
    opening.page = std::move(build);
    return opening;
}

WorkspaceOpening route(QCborMap arguments)
{
    WorkspaceOpening opening;
    opening.kind = WorkspaceOpening::Kind::Route;
    opening.routeName = WorkspaceHubLauncher::clubWorkspaceRoute.toString();
    opening.routeArguments = std::move(arguments);
    return opening;
}

qint64 storedUserId()
{
    return PrefUtils::getUserId().value_or(0);
}

WorkspaceOpening profileFor(std::optional<qint64> userId)
{
    return page([userId] { return new MyProfileScreen(userId, false); });
}

} // namespace

WorkspaceOpening WorkspaceOpening::notice(QString title, QString message)
{
    WorkspaceOpening opening;
    opening.kind = Kind::Notice;
    opening.noticeTitle = std::move(title);
    opening.noticeMessage = std::move(message);
    return opening;
}

QCborMap WorkspaceHubLauncher::clubArguments(qint64 userId, qint64 teamId)
{
    QCborMap arguments;
    arguments.insert(u"mode"_s, u"club_workspace"_s);
    if (userId > 0)
        arguments.insert(u"club_id"_s, userId);
    if (teamId > 0)
        arguments.insert(u"initial_team_id"_s, teamId);
    return arguments;
}

QCborMap WorkspaceHubLauncher::trainerArguments(qint64 userId, qint64 teamId)
{
    QCborMap arguments;
    arguments.insert(u"mode"_s, u"trainer_workspace"_s);
    if (userId > 0)
        arguments.insert(u"trainer_id"_s, userId);
    arguments.insert(u"initial_team_id"_s, teamId);
    return arguments;
}

QCborMap WorkspaceHubLauncher::staffArguments(qint64 userId, qint64 clubId, qint64 teamId, qint64 staffAccessId,
                                              const QString &roleCode)
{
    QCborMap arguments;
    arguments.insert(u"mode"_s, u"trainer_workspace"_s);
    arguments.insert(u"trainer_id"_s, userId);
    if (clubId > 0)
        arguments.insert(u"club_id"_s, clubId);
    if (teamId > 0)
        arguments.insert(u"initial_team_id"_s, teamId);
    if (staffAccessId > 0)
        arguments.insert(u"staff_access_id"_s, staffAccessId);
    arguments.insert(u"staff_role_code"_s, roleCode);
    return arguments;
}

WorkspaceOpening WorkspaceHubLauncher::openWorkspace(const WorkspaceHubData &data)
{
    const qint64 userId = storedUserId();
    const WorkspaceHubRole role = data.roleOf();
    if (role.isPlayer()) {
        PrefUtils::setActiveWorkspaceType(u"personal"_s);
        PrefUtils::clearActiveWorkspaceScope();
        return profileFor(userId);
    }
    if (role.isCoach()) {
        if (!data.hasAssignedTeam || data.teamId <= 0)
            return WorkspaceOpening::notice(u"Кабинет тренера"_s, u"Тренеру пока не назначена команда."_s);
        PrefUtils::setActiveWorkspaceType(u"staff_legacy"_s);
        PrefUtils::setActiveWorkspaceScope(PrefUtils::getActiveStaffClubId(), data.teamId);
        return route(trainerArguments(userId, data.teamId));
    }
    if (role.isClub()) {
        PrefUtils::setActiveWorkspaceType(u"club"_s);
        PrefUtils::setActiveWorkspaceScope(userId, positive(data.teamId));
        WorkspaceOpening opening = route(clubArguments(userId, data.teamId));
        opening.refreshEsportsOnReturn = true;
        return opening;
    }
    return WorkspaceOpening::notice(u"Рабочее пространство"_s,
                                    u"Для этой роли отдельное рабочее пространство пока не назначено."_s);
}

WorkspaceOpening WorkspaceHubLauncher::openStaffWorkspace(const WorkspaceHubData &data, const QCborMap &row)
{
    const qint64 userId = storedUserId();
    const WorkspaceHubStaffAccess access = data.staffAccess(row);
    if (!access.isActive() || userId <= 0)
        return {};
    const qint64 clubId = access.clubId();
    const qint64 accessId = access.accessId();
    const QString roleCode = access.roleCode();
    const qint64 teamId = access.firstTeamId();
    const QString teamName = access.firstTeamName();
    const QCborValue ownClubName = row.value(u"club_name"_s);
    const QString clubName = json::isPresent(ownClubName) ? json::cleanText(ownClubName) : data.clubName.trimmed();
    const bool esports = access.isEsports();

    PrefUtils::setActiveWorkspaceType(esports ? u"staff_esports"_s : u"staff"_s);
    PrefUtils::setActiveWorkspaceScope(clubId, teamId, accessId);
    if (clubId > 0) {
        PrefUtils::setUserClubId(clubId);
        PrefUtils::setActiveStaffClubId(clubId);
    }
    if (!clubName.isEmpty()) {
        PrefUtils::setUserClubName(clubName);
        PrefUtils::setActiveStaffClubName(clubName);
    }

    if (esports) {
        EsportsWorkspaceInputs inputs;
        inputs.clubId = clubId;
        inputs.userId = userId;
        inputs.clubName = clubName;
        const QString image = access.image();
        if (!image.isEmpty())
            inputs.clubImageUrl = image;
        inputs.staffAccessId = positive(accessId);
        inputs.staffRoleCode = roleCode;
        const QList<qint64> teams = access.teamIds();
        if (!teams.isEmpty())
            inputs.allowedTeamIds = teams;
        const QList<qint64> athletes = access.esportsAthleteIds();
        if (!athletes.isEmpty())
            inputs.allowedAthleteIds = athletes;
        return page([inputs] { return new EsportsWorkspaceScreen(inputs); });
    }
    if (roleCode == u"press_assistant") {
        return page([=] { return new ZadPressAssistantScreen(userId, clubId, teamId, clubName, teamName, defaultSport); });
    }
    if (teamId < 1 && roleCode != u"manager")
        return WorkspaceOpening::notice(access.cardTitle(), u"Клуб ещё не назначил вам команду."_s);
    return route(staffArguments(userId, clubId, teamId, accessId, roleCode));
}

WorkspaceOpening WorkspaceHubLauncher::openEsportsWorkspace(const WorkspaceHubData &data)
{
    const qint64 userId = storedUserId();
    if (userId <= 0)
        return {};
    const WorkspaceHubRole role = data.roleOf();
    if (role.isClub() && !data.esportsDirectionActive) {
        return WorkspaceOpening::notice(u"Velmoranda Esports"_s,
                                        u"Сначала подключите киберспортивное направление в клубном кабинете: "
                                        u"Настройки → Направления клуба."_s);
    }
    qint64 clubId = userId;
    if (!role.isClub()) {
        clubId = data.playerRecord
            ? workspace_hub::asInt(json::firstPresent(*data.playerRecord, {u"club_id", u"clubId"}))
            : 0;
        if (clubId < 1)
            return WorkspaceOpening::notice(u"Киберспорт"_s, u"Для аккаунта пока не определён киберспортивный клуб."_s);
    }
    EsportsWorkspaceInputs inputs;
    inputs.clubId = clubId;
    inputs.userId = userId;
    inputs.clubName = data.clubName.trimmed();
    if (!data.clubLogoUrl.isEmpty())
        inputs.clubImageUrl = data.clubLogoUrl;
    inputs.athleteMode = role.isEsportsPlayer();
    return page([inputs] { return new EsportsWorkspaceScreen(inputs); });
}

WorkspaceOpening WorkspaceHubLauncher::openPressWorkspace(const WorkspaceHubData &data)
{
    const qint64 userId = storedUserId();
    if (userId <= 0)
        return {};
    if (data.pressAssignments.isEmpty())
        return WorkspaceOpening::notice(u"Пресс-служба"_s, u"Для аккаунта пока не назначен пресс-доступ."_s);
    const QCborMap &first = data.pressAssignments.first();
    const qint64 clubId = workspace_hub::asInt(json::firstPresent(first, {u"club_id", u"clubId"}));
    const qint64 teamId = workspace_hub::asInt(json::firstPresent(first, {u"team_id", u"teamId"}));
    const QString clubName = json::cleanText(json::firstPresent(first, {u"club_name", u"clubName"}));
    const QString teamName = json::cleanText(json::firstPresent(first, {u"team_name", u"teamName"}));
    const QString sport = json::cleanText(first.value(u"sport"_s));
    const QString chosenSport = sport.isEmpty() ? defaultSport : sport;
    return page([=] { return new ZadPressAssistantScreen(userId, clubId, teamId, clubName, teamName, chosenSport); });
}

WorkspaceOpening WorkspaceHubLauncher::openPlayerTeam(const WorkspaceHubData &data)
{
    if (!data.roleOf().isPlayer())
        return {};
    if (data.teamId <= 0)
        return WorkspaceOpening::notice(u"Моя команда"_s, u"К игроку пока не привязана команда."_s);
    const QString teamName = data.teamName.trimmed().isEmpty() ? u"Моя команда"_s : data.teamName.trimmed();
    const qint64 userId = storedUserId();
    const qint64 teamId = data.teamId;
    const std::optional<QString> logo
        = data.teamLogoUrl.isEmpty() ? std::nullopt : std::optional<QString>(data.teamLogoUrl);
    return page([=] { return new PlayerDashboardScreen(teamId, teamName, userId, logo); });
}

WorkspaceOpening WorkspaceHubLauncher::openProfile()
{
    return profileFor(PrefUtils::getUserId());
}

bool WorkspaceHubLauncher::clearLocalProfileSession()
{
    auto *store = PrefUtils::instance();
    if (!store)
        return false;
    return store->update({{PrefUtils::prefixed(u"signIn"), false},
                          {PrefUtils::prefixed(u"userId"), QVariant::fromValue<qlonglong>(0)},
                          {PrefUtils::prefixed(u"userFirstName"), QString()},
                          {PrefUtils::prefixed(u"userLastName"), QString()},
                          {PrefUtils::prefixed(u"userEmail"), QString()},
                          {PrefUtils::prefixed(u"userRole"), QString()},
                          {u"user_photo"_s, QString()}},
                         {});
}
