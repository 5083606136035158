#include "fake_live_server.h"

#include "toolkit/clock.h"

#include <algorithm>

using testing::RecordedRequest;
using testing::ScriptedReply;

namespace {

const QStringList scripts{
    QStringLiteral("start_team_tracker_live_sessions.php"), QStringLiteral("start_tracker_live_session.php"),
    QStringLiteral("stop_tracker_live_session.php"),        QStringLiteral("heartbeat_tracker_live_session.php"),
    QStringLiteral("save_tracker_live_point.php"),          QStringLiteral("tracker_ble_lease.php"),
    QStringLiteral("save_tracker_debug_log.php"),           QStringLiteral("save_tracker_device.php"),
    QStringLiteral("get_tracker_live_state.php"),           QStringLiteral("tracker_offline_recovery.php"),
};

ScriptedReply ok(QJsonObject body = {})
{
    body.insert(QStringLiteral("success"), true);
    return ScriptedReply::json(body);
}

qint64 integer(const QJsonValue &value)
{
    return value.isString() ? value.toString().toLongLong() : qint64(value.toDouble());
}

} // namespace

FakeLiveServer::FakeLiveServer()
{
    for (const QString &script : scripts) {
        m_http.respondWith(QStringLiteral("/api/tracker/") + script,
                           [this, script](const RecordedRequest &request) { return answer(script, request); });
    }
}

QString FakeLiveServer::apiBase() const
{
    return m_http.baseUrl() + QStringLiteral("/api/tracker");
}

std::optional<ScriptedReply> FakeLiveServer::answer(const QString &script, const RecordedRequest &request)
{
    switch (m_faults.value(script, Fault::none)) {
    case Fault::away:
        return ScriptedReply::drop();
    case Fault::stall:
        return ScriptedReply::stall();
    case Fault::http500:
        return ScriptedReply::json(QJsonObject{{QStringLiteral("error"), QStringLiteral("DB down")}}, 500);
    case Fault::html:
        return ScriptedReply::html(502);
    case Fault::none:
        break;
    }
    const QJsonObject body = request.jsonBody();
    if (script == u"start_team_tracker_live_sessions.php")
        return startTeam(body);
    if (script == u"start_tracker_live_session.php") {
        const qint64 id = openSession(integer(body.value(QStringLiteral("player_id"))),
                                      body.value(QStringLiteral("device_uuid")).toString(),
                                      body.value(QStringLiteral("device_name")).toString());
        if (m_loseNextSingleStart) {
            m_loseNextSingleStart = false;
            return ScriptedReply::stall();
        }
        return ok({{QStringLiteral("live_session_id"), id}});
    }
    if (script == u"stop_tracker_live_session.php") {
        const qint64 id = integer(body.value(QStringLiteral("live_session_id")));
        auto session = m_sessions.find(id);
        if (session == m_sessions.end())
            return ScriptedReply::json(QJsonObject{{QStringLiteral("success"), false},
                                                   {QStringLiteral("message"), QStringLiteral("Сессия не найдена")}});
        session->status = QStringLiteral("finished");
        if (integer(body.value(QStringLiteral("create_final_session"))) == 1 && session->finalSessionId == 0
            && !m_stopWithoutFinalId)
            session->finalSessionId = m_nextFinalId++;
        if (m_stopWithoutFinalId || session->finalSessionId == 0)
            return ok();
        return ok({{QStringLiteral("final_session_id"), session->finalSessionId}});
    }
    if (script == u"save_tracker_live_point.php") {
        const qint64 id = integer(body.value(QStringLiteral("live_session_id")));
        auto session = m_sessions.find(id);
        if (session == m_sessions.end() || session->status != u"active")
            return ScriptedReply::json(QJsonObject{{QStringLiteral("success"), false},
                                                   {QStringLiteral("message"), QStringLiteral("Live-сессия закрыта")}});
        if (body.value(QStringLiteral("raw_hex")).toString() != u"LOCAL_OFFLINE_SUMMARY_CHECKPOINT")
            session->pointTimes.append(integer(body.value(QStringLiteral("time_ms"))));
        return ok();
    }
    if (script == u"tracker_ble_lease.php") {
        QJsonArray busy;
        if (m_leaseBusy)
            busy.append(QJsonObject{{QStringLiteral("client_key"), QStringLiteral("x")}});
        return ok({{QStringLiteral("busy"), busy}});
    }
    if (script == u"get_tracker_live_state.php") {
        QJsonArray rows;
        for (const Session &session : std::as_const(m_sessions)) {
            rows.append(QJsonObject{{QStringLiteral("id"), session.id},
                                    {QStringLiteral("player_id"), session.playerId},
                                    {QStringLiteral("device_uuid"), session.deviceUuid},
                                    {QStringLiteral("device_name"), session.deviceName},
                                    {QStringLiteral("status"), session.status},
                                    {QStringLiteral("source"), QStringLiteral("team_tracker")},
                                    {QStringLiteral("last_seen_at"),
                                     session.status == u"active" ? toolkit::Clock::instance().now().toUTC().toString(Qt::ISODate)
                                                                 : QString()}});
        }
        return ok({{QStringLiteral("sessions"), rows}});
    }
    if (script == u"tracker_offline_recovery.php")
        return recovery(request);
    return ok();
}

