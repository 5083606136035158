#include "presentation/tracker/live/team_tracker_live_coordinator.h"

#include "core/json/json_value.h"
#include "presentation/tracker/live/live_api_background.h"

#include "presentation/tracker/live/live_ble_watchdog.h"
#include "presentation/tracker/live/live_point_filter.h"
#include "presentation/tracker/live/live_upload_queue.h"
#include "presentation/tracker/live/local_live_session_ids.h"
#include "presentation/tracker/live/offline_gps_recovery.h"
#include "presentation/tracker/live/offline_record_matcher.h"
#include "presentation/tracker/live/team_live_run_store.h"
#include "presentation/tracker/services/action_tracker_ble_service.h"
#include "presentation/tracker/services/team_action_tracker_ble_pool.h"

#include <QCborArray>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto gpsInterval = 250ms;
constexpr auto heartbeatInterval = 5s;
constexpr auto watchdogInterval = 5s;
constexpr qint64 batteryEveryMs = 20'000;
constexpr qint64 gapAfterSilenceMs = 5'000;
constexpr qint64 registrationSpacingS = 12;
constexpr auto uploadTimeout = 25s; // the live point upload's own limit
constexpr auto substitutionRequestWait = 20s;
constexpr auto substitutionIntakeWait = 35s;
constexpr int maxEmptyReplies = 10;
constexpr qint64 clockOffsetNoteMs = 60'000;
constexpr qint64 finalSessionSlackMs = 3'000;

QDateTime now()
{
    return trackerble::clockNow();
}

qint64 idOrZero(const QCborMap &row, const QString &key, const QString &fallbackKey = {})
{
    QCborValue value = row.value(key);
    if (!json::isPresent(value) && !fallbackKey.isEmpty())
        value = row.value(fallbackKey);
    return json::wholeByText(value).value_or(0);
}

// The final recording named by a stop reply: "final_session_id", else "session_id"; 0 when
// neither is there, nothing when the value is no whole number.
std::optional<qint64> finalIdFrom(const QCborMap &reply)
{
    const QCborValue value = json::firstPresent(reply, {u"final_session_id", u"session_id"});
    if (!json::isPresent(value))
        return 0;
    return json::wholeByText(value);
}

QString normalizedUuid(const QString &uuid)
{
    static const QRegularExpression outside(QStringLiteral("[^A-Z0-9]"));
    return uuid.trimmed().toUpper().remove(outside);
}

QString normalizedName(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return name.trimmed().toUpper().replace(blanks, QStringLiteral(" "));
}

// Server rows name trackers in their own spelling: the same tracker may come back with other
// separators, another case or a platform prefix.
bool samePhysicalTracker(const QString &uuidA, const QString &nameA, const QString &uuidB, const QString &nameB)
{
    const QString a = normalizedUuid(uuidA);
    const QString b = normalizedUuid(uuidB);
    if (!a.isEmpty() && !b.isEmpty()) {
        if (a == b)
            return true;
        if (a.size() >= 12 && b.size() >= 12 && (a.endsWith(b) || b.endsWith(a)))
            return true;
    }
    const QString first = normalizedName(nameA);
    if (first.startsWith(QLatin1String("$ATP")) || first.startsWith(QLatin1String("$ACT"))
        || first.startsWith(QLatin1String("$GPS")))
        return !first.isEmpty() && first == normalizedName(nameB);
    return false;
}

bool isBleLeaseConflict(const QString &error)
{
    const QString upper = error.toUpper();
    return upper.contains(QLatin1String("BLE_LEASE_BUSY")) || upper.contains(QStringLiteral("ИСПОЛЬЗУЕТСЯ ДРУГОЙ АКТИВНОЙ СЕССИЕЙ"));
}

QString wholeSeconds(qint64 ms)
{
    return QString::number(ms / 1000);
}

QCborArray gapsJson(const QList<TrackerGap> &gaps)
{
    QCborArray array;
    for (const TrackerGap &gap : gaps)
        array.append(gap.toJson());
    return array;
}

QCborMap cborMap(std::initializer_list<std::pair<QString, QCborValue>> entries)
{
    QCborMap map;
    for (const auto &[key, value] : entries)
        map.insert(key, value);
    return map;
}

// A local id never names a session to the server.
TrackerDebugLogEntry debugEntry(const QString &message, qint64 playerId, const QString &source,
                                const TrackerLiveSegment &segment, const QCborMap &context, qint64 teamId)
{
    TrackerDebugLogEntry entry;
    entry.teamId = teamId;
    entry.playerId = playerId;
    entry.liveSessionId = segment.liveSessionIsLocal ? std::nullopt : segment.serverSessionId();
    entry.level = QStringLiteral("info");
    entry.source = source;
    entry.deviceUuid = segment.binding.deviceUuid;
    entry.deviceName = segment.binding.deviceName;
    entry.message = message;
    entry.context = context;
    return entry;
}

Status refusal(const QString &message)
{
    return Status::failure(message);
}

} // namespace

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
            co_return reply.ok() ? success() : Status::failure(reply.error());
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
        intakePoint(segment, point, rawHex, offset);
}

