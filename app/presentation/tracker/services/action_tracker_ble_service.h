#pragma once

#include "core/result.h"
#include "platform/ble_central.h"
#include "presentation/tracker/models/action_tracker_protocol.h"
#include "presentation/tracker/services/tracker_ble_async.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

// A GPS tracker seen by a scan or linked: platform id (trimmed; the MAC address on Linux),
// display name and the signal strength of the last sighting (0 for system-list devices).
struct ActionTrackerDevice
{
    QString id;
    QString name;
    int rssi = 0;

    friend bool operator==(const ActionTrackerDevice &, const ActionTrackerDevice &) = default;
};
Q_DECLARE_METATYPE(ActionTrackerDevice)

// The Bluetooth LE link to one GPS tracker, and the application's scanning of trackers.
//
// The link checks the adapter, connects through the application-wide connection queue,
// finds the pair of characteristics that carries the trackers' byte protocol, decodes every
// notification and writes commands one at a time. When the command channel is lost it gets
// it back without the user: directly by the tracker's id, failing that by a short scan that
// accepts only the same tracker. During a team Live (teamLiveGuardCount() above 0) a link of
// the Live never reconnects by itself and links outside it cannot connect at all.
//
// The scanning half is class-wide where it touches the radio: one exclusive scan queue for all
// BLE scans of the application, one managed platform scan, the snapshot of the last tracker
// scan and the runtime identity caches.
//
// Commands go only to a tracker whose Nordic UART service matched exactly, or to a device of
// an automatically found profile once it has answered the battery command with a valid reply.
// Every platform step has a time limit, so a device that stops answering never holds the
// connection queue, the scan queue or the write chain.
class ActionTrackerBleService : public QObject
{
    Q_OBJECT

public:
    explicit ActionTrackerBleService(QObject *parent = nullptr);
    ~ActionTrackerBleService() override;

    // --- the link ------------------------------------------------------------------------

    // Probes the adapter; logs when Bluetooth is off. A probe failure is the error.
    QCoro::Task<Status> init();

    // Single-flight adapter probe shared by every BLE user of the application.
    static QCoro::Task<Result<platform::BleAdapterState>> ensureBluetoothRuntimeReady();
    // The first adapter state the platform reports, waited for at most 2 s (unknown after).
    static QCoro::Task<Result<platform::BleAdapterState>> readAdapterState();

    // Links the tracker and asks for battery and GPS state and, optionally, the record list.
    QCoro::Task<Status> connect(ActionTrackerDevice target, bool inspectOfflineRecords = true,
                                bool requestHighConnectionPriority = true);
    // Opens the command channel when needed; false when it stays closed. Never fails.
    QCoro::Task<bool> ensureCommandChannel(bool allowScanFallback = true);
    // Closes the old link and reconnects (the pool's watchdog). Never fails.
    QCoro::Task<bool> forceReconnectCommandChannel(bool allowScanFallback, bool allowTeamLiveRescueScan);
    // Makes the command channel ready: directly, then by a rescue scan when allowed. Never fails.
    QCoro::Task<bool> ensureReadyForWrite(bool allowScanFallback = true, bool allowTeamLiveRescueScan = false,
                                          std::chrono::milliseconds directConnectTimeout = std::chrono::seconds(15));
    QCoro::Task<> disconnect(bool forgetTarget, QString logMessage = QStringLiteral("Отключение..."));

    QCoro::Task<Status> requestBatteryAndGpsState();
    // Writes 0x30; the whole list arrives through recordListReceived.
    QCoro::Task<Status> requestRecordList();
    QCoro::Task<Status> requestCurrentGpsCandidate();
    // Selects the record (its packets are decoded against it) and asks for its GPS file.
    QCoro::Task<Status> requestGpsRecord(ActionTrackerRecord record);
    void clearSelectedRecord();
    // Writes raw command bytes through the link's write queue (also the field calibration's
    // single-byte probes). Fails when the bytes could not be written.
    QCoro::Task<Status> write(QByteArray bytes);

    // Closes the link and forgets targets, records and seen devices (server bindings stay).
    QCoro::Task<> resetLocalState();
    // Closes everything once; later calls do nothing.
    QCoro::Task<> dispose();