qint64 FakeLiveServer::openSession(qint64 playerId, const QString &uuid, const QString &name)
{
    Session session;
    session.id = m_nextSessionId++;
    session.playerId = playerId;
    session.deviceUuid = uuid;
    session.deviceName = name;
    m_sessions.insert(session.id, session);
    return session.id;
}

ScriptedReply FakeLiveServer::startTeam(const QJsonObject &body)
{
    if (m_leaseBusy)
        return ScriptedReply::json(QJsonObject{{QStringLiteral("success"), false},
                                               {QStringLiteral("message"), QStringLiteral("Трекер занят")},
                                               {QStringLiteral("error"), QStringLiteral("BLE_LEASE_BUSY")}},
                                   409);
    const QString key = body.value(QStringLiteral("client_session_key")).toString();
    QJsonArray rows;
    for (const QJsonValue &value : body.value(QStringLiteral("bindings")).toArray()) {
        const QJsonObject binding = value.toObject();
        const qint64 playerId = integer(binding.value(QStringLiteral("player_id")));
        const QString sessionKey = key + QLatin1Char('|') + QString::number(playerId);
        qint64 id = m_sessionByKey.value(sessionKey);
        if (id == 0) {
            id = openSession(playerId, binding.value(QStringLiteral("device_uuid")).toString(),
                             binding.value(QStringLiteral("device_name")).toString());
            m_sessionByKey.insert(sessionKey, id);
        }
        rows.append(QJsonObject{{QStringLiteral("player_id"), playerId},
                                {QStringLiteral("device_uuid"), binding.value(QStringLiteral("device_uuid"))},
                                {QStringLiteral("device_name"), binding.value(QStringLiteral("device_name"))},
                                {QStringLiteral("live_session_id"), id}});
    }
    return ok({{QStringLiteral("sessions"), rows}});
}

