#pragma once

#include "presentation/tracker/live/offline_record_matcher.h"
#include "presentation/tracker/live/team_tracker_binding.h"
#include "presentation/tracker/live/tracker_live_api.h"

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
#include <optional>

class TeamActionTrackerBlePool;
namespace toolkit {
class ClockTimer;
}

// Reads the gaps of a saved Live back from the trackers' own memory once no Live runs: lists
// a tracker's pending jobs on the server, connects it, picks the recording that covers each
// job's window (allowing for a tracker clock that is off), downloads it, uploads the window's
// points in chunks and finalises the job. Retried every 30 s while anything is pending; holds
// the team's tracker pool meanwhile, also after the workspace is closed.
class OfflineGpsRecovery : public QObject
{
    Q_OBJECT

public:
    // What the recovery needs of the coordinator that owns it.
    struct Host
    {
        std::function<bool()> liveActive;        // a Live runs or is starting
        std::function<bool()> stoppedRunPending; // a stopped run waits for the server
        std::function<QCoro::Task<>()> finalizeStoppedRun;
        std::function<void(const QString &)> notify;
        std::function<std::optional<qint64>(const QString &recoveryKey)> clockOffsetMs;
        std::function<void()> changed; // pending state changed: worth saving
    };

    OfflineGpsRecovery(TrackerLiveApi api, TeamActionTrackerBlePool *pool, qint64 teamId, QString bleLeaseToken,
                       Host host, QObject *parent = nullptr);
    ~OfflineGpsRecovery() override;

    QCoro::Task<> tryRecoverPendingForBinding(TeamTrackerBinding binding, bool force = false);
    QCoro::Task<> recoverBindingsSequentially(QList<TeamTrackerBinding> bindings, bool force = false);
    QCoro::Task<> recoverAllNow(QList<TeamTrackerBinding> bindings);
    QCoro::Task<QList<QJsonObject>> loadRecoveryOverview(QList<TeamTrackerBinding> bindings);
    bool busy() const;

    void rememberBinding(const TeamTrackerBinding &binding);
    void markPending(const TeamTrackerBinding &binding);
    void clearPending(const TeamTrackerBinding &binding);
    void ensurePersistentLease();
    void releasePersistentLeaseIfIdle();
    void ensureRetryTimer();
    void cancelRetryTimer();
    bool retryTimerActive() const;
    void setDisposed() { m_disposed = true; }

    bool hasPending() const { return !m_pendingKeys.isEmpty(); }
    int activeRecoveries() const { return int(m_activeRecoveries); }
    QList<TeamTrackerBinding> rememberedBindings() const;
    QStringList pendingKeys() const { return QStringList(m_pendingKeys.cbegin(), m_pendingKeys.cend()); }
    void restore(const QList<TeamTrackerBinding> &bindings, const QStringList &pendingKeys);

    // Forgets the process-wide in-flight and spacing state (tests).
    static void resetSharedState();

private:
    enum class JobEnd { next, interrupted };

    QCoro::Task<> runRecovery(TeamTrackerBinding binding, QString sharedKey);
    QCoro::Task<JobEnd> recoverJob(const TeamTrackerBinding &binding, const QCborMap &job);
    QCoro::Task<Result<QList<ActionTrackerRecord>>> requestRecordListWithRetry(QString deviceUuid);
    QCoro::Task<> runRetryTick();
    bool interrupted() const;
    QString sharedKeyFor(const TeamTrackerBinding &binding) const;
    void debugLog(const QString &level, const QString &message, const QString &source,
                  const TeamTrackerBinding &binding, const QCborMap &context = {});
    void markWaiting(qint64 jobId, const QString &message);

    TrackerLiveApi m_api;
    QPointer<TeamActionTrackerBlePool> m_pool;
    qint64 m_teamId = 0;
    QString m_bleLeaseToken;
    Host m_host;
    toolkit::ClockTimer *m_retryTimer = nullptr;
    bool m_tickInFlight = false;
    QStringList m_bindingOrder;
    QHash<QString, TeamTrackerBinding> m_bindings;
    QSet<QString> m_pendingKeys;
    qint64 m_activeRecoveries = 0;
    bool m_holdsLease = false;
    bool m_disposed = false;
};
