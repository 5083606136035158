#include "presentation/tracker/live/tracker_live_api.h"

#include "core/json/json_value.h"
#include "core/network/endpoints.h"
#include "presentation/tracker/models/tracker_json_readers.h"
#include "toolkit/clock.h"

#include <QRandomGenerator>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

using tracker_json::orNull;

const QString emptyBodyText =
    QStringLiteral("Сервер вернул пустой ответ. Проверьте PHP-файл и подключение db.php.");
const QString leasePath = QStringLiteral("/tracker_ble_lease.php");
const QString sharedPath = QStringLiteral("/tracker_shared_live.php");
const QString recoveryPath = QStringLiteral("/tracker_offline_recovery.php");

constexpr std::chrono::milliseconds quickTimeout = 4s; // team start, leases, binding sync

template <class T>
Result<T> failed(const QString &message)
{
    return Result<T>::failure(message);
}

QCborValue flag(bool value)
{
    return value ? 1 : 0;
}

// A returned id: the value's text form read as a decimal integer, so a real 12.0 gives 0.
qint64 idFrom(const QCborMap &reply, json::Keys keys)
{
    return json::wholeByText(json::firstPresent(reply, keys)).value_or(0);
}

// The objects of a reply list. Absent or null gives an empty list, another type fails;
// other elements fail the call or, with `skipOthers`, are left out.
Result<QList<QCborMap>> listOf(const QCborValue &value, QStringView key, bool skipOthers)
{
    QList<QCborMap> rows;
    if (!json::isPresent(value))
        return rows;
    if (!value.isArray())
        return failed<QList<QCborMap>>(QStringLiteral("Некорректный ответ сервера: \"%1\" не список").arg(key));
    for (const QCborValue &element : value.toArray()) {
        if (element.isMap())
            rows.append(element.toMap());
        else if (!skipOthers)
            return failed<QList<QCborMap>>(
                QStringLiteral("Некорректный ответ сервера: в \"%1\" не объект").arg(key));
    }
    return rows;
}

Result<QList<QCborMap>> listIn(const Result<QCborMap> &reply, QStringView key, bool skipOthers)
{
    if (!reply)
        return failed<QList<QCborMap>>(reply.error());
    return listOf(reply->value(key.toString()), key, skipOthers);
}

QCborMap memberBody(const char *action, const SharedLiveMember &member)
{
    return QCborMap{{QStringLiteral("action"), QString::fromLatin1(action)},
                    {QStringLiteral("team_id"), member.teamId},
                    {QStringLiteral("run_id"), member.runId},
                    {QStringLiteral("session_key"), member.sessionKey},
                    {QStringLiteral("member_token"), member.memberToken},
                    {QStringLiteral("ble_lease_token"), member.leaseToken}};
}

QString hex16(quint64 value)
{
    return QStringLiteral("%1").arg(value, 16, 16, QLatin1Char('0'));
}

qint64 utcMicroseconds()
{
    return toolkit::Clock::instance().nowMs() * 1000;
}

} // namespace

TrackerLiveApi::TrackerLiveApi()
    : TrackerLiveApi(Endpoints::trackerApiBase())
{
}

TrackerLiveApi::TrackerLiveApi(QString baseUrl)
    : m_requests(std::move(baseUrl), emptyBodyText)
{
}

QCoro::Task<Result<QCborMap>> TrackerLiveApi::get(QString path, QueryItems query) const
{
    // Live state must never come from a proxy's cache.
    return m_requests.get(std::move(path), std::move(query), getTimeout,
                          {{"Cache-Control", "no-cache, no-store, must-revalidate"}, {"Pragma", "no-cache"}});
}

QCoro::Task<Result<QCborMap>> TrackerLiveApi::post(QString path, QCborMap body, std::chrono::milliseconds timeout) const
{
    return m_requests.post(std::move(path), std::move(body), timeout);
}

// --- Reading ---

