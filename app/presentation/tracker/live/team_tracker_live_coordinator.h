#pragma once

#include "core/result.h"
#include "presentation/tracker/live/team_tracker_binding.h"
#include "presentation/tracker/live/team_tracker_live_types.h"
#include "presentation/tracker/live/tracker_live_api.h"
#include "presentation/tracker/live/tracker_live_models.h"
#include "presentation/tracker/services/tracker_ble_async.h"

#include <QCborMap>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class LiveUploadQueue;
class OfflineGpsRecovery;
class TeamActionTrackerBlePool;
class TeamLiveRunStore;
struct TeamTrackerBleEvent;
namespace toolkit {
class ClockTimer;
}

// Runs one team Live of a tracker workspace: every bound tracker is polled in turn through the
// team's shared pool, each position is filtered, counted and uploaded, silent trackers are
// revived, players can be substituted, and the stop closes every player's recording into a
// final session whose gaps are later read back from the trackers' own memory.
//
// Local first: when the server cannot create the sessions the Live runs on local ids (never
// sent anywhere) and is registered once the server answers. A running or stopped-but-pending
// run is saved per club and team at each change and heartbeat; the team's next coordinator
// takes it over. Refusals come back as failed results whose text is meant for the user.
class TeamTrackerLiveCoordinator : public QObject
{
    Q_OBJECT

public:
    TeamTrackerLiveCoordinator(TrackerLiveApi api, QString bleLeaseToken, qint64 clubId,
                               std::function<void(const QString &)> onRecoveryChanged,
                               TeamActionTrackerBlePool *pool, qint64 teamId, QObject *parent = nullptr);
    ~TeamTrackerLiveCoordinator() override;

    qint64 clubId() const { return m_clubId; }
    qint64 teamId() const { return m_teamId; }
    std::optional<qint64> fieldId() const { return m_fieldId; }
    void setFieldId(std::optional<qint64> fieldId) { m_fieldId = fieldId; }
    bool isRunning() const { return m_running; }
    bool isStarting() const { return m_starting; }
    bool isLocalOnly() const { return m_localOnly; }
    bool stoppedRunPending() const { return m_stoppedRunPending; }
    QString clientSessionKey() const { return m_clientSessionKey; }
    std::optional<qint64> sharedRunId() const { return m_sharedRunId; }
    QString sharedMemberToken() const { return m_sharedMemberToken; }

    // `sharedRun` holds "run_id", "member_token" and "session_key" of a shared run, or is empty.
    QCoro::Task<Status> start(QList<TeamTrackerBinding> bindings, QCborMap sharedRun = {});
    // Concurrent callers share one stop; the later argument is ignored.
    QCoro::Task<Status> stop(bool createFinalSession);
    QCoro::Task<> dispose();
    QCoro::Task<Status> substitutePlayer(QString deviceUuid, TeamTrackerBinding binding);

    std::optional<TeamTrackerBinding> pendingReplacement(const QString &deviceUuid) const;
    QList<TeamTrackerBinding> substitutionBindings() const;
    QSet<qint64> activePlayerIds() const;
    // A server session only: a local id is never handed out for uploads.
    std::optional<qint64> liveSessionIdForPlayer(qint64 playerId) const;
    bool playerIsTransitioning(qint64 playerId) const;
    QList<qint64> finalSessionIds() const;
    std::optional<qint64> finalSessionIdForPlayerAt(qint64 playerId, const QDateTime &at) const;
    QList<TeamTrackerChannelDebug> debugRows() const;
    QList<TrackerLiveSessionModel> localLiveSessions() const;

    bool offlineRecoveryBusy() const;
    QCoro::Task<QList<QJsonObject>> loadRecoveryOverview(QList<TeamTrackerBinding> bindings);
    QCoro::Task<> recoverAllNow(QList<TeamTrackerBinding> bindings);
    QCoro::Task<> tryRecoverPendingForBinding(TeamTrackerBinding binding, bool force = false);

    // The tracker's clock offset seen live (decoding minus the tracker's time), by tracker.
    std::optional<qint64> clockOffsetMs(const QString &deviceUuid, const QString &deviceName) const;
    // Test and diagnostics view of every segment, closed ones first.
    QList<TrackerLiveSegment> segments() const;

private:
    using SegmentPtr = std::shared_ptr<TrackerLiveSegment>;

