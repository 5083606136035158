#pragma once

#include <QCborMap>
#include <QList>
#include <QString>

#include <optional>

// The club's staff as the access admin panel lists them: one entry per user id, their names,
// roles and teams read leniently from the embedding panel's records, and the state of each
// one's Staff Key read from its status reply.
namespace staff_admin {

// One member of staff; `record` is the embedding panel's map, for the fallback role and teams.
struct Member
{
    qint64 userId = 0;
    QString name;
    QString email;
    QCborMap record;
};

// The key states the filter chips choose from, in the order of the chips.
enum class StatusFilter { All, Active, Pending, None, Revoked };

// Records with a user id above 0, the first record of each id, sorted by lower-cased name.
QList<Member> uniqueStaff(const QList<QCborMap> &staff);

// "loading" without a reply, "error" for a failed one, "none" without an "access" map, else
// the access "status" trimmed and lower-cased (possibly another word, or empty).
QString statusFor(const std::optional<QCborMap> &reply);
QString statusTitle(const QString &status);
// #RRGGBB: green active, amber pending, red revoked and error, grey the rest.
QString statusColour(const QString &status);
bool passes(StatusFilter filter, const QString &status);

// The access record's role title, else its role code's title, else a title guessed from the
// record's role words.
QString roleFor(const Member &member, const std::optional<QCborMap> &reply);
// The access record's team maps when it lists them, else the record's own teams.
QList<QCborMap> teamsFor(const Member &member, const std::optional<QCborMap> &reply);
// "team_name", "name" or "teamName", else "Команда #<id>".
QString teamName(const QCborMap &team);
// One or two upper-case letters of the name; "С" for a blank name.
QString initials(const QString &name);
// Name, e-mail, role title and team names, lower-cased: what the search looks in.
QString searchText(const Member &member, const QString &roleTitle, const QList<QCborMap> &teams);

} // namespace staff_admin