QCoro::Task<Result<QList<TrackerLiveSessionModel>>> TrackerLiveApi::loadTeamLiveState(qint64 teamId,
                                                                                       std::optional<qint64> fieldId)
{
    QueryItems query{{QStringLiteral("team_id"), QString::number(teamId)},
                {QStringLiteral("scope"), QStringLiteral("team")},
                {QStringLiteral("exclude_personal"), QStringLiteral("1")},
                {QStringLiteral("personal_session"), QStringLiteral("0")}};
    if (fieldId)
        query.append({QStringLiteral("field_id"), QString::number(*fieldId)});
    const auto rows = listIn(co_await get(QStringLiteral("/get_tracker_live_state.php"), query), u"sessions", false);
    if (!rows)
        co_return failed<QList<TrackerLiveSessionModel>>(rows.error());
    QList<TrackerLiveSessionModel> sessions;
    sessions.reserve(rows->size());
    for (const QCborMap &row : *rows)
        sessions.append(TrackerLiveSessionModel::fromJson(row));
    co_return sessions;
}

QCoro::Task<Result<QList<QCborMap>>> TrackerLiveApi::loadDebugLogs(qint64 teamId)
{
    const QueryItems query{{QStringLiteral("team_id"), QString::number(teamId)}, {QStringLiteral("limit"), QStringLiteral("180")}};
    co_return listIn(co_await get(QStringLiteral("/get_tracker_debug_logs.php"), query), u"logs", false);
}

QCoro::Task<Result<QList<QCborMap>>> TrackerLiveApi::loadLivePeriods(qint64 liveSessionId)
{
    const QueryItems query{{QStringLiteral("live_session_id"), QString::number(liveSessionId)},
                      {QStringLiteral("mode"), QStringLiteral("live")}};
    const auto reply = co_await get(QStringLiteral("/get_tracker_session_periods.php"), query);
    if (!reply) {
        // A server without periods for this Live says so by naming the parameter or the file.
        if (reply.error().contains(u"live_session_id") || reply.error().contains(u"get_tracker_session_periods"))
            co_return QList<QCborMap>();
        co_return failed<QList<QCborMap>>(reply.error());
    }
    const bool hasPeriods = json::isPresent(reply->value(QStringLiteral("periods")));
    const QStringView key = hasPeriods ? u"periods" : u"items";
    co_return listOf(reply->value(key.toString()), key, false);
}

QCoro::Task<Result<TrackerLiveEventsPage>> TrackerLiveApi::loadTeamLiveEvents(qint64 afterPointId, int limit,
                                                                              qint64 teamId)
{
    const QueryItems query{{QStringLiteral("team_id"), QString::number(teamId)},
                      {QStringLiteral("after_point_id"), QString::number(afterPointId)},
                      {QStringLiteral("limit"), QString::number(std::clamp(limit, 100, 1200))}};
    const auto reply = co_await get(QStringLiteral("/get_tracker_live_events.php"), query);
    if (!reply)
        co_return failed<TrackerLiveEventsPage>(reply.error());
    co_return TrackerLiveEventsPage::fromJson(*reply);
}

QCoro::Task<Result<QList<QCborMap>>> TrackerLiveApi::loadPendingOfflineRecoveryJobs(QString deviceName,
                                                                                    QString deviceUuid, qint64 teamId)
{
    QueryItems query{{QStringLiteral("action"), QStringLiteral("list_jobs")},
                {QStringLiteral("team_id"), QString::number(teamId)},
                {QStringLiteral("device_uuid"), deviceUuid}};
    if (const QString name = deviceName.trimmed(); !name.isEmpty())
        query.append({QStringLiteral("device_name"), name});
    co_return listIn(co_await get(recoveryPath, query), u"jobs", true);
}

// --- Sessions, points, samples ---

