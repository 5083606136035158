#pragma once

#include "core/result.h"
#include "platform/ble_central.h"
#include "presentation/tracker/services/tracker_ble_async.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A heart-rate belt seen or connected.
struct HeartRateBleDevice
{
    QString id;
    QString name;
    int rssi = 0;
    bool hasHeartRateService = false; // Heart Rate UUIDs seen, or connected as a belt
    bool isBleCandidate = false;      // listed only for its signal or in diagnostic mode

    // The same id and name as a proven belt: Heart Rate true, candidate false.
    HeartRateBleDevice copyWith(std::optional<int> newRssi = std::nullopt) const
    {
        return HeartRateBleDevice{id, name, newRssi.value_or(rssi), true, false};
    }

    friend bool operator==(const HeartRateBleDevice &, const HeartRateBleDevice &) = default;
};
Q_DECLARE_METATYPE(HeartRateBleDevice)

// One Heart Rate Measurement notification of one belt.
struct HeartRateSample
{
    QString deviceId;
    QString deviceName;
    int bpm = 0; // 0..260
    std::optional<int> batteryPercent;
    std::optional<bool> sensorContact;
    QList<int> rrIntervalsMs;
    QDateTime measuredAt; // local time of arrival

    QJsonObject toJson() const;
};
Q_DECLARE_METATYPE(HeartRateSample)

// Finds and connects chest belts of the standard Heart Rate service and turns their
// notifications into samples. Several belts may be connected at once; connects go through the
// application-wide connection queue, scans through the exclusive scan queue shared with the
// tracker scans, and a second window joins a running belt scan instead of starting another.
// Every platform step has a time limit.
class HeartRateBleService : public QObject
{
    Q_OBJECT

public:
    explicit HeartRateBleService(QObject *parent = nullptr);
    ~HeartRateBleService() override;

    QCoro::Task<Status> init();
    QCoro::Task<> dispose();

    // `showAllBleCandidates`: the diagnostic mode that also lists nameless devices.
    QCoro::Task<Status> scan(bool showAllBleCandidates = false);
    QList<HeartRateBleDevice> discoveredDevices() const;

    QCoro::Task<Status> connect(HeartRateBleDevice device);
    // No id: every belt. `clearInfo` moves the current belt away from a removed one.
    QCoro::Task<> disconnect(std::optional<QString> deviceId = std::nullopt, bool clearInfo = true);

    bool isConnected(const QString &id) const;
    std::optional<HeartRateBleDevice> connectedDevice(const QString &id) const;
    QList<HeartRateBleDevice> connectedInfos() const;
    int connectedCount() const { return int(connectedInfos().size()); }
    bool heartRateReady() const { return !connectedInfos().isEmpty(); }
    int gattConnectionCount() const;
    std::optional<HeartRateSample> lastSampleForDevice(const QString &id) const;
    std::optional<int> batteryPercent() const;
    std::optional<HeartRateBleDevice> connectedInfo() const { return m_connectedInfo; }
    // Heart rate from advertisements alone is not supported.
    bool advertisementHeartRateActive() const { return false; }

    // The Heart Rate Measurement layout (flags, 8/16-bit value, contact, energy, RR).
    static std::optional<HeartRateSample> parseHeartRateMeasurement(const QByteArray &bytes,
                                                                    const HeartRateBleDevice &info,
                                                                    std::optional<int> batteryPercent);
    static bool looksLikeHeartRateName(const QString &name);
    // UUIDs compared as full 128-bit values (16-bit numbers on the Bluetooth base).
    static bool sameUuid(const QString &a, const QString &b);

Q_SIGNALS:
    void devicesChanged(const QList<HeartRateBleDevice> &devices);
    void sampleReceived(const HeartRateSample &sample);
    void logAdded(const QString &line);

private:
    struct Connection
    {
        std::shared_ptr<platform::BleDevice> device;
        HeartRateBleDevice info;
        std::optional<platform::BleCharacteristic> batteryCharacteristic;
        platform::BleSubscription notifySubscription;
        platform::BleSubscription stateSubscription;
        std::optional<int> batteryPercent;
        bool connecting = false;
        bool connected = false;
    };
    struct Characteristics
    {
        std::optional<platform::BleCharacteristic> measurement;
        std::optional<platform::BleCharacteristic> battery;
    };

    void log(const QString &text);
    void emitDevices();
    void putDevice(const HeartRateBleDevice &device);
    QCoro::Task<Status> connectNow(HeartRateBleDevice device);
    QCoro::Task<Status> connectAndDiscover(std::shared_ptr<Connection> connection);
    static Characteristics findHeartRateCharacteristics(const QList<platform::BleService> &services);
    void handleDrop(const std::shared_ptr<Connection> &connection);
    QCoro::Task<> runStage(QString stage, std::chrono::milliseconds stageTimeout, bool androidUsesFineLocation,
                           bool showAllBleCandidates);
    void handleScanBatch(const QList<platform::BleScanResult> &batch, const QString &stage, bool showAllBleCandidates);
    QCoro::Task<> addSystemHeartDevices(bool showAllBleCandidates, QString tag);

    QList<QString> m_deviceOrder;
    QHash<QString, HeartRateBleDevice> m_devices;
    QList<QString> m_connectionOrder;
    QHash<QString, std::shared_ptr<Connection>> m_connections;
    QHash<QString, HeartRateSample> m_lastSamples;
    bool m_connectBusy = false;
    bool m_disposed = false;
    std::optional<HeartRateBleDevice> m_connectedInfo;

    // Per-scan state.
    QHash<QString, HeartRateBleDevice> m_rawSightings;
    QHash<QString, QString> m_advertisedServices;
    int m_stageAdded = 0;
    int m_stageServiceHits = 0;
    int m_stageNameHits = 0;
};
