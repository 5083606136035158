#pragma once

#include <QList>
#include <QString>

#include <optional>

// The working format chosen on the mode screen; its value name goes to the server as "mode".
enum class TrackingMode { team, individual };

// The kind of a found device, guessed from its advertised name; its value name goes to the
// server as a device's "type".
enum class DeviceType { vestTracker, heartRateMonitor, gpsTracker, unknown };

QString trackingModeName(TrackingMode mode);
QString deviceTypeName(DeviceType type);
// The label of the set-up screen ("Трекер", "Пульсометр", "GPS", "Устройство").
QString deviceTypeLabel(DeviceType type);

// Heart-rate words are tested before tracker words, so "Polar GPS" is a heart-rate monitor and
// anything holding "hr" (Chronos, Garmin HRM) counts as one too.
DeviceType detectDeviceType(const QString &advertisedName);

// What the latest advertisement carried: "serviceData: N", "manufacturerData" or nothing.
QString advertisementServiceHint(int serviceDataCount, const QByteArray &manufacturerData);

// One device found by a scan. A value: every change makes a new record.
struct TrackingDeviceModel
{
    QString id;
    QString name;
    QString macAddress;
    DeviceType type = DeviceType::unknown;
    bool isConnected = false;
    bool isConnecting = false;
    std::optional<int> batteryLevel;
    int rssi = 0;
    QString serviceHint;

    struct Changes
    {
        std::optional<std::optional<int>> batteryLevel;
        std::optional<bool> isConnected;
        std::optional<bool> isConnecting;
    };
    TrackingDeviceModel copyWith(const Changes &changes) const;

    bool operator==(const TrackingDeviceModel &) const = default;
};

struct TrackingAthleteModel
{
    qint64 id = 0;
    QString name;
    QString photoUrl;
};

// The devices one athlete carries. copyWith sets or replaces a device, never clears one.
struct AthleteDeviceBinding
{
    qint64 athleteId = 0;
    QString athleteName;
    std::optional<TrackingDeviceModel> vestDevice;
    std::optional<TrackingDeviceModel> hrDevice;

    AthleteDeviceBinding copyWith(std::optional<TrackingDeviceModel> hrDevice,
                                  std::optional<TrackingDeviceModel> vestDevice) const;
    bool hasDevice() const { return vestDevice || hrDevice; }
};