QCoro::Task<Result<QList<QCborMap>>> TrackerLiveApi::startTeamLiveSessions(TeamLiveSessionsRequest request)
{
    QCborArray bindings;
    for (const TeamTrackerBinding &binding : std::as_const(request.bindings))
        bindings.append(QCborMap{{QStringLiteral("player_id"), binding.playerId},
                                 {QStringLiteral("device_uuid"), binding.deviceUuid},
                                 {QStringLiteral("device_name"), binding.deviceName},
                                 {QStringLiteral("battery_percent"), orNull(binding.batteryPercent)}});
    const QCborMap body{{QStringLiteral("club_id"), request.clubId},
                        {QStringLiteral("team_id"), request.teamId},
                        {QStringLiteral("field_id"), orNull(request.fieldId)},
                        {QStringLiteral("bindings"), bindings},
                        {QStringLiteral("activity_type"), QStringLiteral("football_field")},
                        {QStringLiteral("field_required"), flag(request.fieldRequired)},
                        {QStringLiteral("client_session_key"), request.clientSessionKey},
                        {QStringLiteral("started_at_ms"), request.startedAtMs},
                        {QStringLiteral("ble_lease_token"), request.leaseToken},
                        {QStringLiteral("shared_live_run_id"), orNull(request.sharedRunId)},
                        {QStringLiteral("shared_live_member_token"), orNull(request.sharedMemberToken)}};
    co_return listIn(co_await post(QStringLiteral("/start_team_tracker_live_sessions.php"), body, quickTimeout),
                     u"sessions", true);
}

QCoro::Task<Result<qint64>> TrackerLiveApi::startLiveSession(qint64 clubId, QString deviceName, QString deviceUuid,
                                                             bool fieldRequired, qint64 playerId, QString source,
                                                             qint64 teamId, std::optional<qint64> batteryPercent,
                                                             std::optional<qint64> fieldId)
{
    const QCborMap body{{QStringLiteral("club_id"), clubId},
                        {QStringLiteral("team_id"), teamId},
                        {QStringLiteral("player_id"), playerId},
                        {QStringLiteral("field_id"), orNull(fieldId)},
                        {QStringLiteral("device_uuid"), deviceUuid},
                        {QStringLiteral("device_name"), deviceName},
                        {QStringLiteral("source"), source},
                        {QStringLiteral("battery_percent"), orNull(batteryPercent)},
                        {QStringLiteral("activity_type"), QStringLiteral("football_field")},
                        {QStringLiteral("field_required"), flag(fieldRequired)}};
    const auto reply = co_await post(QStringLiteral("/start_tracker_live_session.php"), body);
    if (!reply)
        co_return failed<qint64>(reply.error());
    co_return idFrom(*reply, {u"live_session_id", u"id"});
}

QCoro::Task<Result<QCborMap>> TrackerLiveApi::stopLiveSession(bool createFinalSession, qint64 liveSessionId)
{
    const QCborMap body{{QStringLiteral("live_session_id"), liveSessionId},
                        {QStringLiteral("create_final_session"), flag(createFinalSession)}};
    co_return co_await post(QStringLiteral("/stop_tracker_live_session.php"), body);
}

QCoro::Task<Status> TrackerLiveApi::heartbeatLiveSession(qint64 liveSessionId, QString statusText)
{
    const QCborMap body{{QStringLiteral("live_session_id"), liveSessionId}, {QStringLiteral("status_text"), statusText}};
    co_return statusOf(co_await post(QStringLiteral("/heartbeat_tracker_live_session.php"), body));
}

QCoro::Task<Result<QCborMap>> TrackerLiveApi::saveLivePoint(TrackerLivePointPayload payload)
{
    co_return co_await post(QStringLiteral("/save_tracker_live_point.php"), payload.toJson());
}

QCoro::Task<Result<QCborMap>> TrackerLiveApi::saveHeartRateSample(qint64 clubId, qint64 playerId,
                                                                  const HeartRateSample &sample, qint64 teamId,
                                                                  std::optional<qint64> liveSessionId,
                                                                  std::optional<qint64> sessionId)
{
    QCborMap body{{QStringLiteral("club_id"), clubId},
                  {QStringLiteral("team_id"), teamId},
                  {QStringLiteral("player_id"), playerId},
                  {QStringLiteral("live_session_id"), orNull(liveSessionId)},
                  {QStringLiteral("session_id"), orNull(sessionId)}};
    appendHeartRateFields(body, sample);
    co_return co_await post(QStringLiteral("/save_tracker_heart_rate_sample.php"), body);
}