ScriptedReply FakeLiveServer::recovery(const RecordedRequest &request)
{
    if (request.method == "GET") {
        QJsonArray rows;
        const QString uuid = request.queryValue(QStringLiteral("device_uuid"));
        for (const Job &job : std::as_const(m_jobs)) {
            if (job.deviceUuid != uuid || job.status == u"done")
                continue;
            QJsonObject row{{QStringLiteral("id"), job.id},
                            {QStringLiteral("final_session_id"), job.finalSessionId},
                            {QStringLiteral("player_id"), job.playerId},
                            {QStringLiteral("live_started_ms"), job.startedMs},
                            {QStringLiteral("live_stopped_ms"), job.stoppedMs},
                            {QStringLiteral("status"), job.status},
                            {QStringLiteral("message"), job.message},
                            {QStringLiteral("received_points"), job.staged.size()}};
            if (!job.record.isEmpty())
                row.insert(QStringLiteral("record_json"), job.record);
            rows.append(row);
        }
        return ok({{QStringLiteral("jobs"), rows}});
    }
    const QJsonObject body = request.jsonBody();
    const QString action = body.value(QStringLiteral("action")).toString();
    if (action == u"create_job") {
        if (m_jobIdZero)
            return ok();
        Job job;
        job.id = m_nextJobId++;
        job.liveSessionId = integer(body.value(QStringLiteral("live_session_id")));
        job.finalSessionId = integer(body.value(QStringLiteral("final_session_id")));
        job.playerId = integer(body.value(QStringLiteral("player_id")));
        job.deviceUuid = body.value(QStringLiteral("device_uuid")).toString();
        job.deviceName = body.value(QStringLiteral("device_name")).toString();
        job.startedMs = integer(body.value(QStringLiteral("live_started_ms")));
        job.stoppedMs = integer(body.value(QStringLiteral("live_stopped_ms")));
        job.gaps = body.value(QStringLiteral("gaps")).toArray();
        m_jobs.insert(job.id, job);
        return ok({{QStringLiteral("job_id"), job.id}});
    }
    auto job = m_jobs.find(integer(body.value(QStringLiteral("job_id"))));
    if (job == m_jobs.end())
        return ScriptedReply::json(QJsonObject{{QStringLiteral("success"), false},
                                               {QStringLiteral("message"), QStringLiteral("Задача не найдена")}});
    if (action == u"mark_waiting") {
        job->message = body.value(QStringLiteral("message")).toString();
        return ok();
    }
    if (action == u"upload_chunk") {
        if (integer(body.value(QStringLiteral("reset"))) == 1)
            job->staged.clear();
        for (const QJsonValue &point : body.value(QStringLiteral("points")).toArray())
            job->staged.append(integer(point.toObject().value(QStringLiteral("time_ms"))));
        job->record = body.value(QStringLiteral("record")).toObject();
        return ok();
    }
    if (action == u"finalize") {
        if (m_failNextFinalizeOnLock) {
            m_failNextFinalizeOnLock = false;
            job->message = QStringLiteral("SQLSTATE[40001]: Deadlock found; error 1213");
            return ScriptedReply::json(QJsonObject{{QStringLiteral("success"), false},
                                                   {QStringLiteral("message"), job->message}});
        }
        job->inserted = job->staged;
        job->status = QStringLiteral("done");
        return ok({{QStringLiteral("inserted_points"), job->inserted.size()}});
    }
    return ok();
}

qint64 FakeLiveServer::addJob(Job job)
{
    job.id = m_nextJobId++;
    m_jobs.insert(job.id, job);
    return job.id;
}

QList<FakeLiveServer::Session> FakeLiveServer::sessionsOfPlayer(qint64 playerId) const
{
    QList<Session> list;
    for (const Session &session : m_sessions) {
        if (session.playerId == playerId)
            list.append(session);
    }
    return list;
}

QList<qint64> FakeLiveServer::pointTimesOfPlayer(qint64 playerId) const
{
    QSet<qint64> times;
    for (const Session &session : m_sessions) {
        if (session.playerId == playerId)
            times.unite(QSet<qint64>(session.pointTimes.cbegin(), session.pointTimes.cend()));
    }
    for (const Job &job : m_jobs) {
        if (job.playerId == playerId)
            times.unite(QSet<qint64>(job.inserted.cbegin(), job.inserted.cend()));
    }
    QList<qint64> sorted(times.cbegin(), times.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

int FakeLiveServer::requestCount(const QString &script) const
{
    return m_http.requestCount(QStringLiteral("/api/tracker/") + script);
}

QList<QJsonObject> FakeLiveServer::bodies(const QString &script) const
{
    QList<QJsonObject> list;
    for (const RecordedRequest &request : m_http.requests(QStringLiteral("/api/tracker/") + script))
        list.append(request.jsonBody());
    return list;
}

QList<QString> FakeLiveServer::debugMessages() const
{
    QList<QString> list;
    for (const QJsonObject &body : bodies(QStringLiteral("save_tracker_debug_log.php")))
        list.append(body.value(QStringLiteral("message")).toString());
    return list;
}
