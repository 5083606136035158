#pragma once

#include "core/result.h"
#include "presentation/tracker/live/team_tracker_binding.h"
#include "presentation/tracker/live/tracker_live_models.h"
#include "presentation/tracker/services/tracker_live_requests.h"

#include <QCborArray>
#include <QCborMap>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

struct HeartRateSample;

// A tracker a tablet claims for itself; the server names the busy ones by `clientKey`.
struct BleTrackerLeaseDevice
{
    QString clientKey;
    QString deviceUuid;
    QString deviceName;
};

// This tablet's place in a Live shared by several tablets, as the shared-run calls name it.
struct SharedLiveMember
{
    qint64 teamId = 0;
    qint64 runId = 0;
    QString sessionKey;
    QString memberToken;
    QString leaseToken;
};

// The start of a team Live: one server session per binding.
struct TeamLiveSessionsRequest
{
    qint64 clubId = 0;
    qint64 teamId = 0;
    std::optional<qint64> fieldId;
    bool fieldRequired = false;
    QList<TeamTrackerBinding> bindings;
    QString clientSessionKey;
    qint64 startedAtMs = 0;
    QString leaseToken;
    std::optional<qint64> sharedRunId;        // empty outside a shared Live
    std::optional<QString> sharedMemberToken; // likewise
};

struct TrackerDebugLogEntry
{
    qint64 teamId = 0;
    std::optional<qint64> playerId;
    std::optional<qint64> liveSessionId;
    QString level;
    QString source;
    std::optional<QString> platform; // the client's own label when empty
    std::optional<QString> appVersion;
    std::optional<QString> deviceUuid;
    std::optional<QString> deviceName;
    QString message;
    std::optional<QString> rawHex;
    std::optional<QCborMap> context;
};

struct OfflineRecoveryJobRequest
{
    qint64 liveSessionId = 0;
    std::optional<qint64> finalSessionId;
    qint64 teamId = 0;
    qint64 playerId = 0;
    QString deviceUuid;
    QString deviceName;
    qint64 liveStartedMs = 0;
    qint64 liveStoppedMs = 0;
    QCborArray gaps; // {"from_ms", "to_ms"} objects
};

// Client of the team Live on the tracker server: live sessions, points, heart-rate samples and
// metric snapshots, the live state, events and periods, device leases, a Live shared by
// several tablets, offline-recovery jobs and the remote debug log. One request per operation,
// never repeated, no cache; calls may overlap and their replies come in any order.
//
// Every operation fails with a message when the request cannot be sent, its time limit runs
// out, the body is empty or holds no JSON object, the object says "success": false or
// "status": "error", or the server answers with a status from 400 (the body's error text
// when it has one, else "Сервер ответил ошибкой HTTP " + status). Absent optional values are
// sent as JSON null; truth values as 1 and 0. The instance must outlive its operations.
class TrackerLiveApi
{
public:
    static constexpr std::chrono::milliseconds getTimeout{8000};
    static constexpr std::chrono::milliseconds postTimeout{25000};
    static inline const QString platformLabel = QStringLiteral("linux");

    // The tracker API base from the settings.
    TrackerLiveApi();
    explicit TrackerLiveApi(QString baseUrl);

    const QString &baseUrl() const { return m_requests.baseUrl(); }

    // --- Reading ---
    // The team's rows (the server is asked to leave personal Lives out); a "sessions" element
    // that is no object fails.
    QCoro::Task<Result<QList<TrackerLiveSessionModel>>> loadTeamLiveState(qint64 teamId,
                                                                         std::optional<qint64> fieldId = std::nullopt);
    // The latest 180 lines.
    QCoro::Task<Result<QList<QCborMap>>> loadDebugLogs(qint64 teamId);
    // "periods", else "items"; a server without the periods endpoint gives an empty list.
    QCoro::Task<Result<QList<QCborMap>>> loadLivePeriods(qint64 liveSessionId);
    // The limit is kept within 100..1200.
    QCoro::Task<Result<TrackerLiveEventsPage>> loadTeamLiveEvents(qint64 afterPointId, int limit, qint64 teamId);
    // Open jobs of one tracker; elements that are no objects are skipped.
    QCoro::Task<Result<QList<QCborMap>>> loadPendingOfflineRecoveryJobs(QString deviceName, QString deviceUuid,
                                                                        qint64 teamId);