void TeamTrackerLiveCoordinator::intakePoint(const SegmentPtr &segment, const ActionTrackerGpsPoint &point,
                                             const QString &rawHex, qint64 clockOffsetMs)
{
    TrackerLiveSegment &s = *segment;
    const QDateTime at = now();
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
    segment.gaps.append(TrackerGap{start, at});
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

// ---- stop, registration and completion ---------------------------------------------------

QCoro::Task<Status> TeamTrackerLiveCoordinator::stop(bool createFinalSession)
{
    if (m_stopFuture) {
        const auto shared = co_await m_stopFuture->wait();
        co_return shared.value.value_or(success());
    }
    m_stopping = true;
    trackerble::Completer<Status> future;
    m_stopFuture = future;
    QPointer guard(this);
    if (m_substitution)
        co_await m_substitution->wait();
    Status outcome = success();
    if (guard)
        co_await resolvePendingStartsForStop();
    if (guard)
        outcome = co_await stopNow(createFinalSession);
    if (guard) {
        m_stopping = false;
        m_stopFuture.reset();
    }
    future.complete(outcome);
    co_return outcome;
}

QCoro::Task<Status> TeamTrackerLiveCoordinator::stopNow(bool createFinalSession)
{
    if (!m_running)
        co_return success();
    QPointer guard(this);
    if (m_localOnly) {
        co_await promoteActiveLocalLive(true);
        if (!guard)
            co_return success();
    }
    // Trackers stop being asked first, then the uploads still on their way get one time-out.
    m_running = false;
    if (m_pool)
        m_pool->setLivePolling(false);
    stopTimers();
    ActionTrackerBleService::setTrackerKeepScreenOn(false);
    QObject::disconnect(m_dataConnection);
    co_await m_uploads->drain(uploadTimeout);
    if (!guard)
        co_return success();

    const QDateTime stoppedAt = now();
    for (const SegmentPtr &segment : allSegments()) {
        if (segment->stoppedLiveSessionId)
            continue;
        if (!segment->bleGapStartedAt) {
            if (segment->lastGpsAt && segment->lastGpsAt->msecsTo(stoppedAt) > gapAfterSilenceMs)
                segment->bleGapStartedAt = *segment->lastGpsAt;
            else if (!segment->lastGpsAt && segment->startedAt && segment->startedAt->msecsTo(stoppedAt) > 10'000)
                segment->bleGapStartedAt = *segment->startedAt;
        }
        if (segment->bleGapStartedAt)
            closeOpenGap(*segment, stoppedAt, false);
        segment->closeOfflinePeriod(stoppedAt);
        if (createFinalSession && segment->startedAt && *segment->startedAt < stoppedAt)
            segment->requireFullWindow(stoppedAt);
        else if (createFinalSession)
            segment->needsRecovery = true;
    }

    if (m_localOnly) {
        m_stoppedRunPending = createFinalSession;
        m_localRunStoppedAt = stoppedAt;
        for (const SegmentPtr &segment : allSegments()) {
            segment->endedAt = stoppedAt;
            if (createFinalSession)
                segment->requireFullWindow(stoppedAt);
        }
        if (createFinalSession)
            m_recovery->ensurePersistentLease();
        m_recovery->ensureRetryTimer();
        persist();
        if (m_stoppedRunPending)
            co_await m_api.heartbeatBleTrackerLeases(m_bleLeaseToken, m_teamId);
        else
            co_await m_api.releaseBleTrackerLeases(m_bleLeaseToken, m_teamId);
        co_return success();
    }

    QList<TeamTrackerBinding> toRecover;
    bool complete = m_pendingReplacements.isEmpty();
    QList<SegmentPtr> givenUp;
    for (const SegmentPtr &segment : allSegments()) {
        if (!segment->serverSessionId())
            continue;
        if (!segment->stoppedLiveSessionId) {
            const Status stopped = co_await stopSegmentSession(segment, createFinalSession, segment->endedAt.value_or(stoppedAt));
            if (!guard)
                co_return success();
            if (!stopped.ok()) {
                segment->lastError = QStringLiteral("stop: ") + stopped.error();
                complete = false;
                continue;
            }
        }
        if (createFinalSession && segment->needsRecovery && segment->finalSessionId.value_or(0) > 0
            && !segment->recoveryJobCreated) {
            const Status job = co_await createRecoveryJob(segment, stoppedAt, true);
            if (!guard)
                co_return success();
            if (!job.ok()) {
                segment->lastError = QStringLiteral("stop: ") + job.error();
                complete = false;
            } else if (segment->recoveryJobCreated) {
                toRecover.append(segment->binding);
            }
        }
        if (createFinalSession && !segment->givenUp
            && (segment->finalSessionId.value_or(0) < 1 || (segment->needsRecovery && !segment->recoveryJobCreated)))
            complete = false;
    }
    if (createFinalSession && !complete) {
        m_stoppedRunPending = true;
        m_localRunStoppedAt = stoppedAt;
        m_recovery->ensurePersistentLease();
        m_recovery->ensureRetryTimer();
    }
    persist();
    if (m_stoppedRunPending || !toRecover.isEmpty() || m_recovery->hasPending())
        co_await m_api.heartbeatBleTrackerLeases(m_bleLeaseToken, m_teamId);
    else
        co_await m_api.releaseBleTrackerLeases(m_bleLeaseToken, m_teamId);
    if (!guard)
        co_return success();
    if (!toRecover.isEmpty() || m_recovery->hasPending())
        notifyRecoveryChanged(QStringLiteral("Live остановлен · GPS recovery продолжен автоматически"));
    if (!toRecover.isEmpty())
        m_recovery->recoverBindingsSequentially(toRecover);
    co_return success();
}

QCoro::Task<Status> TeamTrackerLiveCoordinator::stopSegmentSession(SegmentPtr segment, bool createFinalSession,
                                                                   QDateTime end)
{
    const qint64 id = *segment->serverSessionId();
    const auto reply = co_await m_api.stopLiveSession(createFinalSession, id);
    if (!reply.ok())
        co_return Status::failure(reply.error());
    segment->endedAt = end;
    segment->finalSessionId = finalIdFrom(reply.value());
    segment->stoppedLiveSessionId = id;
    segment->liveSessionId.reset();
    if (createFinalSession && segment->finalSessionId.value_or(0) < 1)
        segment->emptyReplies += 1;
    co_return success();
}

QCoro::Task<Status> TeamTrackerLiveCoordinator::createRecoveryJob(SegmentPtr segment, QDateTime runStoppedAt, bool atStop)
{
    QPointer guard(this);
    const QDateTime end = segment->endedAt.value_or(runStoppedAt);
    QList<TrackerGap> gaps = segment->gaps;
    if (!atStop && gaps.isEmpty() && segment->startedAt)
        gaps = {TrackerGap{*segment->startedAt, end}};
    const QCborArray gapList = gapsJson(gaps);
    const qint64 finalId = segment->finalSessionId.value_or(0);
    const qint64 liveId = segment->stoppedLiveSessionId.value_or(0);
    OfflineRecoveryJobRequest request;
    request.liveSessionId = liveId;
    request.finalSessionId = segment->finalSessionId;
    request.teamId = m_teamId;
    request.playerId = segment->binding.playerId;
    request.deviceUuid = segment->binding.deviceUuid;
    request.deviceName = segment->binding.deviceName;
    request.liveStartedMs = segment->startedAt.value_or(runStoppedAt).toMSecsSinceEpoch();
    request.liveStoppedMs = end.toMSecsSinceEpoch();
    request.gaps = gapList;
    const auto job = co_await m_api.createOfflineRecoveryJob(request);
    if (!guard)
        co_return success();
    if (!job.ok())
        co_return Status::failure(job.error());
    if (job.value() < 1) {
        segment->emptyReplies += 1;
        co_return success();
    }
    segment->recoveryJobCreated = true;
    m_recovery->markPending(segment->binding);
    if (atStop) {
        // Built before the await: GCC 12 rejects a braced list inside a co_await expression.
        const QString message = QStringLiteral("Создана полная послематчевая выгрузка ATP · job=")
            + QString::number(job.value()) + QStringLiteral(" · ") + segment->binding.deviceName
            + QStringLiteral(" · full_window=") + QString::number(gaps.size()) + QStringLiteral(" · final_session=")
            + QString::number(finalId);
        const TrackerDebugLogEntry entry = debugEntry(message, segment->binding.playerId,
                                                      QStringLiteral("team_offline_recovery_job"), *segment,
                                                      cborMap({{QStringLiteral("job_id"), job.value()},
                                                               {QStringLiteral("final_session_id"), finalId},
                                                               {QStringLiteral("full_match_recovery"), true},
                                                               {QStringLiteral("gaps"), gapList}}),
                                                      m_teamId);
        const Status logged = co_await m_api.sendDebugLog(entry);
        if (!guard)
            co_return success();
        if (!logged.ok())
            co_return Status::failure(logged.error());
    }
    co_return success();
}

QCoro::Task<Status> TeamTrackerLiveCoordinator::resolvePendingStartsForStop()
{
    if (m_pendingReplacements.isEmpty())
        co_return success();
    QPointer guard(this);
    const auto state = co_await m_api.loadTeamLiveState(m_teamId);
    if (!guard)
        co_return success();
    if (!state.ok())
        co_return Status::failure(state.error());
    const QHash<QString, TeamTrackerBinding> snapshot = m_pendingReplacements;
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
        const QString uuid = it.key();
        const TeamTrackerBinding incoming = it.value();
        const SegmentPtr old = m_runtimes.value(uuid);
        if (!old)
            continue;
        std::optional<qint64> sessionId;
        for (const TrackerLiveSessionModel &session : state.value()) {
            const QString status = session.status.toLower();
            if (session.playerId == incoming.playerId
                && samePhysicalTracker(incoming.deviceUuid, incoming.deviceName, session.deviceUuid, session.deviceName)
                && (status == u"active" || status == u"live" || status == u"online")) {
                sessionId = session.id;
                break;
            }
        }
        if (sessionId) {
            m_closedSegments.append(old);
            auto segment = std::make_shared<TrackerLiveSegment>();
            segment->binding = incoming;
            segment->liveSessionId = *sessionId;
            segment->startedAt = m_substitutionStartedAt.value(uuid, old->endedAt.value_or(now()));
            segment->lastActivityAt = *segment->startedAt;
            m_runtimes.insert(uuid, segment);
            m_recovery->rememberBinding(incoming);
            if (!m_running) {
                segment->endedAt = m_localRunStoppedAt.value_or(now());
                segment->requireFullWindow(*segment->endedAt);
            }
        }
        m_pendingReplacements.remove(uuid);
        m_substitutionStartedAt.remove(uuid);
    }
    persist();
    co_return success();
}

void TeamTrackerLiveCoordinator::giveUpSegments(const QList<SegmentPtr> &segments)
{
    QStringList names;
    for (const SegmentPtr &segment : segments) {
        segment->givenUp = true;
        names.append(segment->binding.playerName);
    }
    notifyRecoveryChanged(QStringLiteral("Сервер не сохранил запись: ") + names.join(QStringLiteral(", ")));
}

QCoro::Task<> TeamTrackerLiveCoordinator::finalizeStoppedRun()
{
    if (!m_stoppedRunPending || m_registeringLocalRun)
        co_return;
    QPointer guard(this);
    if (!m_pendingReplacements.isEmpty()) {
        const Status resolved = co_await resolvePendingStartsForStop();
        if (!guard || !resolved.ok())
            co_return;
    }
    if (m_localOnly) {
        const bool registered = co_await registerLocalRunOnServer(false);
        if (!guard || !registered)
            co_return;
    }
    const QDateTime stoppedAt = m_localRunStoppedAt.value_or(now());
    QList<TeamTrackerBinding> toRecover;
    QList<SegmentPtr> newlyGivenUp;
    bool complete = true;
    const QString waiting = QStringLiteral("ожидаю интернет для сохранения локального Live: ");
    for (const SegmentPtr &segment : allSegments()) {
        if (segment->givenUp)
            continue;
        const QDateTime end = segment->endedAt.value_or(stoppedAt);
        if (segment->finalSessionId.value_or(0) < 1) {
            // A stopped session without a final id is asked again under the id it was stopped
            // with; a server that never names one gets the segment given up after 10 replies.
            if (!segment->serverSessionId()) {
                complete = false;
                continue;
            }
            const Status stopped = co_await stopSegmentSession(segment, true, end);
            if (!guard)
                co_return;
            if (!stopped.ok()) {
                segment->lastError = waiting + stopped.error();
                complete = false;
                continue;
            }
        }
        if (segment->finalSessionId.value_or(0) < 1) {
            if (segment->emptyReplies >= maxEmptyReplies)
                newlyGivenUp.append(segment);
            else
                complete = false;
            continue;
        }
        if (segment->needsRecovery && !segment->recoveryJobCreated) {
            const Status job = co_await createRecoveryJob(segment, stoppedAt, false);
            if (!guard)
                co_return;
            if (!job.ok()) {
                segment->lastError = waiting + job.error();
                complete = false;
                continue;
            }
            if (segment->recoveryJobCreated)
                toRecover.append(segment->binding);
        }
        if (segment->needsRecovery && !segment->recoveryJobCreated) {
            if (segment->emptyReplies >= maxEmptyReplies)
                newlyGivenUp.append(segment);
            else
                complete = false;
        }
    }
    if (!newlyGivenUp.isEmpty())
        giveUpSegments(newlyGivenUp);
    if (complete) {
        m_stoppedRunPending = false;
        m_localRunStoppedAt.reset();
        m_recovery->releasePersistentLeaseIfIdle();
        if (!m_recovery->hasPending() && toRecover.isEmpty())
            sendInBackground(m_api, [token = m_bleLeaseToken, team = m_teamId](TrackerLiveApi &api) {
                return api.releaseBleTrackerLeases(token, team);
            });
    }
    persist();
    if (!toRecover.isEmpty())
        m_recovery->recoverBindingsSequentially(toRecover);
}

QCoro::Task<bool> TeamTrackerLiveCoordinator::registerLocalRunOnServer(bool force)
{
    if (!m_localOnly)
        co_return true;
    if (m_registeringLocalRun)
        co_return false;
    const QDateTime at = now();
    if (!force && m_lastLocalRegistrationAt && m_lastLocalRegistrationAt->secsTo(at) < registrationSpacingS)
        co_return false;
    m_lastLocalRegistrationAt = at;
    m_registeringLocalRun = true;
    QPointer guard(this);
    const auto failed = [&](const QString &error) {
        for (const SegmentPtr &segment : currentSegments())
            segment->lastError = QStringLiteral("Сервер пока не принял локальный Live · данные сохранены локально: ") + error;
        m_registeringLocalRun = false;
        return false;
    };
    QList<TeamTrackerBinding> open;
    std::optional<QDateTime> earliest;
    for (const SegmentPtr &segment : currentSegments()) {
        if (segment->finalSessionId)
            continue;
        open.append(segment->binding);
        if (segment->startedAt && (!earliest || *segment->startedAt < *earliest))
            earliest = segment->startedAt;
    }
    if (open.isEmpty()) {
        m_localOnly = false;
        m_registeringLocalRun = false;
        co_return true;
    }
    const auto rows = co_await startServerSessions(open, earliest.value_or(at));
    if (!guard)
        co_return false;
    if (!rows.ok())
        co_return failed(rows.error());
    if (!applyServerSessionIds(rows.value()))
        co_return failed(QStringLiteral("Сервер создал не все каналы локального Live"));
    for (const SegmentPtr &segment : currentSegments()) {
        co_await pushLocalSummaryCheckpoint(segment);
        if (!guard)
            co_return false;
    }
    m_localOnly = false;
    for (const SegmentPtr &segment : currentSegments()) {
        segment->lastError = QStringLiteral("Серверный Live подключён · локальные метрики синхронизированы");
        if (m_running)
            segment->closeOfflinePeriod(now());
    }
    m_registeringLocalRun = false;
    persist();
    co_return true;
}

QCoro::Task<> TeamTrackerLiveCoordinator::promoteActiveLocalLive(bool force)
{
    if (!m_localOnly)
        co_return;
    co_await registerLocalRunOnServer(force);
}

bool TeamTrackerLiveCoordinator::applyServerSessionIds(const QList<QCborMap> &rows, std::optional<QDateTime> startedAt)
{
    QSet<qint64> noted;
    for (const QCborMap &row : rows) {
        const qint64 sessionId = idOrZero(row, QStringLiteral("live_session_id"), QStringLiteral("id"));
        if (sessionId < 1)
            continue;
        const SegmentPtr segment = segmentForRow(row.value(QStringLiteral("device_uuid")).toString().trimmed(),
                                                 row.value(QStringLiteral("device_name")).toString().trimmed(),
                                                 idOrZero(row, QStringLiteral("player_id")));
        if (!segment)
            continue;
        segment->liveSessionId = sessionId;
        segment->liveSessionIsLocal = false;
        if (startedAt)
            segment->startedAt = startedAt;
        noted.insert(segment->binding.playerId);
    }
    for (const SegmentPtr &segment : currentSegments()) {
        if (!segment->finalSessionId && !noted.contains(segment->binding.playerId))
            return false;
    }
    return true;
}

QCoro::Task<> TeamTrackerLiveCoordinator::pushLocalSummaryCheckpoint(SegmentPtr segment)
{
    if (!segment->liveSessionId || segment->liveSessionIsLocal || *segment->liveSessionId < 1 || !segment->lastPoint)
        co_return;
    TrackerLivePointPayload payload;
    payload.liveSessionId = *segment->liveSessionId;
    payload.clubId = m_clubId;
    payload.teamId = m_teamId;
    payload.playerId = segment->binding.playerId;
    payload.deviceUuid = segment->binding.deviceUuid;
    payload.latitude = segment->lastPoint->latitude;
    payload.longitude = segment->lastPoint->longitude;
    payload.rawLatitude = segment->lastPoint->latitude;
    payload.rawLongitude = segment->lastPoint->longitude;
    payload.acceptedForMetrics = true;
    payload.timeMs = segment->anchorTimeMs.value_or(segment->lastPoint->timeMs);
    payload.batteryPercent = segment->binding.batteryPercent;
    payload.speedKmh = segment->lastSpeedKmh;
    payload.rawSpeedKmh = segment->lastSpeedKmh;
    payload.distanceDeltaM = 0.0;
    payload.totalDistanceM = segment->totalDistanceM;
    payload.maxSpeedKmh = segment->maxSpeedKmh;
    payload.avgSpeedKmh = segment->averageSpeedKmh();
    payload.rawHex = QStringLiteral("LOCAL_OFFLINE_SUMMARY_CHECKPOINT");
    co_await m_api.saveLivePoint(payload);
}

QCoro::Task<> TeamTrackerLiveCoordinator::dispose()
{
    m_disposed = true;
    m_onRecoveryChanged = nullptr;
    m_recovery->setDisposed();
    QPointer guard(this);
    if (m_running) {
        co_await stop(true);
        if (!guard)
            co_return;
    }
    if (m_stoppedRunPending) {
        co_await finalizeStoppedRun();
        if (!guard)
            co_return;
    }
    if (m_watchdogTimer)
        m_watchdogTimer->stop();
    if (!m_stoppedRunPending && !m_recovery->hasPending()) {
        m_recovery->cancelRetryTimer();
        m_recovery->releasePersistentLeaseIfIdle();
    } else {
        m_recovery->ensurePersistentLease();
        m_recovery->ensureRetryTimer();
    }
}

// ---- substitution ------------------------------------------------------------------------

QCoro::Task<Status> TeamTrackerLiveCoordinator::substitutePlayer(QString deviceUuid, TeamTrackerBinding binding)
{
    if (m_substitution || m_stopping)
        co_return refusal(QStringLiteral("Дождитесь текущей операции"));
    if (!m_running || m_localOnly)
        co_return refusal(QStringLiteral("Для замены нужен активный Live и связь с сервером"));
    trackerble::Signal running;
    m_substitution = running;
    QPointer guard(this);
    const Status outcome = co_await substituteNow(deviceUuid, binding);
    if (guard)
        m_substitution.reset();
    running.complete({});
    co_return outcome;
}

QCoro::Task<Status> TeamTrackerLiveCoordinator::substituteNow(QString deviceUuid, TeamTrackerBinding binding)
{
    QPointer guard(this);
    const SegmentPtr old = m_runtimes.value(deviceUuid);
    if (!old || binding.deviceUuid != deviceUuid || binding.playerId <= 0)
        co_return refusal(QStringLiteral("GPS или игрок для замены не найден"));
    const auto pending = m_pendingReplacements.constFind(deviceUuid);
    if (pending != m_pendingReplacements.cend() && pending->playerId != binding.playerId)
        co_return refusal(QStringLiteral("Сначала завершите начатую замену на ") + pending->playerName);
    if (pending == m_pendingReplacements.cend() && old->binding.playerId == binding.playerId)
        co_return refusal(QStringLiteral("Выберите другого игрока"));
    for (const QString &uuid : std::as_const(m_order)) {
        if (uuid != deviceUuid && m_runtimes.value(uuid)->binding.playerId == binding.playerId)
            co_return refusal(QStringLiteral("Этот игрок уже участвует в Live"));
    }
    const auto sessions = co_await m_api.loadTeamLiveState(m_teamId);
    if (!guard)
        co_return refusal(QString());
    if (!sessions.ok())
        co_return Status::failure(sessions.error());

    m_transitioningDevices.insert(deviceUuid);
    m_pendingReplacements.insert(deviceUuid, binding);
    const auto failed = [&](const QString &error) {
        old->lastError = QStringLiteral("Замена ожидает подтверждения сервера: ") + error;
        persist();
        return Status::failure(error);
    };

    const qint64 waitStarted = toolkit::Clock::instance().elapsedMs();
    while (old->gpsRequestInFlight) {
        if (toolkit::Clock::instance().elapsedMs() - waitStarted >= substitutionRequestWait.count())
            co_return failed(QStringLiteral("GPS занят; повторите замену"));
        co_await trackerble::sleep(30ms);
        if (!guard)
            co_return refusal(QString());
    }
    const bool drained = co_await m_uploads->waitIdle(deviceUuid, substitutionIntakeWait);
    if (!guard)
        co_return refusal(QString());
    if (!drained)
        co_return failed(trackerble::timeoutMessage(QStringLiteral("обработка GPS уходящего игрока"), substitutionIntakeWait));

    if (!old->endedAt)
        old->endedAt = now();
    if (!old->stoppedLiveSessionId) {
        if (!old->liveSessionId || old->liveSessionIsLocal)
            co_return failed(QStringLiteral("Нет серверной сессии уходящего игрока"));
        const qint64 id = *old->liveSessionId;
        const auto reply = co_await m_api.stopLiveSession(true, id);
        if (!guard)
            co_return refusal(QString());
        if (!reply.ok())
            co_return failed(reply.error());
        const qint64 finalId = finalIdFrom(reply.value()).value_or(0);
        if (finalId < 1)
            co_return failed(QStringLiteral("Сервер не подтвердил сохранение уходящего игрока"));
        old->finalSessionId = finalId;
        old->stoppedLiveSessionId = id;
        old->liveSessionId.reset();
        old->requireFullWindow(*old->endedAt);
        persist();
    }

    std::optional<qint64> incomingId;
    for (const TrackerLiveSessionModel &session : sessions.value()) {
        if (session.playerId == binding.playerId
            && samePhysicalTracker(binding.deviceUuid, binding.deviceName, session.deviceUuid, session.deviceName)
            && session.isOnline() && !session.belongsToPersonalOrPhoneLive()) {
            incomingId = session.id;
            break;
        }
    }
    const Status bound = co_await m_api.syncTrackerBinding(binding.batteryPercent, m_clubId, binding.deviceName,
                                                           binding.deviceUuid, binding.playerId, m_teamId);
    if (!guard)
        co_return refusal(QString());
    if (!bound.ok())
        co_return failed(bound.error());
    if (!m_substitutionStartedAt.contains(deviceUuid))
        m_substitutionStartedAt.insert(deviceUuid, now());
    const QDateTime startedAt = m_substitutionStartedAt.value(deviceUuid);
    if (!incomingId && m_sharedRunId) {
        const QList<TeamTrackerBinding> incomingOnly{binding}; // no braced list inside co_await (GCC 12)
        const auto rows = co_await startServerSessions(incomingOnly, startedAt);
        if (!guard)
            co_return refusal(QString());
        if (!rows.ok())
            co_return failed(rows.error());
        const qint64 id = rows.value().isEmpty() ? 0 : idOrZero(rows.value().first(), QStringLiteral("live_session_id"));
        if (id < 1)
            co_return failed(QStringLiteral("Замена GPS не зарегистрирована в общем Live"));
        incomingId = id;
    }
    if (!incomingId) {
        const auto started = co_await m_api.startLiveSession(m_clubId, binding.deviceName, binding.deviceUuid,
                                                             m_fieldId.has_value(), binding.playerId,
                                                             QStringLiteral("team_tracker_substitution"), m_teamId,
                                                             binding.batteryPercent, m_fieldId);
        if (!guard)
            co_return refusal(QString());
        if (!started.ok())
            co_return failed(started.error());
        incomingId = started.value();
    }
    if (*incomingId < 1 || incomingId == old->stoppedLiveSessionId)
        co_return failed(QStringLiteral("Сервер не создал отдельный отрезок вышедшего игрока"));

    m_closedSegments.append(old);
    auto segment = std::make_shared<TrackerLiveSegment>();
    segment->binding = binding;
    segment->liveSessionId = *incomingId;
    segment->startedAt = startedAt;
    segment->lastActivityAt = startedAt;
    m_runtimes.insert(deviceUuid, segment);
    m_recovery->rememberBinding(binding);
    m_pendingReplacements.remove(deviceUuid);
    m_substitutionStartedAt.remove(deviceUuid);
    m_transitioningDevices.remove(deviceUuid);
    persist();
    sendDebugLog(QStringLiteral("Замена: ") + old->binding.playerName + QStringLiteral(" → ") + binding.playerName,
                 binding.playerId, QStringLiteral("team_live_substitution"), *segment,
                 cborMap({{QStringLiteral("out_player_id"), old->binding.playerId},
                          {QStringLiteral("in_player_id"), binding.playerId},
                          {QStringLiteral("out_final_session_id"), old->finalSessionId.value_or(0)},
                          {QStringLiteral("at_ms"), startedAt.toMSecsSinceEpoch()}}));
    co_return success();
}

// ---- queries -----------------------------------------------------------------------------

QList<TeamTrackerLiveCoordinator::SegmentPtr> TeamTrackerLiveCoordinator::currentSegments() const
{
    QList<SegmentPtr> segments;
    for (const QString &uuid : m_order) {
        if (const SegmentPtr segment = m_runtimes.value(uuid))
            segments.append(segment);
    }
    return segments;
}

QList<TeamTrackerLiveCoordinator::SegmentPtr> TeamTrackerLiveCoordinator::allSegments() const
{
    return m_closedSegments + currentSegments();
}

QList<TrackerLiveSegment> TeamTrackerLiveCoordinator::segments() const
{
    QList<TrackerLiveSegment> copies;
    for (const SegmentPtr &segment : allSegments())
        copies.append(*segment);
    return copies;
}

std::optional<TeamTrackerBinding> TeamTrackerLiveCoordinator::pendingReplacement(const QString &deviceUuid) const
{
    const auto it = m_pendingReplacements.constFind(deviceUuid);
    return it == m_pendingReplacements.cend() ? std::nullopt : std::optional<TeamTrackerBinding>(*it);
}

QList<TeamTrackerBinding> TeamTrackerLiveCoordinator::substitutionBindings() const
{
    QList<TeamTrackerBinding> bindings;
    for (const SegmentPtr &segment : currentSegments())
        bindings.append(segment->binding);
    return bindings;
}

QSet<qint64> TeamTrackerLiveCoordinator::activePlayerIds() const
{
    QSet<qint64> ids;
    for (const SegmentPtr &segment : currentSegments()) {
        if (!m_transitioningDevices.contains(segment->binding.deviceUuid))
            ids.insert(segment->binding.playerId);
    }
    return ids;
}

std::optional<qint64> TeamTrackerLiveCoordinator::liveSessionIdForPlayer(qint64 playerId) const
{
    for (const SegmentPtr &segment : currentSegments()) {
        if (segment->binding.playerId != playerId || m_transitioningDevices.contains(segment->binding.deviceUuid))
            continue;
        return segment->liveSessionIsLocal ? std::nullopt : segment->liveSessionId;
    }
    return std::nullopt;
}

bool TeamTrackerLiveCoordinator::playerIsTransitioning(qint64 playerId) const
{
    for (const SegmentPtr &segment : allSegments()) {
        if (segment->binding.playerId == playerId && m_transitioningDevices.contains(segment->binding.deviceUuid))
            return true;
    }
    return false;
}

QList<qint64> TeamTrackerLiveCoordinator::finalSessionIds() const
{
    QList<qint64> ids;
    for (const SegmentPtr &segment : allSegments()) {
        const qint64 id = segment->finalSessionId.value_or(0);
        if (id > 0 && !ids.contains(id))
            ids.append(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::optional<qint64> TeamTrackerLiveCoordinator::finalSessionIdForPlayerAt(qint64 playerId, const QDateTime &at) const
{
    const qint64 moment = at.toMSecsSinceEpoch();
    for (const SegmentPtr &segment : allSegments()) {
        if (segment->binding.playerId != playerId || !segment->startedAt || segment->finalSessionId.value_or(0) < 1)
            continue;
        if (moment < segment->startedAt->toMSecsSinceEpoch() - finalSessionSlackMs)
            continue;
        if (segment->endedAt && moment > segment->endedAt->toMSecsSinceEpoch() + finalSessionSlackMs)
            continue;
        return segment->finalSessionId;
    }
    return std::nullopt;
}

QList<TeamTrackerChannelDebug> TeamTrackerLiveCoordinator::debugRows() const
{
    const QDateTime at = now();
    QList<TeamTrackerChannelDebug> rows;
    for (const SegmentPtr &segment : currentSegments()) {
        TeamTrackerChannelDebug row;
        row.playerId = segment->binding.playerId;
        row.playerName = segment->binding.playerName;
        row.deviceUuid = segment->binding.deviceUuid;
        row.deviceName = segment->binding.deviceName;
        row.bleReady = m_pool && m_pool->isConnected(segment->binding.deviceUuid);
        row.liveSessionId = segment->liveSessionId;
        row.lastRxAt = segment->lastRxAt;
        row.lastGpsAt = segment->lastGpsAt;
        row.lastSaveAt = segment->lastSaveAt;
        row.lastError = segment->lastError;
        if (!row.lastError) {
            const auto offset = clockOffsetMs(segment->binding.deviceUuid, segment->binding.deviceName);
            if (offset && std::abs(*offset) > clockOffsetNoteMs)
                row.lastError = QStringLiteral("Часы GPS-трекера расходятся с планшетом на ")
                    + QString::number(*offset / 1000) + QStringLiteral("s · начало Live считаю по часам трекера");
        }
        row.receivedPackets = segment->receivedPackets;
        row.savedPoints = segment->savedPoints;
        row.totalDistanceM = segment->totalDistanceM;
        row.lastSpeedKmh = segment->lastGpsAt && segment->lastGpsAt->msecsTo(at) <= 5000 ? segment->lastSpeedKmh : 0.0;
        row.maxSpeedKmh = segment->maxSpeedKmh;
        row.avgSpeedKmh = segment->averageSpeedKmh();
        row.recoveryCount = segment->watchdogRecoveries;
        row.hasDataGap = segment->offlineSince.has_value();
        row.needsRecovery = segment->needsRecovery;
        rows.append(row);
    }
    return rows;
}

QList<TrackerLiveSessionModel> TeamTrackerLiveCoordinator::localLiveSessions() const
{
    const QDateTime at = now();
    QList<TrackerLiveSessionModel> rows;
    QSet<qint64> taken;
    for (const SegmentPtr &segment : currentSegments()) {
        TrackerLiveSessionModel row;
        qint64 id = segment->liveSessionId.value_or(0);
        if (!segment->liveSessionId) {
            id = LocalLiveSessionIds::allocate(m_teamId, segment->binding.playerId, taken);
            taken.insert(id);
        }
        row.id = id;
        row.playerId = segment->binding.playerId;
        row.playerName = segment->binding.playerName;
        row.deviceUuid = segment->binding.deviceUuid;
        row.deviceName = segment->binding.deviceName;
        row.status = !m_running || m_transitioningDevices.contains(segment->binding.deviceUuid) ? QStringLiteral("finished")
                                                                                                 : QStringLiteral("active");
        row.source = m_localOnly ? QStringLiteral("team_tracker_local_offline") : QStringLiteral("team_tracker_local");
        row.personalSession = false;
        row.activityType = QStringLiteral("football_field");
        const qint64 duration = std::max<qint64>(0, segment->startedAt.value_or(at).secsTo(segment->endedAt.value_or(at)));
        row.totalDistanceM = segment->totalDistanceM;
        row.maxSpeedKmh = segment->maxSpeedKmh;
        row.avgSpeedKmh = segment->averageSpeedKmh();
        row.meteragePerMin = duration > 0 ? segment->totalDistanceM / (double(duration) / 60.0) : 0.0;
        row.loadScore = segment->totalDistanceM / 100.0;
        row.durationSec = duration;
        if (segment->lastPoint) {
            row.lastLatitude = segment->lastPoint->latitude;
            row.lastLongitude = segment->lastPoint->longitude;
        }
        row.lastSpeedKmh = segment->lastGpsAt && segment->lastGpsAt->msecsTo(at) <= 5000 ? segment->lastSpeedKmh : 0.0;
        row.lastSeenAt = segment->lastGpsAt.value_or(segment->lastRxAt.value_or(at)).toUTC().toString(Qt::ISODateWithMs);
        rows.append(row);
    }
    return rows;
}

std::optional<qint64> TeamTrackerLiveCoordinator::clockOffsetMs(const QString &deviceUuid, const QString &deviceName) const
{
    const auto it = m_clockOffsetsMs.constFind(OfflineRecordMatcher::recoveryKey(deviceUuid, deviceName));
    return it == m_clockOffsetsMs.cend() ? std::nullopt : std::optional<qint64>(*it);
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
