#include "presentation/tracker/live/team_tracker_live_coordinator.h"

#include "presentation/tracker/live/live_api_background.h"
#include "presentation/tracker/live/team_tracker_live_coordinator_p.h"
#include "presentation/tracker/live/live_ble_watchdog.h"
#include "presentation/tracker/live/live_point_filter.h"
#include "presentation/tracker/live/live_upload_queue.h"
#include "presentation/tracker/live/local_live_session_ids.h"
#include "presentation/tracker/live/offline_gps_recovery.h"
#include "presentation/tracker/live/offline_record_matcher.h"
#include "presentation/tracker/live/team_live_run_store.h"
#include "presentation/tracker/services/action_tracker_ble_service.h"
#include "presentation/tracker/services/team_action_tracker_ble_pool.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace teamlive;


TeamTrackerLiveCoordinator::TeamTrackerLiveCoordinator(TrackerLiveApi api, QString bleLeaseToken, qint64 clubId,
                                                       std::function<void(const QString &)> onRecoveryChanged,
                                                       TeamActionTrackerBlePool *pool, qint64 teamId, QObject *parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_bleLeaseToken(std::move(bleLeaseToken))
    , m_clubId(clubId)
    , m_teamId(teamId)
    , m_onRecoveryChanged(std::move(onRecoveryChanged))
    , m_pool(pool)
    , m_store(std::make_unique<TeamLiveRunStore>(int(clubId), int(teamId)))
{
    m_uploads = new LiveUploadQueue(
        [this](TrackerLivePointPayload payload) -> QCoro::Task<Status> {
            const auto reply = co_await m_api.saveLivePoint(payload);
            co_return statusOf(reply);
        },
        this);
    OfflineGpsRecovery::Host host;
    host.liveActive = [this] { return m_running || m_starting; };
    host.stoppedRunPending = [this] { return m_stoppedRunPending; };
    host.finalizeStoppedRun = [this] { return finalizeStoppedRun(); };
    host.notify = [this](const QString &text) { notifyRecoveryChanged(text); };
    host.clockOffsetMs = [this](const QString &key) -> std::optional<qint64> {
        const auto it = m_clockOffsetsMs.constFind(key);
        return it == m_clockOffsetsMs.cend() ? std::nullopt : std::optional<qint64>(*it);
    };
    host.changed = [this] { persist(); };
    m_recovery = new OfflineGpsRecovery(m_api, pool, teamId, m_bleLeaseToken, std::move(host), this);
    restoreSavedRun();
}

TeamTrackerLiveCoordinator::~TeamTrackerLiveCoordinator()
{
    QObject::disconnect(m_dataConnection);
}

// ---- start -------------------------------------------------------------------------------

QCoro::Task<Status> TeamTrackerLiveCoordinator::start(QList<TeamTrackerBinding> bindings, QCborMap sharedRun)
{
    if (m_running || m_starting)
        co_return success();
    if (m_pool && m_pool->livePolling())
        co_return refusal(QStringLiteral("Командный Live уже работает в другом окне этой команды. Вернитесь в него или сначала выполните Stop."));
    QPointer guard(this);
    if (m_stoppedRunPending) {
        co_await finalizeStoppedRun();
        if (!guard)
            co_return refusal(QString());
        if (m_stoppedRunPending)
            co_return refusal(QStringLiteral("Предыдущий локальный Live ещё не зарегистрирован на сервере. Подключите интернет и повторите Старт — GPS-запись сохранена в трекерах."));
    }
    if (bindings.isEmpty())
        co_return refusal(QStringLiteral("Нет привязанных GPS-трекеров команды"));
    m_starting = true;
    const Status started = co_await startNow(std::move(bindings), std::move(sharedRun));
    if (!guard)
        co_return started;
    if (!started.ok()) {
        co_await cleanUpFailedStart();
        if (guard)
            m_starting = false;
    }
    co_return started;
}

QCoro::Task<Status> TeamTrackerLiveCoordinator::startNow(QList<TeamTrackerBinding> bindings, QCborMap sharedRun)
{
    QPointer guard(this);
    if (!m_pool)
        co_return refusal(QStringLiteral("GPS-пул команды закрыт"));
    const bool recoveryWasBusy = offlineRecoveryBusy();
    const auto paused = co_await m_pool->pauseOfflineRecoveryForLive();
    if (!guard || !m_pool)
        co_return refusal(QStringLiteral("GPS-пул команды закрыт"));
    if (!paused.ok())
        co_return refusal(paused.error());
    if (recoveryWasBusy || !paused.value().isEmpty())
        notifyRecoveryChanged(QStringLiteral("GPS recovery поставлен на паузу · новый Team Live имеет приоритет"));
    if (!paused.value().isEmpty()) {
        const Status reconnected = co_await m_pool->ensureConnected(paused.value());
        if (!guard || !m_pool)
            co_return refusal(QStringLiteral("GPS-пул команды закрыт"));
        if (!reconnected.ok())
            co_return reconnected;
    }

    const QDateTime startedAt = now();
    m_localOnly = false;
    m_stoppedRunPending = false;
    m_localRunStoppedAt.reset();
    m_recovery->releasePersistentLeaseIfIdle();

    if (sharedRun.isEmpty()) {
        m_sharedRunId.reset();
        m_sharedMemberToken.clear();
        m_clientSessionKey = QStringLiteral("team_") + QString::number(m_teamId) + QLatin1Char('_')
            + QString::number(startedAt.toMSecsSinceEpoch());
    } else {
        m_sharedRunId = json::wholeByText(sharedRun.value(QStringLiteral("run_id")));
        m_sharedMemberToken = json::presentText(sharedRun.value(QStringLiteral("member_token"))).trimmed();
        m_clientSessionKey = json::presentText(sharedRun.value(QStringLiteral("session_key"))).trimmed();
        if (m_sharedRunId.value_or(0) < 1 || m_sharedMemberToken.isEmpty() || m_clientSessionKey.isEmpty())
            co_return refusal(QStringLiteral("Не получено подтверждение общей Live-сессии"));
    }

    QSet<qint64> players;
    QSet<QString> seenUuids;
    QStringList repeatedUuids;
    for (const TeamTrackerBinding &binding : bindings) {
        if (players.contains(binding.playerId))
            co_return refusal(QStringLiteral("Игрок ") + binding.playerName + QStringLiteral(" привязан более чем к одному GPS"));
        players.insert(binding.playerId);
        if (seenUuids.contains(binding.deviceUuid) && !repeatedUuids.contains(binding.deviceUuid))
            repeatedUuids.append(binding.deviceUuid);
        seenUuids.insert(binding.deviceUuid);
    }
    if (!repeatedUuids.isEmpty())
        co_return refusal(QStringLiteral("Один UUID назначен нескольким игрокам: ") + repeatedUuids.join(QStringLiteral(", ")));

    m_order.clear();
    m_runtimes.clear();
    m_closedSegments.clear();
    m_pendingReplacements.clear();
    m_substitutionStartedAt.clear();
    m_transitioningDevices.clear();
    m_uploads->reset();

    for (const TeamTrackerBinding &binding : bindings) {
        if (!m_pool->isConnected(binding.deviceUuid))
            co_return refusal(QStringLiteral("GPS ") + binding.deviceName + QStringLiteral(" (") + binding.deviceUuid
                              + QStringLiteral(") не подключён"));
        auto segment = std::make_shared<TrackerLiveSegment>();
        segment->binding = binding;
        segment->startedAt = startedAt;
        segment->lastActivityAt = startedAt;
        m_order.append(binding.deviceUuid);
        m_runtimes.insert(binding.deviceUuid, segment);
        m_recovery->rememberBinding(binding);
    }

    m_pool->setLivePolling(true);
    co_await m_pool->disconnectExcept(seenUuids);
    if (!guard)
        co_return refusal(QString());

    const auto rows = co_await startServerSessions(bindings, startedAt);
    if (!guard)
        co_return refusal(QString());
    QList<QCborMap> sessionRows;
    if (!rows.ok()) {
        if (m_sharedRunId || isBleLeaseConflict(rows.error()))
            co_return refusal(rows.error());
        m_localOnly = true;
        for (const QString &uuid : std::as_const(m_order)) {
            TrackerLiveSegment &segment = *m_runtimes.value(uuid);
            segment.liveSessionId = allocateLocalId(segment.binding.playerId);
            segment.liveSessionIsLocal = true;
            segment.offlineSince = startedAt;
            segment.needsRecovery = true;
            segment.lastError = QStringLiteral("Серверный Live пока не создан · запись идёт локально: ") + rows.error();
        }
    } else {
        sessionRows = rows.value();
    }
    applyServerSessionIds(sessionRows, startedAt);
    if (!m_localOnly) {
        QStringList missing;
        for (const QString &uuid : std::as_const(m_order)) {
            if (!m_runtimes.value(uuid)->liveSessionId)
                missing.append(m_runtimes.value(uuid)->binding.playerName);
        }
        if (!missing.isEmpty())
            co_return refusal(QStringLiteral("Сервер не создал Live для: ") + missing.join(QStringLiteral(", ")));
    }

    m_dataConnection = connect(m_pool, &TeamActionTrackerBlePool::dataReceived, this, &TeamTrackerLiveCoordinator::onData);
    m_running = true;
    ActionTrackerBleService::setTrackerKeepScreenOn(true);
    startTimers();
    m_recovery->ensureRetryTimer();
    m_starting = false;
    persist();
    co_return success();
}

QCoro::Task<Result<QList<QCborMap>>> TeamTrackerLiveCoordinator::startServerSessions(QList<TeamTrackerBinding> bindings,
                                                                                     QDateTime startedAt)
{
    TeamLiveSessionsRequest request;
    request.clubId = m_clubId;
    request.teamId = m_teamId;
    request.fieldId = m_fieldId;
    request.fieldRequired = m_fieldId.has_value();
    request.bindings = bindings;
    request.clientSessionKey = m_clientSessionKey;
    request.startedAtMs = startedAt.toMSecsSinceEpoch();
    request.leaseToken = m_bleLeaseToken;
    request.sharedRunId = m_sharedRunId;
    if (m_sharedRunId)
        request.sharedMemberToken = m_sharedMemberToken;
    co_return co_await m_api.startTeamLiveSessions(request);
}

TeamTrackerLiveCoordinator::SegmentPtr TeamTrackerLiveCoordinator::segmentForRow(const QString &uuid, const QString &name,
                                                                                 qint64 playerId) const
{
    if (const SegmentPtr direct = m_runtimes.value(uuid))
        return direct;
    for (const QString &key : m_order) {
        const SegmentPtr segment = m_runtimes.value(key);
        if (samePhysicalTracker(segment->binding.deviceUuid, segment->binding.deviceName, uuid, name))
            return segment;
    }
    if (playerId > 0) {
        for (const QString &key : m_order) {
            const SegmentPtr segment = m_runtimes.value(key);
            if (segment->binding.playerId == playerId)
                return segment;
        }
    }
    return nullptr;
}

QCoro::Task<> TeamTrackerLiveCoordinator::cleanUpFailedStart()
{
    QPointer guard(this);
    m_running = false;
    if (m_pool)
        m_pool->setLivePolling(false);
    co_await m_api.releaseBleTrackerLeases(m_bleLeaseToken, m_teamId);
    if (!guard)
        co_return;
    stopTimers();
    ActionTrackerBleService::setTrackerKeepScreenOn(false);
    QObject::disconnect(m_dataConnection);
    if (m_localOnly)
        co_return;
    for (const SegmentPtr &segment : currentSegments()) {
        if (!segment->liveSessionId || segment->liveSessionIsLocal)
            continue;
        co_await m_api.stopLiveSession(false, *segment->liveSessionId);
        if (!guard)
            co_return;
    }
}

void TeamTrackerLiveCoordinator::startTimers()
{
    const auto arm = [this](toolkit::ClockTimer *&timer, std::chrono::milliseconds interval, auto tick) {
        if (!timer) {
            timer = toolkit::Clock::instance().createTimer(this);
            connect(timer, &toolkit::ClockTimer::timeout, this, tick);
        }
        timer->start(interval);
    };
    m_gpsCursor = 0;
    arm(m_gpsTimer, gpsInterval, [this] { runGpsTick(); });
    arm(m_watchdogTimer, watchdogInterval, [this] { runWatchdog(); });
    arm(m_heartbeatTimer, heartbeatInterval, [this] { runHeartbeat(); });
}

void TeamTrackerLiveCoordinator::stopTimers()
{
    for (toolkit::ClockTimer *timer : {m_gpsTimer, m_watchdogTimer, m_heartbeatTimer}) {
        if (timer)
            timer->stop();
    }
}

qint64 TeamTrackerLiveCoordinator::allocateLocalId(qint64 playerId) const
{
    QSet<qint64> taken;
    for (const SegmentPtr &segment : allSegments()) {
        if (segment->liveSessionId && segment->liveSessionIsLocal)
            taken.insert(*segment->liveSessionId);
    }
    return LocalLiveSessionIds::allocate(m_teamId, playerId, taken);
}

// ---- polling and intake ------------------------------------------------------------------

void TeamTrackerLiveCoordinator::runGpsTick()
{
    if (!m_running || m_order.isEmpty())
        return;
    if (m_gpsCursor >= m_order.size())
        m_gpsCursor = 0;
    const QString uuid = m_order.at(m_gpsCursor);
    ++m_gpsCursor;
    const SegmentPtr segment = m_runtimes.value(uuid);
    if (!segment || segment->gpsRequestInFlight || m_transitioningDevices.contains(uuid))
        return;
    requestFromTracker(segment);
}

QCoro::Task<> TeamTrackerLiveCoordinator::requestFromTracker(SegmentPtr segment)
{
    // The segment is shared: the reply may come after a substitution or after this object.
    QPointer<TeamActionTrackerBlePool> pool = m_pool;
    if (!pool)
        co_return;
    segment->gpsRequestInFlight = true;
    const QDateTime at = now();
    const QString uuid = segment->binding.deviceUuid;
    Status sent = success();
    if (!segment->lastBatteryRequestAt || segment->lastBatteryRequestAt->msecsTo(at) >= batteryEveryMs) {
        segment->lastBatteryRequestAt = at;
        sent = co_await pool->requestBattery(uuid);
    } else {
        sent = co_await pool->requestCurrentGps(uuid);
    }
    segment->gpsRequestInFlight = false;
    if (!sent.ok())
        segment->lastError = QStringLiteral("TX: ") + sent.error();
}

void TeamTrackerLiveCoordinator::onData(const TeamTrackerBleEvent &event)
{
    if (!m_running || m_transitioningDevices.contains(event.deviceUuid))
        return;
    const SegmentPtr segment = m_runtimes.value(event.deviceUuid);
    if (!segment)
        return;
    const QDateTime at = now();
    segment->receivedPackets += 1;
    segment->lastRxAt = at;
    segment->lastActivityAt = at;
    segment->lastError.reset();
    if (!event.result.gps || event.result.gps->points.isEmpty())
        return;
    const QList<ActionTrackerGpsPoint> &points = event.result.gps->points;
    const QString key = OfflineRecordMatcher::recoveryKey(segment->binding.deviceUuid, segment->binding.deviceName);
    bool anyFix = false;
    for (const ActionTrackerGpsPoint &point : points) {
        if (LivePointFilter::hasFix(point.latitude, point.longitude)) {
            if (!anyFix && point.timeMs > 0)
                m_clockOffsetsMs.insert(key, at.toMSecsSinceEpoch() - point.timeMs);
            anyFix = true;
        }
    }
    if (anyFix) {
        if (!segment->bleGapStartedAt && segment->lastGpsAt && segment->lastGpsAt->msecsTo(at) > gapAfterSilenceMs) {
            segment->bleGapStartedAt = *segment->lastGpsAt;
            sendGapDebug(*segment,
                         QStringLiteral("BLE GAP OPEN ON RETURN · пропуск обнаружен по GPS ")
                             + wholeSeconds(segment->lastGpsAt->msecsTo(at)) + QStringLiteral("s · from=")
                             + segment->lastGpsAt->toUTC().toString(Qt::ISODateWithMs),
                         QStringLiteral("team_ble_gap_open"));
        }
        closeOpenGap(*segment, at, true);
    }
    const QString rawHex = event.result.rawHex();
    const qint64 offset = m_clockOffsetsMs.value(key, 0);
    for (const ActionTrackerGpsPoint &point : points)
        intakePoint(segment, point, rawHex, offset, at);
}

void TeamTrackerLiveCoordinator::intakePoint(const SegmentPtr &segment, const ActionTrackerGpsPoint &point,
                                             const QString &rawHex, qint64 clockOffsetMs, const QDateTime &at)
{
    TrackerLiveSegment &s = *segment;
    // A tracker's clock may be hours off: its points are judged against the start on its own
    // clock, or a tracker an hour behind would show nothing for an hour.
    const qint64 offset = clockOffsetMs;
    if (s.startedAt && point.timeMs > 0 && point.timeMs + offset < s.startedAt->toMSecsSinceEpoch())
        return;
    if (!LivePointFilter::hasFix(point.latitude, point.longitude)) {
        s.lastError = QStringLiteral("GPS 0,0: нет спутниковой фиксации");
        return;
    }
    const qint64 t = point.timeMs > 0 ? point.timeMs : at.toMSecsSinceEpoch();
    std::optional<LivePointFilter::Anchor> anchor;
    if (s.anchorLat && s.anchorLon && s.anchorTimeMs)
        anchor = LivePointFilter::Anchor{*s.anchorLat, *s.anchorLon, *s.anchorTimeMs};
    const LivePointFilter::Verdict verdict = LivePointFilter::judge(anchor, point.latitude, point.longitude, t);
    if (verdict.counted) {
        s.totalDistanceM += verdict.distanceM;
        s.maxSpeedKmh = std::max(s.maxSpeedKmh, verdict.speedKmh);
        s.speedSumKmh += verdict.speedKmh;
        s.speedSamples += 1;
    }
    if (!verdict.accepted)
        s.lastError = verdict.rejectReason;
    double latitude = point.latitude;
    double longitude = point.longitude;
    if (!verdict.accepted) {
        if (anchor) {
            latitude = anchor->latitude;
            longitude = anchor->longitude;
        } else if (s.lastPoint) {
            latitude = s.lastPoint->latitude;
            longitude = s.lastPoint->longitude;
        }
    }
    if (verdict.becomesAnchor) {
        s.anchorLat = point.latitude;
        s.anchorLon = point.longitude;
        s.anchorTimeMs = t;
    }
    s.lastGpsAt = at;
    s.lastSpeedKmh = verdict.speedKmh;
    ActionTrackerGpsPoint last;
    last.timeMs = t;
    last.latitude = latitude;
    last.longitude = longitude;
    last.speedKmh = verdict.speedKmh;
    last.distanceDeltaM = verdict.distanceM;
    last.totalDistanceM = s.totalDistanceM;
    last.playerId = s.binding.playerId;
    s.lastPoint = last;

    if (!s.liveSessionId)
        return;
    if (m_localOnly || s.liveSessionIsLocal) {
        s.openOfflinePeriod(s.startedAt.value_or(QDateTime::fromMSecsSinceEpoch(t, Qt::UTC)));
        s.lastError = QStringLiteral("Серверный Live недоступен · GPS и метрики продолжаются локально");
        return;
    }
    TrackerLivePointPayload payload;
    payload.liveSessionId = *s.liveSessionId;
    payload.clubId = m_clubId;
    payload.teamId = m_teamId;
    payload.playerId = s.binding.playerId;
    payload.deviceUuid = s.binding.deviceUuid;
    payload.latitude = latitude;
    payload.longitude = longitude;
    payload.rawLatitude = point.latitude;
    payload.rawLongitude = point.longitude;
    payload.acceptedForMetrics = verdict.accepted;
    if (!verdict.accepted)
        payload.rejectReason = verdict.rejectReason;
    payload.timeMs = t;
    payload.speedKmh = verdict.speedKmh;
    payload.rawSpeedKmh = verdict.rawSpeedKmh;
    payload.distanceDeltaM = verdict.distanceM;
    payload.totalDistanceM = s.totalDistanceM;
    payload.maxSpeedKmh = s.maxSpeedKmh;
    payload.avgSpeedKmh = s.averageSpeedKmh();
    payload.rawHex = rawHex;
    m_uploads->enqueue(s.binding.deviceUuid, LiveUploadQueue::Item{segment, std::move(payload)});
}

void TeamTrackerLiveCoordinator::closeOpenGap(TrackerLiveSegment &segment, const QDateTime &at, bool gpsReturned)
{
    if (!segment.bleGapStartedAt)
        return;
    const QDateTime start = *segment.bleGapStartedAt;
    segment.bleGapStartedAt.reset();
    const qint64 seconds = start.msecsTo(at) / 1000;
    if (at <= start || seconds < 2)
        return;
    segment.addGap(start, at);
    segment.needsRecovery = true;
    sendGapDebug(segment,
                 gpsReturned ? QStringLiteral("BLE GAP CLOSED · связь и валидный GPS вернулись · ") + QString::number(seconds)
                                   + QStringLiteral("s · участок будет дочитан из памяти после Stop")
                             : QStringLiteral("BLE GAP CLOSED BY STOP · хвост без GPS ") + QString::number(seconds)
                                   + QStringLiteral("s · участок будет дочитан из памяти трекера"),
                 QStringLiteral("team_ble_gap_closed"));
}

void TeamTrackerLiveCoordinator::sendGapDebug(const TrackerLiveSegment &segment, const QString &message,
                                              const QString &source)
{
    sendDebugLog(message, segment.binding.playerId, source, segment,
                 cborMap({{QStringLiteral("gaps"), gapsJson(segment.gaps)}}));
}

void TeamTrackerLiveCoordinator::sendDebugLog(const QString &message, qint64 playerId, const QString &source,
                                              const TrackerLiveSegment &segment, const QCborMap &context)
{
    sendInBackground(m_api, [entry = debugEntry(message, playerId, source, segment, context, m_teamId)](TrackerLiveApi &api) {
        return api.sendDebugLog(entry);
    });
}

QCoro::Task<> TeamTrackerLiveCoordinator::runWatchdog()
{
    if (!m_running || m_watchdogInFlight || !m_pool || m_pool->watchdogRecoveryActive() || m_order.isEmpty())
        co_return;
    m_watchdogInFlight = true;
    QPointer guard(this);
    const QDateTime at = now();
    QList<LiveBleWatchdog::Channel> channels;
    QList<SegmentPtr> segments;
    for (const QString &uuid : std::as_const(m_order)) {
        const SegmentPtr segment = m_runtimes.value(uuid);
        channels.append(LiveBleWatchdog::Channel{m_pool->isConnected(uuid), m_transitioningDevices.contains(uuid),
                                                 segment->lastRxAt, segment->lastGpsAt, segment->lastActivityAt,
                                                 segment->lastWatchdogAttemptAt});
        segments.append(segment);
    }
    const auto choice = LiveBleWatchdog::choose(channels, at);
    if (!choice) {
        m_watchdogInFlight = false;
        co_return;
    }
    const SegmentPtr segment = segments.at(choice->index);
    segment->lastWatchdogAttemptAt = at;
    if (!segment->bleGapStartedAt) {
        segment->bleGapStartedAt = segment->lastGpsAt ? *segment->lastGpsAt : segment->lastRxAt.value_or(at);
        sendGapDebug(*segment,
                     QStringLiteral("BLE GAP OPEN · сохраняю начало с последней GPS-точки · from=")
                         + segment->bleGapStartedAt->toUTC().toString(Qt::ISODateWithMs),
                     QStringLiteral("team_ble_gap_open"));
    }
    segment->lastError = QStringLiteral("BLE watchdog: ") + choice->reason + QStringLiteral(", восстанавливаю канал");
    QPointer<TeamActionTrackerBlePool> pool = m_pool;
    const bool recovered = co_await pool->recoverConnection(segment->binding.deviceUuid, choice->reason);
    if (!guard)
        co_return;
    segment->lastActivityAt = now();
    segment->lastBatteryRequestAt.reset();
    if (recovered) {
        segment->watchdogRecoveries += 1;
        segment->lastError = QStringLiteral("BLE восстановлен автоматически · ожидаем GPS · попыток ")
            + QString::number(segment->watchdogRecoveries);
    } else {
        segment->lastError = QStringLiteral("Трекер пока не отвечает · повтор через 45s");
    }
    m_watchdogInFlight = false;
}

QCoro::Task<> TeamTrackerLiveCoordinator::runHeartbeat()
{
    if (m_heartbeatInFlight)
        co_return;
    m_heartbeatInFlight = true;
    QPointer guard(this);
    const auto done = qScopeGuard([&] {
        if (guard)
            m_heartbeatInFlight = false;
    });
    persist();
    if (m_localOnly) {
        co_await promoteActiveLocalLive(false);
        if (!guard || m_localOnly)
            co_return;
    }
    co_await m_api.heartbeatBleTrackerLeases(m_bleLeaseToken, m_teamId);
    if (!guard)
        co_return;
    const QString status = QStringLiteral("team_live:") + QString::number(m_pool ? m_pool->connectedCount() : 0)
        + QLatin1Char('/') + QString::number(m_runtimes.size());
    std::vector<QCoro::Task<>> beats;
    for (const SegmentPtr &segment : currentSegments()) {
        if (!segment->liveSessionId || segment->liveSessionIsLocal
            || m_transitioningDevices.contains(segment->binding.deviceUuid))
            continue;
        beats.push_back([](TrackerLiveApi api, SegmentPtr segment, QString status) -> QCoro::Task<> {
            const Status beat = co_await api.heartbeatLiveSession(*segment->liveSessionId, status);
            if (!beat.ok())
                segment->lastError = QStringLiteral("heartbeat: ") + beat.error();
        }(m_api, segment, status));
    }
    for (auto &beat : beats)
        co_await std::move(beat);
}

// ---- recovery ----------------------------------------------------------------------------

bool TeamTrackerLiveCoordinator::offlineRecoveryBusy() const
{
    return m_recovery->busy();
}

QCoro::Task<QList<QJsonObject>> TeamTrackerLiveCoordinator::loadRecoveryOverview(QList<TeamTrackerBinding> bindings)
{
    return m_recovery->loadRecoveryOverview(std::move(bindings));
}

QCoro::Task<> TeamTrackerLiveCoordinator::recoverAllNow(QList<TeamTrackerBinding> bindings)
{
    return m_recovery->recoverAllNow(std::move(bindings));
}

QCoro::Task<> TeamTrackerLiveCoordinator::tryRecoverPendingForBinding(TeamTrackerBinding binding, bool force)
{
    return m_recovery->tryRecoverPendingForBinding(std::move(binding), force);
}

void TeamTrackerLiveCoordinator::notifyRecoveryChanged(const QString &text)
{
    if (!m_disposed && m_onRecoveryChanged)
        m_onRecoveryChanged(text);
}

// ---- the saved run -----------------------------------------------------------------------

void TeamTrackerLiveCoordinator::persist()
{
    const bool worthKeeping = m_running || m_stoppedRunPending || m_recovery->hasPending();
    if (!worthKeeping) {
        m_store->clear();
        return;
    }
    TeamLiveRunSnapshot snapshot;
    snapshot.savedAt = now();
    snapshot.running = m_running;
    snapshot.localOnly = m_localOnly;
    snapshot.stoppedRunPending = m_stoppedRunPending;
    snapshot.localRunStoppedAt = m_localRunStoppedAt;
    snapshot.clientSessionKey = m_clientSessionKey;
    snapshot.sharedRunId = m_sharedRunId;
    snapshot.sharedMemberToken = m_sharedMemberToken;
    for (const SegmentPtr &segment : m_closedSegments)
        snapshot.closedSegments.append(*segment);
    for (const SegmentPtr &segment : currentSegments())
        snapshot.currentSegments.append(*segment);
    snapshot.recoveryBindings = m_recovery->rememberedBindings();
    snapshot.pendingRecoveryKeys = m_recovery->pendingKeys();
    snapshot.clockOffsetsMs = m_clockOffsetsMs;
    m_store->save(snapshot);
}

void TeamTrackerLiveCoordinator::restoreSavedRun()
{
    const auto snapshot = m_store->load();
    if (!snapshot)
        return;
    m_localOnly = snapshot->localOnly;
    m_stoppedRunPending = snapshot->stoppedRunPending;
    m_localRunStoppedAt = snapshot->localRunStoppedAt;
    m_clientSessionKey = snapshot->clientSessionKey;
    m_sharedRunId = snapshot->sharedRunId;
    m_sharedMemberToken = snapshot->sharedMemberToken;
    m_clockOffsetsMs = snapshot->clockOffsetsMs;
    for (const TrackerLiveSegment &segment : snapshot->closedSegments)
        m_closedSegments.append(std::make_shared<TrackerLiveSegment>(segment));
    for (const TrackerLiveSegment &segment : snapshot->currentSegments) {
        m_order.append(segment.binding.deviceUuid);
        m_runtimes.insert(segment.binding.deviceUuid, std::make_shared<TrackerLiveSegment>(segment));
    }
    m_recovery->restore(snapshot->recoveryBindings, snapshot->pendingRecoveryKeys);
    if (snapshot->running) {
        // The program quit during the Live: it counts as saved when it was last written down.
        const QDateTime stoppedAt = snapshot->savedAt;
        for (const SegmentPtr &segment : allSegments()) {
            if (segment->stoppedLiveSessionId && segment->endedAt)
                continue;
            segment->closeOfflinePeriod(stoppedAt);
            segment->bleGapStartedAt.reset();
            if (!segment->endedAt)
                segment->endedAt = stoppedAt;
            segment->requireFullWindow(*segment->endedAt);
        }
        m_stoppedRunPending = true;
        m_localRunStoppedAt = stoppedAt;
    }
    if (m_stoppedRunPending || m_recovery->hasPending()) {
        m_recovery->ensurePersistentLease();
        m_recovery->ensureRetryTimer();
    }
}