    // Link state, as the pool and the screens read it.
    bool isCommandChannelOpen() const { return m_device && m_writeCharacteristic; }
    std::shared_ptr<platform::BleDevice> device() const { return m_device; }
    std::optional<platform::BleCharacteristic> writeCharacteristic() const { return m_writeCharacteristic; }
    std::optional<ActionTrackerDevice> connectedInfo() const { return m_connectedInfo; }
    std::optional<ActionTrackerDevice> lastKnownInfo() const { return m_lastKnownInfo; }
    std::optional<ActionTrackerRecord> selectedRecord() const { return m_selectedRecord; }
    bool livePollingActive() const { return m_livePollingActive; }
    void setLivePollingActive(bool active) { m_livePollingActive = active; }
    bool isConnecting() const { return m_connecting; }
    bool isDisposed() const { return m_disposed; }
    // The command pair came from the Nordic UART service (not found by properties).
    bool commandPairIsOfficial() const { return m_commandPairOfficial; }

    // On this desktop platform there is nothing to keep awake: does nothing, gives false.
    static bool setTrackerKeepScreenOn(bool on);
    // Team Lives polling trackers right now; while above 0 no new link connects and no scan runs.
    static void setTeamLiveGuard(bool active);
    static int teamLiveGuardCount();
    // When the last reconnect scan of any link started (none yet: invalid).
    static QDateTime lastReconnectScanAt();

    // --- scanning --------------------------------------------------------------------------