QCoro::Task<Result<QCborMap>> TrackerLiveApi::saveLiveMetricSnapshot(QCborMap snapshot)
{
    co_return co_await post(QStringLiteral("/save_tracker_metric_snapshot.php"), snapshot);
}

QCoro::Task<Status> TrackerLiveApi::syncTrackerBinding(std::optional<qint64> batteryPercent, qint64 clubId,
                                                       QString deviceName, QString deviceUuid, qint64 playerId,
                                                       qint64 teamId)
{
    const QCborMap body{{QStringLiteral("action"), QStringLiteral("bind")},
                        {QStringLiteral("club_id"), clubId},
                        {QStringLiteral("team_id"), teamId},
                        {QStringLiteral("player_id"), playerId},
                        {QStringLiteral("device_uuid"), deviceUuid},
                        {QStringLiteral("device_name"), deviceName},
                        {QStringLiteral("battery_percent"), orNull(batteryPercent)},
                        {QStringLiteral("replace_existing"), 1}};
    co_return statusOf(co_await post(QStringLiteral("/save_tracker_device.php"), body, quickTimeout));
}

QCoro::Task<Status> TrackerLiveApi::sendDebugLog(TrackerDebugLogEntry entry)
{
    const QCborMap body{{QStringLiteral("team_id"), entry.teamId},
                        {QStringLiteral("player_id"), orNull(entry.playerId)},
                        {QStringLiteral("live_session_id"), orNull(entry.liveSessionId)},
                        {QStringLiteral("level"), entry.level},
                        {QStringLiteral("source"), entry.source},
                        {QStringLiteral("platform"), entry.platform.value_or(platformLabel)},
                        {QStringLiteral("app_version"), orNull(entry.appVersion)},
                        {QStringLiteral("device_uuid"), orNull(entry.deviceUuid)},
                        {QStringLiteral("device_name"), orNull(entry.deviceName)},
                        {QStringLiteral("message"), entry.message},
                        {QStringLiteral("raw_hex"), orNull(entry.rawHex)},
                        {QStringLiteral("context"), entry.context ? QCborValue(*entry.context) : QCborValue(nullptr)}};
    co_return statusOf(co_await post(QStringLiteral("/save_tracker_debug_log.php"), body));
}

// --- Device leases ---

QCoro::Task<Result<QCborMap>> TrackerLiveApi::claimBleTrackerLeases(QList<BleTrackerLeaseDevice> devices,
                                                                    QString leaseToken, qint64 teamId)
{
    QCborArray list;
    for (const BleTrackerLeaseDevice &device : std::as_const(devices))
        list.append(QCborMap{{QStringLiteral("client_key"), device.clientKey},
                             {QStringLiteral("device_uuid"), device.deviceUuid},
                             {QStringLiteral("device_name"), device.deviceName}});
    const QCborMap body{{QStringLiteral("action"), QStringLiteral("claim")},
                        {QStringLiteral("team_id"), teamId},
                        {QStringLiteral("lease_token"), leaseToken},
                        {QStringLiteral("devices"), list}};
    co_return co_await post(leasePath, body, quickTimeout);
}

QCoro::Task<Status> TrackerLiveApi::heartbeatBleTrackerLeases(QString leaseToken, qint64 teamId)
{
    const QCborMap body{{QStringLiteral("action"), QStringLiteral("heartbeat")},
                        {QStringLiteral("team_id"), teamId},
                        {QStringLiteral("lease_token"), leaseToken}};
    co_return statusOf(co_await post(leasePath, body, quickTimeout));
}

QCoro::Task<Status> TrackerLiveApi::releaseBleTrackerLeases(QString leaseToken, qint64 teamId)
{
    const QCborMap body{{QStringLiteral("action"), QStringLiteral("release")},
                        {QStringLiteral("team_id"), teamId},
                        {QStringLiteral("lease_token"), leaseToken}};
    co_return statusOf(co_await post(leasePath, body, quickTimeout));
}

