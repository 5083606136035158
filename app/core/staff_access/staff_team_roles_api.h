#pragma once

#include <QCborMap>
#include <QList>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

// The role of each team, by team id; on the wire "team_profiles", keyed by the ids as text.
using StaffTeamRoles = QMap<qint64, QString>;

// An invitation of a staff member by e-mail, with the teams and roles the new key grants.
struct StaffInvitation
{
    QString email;
    QString firstName;
    QString lastName;
    QString password; // the new account's first password; empty when the account exists
    QString profile;  // the default role code
    QList<qint64> teamIds;
    StaffTeamRoles teamRoles;
};

// The staff access requests that carry a team scope.
//
// Every operation answers with the reply record and never fails to its caller: a reply with a
// status below 400 (a redirect included) comes back unchanged, so its own "success" decides;
// from 400 on it comes back with "success" false and "http_status" added (the server's
// "message" kept); JSON that is not an object becomes {"success": false, "message":
// "Некорректный ответ API"}; no reply within 18 s, no connection or a body that is not JSON at
// all becomes {"success": false, "message": "Ошибка связи: " and the reason}. Nothing is kept
// between calls.
class StaffTeamRolesApi
{
public:
    // "manage.php" with the action "issue": a new key for these teams and roles.
    static QCoro::Task<QCborMap> manage(qint64 actorUserId, qint64 clubId, QString profile, qint64 staffUserId,
                                        QList<qint64> teamIds, StaffTeamRoles teamRoles);
    // "scope.php": the key's teams and roles replaced; the key and the password stay.
    static QCoro::Task<QCborMap> updateScope(qint64 actorUserId, qint64 clubId, QString profile,
                                             qint64 staffUserId, QList<qint64> teamIds, StaffTeamRoles teamRoles);
    // "invite.php": the key for the account with this e-mail, which the server creates when
    // there is none ("mail_sent", "temporary_password", "staff_key").
    static QCoro::Task<QCborMap> invite(qint64 actorUserId, qint64 clubId, StaffInvitation invitation);
};
