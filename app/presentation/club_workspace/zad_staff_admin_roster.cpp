#include "presentation/club_workspace/zad_staff_admin_roster.h"

#include "core/json/json_value.h"
#include "core/staff_access/staff_access_records.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace staff_admin {
namespace {

// The staff lists carry the word "null" where a field was never filled in.
QString textWithoutNull(const QCborValue &value)
{
    const QString text = json::textForm(value).trimmed();
    return text == u"null" ? QString() : text;
}

qint64 idOf(const QCborMap &map, json::Keys keys)
{
    return json::numberTruncatedOrIntegerText(json::firstPresent(map, keys));
}

std::optional<QCborMap> accessOf(const std::optional<QCborMap> &reply)
{
    if (!reply)
        return std::nullopt;
    const QCborValue access = reply->value(u"access"_s);
    return access.isMap() ? std::optional(access.toMap()) : std::nullopt;
}

// This panel names no goalkeeper coach: that code falls through to the record's role words.
std::optional<QString> roleTitleForCode(const QString &code)
{
    return code == u"goalkeeper" ? std::nullopt : StaffRoles::titleFor(code);
}

QString fallbackRole(const QCborMap &record)
{
    const QString word = textWithoutNull(json::firstPresent(
                                              record, {u"profile", u"link_profile", u"staff_role", u"role_code",
                                                       u"position", u"role"}))
                             .toLower();
    if (word.contains(u"press") || word.contains(u"пресс"))
        return u"Пресс-служба"_s;
    if (word == u"main" || word.contains(u"глав"))
        return u"Главный тренер"_s;
    if (word.contains(u"assistant") || word.contains(u"ассист"))
        return u"Ассистент"_s;
    if (word.contains(u"doctor") || word.contains(u"med") || word.contains(u"мед"))
        return u"Медик"_s;
    if (word.contains(u"manager") || word.contains(u"admin"))
        return u"Администратор"_s;
    return u"Тренер"_s;
}

QList<QCborMap> fallbackTeams(const QCborMap &record)
{
    const QCborValue teams = record.value(u"teams"_s);
    if (teams.isArray())
        return json::objectElements(teams);
    const qint64 teamId = idOf(record, {u"team_id", u"teamId"});
    if (teamId <= 0)
        return {};
    QString name = textWithoutNull(json::firstPresent(record, {u"team_name", u"teamName"}));
    if (name.isEmpty())
        name = u"Команда #%1"_s.arg(teamId);
    QCborMap team;
    team.insert(u"team_id"_s, teamId);
    team.insert(u"team_name"_s, name);
    return {team};
}

QString nameOf(const QCborMap &record)
{
    QString name = textWithoutNull(json::firstPresent(record, {u"full_name", u"fullName", u"name"}));
    if (name.isEmpty()) {
        name = (textWithoutNull(record.value(u"first_name"_s)) + u' ' + textWithoutNull(record.value(u"last_name"_s)))
                   .trimmed();
    }
    return name.isEmpty() ? u"Сотрудник"_s : name;
}

} // namespace

QList<Member> uniqueStaff(const QList<QCborMap> &staff)
{
    QList<Member> members;
    QSet<qint64> seen;
    for (const QCborMap &record : staff) {
        const qint64 userId = idOf(record, {u"user_id", u"userId", u"trainer_id", u"trainerId", u"coach_id", u"id"});
        if (userId <= 0 || seen.contains(userId))
            continue;
        seen.insert(userId);
        members.append({userId, nameOf(record), textWithoutNull(record.value(u"email"_s)), record});
    }
    std::stable_sort(members.begin(), members.end(), [](const Member &a, const Member &b) {
        return QString::compare(a.name.toLower(), b.name.toLower(), Qt::CaseSensitive) < 0;
    });
    return members;
}

QString statusFor(const std::optional<QCborMap> &reply)
{
    if (!reply)
        return u"loading"_s;
    if (!reply->value(u"success"_s).isTrue())
        return u"error"_s;
    const std::optional<QCborMap> access = accessOf(reply);
    if (!access)
        return u"none"_s;
    return json::presentText(access->value(u"status"_s)).trimmed().toLower();
}

QString statusTitle(const QString &status)
{
    if (status == u"active")
        return u"Активен"_s;
    if (status == u"pending")
        return u"Ожидает активации"_s;
    if (status == u"revoked")
        return u"Отозван"_s;
    if (status == u"error")
        return u"Ошибка"_s;
    if (status == u"loading")
        return u"Проверка"_s;
    return u"Без ключа"_s;
}

QString statusColour(const QString &status)
{
    if (status == u"active")
        return u"#00A750"_s;
    if (status == u"pending")
        return u"#F59E0B"_s;
    if (status == u"revoked" || status == u"error")
        return u"#D92D20"_s;
    return u"#8A9099"_s;
}

bool passes(StatusFilter filter, const QString &status)
{
    switch (filter) {
    case StatusFilter::All:
        return true;
    case StatusFilter::Active:
        return status == u"active";
    case StatusFilter::Pending:
        return status == u"pending";
    case StatusFilter::None:
        return status == u"none";
    case StatusFilter::Revoked:
        return status == u"revoked";
    }
    return false;
}

QString roleFor(const Member &member, const std::optional<QCborMap> &reply)
{
    if (const std::optional<QCborMap> access = accessOf(reply)) {
        const QString title = textWithoutNull(access->value(u"role_title"_s));
        if (!title.isEmpty())
            return title;
        if (const auto known = roleTitleForCode(textWithoutNull(access->value(u"role_code"_s)).toLower()))
            return *known;
    }
    return fallbackRole(member.record);
}

QList<QCborMap> teamsFor(const Member &member, const std::optional<QCborMap> &reply)
{
    if (const std::optional<QCborMap> access = accessOf(reply)) {
        const QCborValue teams = access->value(u"teams"_s);
        if (teams.isArray())
            return json::objectElements(teams);
    }
    return fallbackTeams(member.record);
}

QString teamName(const QCborMap &team)
{
    const QString name = textWithoutNull(json::firstPresent(team, {u"team_name", u"name", u"teamName"}));
    return name.isEmpty() ? u"Команда #%1"_s.arg(idOf(team, {u"team_id", u"teamId", u"id"})) : name;
}

QString initials(const QString &name)
{
    static const QRegularExpression whiteSpace(u"\\s+"_s);
    const QStringList parts = name.trimmed().split(whiteSpace, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return u"С"_s;
    if (parts.size() == 1)
        return parts.first().left(1).toUpper();
    return (parts.first().left(1) + parts.last().left(1)).toUpper();
}

QString searchText(const Member &member, const QString &roleTitle, const QList<QCborMap> &teams)
{
    QStringList words{member.name, member.email, roleTitle};
    for (const QCborMap &team : teams)
        words.append(teamName(team));
    return words.join(u' ').toLower();
}

} // namespace staff_admin