    // Finds trackers; the lists arrive through devicesChanged. `universalMode` only changes
    // the log texts. A stage error is logged and the scan goes on.
    QCoro::Task<Status> scan(bool universalMode, QStringList knownDeviceIds = {}, QStringList knownDeviceNames = {},
                             std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Every device this instance listed, strongest signal first, unfiltered.
    QList<ActionTrackerDevice> discoveredDevices() const;

    // Runs `job` (a callable giving QCoro::Task<Status>) after every scan job queued before
    // it, across the whole application: two scans never drive the radio at once.
    template <class Job>
    static auto runExclusiveBleScan(Job &&job) -> decltype(job())
    {
        return scanQueue().run(std::forward<Job>(job));
    }
    static QCoro::Task<Status> startManagedScan(bool androidUsesFineLocation, std::chrono::milliseconds timeout);
    static QCoro::Task<Status> stopManagedScan();
    static bool managedScanActive();

    // Name and identity rules (pure).
    static bool looksLikeTrackerName(const QString &name);
    static bool v5CardioName(const QString &name);
    static bool isProbableTracker(const ActionTrackerDevice &device, const QSet<QString> &knownIds,
                                  const QSet<QString> &knownNames);
    static bool matchesKnown(const QString &id, const QSet<QString> &knownIds, const QSet<QString> &knownNames,
                             const QString &name);
    static QString normalizeId(const QString &text);
    static QString normalizeName(const QString &text);
    static QString shortId(const QString &id);
    static QString safeBleName(const QString &advertisedName, const QString &id);
    static QString stableTrackerIdentity(const QString &name);
    static bool isMacForm(const QString &id);
    static int listPriority(const QString &name);

    // Runtime identities (for platforms whose ids are not MAC addresses).
    static std::optional<ActionTrackerDevice> recentRuntimeDeviceFor(const ActionTrackerDevice &device);
    static bool needsAppleRuntimeResolution(const QString &id);
    static std::optional<ActionTrackerDevice> cachedRuntimeDeviceFor(const ActionTrackerDevice &target);
    // A 4-second scan that answers the target itself or nothing.
    QCoro::Task<std::optional<ActionTrackerDevice>> scanForReconnect(ActionTrackerDevice target);

    // Silence after the last record-list packet that ends the reply.
    static constexpr std::chrono::milliseconds recordListQuietWindow{500};

    // Forgets the class-wide state (guard count, caches, scan snapshot, managed scan); for a
    // fresh BLE facility, as in tests.
    static void resetSharedState();

Q_SIGNALS:
    // The full sorted list of trackers (every emission).
    void devicesChanged(const QList<ActionTrackerDevice> &devices);
    // Every decoded notification of the linked tracker.
    void dataReceived(const ActionTrackerParseResult &result);
    // The whole record list of one reply: the records of all its packets, in order. With a
    // small MTU a tracker splits the list over several notifications, and the reply carries no
    // count and no end mark: it is complete once no further list packet has come for
    // recordListQuietWindow. A reply cut off by the loss of the link is dropped, never given
    // in part.
    void recordListReceived(const QList<ActionTrackerRecord> &records);
    // "[" + local ISO time + "] " + text.
    void logAdded(const QString &line);

private:
    struct CommandPair
    {
        std::optional<platform::BleCharacteristic> notifyCharacteristic;
        std::optional<platform::BleCharacteristic> writeCharacteristic;
        bool isOfficial = false;
    };

    static trackerble::SerialChain &scanQueue();

    void log(const QString &text);
    void emitDevices();

    QCoro::Task<Status> connectAndDiscover(std::shared_ptr<platform::BleDevice> handle, ActionTrackerDevice target,
                                           bool requestHighConnectionPriority,
                                           std::chrono::milliseconds connectTimeout = std::chrono::seconds(15));
    QCoro::Task<Status> connectAndDiscoverNow(std::shared_ptr<platform::BleDevice> handle, ActionTrackerDevice target,
                                              std::chrono::milliseconds connectTimeout,
                                              bool requestHighConnectionPriority);
    QCoro::Task<Status> connectAndDiscoverSteps(std::shared_ptr<platform::BleDevice> handle,
                                                ActionTrackerDevice target, std::chrono::milliseconds connectTimeout,
                                                bool requestHighConnectionPriority);
    CommandPair findCommandPair(const QList<platform::BleService> &services);
    std::shared_ptr<platform::BleDevice> makeHandle(const QString &id) const;

    void handlePacket(const ActionTrackerDevice &target, const platform::BleValue &value);
    void gatherRecordList(const QList<ActionTrackerRecord> &records);
    void finishRecordList();
    void dropRecordList(const QString &reason);
    void handleConnectionState(int generation, const ActionTrackerDevice &target, platform::BleConnectionState state);

    QCoro::Task<Status> writeNow(QByteArray bytes);
    QCoro::Task<platform::BleStatus> writeBytes(QByteArray bytes);
    bool commandsAllowed(const QByteArray &bytes) const;

    QCoro::Task<Result<int>> runScanStage(QString stage, std::chrono::milliseconds scanTimeout, bool showWeakCandidates,
                                     bool universalMode, QSet<QString> knownIds, QSet<QString> knownNames);
    void handleScanBatch(const QList<platform::BleScanResult> &batch, const QString &stage,
                         const QSet<QString> &knownIds, const QSet<QString> &knownNames);
    QCoro::Task<> addSystemOrPairedDevices(QSet<QString> knownIds, QSet<QString> knownNames);

    // Per-scan state (one scan of this instance at a time).
    struct ScanStageCounters
    {
        int service = 0;
        int prefix = 0;
        int known = 0;
        int candidates = 0;
    };
    QHash<QString, ActionTrackerDevice> m_scanCandidates;
    QHash<QString, ActionTrackerDevice> m_rawSightings;
    QHash<QString, QString> m_advertisedServices;
    ScanStageCounters m_stageCounters;

    QList<QString> m_deviceOrder;
    QHash<QString, ActionTrackerDevice> m_devices;
    std::shared_ptr<platform::BleDevice> m_device;
    std::optional<platform::BleCharacteristic> m_writeCharacteristic;
    platform::BleSubscription m_notifySubscription;
    platform::BleSubscription m_connectionStateSubscription;
    std::optional<ActionTrackerRecord> m_selectedRecord;
    // The record-list reply being gathered, packet by packet.
    std::optional<QList<ActionTrackerRecord>> m_recordListGather;
    int m_recordListPackets = 0;
    toolkit::ClockTimer *m_recordListQuiet = nullptr;
    bool m_connecting = false;
    bool m_requestHighConnectionPriority = true;
    bool m_livePollingActive = false;
    int m_connectionGeneration = 0;
    trackerble::SerialChain m_writeChain;
    bool m_disposed = false;
    std::optional<ActionTrackerDevice> m_connectedInfo;
    std::optional<ActionTrackerDevice> m_lastKnownInfo;

    // Safety of the command channel: a pair found by properties only carries commands once
    // the device answered the battery command (per device id).
    bool m_commandPairOfficial = false;
    QSet<QString> m_verifiedAutoProfileIds;
};
