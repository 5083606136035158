#include "presentation/tracker/live/team_tracker_live_coordinator.h"

#include "presentation/tracker/live/live_api_background.h"
#include "presentation/tracker/live/team_tracker_live_coordinator_p.h"
#include "presentation/tracker/live/live_upload_queue.h"
#include "presentation/tracker/live/offline_gps_recovery.h"
#include "presentation/tracker/services/action_tracker_ble_service.h"
#include "presentation/tracker/services/team_action_tracker_ble_pool.h"

// The stop of a team Live, the registration of a Live that ran on local ids, the completion of a
// stopped run whose final sessions or recovery jobs the server has not given yet, and dispose.

using namespace teamlive;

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

