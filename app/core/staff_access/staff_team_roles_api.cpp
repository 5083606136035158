#include "core/staff_access/staff_team_roles_api.h"

#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/staff_access/staff_access_transport.h"

#include <QCborArray>

using namespace Qt::StringLiterals;

namespace {

QString communicationError(const QString &reason)
{
    return u"Ошибка связи: "_s + reason;
}

// The Russian reason for a body that is not JSON at all.
QString unreadableBodyReason(const HttpResponse &response)
{
    if (response.body.trimmed().isEmpty())
        return ApiReply::messageFor(ApiReply::Failure::Empty);
    return ApiReply::messageFor(response.looksLikeHtml() ? ApiReply::Failure::Html : ApiReply::Failure::NotJson);
}

// Everything below 400 speaks for itself, redirects included; from 400 on it is refused.
QCoro::Task<QCborMap> post(QString endpoint, QCborMap body)
{
    const HttpResponse response = co_await staff_access::post(endpoint, std::move(body));
    if (!response.hasReply()) {
        staff_access::logFailure(endpoint, response);
        co_return staff_access::failure(communicationError(ApiReply::transportMessage(response)));
    }
    const std::optional<QCborValue> document = OrderedJson::parse(response.body);
    if (!document) {
        staff_access::logFailure(endpoint, response);
        co_return staff_access::failure(communicationError(unreadableBodyReason(response)));
    }
    const QCborMap reply = document->isMap() ? document->toMap() : staff_access::failure(u"Некорректный ответ API"_s);
    if (response.status < 400)
        co_return reply;
    staff_access::logFailure(endpoint, response);
    co_return staff_access::refusedWithStatus(reply, response.status);
}

QCborArray teamIdList(const QList<qint64> &teamIds)
{
    QCborArray list;
    for (const qint64 id : teamIds)
        list.append(id);
    return list;
}

// "team_profiles": the roles keyed by the team ids written as decimal text.
QCborMap teamProfiles(const StaffTeamRoles &roles)
{
    QCborMap profiles;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        profiles.insert(QString::number(it.key()), it.value());
    return profiles;
}

void addScope(QCborMap &body, const QString &profile, const QList<qint64> &teamIds, const StaffTeamRoles &roles)
{
    body.insert(u"profile"_s, profile);
    body.insert(u"team_ids"_s, teamIdList(teamIds));
    body.insert(u"team_profiles"_s, teamProfiles(roles));
}

} // namespace

QCoro::Task<QCborMap> StaffTeamRolesApi::manage(qint64 actorUserId, qint64 clubId, QString profile, qint64 staffUserId,
                                                QList<qint64> teamIds, StaffTeamRoles teamRoles)
{
    QCborMap body;
    body.insert(u"action"_s, u"issue"_s);
    body.insert(u"club_id"_s, clubId);
    body.insert(u"user_id"_s, staffUserId);
    body.insert(u"actor_user_id"_s, actorUserId);
    addScope(body, profile, teamIds, teamRoles);
    co_return co_await post(u"manage.php"_s, body);
}

QCoro::Task<QCborMap> StaffTeamRolesApi::updateScope(qint64 actorUserId, qint64 clubId, QString profile,
                                                     qint64 staffUserId, QList<qint64> teamIds, StaffTeamRoles teamRoles)
{
    QCborMap body;
    body.insert(u"club_id"_s, clubId);
    body.insert(u"user_id"_s, staffUserId);
    body.insert(u"actor_user_id"_s, actorUserId);
    addScope(body, profile, teamIds, teamRoles);
    co_return co_await post(u"scope.php"_s, body);
}

QCoro::Task<QCborMap> StaffTeamRolesApi::invite(qint64 actorUserId, qint64 clubId, StaffInvitation invitation)
{
    QCborMap body;
    body.insert(u"club_id"_s, clubId);
    body.insert(u"actor_user_id"_s, actorUserId);
    body.insert(u"email"_s, invitation.email);
    body.insert(u"first_name"_s, invitation.firstName);
    body.insert(u"last_name"_s, invitation.lastName);
    body.insert(u"password"_s, invitation.password);
    addScope(body, invitation.profile, invitation.teamIds, invitation.teamRoles);
    co_return co_await post(u"invite.php"_s, body);
}
