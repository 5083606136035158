#include "presentation/tracker/live/team_tracker_live_coordinator.h"

#include "presentation/tracker/live/live_api_background.h"
#include "presentation/tracker/live/team_tracker_live_coordinator_p.h"
#include "presentation/tracker/live/live_upload_queue.h"
#include "presentation/tracker/live/local_live_session_ids.h"
#include "presentation/tracker/live/offline_gps_recovery.h"
#include "presentation/tracker/services/team_action_tracker_ble_pool.h"

#include <algorithm>
#include <cmath>

// Substituting a player during a running Live, and the read-only views of the Live.

using namespace teamlive;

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

