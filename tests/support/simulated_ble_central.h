#pragma once

#include "platform/ble_central.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace testing {

class SimulatedBleCentral;
class SimulatedBleDevice;

// A Bluetooth LE peripheral in the simulated radio: its advertisement, its GATT table and the
// link to it. Subclasses speak a device's bytes (see simulated_ble_peripherals.h). All time is
// the application clock, so a test moves it with ManualClock.
class SimulatedBlePeripheral : public QObject, public std::enable_shared_from_this<SimulatedBlePeripheral>
{
    Q_OBJECT

public:
    // How the peripheral answers one kind of request.
    enum class Answer {
        normally,
        refuses, // fails after the latency with the configured error
        hangs,   // never answers, whatever time limit the caller gave
    };

    SimulatedBlePeripheral(QString id, QString name);
    ~SimulatedBlePeripheral() override;

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // The name in the advertisement (may differ from the GATT name, or be empty).
    QString advertisedName() const { return m_advertisedName; }
    void setAdvertisedName(const QString &name) { m_advertisedName = name; }
    QStringList advertisedServices() const { return m_advertisedServices; }
    void setAdvertisedServices(const QStringList &uuids) { m_advertisedServices = uuids; }
    int rssi() const { return m_rssi; }
    void setRssi(int rssi) { m_rssi = rssi; }
    // What else the advertisement carries: service-data entries and manufacturer data.
    int advertisedServiceDataCount() const { return m_serviceDataCount; }
    void setAdvertisedServiceDataCount(int count) { m_serviceDataCount = count; }
    QByteArray advertisedManufacturerData() const { return m_manufacturerData; }
    void setAdvertisedManufacturerData(const QByteArray &data) { m_manufacturerData = data; }

    // Out of range: no advertisements, connects run into their time-out, and a live link drops.
    bool inRange() const { return m_inRange; }
    void setInRange(bool inRange);

    // The link.
    platform::BleConnectionState linkState() const { return m_linkState; }
    bool isConnected() const { return m_linkState == platform::BleConnectionState::connected; }
    void dropLink();
    // Drops the link right after the n-th notification sent from now on (n from 1).
    void dropLinkAtPacket(int n);
    int connectCount() const { return m_connectCount; }

    // Answers, with the error that a refusal gives.
    void setConnectAnswer(Answer answer, platform::BleErrorCode code = platform::BleErrorCode::operationFailed,
                          const QString &message = QStringLiteral("GATT connect failed"));
    void setDiscoveryAnswer(Answer answer);
    void setNotifyAnswer(Answer answer);
    void setWriteAnswer(Answer answer, platform::BleErrorCode code = platform::BleErrorCode::operationFailed,
                        const QString &message = QStringLiteral("GATT write failed"));
    // The next `count` writes fail with this error; later ones go through again.
    void failNextWrites(int count, platform::BleErrorCode code, const QString &message);
    void setReadAnswer(Answer answer, const QString &message = QStringLiteral("GATT read failed"));

    // Time from a request to its answer, and from a command to the first notification.
    void setLatency(std::chrono::milliseconds latency) { m_latency = latency; }
    std::chrono::milliseconds latency() const { return m_latency; }
    void setConnectLatency(std::chrono::milliseconds latency) { m_connectLatency = latency; }
    // The ATT MTU of the link: a notification carries at most mtu - 3 bytes.
    void setMtu(int mtu) { m_mtu = mtu; }
    int mtu() const { return m_mtu; }
    int maxPayload() const { return m_mtu - 3; }

    // The GATT table (device ids filled in).
    QList<platform::BleService> services() const;
    bool notificationsEnabled(const QString &characteristicUuid) const;

Q_SIGNALS:
    void linkStateChanged(platform::BleConnectionState state);

protected:
    // Filled by subclasses.
    QList<platform::BleService> m_services;

    virtual void onWrite(const QString &serviceUuid, const QString &characteristicUuid, const QByteArray &value);
    virtual std::optional<QByteArray> onRead(const QString &serviceUuid, const QString &characteristicUuid);
    virtual void onNotificationsChanged(const QString &characteristicUuid, bool enabled);
    virtual void onLinkLost();

    // Sends a notification `delay` from now (after the latency when not given). `sourceId`
    // makes the platform report another device as its sender. Nothing is sent once the link
    // that was up when it was queued has gone.
    void sendNotification(const QString &serviceUuid, const QString &characteristicUuid, const QByteArray &value,
                          std::optional<std::chrono::milliseconds> delay = std::nullopt,
                          const QString &sourceId = {});
    SimulatedBleCentral *central() const { return m_central; }
    int linkEpoch() const { return m_linkEpoch; }

private:
    friend class SimulatedBleCentral;
    friend class SimulatedBleDevice;

    void setLinkState(platform::BleConnectionState state);
    void deliverNow(const platform::BleValue &value);

    QString m_id;
    QString m_name;
    QString m_advertisedName;
    QStringList m_advertisedServices;
    int m_rssi = -60;
    int m_serviceDataCount = 0;
    QByteArray m_manufacturerData;
    bool m_inRange = true;
    platform::BleConnectionState m_linkState = platform::BleConnectionState::disconnected;
    int m_linkEpoch = 0;
    int m_connectCount = 0;
    int m_dropAtPacket = 0; // 0: not armed
    int m_packetsSinceArmed = 0;
    QSet<QString> m_enabledNotifications;

