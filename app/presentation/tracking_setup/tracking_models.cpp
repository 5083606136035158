#include "presentation/tracking_setup/tracking_models.h"

#include <QByteArray>

#include <initializer_list>

QString trackingModeName(TrackingMode mode)
{
    return mode == TrackingMode::team ? QStringLiteral("team") : QStringLiteral("individual");
}

QString deviceTypeName(DeviceType type)
{
    switch (type) {
    case DeviceType::vestTracker: return QStringLiteral("vestTracker");
    case DeviceType::heartRateMonitor: return QStringLiteral("heartRateMonitor");
    case DeviceType::gpsTracker: return QStringLiteral("gpsTracker");
    case DeviceType::unknown: break;
    }
    return QStringLiteral("unknown");
}

QString deviceTypeLabel(DeviceType type)
{
    switch (type) {
    case DeviceType::vestTracker: return QStringLiteral("Трекер");
    case DeviceType::heartRateMonitor: return QStringLiteral("Пульсометр");
    case DeviceType::gpsTracker: return QStringLiteral("GPS");
    case DeviceType::unknown: break;
    }
    return QStringLiteral("Устройство");
}

namespace {

bool holdsAny(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (text.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

} // namespace

DeviceType detectDeviceType(const QString &advertisedName)
{
    const QString name = advertisedName.toLower();
    if (holdsAny(name, {"polar", "hr", "heart", "h10", "h9"}))
        return DeviceType::heartRateMonitor;
    if (holdsAny(name, {"vest", "tracker", "gps"}))
        return DeviceType::vestTracker;
    if (name.contains(QLatin1String("garmin")))
        return DeviceType::gpsTracker;
    return DeviceType::unknown;
}

QString advertisementServiceHint(int serviceDataCount, const QByteArray &manufacturerData)
{
    if (serviceDataCount > 0)
        return QStringLiteral("serviceData: %1").arg(serviceDataCount);
    if (!manufacturerData.isEmpty())
        return QStringLiteral("manufacturerData");
    return {};
}

TrackingDeviceModel TrackingDeviceModel::copyWith(const Changes &changes) const
{
    TrackingDeviceModel copy = *this;
    if (changes.batteryLevel)
        copy.batteryLevel = *changes.batteryLevel;
    if (changes.isConnected)
        copy.isConnected = *changes.isConnected;
    if (changes.isConnecting)
        copy.isConnecting = *changes.isConnecting;
    return copy;
}

AthleteDeviceBinding AthleteDeviceBinding::copyWith(std::optional<TrackingDeviceModel> hr,
                                                    std::optional<TrackingDeviceModel> vest) const
{
    AthleteDeviceBinding copy = *this;
    if (hr)
        copy.hrDevice = std::move(hr);
    if (vest)
        copy.vestDevice = std::move(vest);
    return copy;
}
