#include "core/staff_access/staff_access_records.h"

#include "core/json/json_record.h"
#include "core/json/json_value.h"

#include <algorithm>

using namespace Qt::StringLiterals;

const QList<StaffRole> &StaffRoles::all()
{
    static const QList<StaffRole> roles{
        {u"main"_s, u"Главный тренер"_s},
        {u"extra"_s, u"Тренер"_s},
        {u"goalkeeper"_s, u"Тренер по вратарям"_s},
        {u"assistant"_s, u"Ассистент"_s},
        {u"doctor"_s, u"Медик"_s},
        {u"press_assistant"_s, u"Пресс-служба"_s},
        {u"manager"_s, u"Администратор"_s},
    };
    return roles;
}

std::optional<QString> StaffRoles::titleFor(QStringView code)
{
    const auto &roles = all();
    const auto found = std::find_if(roles.cbegin(), roles.cend(), [code](const StaffRole &role) { return role.code == code; });
    if (found == roles.cend())
        return std::nullopt;
    return found->title;
}

StaffAccessRecord::State StaffAccessRecord::stateOf(const QCborMap &record)
{
    const QString status = json::presentText(record.value(u"status"_s)).trimmed().toLower();
    if (status == u"pending")
        return State::Pending;
    if (status == u"active")
        return State::Active;
    if (status == u"revoked")
        return State::Revoked;
    return State::NoKey;
}

StaffAccessRecord StaffAccessRecord::fromJson(const QCborMap &map)
{
    const JsonRecord record(map);
    StaffAccessRecord access;
    access.clubId = record.id({u"club_id"});
    access.clubName = record.text({u"club_name"});
    access.state = stateOf(map);
    access.requiresActivation = map.value(u"requires_activation"_s).isTrue();
    access.staffKey = record.text({u"staff_key"});
    access.roleCode = json::textOf(map.value(u"role_code"_s)).value_or(StaffRoles::defaultCode());
    access.roleTitle = record.text({u"role_title"});
    for (const JsonRecord &entry : record.records({u"teams"})) {
        access.teams.append({entry.id({u"team_id", u"id"}), entry.text({u"team_name", u"name"}),
                             entry.text({u"profile"})});
    }
    access.issuedAt = json::presentText(map.value(u"issued_at"_s));
    access.activatedAt = json::presentText(map.value(u"activated_at"_s));
    access.expiresAt = json::presentText(map.value(u"expires_at"_s));
    return access;
}