    // --- Sessions, points, samples ---
    // The rows of "sessions" (non-objects skipped): "device_uuid", "device_name", "player_id",
    // "live_session_id" or "id".
    QCoro::Task<Result<QList<QCborMap>>> startTeamLiveSessions(TeamLiveSessionsRequest request);
    // The new live session's id ("live_session_id", else "id", as decimal text); 0 when absent.
    QCoro::Task<Result<qint64>> startLiveSession(qint64 clubId, QString deviceName, QString deviceUuid,
                                                 bool fieldRequired, qint64 playerId, QString source, qint64 teamId,
                                                 std::optional<qint64> batteryPercent = std::nullopt,
                                                 std::optional<qint64> fieldId = std::nullopt);
    // The reply; the final recording is "final_session_id", else "session_id".
    QCoro::Task<Result<QCborMap>> stopLiveSession(bool createFinalSession, qint64 liveSessionId);
    QCoro::Task<Status> heartbeatLiveSession(qint64 liveSessionId, QString statusText = QStringLiteral("waiting_gps"));
    QCoro::Task<Result<QCborMap>> saveLivePoint(TrackerLivePointPayload payload);
    QCoro::Task<Result<QCborMap>> saveHeartRateSample(qint64 clubId, qint64 playerId, const HeartRateSample &sample,
                                                      qint64 teamId, std::optional<qint64> liveSessionId = std::nullopt,
                                                      std::optional<qint64> sessionId = std::nullopt);
    QCoro::Task<Result<QCborMap>> saveLiveMetricSnapshot(QCborMap snapshot);
    QCoro::Task<Status> syncTrackerBinding(std::optional<qint64> batteryPercent, qint64 clubId, QString deviceName,
                                           QString deviceUuid, qint64 playerId, qint64 teamId);
    QCoro::Task<Status> sendDebugLog(TrackerDebugLogEntry entry);

    // --- Device leases ---
    // The reply; busyClientKeys() reads which trackers another tablet holds.
    QCoro::Task<Result<QCborMap>> claimBleTrackerLeases(QList<BleTrackerLeaseDevice> devices, QString leaseToken,
                                                        qint64 teamId);
    QCoro::Task<Status> heartbeatBleTrackerLeases(QString leaseToken, qint64 teamId);
    QCoro::Task<Status> releaseBleTrackerLeases(QString leaseToken, qint64 teamId);
    // The trimmed "client_key" of every "busy" entry.
    static QSet<QString> busyClientKeys(const QCborMap &claimReply);

    // --- A Live shared by several tablets ---
    // "run_id", "session_key", "member_token".
    QCoro::Task<Result<QCborMap>> createSharedTeamLive(QString leaseToken, qint64 clubId, std::optional<qint64> matchId,
                                                       qint64 teamId);
    // "request_id", "request_token".
    QCoro::Task<Result<QCborMap>> requestSharedTabletJoin(QString leaseToken, std::optional<qint64> matchId,
                                                          qint64 teamId);
    // "status"; when "approved", also "run_id", "session_key", "member_token".
    QCoro::Task<Result<QCborMap>> pollSharedTabletJoin(QString leaseToken, qint64 requestId, QString requestToken,
                                                       qint64 teamId);
    QCoro::Task<Result<QCborMap>> decideSharedTabletJoin(bool approve, SharedLiveMember member, qint64 requestId);
    QCoro::Task<Result<QCborMap>> loadSharedTeamLiveStatus(SharedLiveMember member, QStringList cardioNames = {},
                                                           QList<qint64> cardioPlayerIds = {});
    QCoro::Task<Status> registerSharedCardio(SharedLiveMember member, QString deviceName, qint64 liveSessionId,
                                             qint64 playerId);
    QCoro::Task<Result<QCborMap>> finishSharedCollector(SharedLiveMember member);
    QCoro::Task<Result<QCborMap>> recordSharedReplacement(SharedLiveMember member, QString deviceName,
                                                          QString eventKey, qint64 newPlayerId, qint64 oldPlayerId,
                                                          bool transferCardio);

    // --- Offline-recovery jobs ---
    // The job id ("job_id" as decimal text); 0 when absent.
    QCoro::Task<Result<qint64>> createOfflineRecoveryJob(OfflineRecoveryJobRequest request);
    QCoro::Task<Status> markOfflineRecoveryWaiting(qint64 jobId, QString message);
    QCoro::Task<Status> uploadOfflineRecoveryChunk(qint64 jobId, QCborArray points, QCborMap record, bool reset);
    // The reply; "inserted_points" tells how many were stored.
    QCoro::Task<Result<QCborMap>> finalizeOfflineRecovery(qint64 jobId, QCborMap record);

    // --- Keys made on this side ---
    // "tablet_" + team + "_" + user + "_" + UTC microseconds + "_" + a secure random below 2^31.
    static QString makeLeaseToken(qint64 teamId, qint64 userId);
    // A substitution's key: 16 hex digits of UTC microseconds, then 16 of a secure random below
    // 2^32, both zero-padded.
    static QString makeSharedEventKey();

private:
    QCoro::Task<Result<QCborMap>> get(QString path, QueryItems query) const;
    QCoro::Task<Result<QCborMap>> post(QString path, QCborMap body,
                                       std::chrono::milliseconds timeout = postTimeout) const;

    TrackerLiveRequests m_requests;
};
