#include "presentation/workspace_hub/workspace_hub_texts.h"

#include "core/json/json_value.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace workspace_hub_texts {

namespace {

QString firstNotEmpty(std::initializer_list<QString> values)
{
    for (const QString &value : values) {
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// The club and team names that are not empty, joined by " · ".
QString clubAndTeam(const WorkspaceHubData &data)
{
    QStringList parts;
    if (!data.clubName.trimmed().isEmpty())
        parts << data.clubName.trimmed();
    if (!data.teamName.trimmed().isEmpty())
        parts << data.teamName.trimmed();
    return parts.join(u" · ");
}

bool coachWithTeam(const WorkspaceHubData &data)
{
    return data.roleOf().isCoach() && data.hasAssignedTeam;
}

} // namespace

QString choiceSubtitle(const WorkspaceHubData &data)
{
    const WorkspaceHubRole role = data.roleOf();
    if (data.staffMode())
        return u"Мой профиль остаётся личной зоной пользователя. Рабочие клубы ниже используют только свои Staff-права и клубные подписки."_s;
    if (role.isParent())
        return u"Откройте родительский кабинет или добавьте доступ по Parent Key."_s;
    if (role.isClub() && data.esportsDirectionActive)
        return u"Выберите клубный кабинет, Velmoranda Esports или личный профиль."_s;
    if (role.isClub())
        return u"Выберите клубный кабинет или личный профиль. Киберспорт можно подключить в настройках клуба."_s;
    if (data.hasPressAccess())
        return u"Выберите пресс-службу или личный профиль."_s;
    if (coachWithTeam(data))
        return u"Выберите «Мой кабинет тренера» или личный профиль."_s;
    if (role.isCoach())
        return u"Личный профиль доступен. Кабинет тренера появится после назначения команды."_s;
    if (role.isEsportsPlayer())
        return u"Откройте Velmoranda Esports или личный профиль."_s;
    if (role.isPlayer())
        return u"Выберите свой профиль или команду."_s;
    return u"Продолжите работу в личном профиле."_s;
}

QString accessHint(const WorkspaceHubData &data)
{
    const WorkspaceHubRole role = data.roleOf();
    if (data.staffMode())
        return u"Staff Key не требуется для входа в аккаунт. Он подтверждает только рабочий доступ к конкретному клубному кабинету."_s;
    if (role.isParent())
        return u"Parent Key добавляет связь с ребёнком. Уже подключённые дети не мешают добавить второй или следующий ключ."_s;
    if (role.isClub() && data.esportsDirectionActive)
        return u"Киберспорт подключён как отдельное направление клуба. Команды создаются уже внутри Velmoranda Esports."_s;
    if (role.isClub())
        return u"Velmoranda Esports не показывается в HUB, пока клуб явно не подключит киберспортивное направление."_s;
    if (data.hasPressAccess())
        return u"Legacy пресс-доступ используется только для аккаунтов, ещё не переведённых на Staff Access."_s;
    if (coachWithTeam(data))
        return u"Тренеру доступна назначенная рабочая зона и личный профиль."_s;
    if (role.isEsportsPlayer())
        return u"Velmoranda Esports — отдельная рабочая зона. Футбольный состав, GPS и футбольные метрики здесь не используются."_s;
    if (role.isPlayer())
        return u"«Мой профиль» содержит личные модули и социальную часть, а «Моя команда» — привязанную команду."_s;
    return u"Доступные разделы определяются ролью и разрешениями аккаунта."_s;
}

QString fullName(const WorkspaceHubData &data)
{
    const QString name = (data.firstName + u' ' + data.lastName).trimmed();
    return name.isEmpty() ? u"Пользователь"_s : name;
}

QString accountRoleLine(const WorkspaceHubData &data, const QDateTime &now)
{
    const WorkspaceHubRole role = data.roleOf();
    if (data.staffMode()) {
        int active = 0;
        int pending = 0;
        int revoked = 0;
        for (const QCborMap &row : data.staffAccesses) {
            const WorkspaceHubStaffAccess access = data.staffAccess(row);
            active += access.isActive() ? 1 : 0;
            pending += access.isPending(now) ? 1 : 0;
            revoked += access.isRevoked() ? 1 : 0;
        }
        QStringList parts;
        if (active > 0)
            parts << QString::number(active) + u" активн."_s;
        if (pending > 0)
            parts << QString::number(pending) + u" ожидают ключ"_s;
        if (revoked > 0)
            parts << QString::number(revoked) + u" отозван"_s;
        return parts.isEmpty() ? u"Рабочий доступ"_s : parts.join(u" · ");
    }
    if (role.isParent())
        return u"Родитель"_s;
    if (coachWithTeam(data))
        return data.teamName.trimmed().isEmpty() ? u"Тренер"_s : u"Тренер · "_s + data.teamName.trimmed();
    if (role.isCoach())
        return u"Тренер"_s;
    if (role.isClub())
        return u"Клуб"_s;
    if (role.isEsportsPlayer())
        return u"Киберспортсмен"_s;
    if (role.isPlayer())
        return data.teamName.trimmed().isEmpty() ? u"Игрок"_s : u"Игрок · "_s + data.teamName.trimmed();
    if (data.hasPressAccess())
        return u"Пресс-служба"_s;
    return data.role.trimmed().isEmpty() ? u"Velmoranda"_s : data.role.trimmed();
}

std::optional<StaffClubHeader> staffClubHeader(const WorkspaceHubData &data)
{
    int active = 0;
    for (const QCborMap &row : data.staffAccesses)
        active += data.staffAccess(row).isActive() ? 1 : 0;
    if (active == 0)
        return std::nullopt;
    if (active == 1)
        return StaffClubHeader{u"Рабочий клуб"_s, u"Вход в назначенную рабочую область"_s};
    return StaffClubHeader{u"Рабочие клубы · "_s + QString::number(active), u"Выберите клуб для входа в его команды"_s};
}

HubCardData profileCard(const WorkspaceHubData &data)
{
    return {u"Мой профиль"_s, u"Профиль, подписчики, публикации и личные модули"_s, data.avatarUrl, true};
}

std::optional<HubCardData> clubCabinetCard(const WorkspaceHubData &data)
{
    if (data.staffMode() || !data.roleOf().isClub())
        return std::nullopt;
    const QString club = data.clubName.trimmed();
    return HubCardData{u"Клубный кабинет"_s,
                       club.isEmpty() ? u"Команды, тренеры, состав, календарь и аналитика"_s
                                      : club + u" · команды, тренеры, состав и аналитика"_s,
                       data.clubLogoUrl, false};
}

std::optional<HubCardData> workspaceCard(const WorkspaceHubData &data)
{
    const WorkspaceHubRole role = data.roleOf();
    if (data.staffMode())
        return std::nullopt;
    if (role.isPlayer() && !role.isEsportsPlayer())
        return HubCardData{u"Центр игрока"_s, u"Лента, поиск людей, видеоуроки, чаты и площадки"_s, data.avatarUrl, true};
    if (coachWithTeam(data) && !role.isPlayer()) {
        const QString names = clubAndTeam(data);
        return HubCardData{u"Мой кабинет тренера"_s,
                           names.isEmpty() ? u"Расписание, планы, тестирование, чаты и отчёты"_s
                                           : names + u" · личное рабочее пространство тренера"_s,
                           firstNotEmpty({data.teamLogoUrl, data.clubLogoUrl}), false};
    }
    return std::nullopt;
}

std::optional<HubCardData> pressCard(const WorkspaceHubData &data)
{
    if (data.staffMode() || data.pressAssignments.isEmpty())
        return std::nullopt;
    const QCborMap &first = data.pressAssignments.first();
    QString text;
    if (data.pressAssignments.size() > 1) {
        text = QString::number(data.pressAssignments.size()) + u" команд"_s;
    } else {
        QStringList parts;
        const QString club = json::cleanText(json::firstPresent(first, {u"club_name", u"clubName"}));
        const QString team = json::cleanText(json::firstPresent(first, {u"team_name", u"teamName"}));
        if (!club.isEmpty())
            parts << club;
        if (!team.isEmpty())
            parts << team;
        text = parts.join(u" · ");
    }
    if (text.isEmpty())
        text = u"назначенная команда"_s;
    return HubCardData{u"Пресс-служба"_s, text + u" · только пресс-лента, свои новости и разрешённые команды"_s,
                       firstNotEmpty({data.clubLogoUrl, data.teamLogoUrl, data.avatarUrl}), false};
}

std::optional<HubCardData> esportsCard(const WorkspaceHubData &data)
{
    const WorkspaceHubRole role = data.roleOf();
    if (data.staffMode())
        return std::nullopt;
    const bool esportsPlayer = role.isEsportsPlayer();
    if (!esportsPlayer && !(role.isClub() && data.esportsDirectionActive))
        return std::nullopt;
    const QString club = data.clubName.trimmed();
    return HubCardData{u"Velmoranda Esports"_s,
                       club.isEmpty() ? u"Команды, киберспортсмены, матчи, турниры и аналитика"_s
                                      : club + u" · команды, киберспортсмены, турниры и аналитика"_s,
                       esportsPlayer ? firstNotEmpty({data.clubLogoUrl, data.avatarUrl}) : data.clubLogoUrl, false};
}

std::optional<HubCardData> playerTeamCard(const WorkspaceHubData &data)
{
    const WorkspaceHubRole role = data.roleOf();
    if (!role.isPlayer() || role.isEsportsPlayer())
        return std::nullopt;
    const QString names = clubAndTeam(data);
    return HubCardData{u"Моя команда"_s,
                       names.isEmpty() ? u"Состав, календарь, матчи и командная жизнь"_s
                                       : names + u" · состав, календарь, матчи и командная жизнь"_s,
                       firstNotEmpty({data.teamLogoUrl, data.clubLogoUrl}), false};
}

bool showsParentCard(const WorkspaceHubData &data)
{
    return data.roleOf().isParent();
}

bool showsTrainerNoTeamNotice(const WorkspaceHubData &data)
{
    return data.roleOf().isCoach() && !data.staffMode() && !data.hasAssignedTeam;
}

} // namespace workspace_hub_texts
