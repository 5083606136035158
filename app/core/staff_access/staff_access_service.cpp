#include "core/staff_access/staff_access_service.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/staff_access/staff_access_records.h"
#include "core/staff_access/staff_access_transport.h"

using namespace Qt::StringLiterals;

namespace {

QString actionName(StaffAccessService::KeyAction action)
{
    switch (action) {
    case StaffAccessService::KeyAction::Resend:
        return u"resend"_s;
    case StaffAccessService::KeyAction::Reissue:
        return u"reissue"_s;
    case StaffAccessService::KeyAction::Revoke:
        return u"revoke"_s;
    }
    return {};
}

// A JSON object is the reply; anything else is one the client cannot read.
QCborMap decode(const QByteArray &body)
{
    const std::optional<QCborValue> document = OrderedJson::parse(body);
    if (document && document->isMap())
        return document->toMap();
    return staff_access::failure(u"Сервер вернул некорректный ответ"_s);
}

// Only a 2xx reply speaks for itself; any other status, a redirect among them, is refused.
QCoro::Task<QCborMap> post(QString endpoint, QCborMap body)
{
    const HttpResponse response = co_await staff_access::post(endpoint, std::move(body));
    if (!response.hasReply()) {
        staff_access::logFailure(endpoint, response);
        co_return staff_access::failure(u"Ошибка подключения: "_s + ApiReply::transportMessage(response));
    }
    const QCborMap reply = decode(response.body);
    if (response.isHttpSuccess())
        co_return reply;
    staff_access::logFailure(endpoint, response);
    co_return staff_access::refusedWithStatus(reply, response.status);
}

// The record's "team_id", else "id", read by its text form: 7 and "7" are 7, 7.0 is nothing.
qint64 teamIdOf(const QCborMap &team)
{
    return json::wholeByText(json::firstPresent(team, {u"team_id", u"id"})).value_or(0);
}

} // namespace

QCoro::Task<QCborMap> StaffAccessService::loadMyStatus(qint64 userId)
{
    QCborMap body;
    body.insert(u"user_id"_s, userId);
    co_return co_await post(u"my_status.php"_s, body);
}

QCoro::Task<QCborMap> StaffAccessService::loadManagedStatus(qint64 actorUserId, qint64 clubId, qint64 staffUserId)
{
    QCborMap body;
    body.insert(u"club_id"_s, clubId);
    body.insert(u"user_id"_s, staffUserId);
    body.insert(u"actor_user_id"_s, actorUserId);
    co_return co_await post(u"status.php"_s, body);
}

QCoro::Task<QCborMap> StaffAccessService::manage(KeyAction action, qint64 actorUserId, qint64 clubId, QString profile,
                                                 qint64 staffUserId)
{
    QCborMap body;
    body.insert(u"action"_s, actionName(action));
    body.insert(u"club_id"_s, clubId);
    body.insert(u"user_id"_s, staffUserId);
    body.insert(u"actor_user_id"_s, actorUserId);
    body.insert(u"profile"_s, profile);
    co_return co_await post(u"manage.php"_s, body);
}

QCoro::Task<QCborMap> StaffAccessService::reissuePassword(qint64 actorUserId, qint64 clubId, qint64 staffUserId)
{
    QCborMap body;
    body.insert(u"club_id"_s, clubId);
    body.insert(u"user_id"_s, staffUserId);
    body.insert(u"actor_user_id"_s, actorUserId);
    co_return co_await post(u"password.php"_s, body);
}

QCoro::Task<QCborMap> StaffAccessService::lookup(qint64 actorUserId, qint64 clubId, QString email)
{
    QCborMap body;
    body.insert(u"club_id"_s, clubId);
    body.insert(u"actor_user_id"_s, actorUserId);
    body.insert(u"email"_s, email);
    co_return co_await post(u"lookup.php"_s, body);
}

QList<QCborMap> StaffAccessService::accesses(const QCborMap &reply)
{
    return json::objectElements(reply.value(u"accesses"_s));
}

QList<QCborMap> StaffAccessService::activeAccesses(const QCborMap &reply)
{
    QList<QCborMap> active;
    for (const QCborMap &access : accesses(reply)) {
        if (StaffAccessRecord::stateOf(access) == StaffAccessRecord::State::Active
            && !access.value(u"requires_activation"_s).isTrue())
            active.append(access);
    }
    return active;
}

std::optional<QCborMap> StaffAccessService::accessForClub(const QCborMap &reply, qint64 clubId)
{
    if (clubId <= 0)
        return std::nullopt;
    for (const QCborMap &access : accesses(reply)) {
        if (json::wholeByText(access.value(u"club_id"_s)) == clubId)
            return access;
    }
    return std::nullopt;
}

QList<qint64> StaffAccessService::teamIdsForAccess(const QCborMap &access)
{
    QList<qint64> ids;
    for (const QCborMap &team : json::objectElements(access.value(u"teams"_s))) {
        const qint64 id = teamIdOf(team);
        if (id > 0 && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}