    Answer m_connectAnswer = Answer::normally;
    platform::BleError m_connectError;
    Answer m_discoveryAnswer = Answer::normally;
    Answer m_notifyAnswer = Answer::normally;
    Answer m_writeAnswer = Answer::normally;
    platform::BleError m_writeError;
    int m_failingWrites = 0;
    platform::BleError m_failingWriteError;
    Answer m_readAnswer = Answer::normally;
    QString m_readError;

    std::chrono::milliseconds m_latency{20};
    std::chrono::milliseconds m_connectLatency{300};
    int m_mtu = 247;

    SimulatedBleCentral *m_central = nullptr;
};

// The simulated Bluetooth LE central: the platform facility that the device layer talks to in
// tests. It sees the peripherals added to it, scans them in batches, keeps one handle per id
// and writes a journal of every request, in order, for the tests to check.
class SimulatedBleCentral final : public platform::BleCentral, public std::enable_shared_from_this<SimulatedBleCentral>
{
public:
    SimulatedBleCentral();
    ~SimulatedBleCentral() override;

    // Creates a central and publishes it as the platform's BLE facility.
    static std::shared_ptr<SimulatedBleCentral> install();
    // Withdraws the published facility (the layer then finds no BLE channel).
    static void uninstall();

    // Configuration.
    void setSupported(bool supported) { m_supported = supported; }
    // Reports the state to listeners; nothing means the platform has not told it yet.
    void setAdapterState(std::optional<platform::BleAdapterState> state);
    void setPermissionStatus(const QString &status) { m_permissionStatus = status; }
    void setIdentifiersAreAddresses(bool addresses) { m_identifiersAreAddresses = addresses; }
    void setScanBatchInterval(std::chrono::milliseconds interval) { m_batchInterval = interval; }
    void failNextScanStart(const QString &message) { m_scanStartFailure = message; }
    // While set, a scan start or stop is recorded and then never answered.
    void setScanStartHangs(bool hangs) { m_scanStartHangs = hangs; }
    void setScanStopHangs(bool hangs) { m_scanStopHangs = hangs; }
    void setCachedName(const QString &deviceId, const QString &name) { m_cachedNames.insert(deviceId, name); }
    void setSystemDeviceIds(const QStringList &ids) { m_systemDeviceIds = ids; }
    void setSystemListHangs(bool hangs) { m_systemListHangs = hangs; }
    void setSystemListFailure(const QString &message) { m_systemListFailure = message; }

    void addPeripheral(const std::shared_ptr<SimulatedBlePeripheral> &peripheral);
    void removePeripheral(const QString &id);
    SimulatedBlePeripheral *peripheral(const QString &id) const;

    // Observation.
    QStringList journal() const { return m_journal; }
    QStringList journalMatching(const QString &prefix) const;
    // The application-clock time (elapsed ms) of each journal entry.
    QList<qint64> journalTimes() const { return m_journalTimes; }
    qint64 timeOf(const QString &entry, int occurrence = 0) const;
    void clearJournal()
    {
        m_journal.clear();
        m_journalTimes.clear();
    }
    void record(const QString &entry);
    int scanStartCount() const { return m_scanStarts; }
    int scanStopCount() const { return m_scanStops; }
    QList<std::chrono::milliseconds> scanDurations() const { return m_scanDurations; }
    // The largest number of platform connects that were running at the same time.
    int maxConcurrentConnects() const { return m_maxConcurrentConnects; }

    // platform::BleCentral
    bool isSupported() const override { return m_supported; }
    std::optional<platform::BleAdapterState> adapterState() const override { return m_adapterState; }
    QString permissionStatus() const override { return m_permissionStatus; }
    bool identifiersAreAddresses() const override { return m_identifiersAreAddresses; }
    QCoro::Task<platform::BleStatus> startScan(std::chrono::milliseconds duration, QStringList serviceUuids,
                                               bool androidUsesFineLocation) override;
    QCoro::Task<platform::BleStatus> stopScan() override;
    bool isScanning() const override { return m_scanning; }
    QString cachedName(const QString &deviceId) const override { return m_cachedNames.value(deviceId); }
    QCoro::Task<platform::BleResult<QStringList>> connectedDeviceIds() override;
    QCoro::Task<platform::BleResult<QStringList>> systemDeviceIds() override;
    std::shared_ptr<platform::BleDevice> device(const QString &deviceId) override;

private:
    friend class SimulatedBlePeripheral;
    friend class SimulatedBleDevice;

    QCoro::Task<> runScan(int epoch, std::chrono::milliseconds duration);
    void publishBatch();
    void linkStateChanged(const QString &id, platform::BleConnectionState state);
    void deliver(const QString &toDeviceId, const platform::BleValue &value);

    bool m_supported = true;
    std::optional<platform::BleAdapterState> m_adapterState = platform::BleAdapterState::on;
    QString m_permissionStatus = QStringLiteral("granted");
    bool m_identifiersAreAddresses = true;
    std::chrono::milliseconds m_batchInterval{500};
    QString m_scanStartFailure;
    bool m_scanStartHangs = false;
    bool m_scanStopHangs = false;
    QHash<QString, QString> m_cachedNames;
    QStringList m_systemDeviceIds;
    bool m_systemListHangs = false;
    QString m_systemListFailure;

    QList<std::shared_ptr<SimulatedBlePeripheral>> m_peripherals;
    std::map<QString, std::weak_ptr<SimulatedBleDevice>> m_handles;

    bool m_scanning = false;
    int m_scanEpoch = 0;
    int m_scanStarts = 0;
    int m_scanStops = 0;
    QList<std::chrono::milliseconds> m_scanDurations;
    int m_connectsInFlight = 0;
    int m_maxConcurrentConnects = 0;
    QStringList m_journal;
    QList<qint64> m_journalTimes;
};

} // namespace testing