QSet<QString> TrackerLiveApi::busyClientKeys(const QCborMap &claimReply)
{
    QSet<QString> keys;
    for (const QCborMap &entry : json::objectElements(claimReply.value(QStringLiteral("busy"))))
        keys.insert(json::presentText(entry.value(QStringLiteral("client_key"))).trimmed());
    keys.remove(QString());
    return keys;
}

// --- A Live shared by several tablets ---

QCoro::Task<Result<QCborMap>> TrackerLiveApi::createSharedTeamLive(QString leaseToken, qint64 clubId,
                                                                   std::optional<qint64> matchId, qint64 teamId)
{
    const QCborMap body{{QStringLiteral("action"), QStringLiteral("create")},
                        {QStringLiteral("club_id"), clubId},
                        {QStringLiteral("team_id"), teamId},
                        {QStringLiteral("match_id"), orNull(matchId)},
                        {QStringLiteral("ble_lease_token"), leaseToken}};
    co_return co_await post(sharedPath, body, 8s);
}

QCoro::Task<Result<QCborMap>> TrackerLiveApi::requestSharedTabletJoin(QString leaseToken,
                                                                      std::optional<qint64> matchId, qint64 teamId)
{
    const QCborMap body{{QStringLiteral("action"), QStringLiteral("request_join")},
                        {QStringLiteral("team_id"), teamId},
                        {QStringLiteral("match_id"), orNull(matchId)},
                        {QStringLiteral("ble_lease_token"), leaseToken},
                        {QStringLiteral("device_label"), QStringLiteral("Устройство VELMORANDA")}};
    co_return co_await post(sharedPath, body, 6s);
}

QCoro::Task<Result<QCborMap>> TrackerLiveApi::pollSharedTabletJoin(QString leaseToken, qint64 requestId,
                                                                   QString requestToken, qint64 teamId)
{
    const QCborMap body{{QStringLiteral("action"), QStringLiteral("poll_join")},
                        {QStringLiteral("team_id"), teamId},
                        {QStringLiteral("ble_lease_token"), leaseToken},
                        {QStringLiteral("request_id"), requestId},
                        {QStringLiteral("request_token"), requestToken}};
    co_return co_await post(sharedPath, body, 5s);
}

QCoro::Task<Result<QCborMap>> TrackerLiveApi::decideSharedTabletJoin(bool approve, SharedLiveMember member,
                                                                     qint64 requestId)
{
    QCborMap body = memberBody(approve ? "approve_join" : "reject_join", member);
    body.insert(QStringLiteral("request_id"), requestId);
    co_return co_await post(sharedPath, body, 7s);
}

QCoro::Task<Result<QCborMap>> TrackerLiveApi::loadSharedTeamLiveStatus(SharedLiveMember member,
                                                                       QStringList cardioNames,
                                                                       QList<qint64> cardioPlayerIds)
{
    QCborArray names;
    for (const QString &name : std::as_const(cardioNames))
        names.append(name);
    QCborArray players;
    for (const qint64 player : std::as_const(cardioPlayerIds))
        players.append(player);
    // The belts lead this body, ahead of the action.
    QCborMap body{{QStringLiteral("cardio_names"), names}, {QStringLiteral("cardio_player_ids"), players}};
    const QCborMap identity = memberBody("status", member);
    for (auto it = identity.constBegin(); it != identity.constEnd(); ++it)
        body.insert(it.key(), it.value());
    co_return co_await post(sharedPath, body, 6s);
}

QCoro::Task<Status> TrackerLiveApi::registerSharedCardio(SharedLiveMember member, QString deviceName,
                                                         qint64 liveSessionId, qint64 playerId)
{
    QCborMap body = memberBody("register_cardio", member);
    body.insert(QStringLiteral("live_session_id"), liveSessionId);
    body.insert(QStringLiteral("player_id"), playerId);
    body.insert(QStringLiteral("device_name"), deviceName);
    co_return statusOf(co_await post(sharedPath, body, 7s));
}

