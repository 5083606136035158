#pragma once

#include <QCborMap>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The staff access requests without a team scope, and the readings of their replies.
//
// Every operation answers with the reply record and never fails to its caller: a reply with a
// status outside 200-299 comes back with "success" false and "http_status" added (the server's
// "message" kept); a body that is not a JSON object becomes {"success": false, "message":
// "Сервер вернул некорректный ответ"}; no reply within 18 s or no connection becomes
// {"success": false, "message": "Ошибка подключения: " and the reason}. A 2xx reply comes back
// unchanged, so its own "success" decides. Nothing is kept between calls.
class StaffAccessService
{
public:
    // The key actions that carry no team scope; an issue always goes with its teams
    // (StaffTeamRolesApi::manage).
    enum class KeyAction {
        Resend,  // "resend": mail the current key again
        Reissue, // "reissue": a new key; the old one stops working
        Revoke,  // "revoke": working access ends; the teams stay stored
    };

    // "my_status.php": the acting user's own keys ("has_access_rows", "accesses").
    static QCoro::Task<QCborMap> loadMyStatus(qint64 userId);
    // "status.php": one staff member's key in the club ("access", absent or null without one).
    static QCoro::Task<QCborMap> loadManagedStatus(qint64 actorUserId, qint64 clubId, qint64 staffUserId);
    // "manage.php": a key action; "access" is the updated record when the server gives it.
    static QCoro::Task<QCborMap> manage(KeyAction action, qint64 actorUserId, qint64 clubId, QString profile,
                                        qint64 staffUserId);
    // "password.php": a new temporary password ("temporary_password", "mail_sent"); the
    // current one stops working at once.
    static QCoro::Task<QCborMap> reissuePassword(qint64 actorUserId, qint64 clubId, qint64 staffUserId);
    // "lookup.php": the account with this e-mail ("exists", "user", "staff_access").
    static QCoro::Task<QCborMap> lookup(qint64 actorUserId, qint64 clubId, QString email);

    // The object elements of the reply's "accesses", in order.
    static QList<QCborMap> accesses(const QCborMap &reply);
    // Those of them whose "status" is "active" (trimmed, any case) and whose
    // "requires_activation" is not the JSON value true.
    static QList<QCborMap> activeAccesses(const QCborMap &reply);
    // The first record, in any state, whose "club_id" reads as `clubId`; nothing for a club id
    // below 1.
    static std::optional<QCborMap> accessForClub(const QCborMap &reply, qint64 clubId);
    // The distinct team ids above 0 of the record's "teams", in first-seen order.
    static QList<qint64> teamIdsForAccess(const QCborMap &access);
};
