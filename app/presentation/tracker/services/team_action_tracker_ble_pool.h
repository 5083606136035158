#pragma once

#include "core/result.h"
#include "presentation/tracker/models/action_tracker_protocol.h"
#include "presentation/tracker/services/action_tracker_ble_service.h"
#include "presentation/tracker/services/tracker_ble_async.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

// A decoded packet of one tracker of the pool. Id and name are those of the device given to
// the connect that linked it.
struct TeamTrackerBleEvent
{
    QString deviceUuid;
    QString deviceName;
    ActionTrackerParseResult result;
};
Q_DECLARE_METATYPE(TeamTrackerBleEvent)

struct TeamTrackerBleLog
{
    QString deviceUuid;
    QString deviceName;
    QString message;
};
Q_DECLARE_METATYPE(TeamTrackerBleLog)

// The Bluetooth LE links to all GPS trackers of one team, shared by the screens of that team.
//
// All commands of all trackers (connects, position and battery requests, record lists,
// downloads, keep-alive pings, watchdog reconnects) run one at a time through the pool's
// command queue, and at most one current-position request is outstanding in the whole pool:
// a reply is matched to it by the tracker it came from. Between Lives an idle keep-alive pings
// ready trackers and quietly revives lost links; while a team Live polls (livePolling) no new
// link may be opened, record lists and downloads are refused and the keep-alive rests.
class TeamActionTrackerBlePool : public QObject
{
    Q_OBJECT

public:
    explicit TeamActionTrackerBlePool(QObject *parent = nullptr);
    ~TeamActionTrackerBlePool() override;

    // One pool per key (the workspace uses club id + ":" + team id), counted per user.
    static TeamActionTrackerBlePool *acquireShared(const QString &key);
    // The last user's release disposes the pool once no background work holds it.
    static QCoro::Task<> releaseShared(QString key);
    static TeamActionTrackerBlePool *sharedPool(const QString &key);
    static int sharedUserCount(const QString &key);

    QList<ActionTrackerDevice> connectedInfos() const;
    int connectedCount() const { return int(connectedInfos().size()); }
    bool isConnected(const QString &id) const;
    ActionTrackerBleService *serviceFor(const QString &id) const;
    bool offlineTransferActive() const;
    bool livePolling() const { return m_livePolling; }
    bool watchdogRecoveryActive() const { return m_watchdogRecoveryActive; }
    bool isDisposed() const { return m_disposed; }
    QStringList deviceIds() const { return m_order; }
    qint64 orphanLivePackets() const { return m_orphanLivePackets; }
    qint64 crossRoutedPackets() const { return m_crossRoutedPackets; }

    // Links one tracker (1 to 4 attempts; queued).
    QCoro::Task<Status> connect(ActionTrackerDevice device, int maxAttempts = 4);
    // Links, one after the other, each device whose link is not ready; the first error ends it.
    QCoro::Task<Status> ensureConnected(QList<ActionTrackerDevice> devices);
    // One-attempt connect for the recovery after a stop; true when ready.
    QCoro::Task<bool> ensureRecoveryConnection(QString id, QString name);
    // Watchdog reconnect of one tracker; single-flight; true when the channel came back.
    QCoro::Task<bool> recoverConnection(QString id, QString reason);
    // One current-position request with a 350 ms reply window; the point arrives on dataReceived.
    QCoro::Task<Status> requestCurrentGps(QString id);
    QCoro::Task<Status> requestBattery(QString id);
    // The full record list (outside a Live only); 12 s for the reply.
    QCoro::Task<Result<QList<ActionTrackerRecord>>> requestRecordListFor(QString id);
    // Reads one finished record from the tracker's memory: points in the order received.
    QCoro::Task<Result<QList<ActionTrackerGpsPoint>>> downloadFinishedRecord(QString id, ActionTrackerRecord record);

    void setLivePolling(bool on);
    // Breaks off running record lists and downloads for a new Live; gives their trackers.
    QCoro::Task<Result<QList<ActionTrackerDevice>>> pauseOfflineRecoveryForLive();

    void retainBackgroundWork();
    void releaseBackgroundWork();
    qint64 backgroundWorkHolds() const { return m_backgroundWorkHolds; }

    QCoro::Task<> disconnect(QString id);
    QCoro::Task<QList<ActionTrackerDevice>> disconnectExcept(QSet<QString> keep);
    QCoro::Task<> disconnectAll();
    QCoro::Task<> dispose();

Q_SIGNALS:
    // Decoded packets of all trackers, after routing.
    void dataReceived(const TeamTrackerBleEvent &event);
    void logReceived(const TeamTrackerBleLog &line);
    // connectedCount after every change.
    void stateChanged(int connectedCount);

private:
    struct Connection;
    struct PendingGpsPoll
    {
        QString deviceUuid;
        qint64 seq = 0;
        trackerble::Signal completer;
    };

    template <class Action>
    auto serializedCommand(Action &&action) -> decltype(action())
    {
        return m_commandQueue.run(std::forward<Action>(action));
    }

    QCoro::Task<Status> connectNow(ActionTrackerDevice device, int maxAttempts);
    QCoro::Task<Status> dropFailedConnection(std::shared_ptr<Connection> connection, QString error);
    void subscribe(const std::shared_ptr<Connection> &connection, const ActionTrackerDevice &device);
    void unsubscribe(Connection &connection);
    void routePacket(const std::shared_ptr<Connection> &connection, const QString &id, const QString &name,
                     const ActionTrackerParseResult &result);
    void forwardLog(const std::shared_ptr<Connection> &connection, const QString &id, const QString &name,
                    const QString &line);
    static bool isReady(const Connection &connection);
    static bool isAndroidGatt133(const QString &error);
    static bool isExpectedAppleRecoveryWait(const QString &error);

    void ensureIdleKeepAlive();
    void runIdleKeepAliveTick();
    void stopIdleKeepAlive();

    void emitData(const QString &id, const QString &name, const ActionTrackerParseResult &result);
    void emitLog(const QString &id, const QString &name, const QString &message);
    void notifyState();

    QStringList m_order;
    QHash<QString, std::shared_ptr<Connection>> m_connections;
    bool m_disposed = false;
    toolkit::ClockTimer *m_idleKeepAliveTimer = nullptr;
    trackerble::SerialChain m_commandQueue;
    bool m_connectInProgress = false;
    bool m_livePolling = false;
    bool m_watchdogRecoveryActive = false;
    std::optional<QString> m_watchdogRecoveryDeviceId;
    QDateTime m_lastRescueScanAt;
    qint64 m_backgroundWorkHolds = 0;
    qint64 m_idleKeepAliveCursor = 0;
    std::optional<PendingGpsPoll> m_pendingGpsPoll;
    qint64 m_gpsPollSeq = 0;
    qint64 m_orphanLivePackets = 0;
    qint64 m_crossRoutedPackets = 0;
};