QCoro::Task<Result<QCborMap>> TrackerLiveApi::finishSharedCollector(SharedLiveMember member)
{
    co_return co_await post(sharedPath, memberBody("finish_collector", member), 7s);
}

QCoro::Task<Result<QCborMap>> TrackerLiveApi::recordSharedReplacement(SharedLiveMember member, QString deviceName,
                                                                      QString eventKey, qint64 newPlayerId,
                                                                      qint64 oldPlayerId, bool transferCardio)
{
    QCborMap body = memberBody("replacement", member);
    body.insert(QStringLiteral("event_key"), eventKey);
    body.insert(QStringLiteral("old_player_id"), oldPlayerId);
    body.insert(QStringLiteral("new_player_id"), newPlayerId);
    body.insert(QStringLiteral("device_name"), deviceName);
    body.insert(QStringLiteral("transfer_cardio"), flag(transferCardio));
    co_return co_await post(sharedPath, body, 5s);
}

// --- Offline-recovery jobs ---

QCoro::Task<Result<qint64>> TrackerLiveApi::createOfflineRecoveryJob(OfflineRecoveryJobRequest request)
{
    const QCborMap body{{QStringLiteral("action"), QStringLiteral("create_job")},
                        {QStringLiteral("live_session_id"), request.liveSessionId},
                        {QStringLiteral("final_session_id"), orNull(request.finalSessionId)},
                        {QStringLiteral("team_id"), request.teamId},
                        {QStringLiteral("player_id"), request.playerId},
                        {QStringLiteral("device_uuid"), request.deviceUuid},
                        {QStringLiteral("device_name"), request.deviceName},
                        {QStringLiteral("live_started_ms"), request.liveStartedMs},
                        {QStringLiteral("live_stopped_ms"), request.liveStoppedMs},
                        {QStringLiteral("gaps"), request.gaps}};
    const auto reply = co_await post(recoveryPath, body);
    if (!reply)
        co_return failed<qint64>(reply.error());
    co_return idFrom(*reply, {u"job_id"});
}

QCoro::Task<Status> TrackerLiveApi::markOfflineRecoveryWaiting(qint64 jobId, QString message)
{
    const QCborMap body{{QStringLiteral("action"), QStringLiteral("mark_waiting")},
                        {QStringLiteral("job_id"), jobId},
                        {QStringLiteral("message"), message}};
    co_return statusOf(co_await post(recoveryPath, body));
}

QCoro::Task<Status> TrackerLiveApi::uploadOfflineRecoveryChunk(qint64 jobId, QCborArray points, QCborMap record,
                                                               bool reset)
{
    const QCborMap body{{QStringLiteral("action"), QStringLiteral("upload_chunk")},
                        {QStringLiteral("job_id"), jobId},
                        {QStringLiteral("record"), record},
                        {QStringLiteral("points"), points},
                        {QStringLiteral("reset"), flag(reset)}};
    co_return statusOf(co_await post(recoveryPath, body, 60s));
}

QCoro::Task<Result<QCborMap>> TrackerLiveApi::finalizeOfflineRecovery(qint64 jobId, QCborMap record)
{
    const QCborMap body{{QStringLiteral("action"), QStringLiteral("finalize")},
                        {QStringLiteral("job_id"), jobId},
                        {QStringLiteral("record"), record}};
    co_return co_await post(recoveryPath, body, 300s);
}

// --- Keys made on this side ---

QString TrackerLiveApi::makeLeaseToken(qint64 teamId, qint64 userId)
{
    const quint32 random = QRandomGenerator::system()->bounded(quint32(1) << 31);
    return QStringLiteral("tablet_%1_%2_%3_%4").arg(teamId).arg(userId).arg(utcMicroseconds()).arg(random);
}

QString TrackerLiveApi::makeSharedEventKey()
{
    return hex16(quint64(utcMicroseconds())) + hex16(QRandomGenerator::system()->generate());
}