    QCoro::Task<Status> startNow(QList<TeamTrackerBinding> bindings, QCborMap sharedRun);
    QCoro::Task<Result<QList<QCborMap>>> startServerSessions(QList<TeamTrackerBinding> bindings, QDateTime startedAt);
    SegmentPtr segmentForRow(const QString &uuid, const QString &name, qint64 playerId) const;
    QCoro::Task<> cleanUpFailedStart();
    void startTimers();
    void stopTimers();

    void runGpsTick();
    QCoro::Task<> requestFromTracker(SegmentPtr segment);
    void onData(const TeamTrackerBleEvent &event);
    void intakePoint(const SegmentPtr &segment, const ActionTrackerGpsPoint &point, const QString &rawHex,
                     qint64 clockOffsetMs);
    void closeOpenGap(TrackerLiveSegment &segment, const QDateTime &at, bool gpsReturned);
    void sendGapDebug(const TrackerLiveSegment &segment, const QString &message, const QString &source);
    QCoro::Task<> runWatchdog();
    QCoro::Task<> runHeartbeat();

    QCoro::Task<Status> stopNow(bool createFinalSession);
    QCoro::Task<Status> resolvePendingStartsForStop();
    QCoro::Task<> finalizeStoppedRun();
    QCoro::Task<bool> registerLocalRunOnServer(bool force);
    QCoro::Task<> promoteActiveLocalLive(bool force);
    // Gives each runtime its server session from the rows (and the start time, at a start);
    // true when every runtime without a final session got one.
    bool applyServerSessionIds(const QList<QCborMap> &rows, std::optional<QDateTime> startedAt = std::nullopt);
    QCoro::Task<> pushLocalSummaryCheckpoint(SegmentPtr segment);
    // Stops a segment's server session with a final session; asks again for a reply without a
    // final id. Fails with the error text; sets `stopped` only once the server stopped it.
    QCoro::Task<Status> stopSegmentSession(SegmentPtr segment, bool createFinalSession, QDateTime end);
    QCoro::Task<Status> createRecoveryJob(SegmentPtr segment, QDateTime runStoppedAt, bool atStop);
    void giveUpSegments(const QList<SegmentPtr> &segments);
    QCoro::Task<Status> substituteNow(QString deviceUuid, TeamTrackerBinding binding);

    QList<SegmentPtr> allSegments() const;
    QList<SegmentPtr> currentSegments() const;
    qint64 allocateLocalId(qint64 playerId) const;
    void notifyRecoveryChanged(const QString &text);
    void sendDebugLog(const QString &message, qint64 playerId, const QString &source, const TrackerLiveSegment &segment,
                      const QCborMap &context);
    void persist();
    void restoreSavedRun();

    TrackerLiveApi m_api;
    QString m_bleLeaseToken;
    qint64 m_clubId = 0;
    qint64 m_teamId = 0;
    std::optional<qint64> m_fieldId;
    std::function<void(const QString &)> m_onRecoveryChanged;
    QPointer<TeamActionTrackerBlePool> m_pool;
    std::unique_ptr<TeamLiveRunStore> m_store;
    LiveUploadQueue *m_uploads = nullptr;
    OfflineGpsRecovery *m_recovery = nullptr;

    QStringList m_order; // trackers in binding order: the scheduler's round robin
    QHash<QString, SegmentPtr> m_runtimes;
    QList<SegmentPtr> m_closedSegments;
    QHash<QString, TeamTrackerBinding> m_pendingReplacements;
    QSet<QString> m_transitioningDevices;
    QHash<QString, QDateTime> m_substitutionStartedAt;
    QHash<QString, qint64> m_clockOffsetsMs; // by recovery key
    QMetaObject::Connection m_dataConnection;
    toolkit::ClockTimer *m_heartbeatTimer = nullptr;
    toolkit::ClockTimer *m_gpsTimer = nullptr;
    toolkit::ClockTimer *m_watchdogTimer = nullptr;
    int m_gpsCursor = 0;
    bool m_heartbeatInFlight = false;
    bool m_watchdogInFlight = false;
    bool m_running = false;
    bool m_starting = false;
    bool m_localOnly = false;
    bool m_registeringLocalRun = false;
    bool m_stoppedRunPending = false;
    std::optional<QDateTime> m_localRunStoppedAt;
    QString m_clientSessionKey;
    std::optional<qint64> m_sharedRunId;
    QString m_sharedMemberToken;
    std::optional<QDateTime> m_lastLocalRegistrationAt;
    bool m_disposed = false;
    std::optional<trackerble::Signal> m_substitution; // the substitution under way
    bool m_stopping = false;
    std::optional<trackerble::Completer<Status>> m_stopFuture; // the stop under way, shared
};
