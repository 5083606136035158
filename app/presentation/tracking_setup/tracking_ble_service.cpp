#include "presentation/tracking_setup/tracking_ble_service.h"

#include "engine/plugin_registry.h"
#include "platform/ble_central.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr auto connectTimeout = 12s;
// The scan has no end of its own; the platform wants a duration, and a day is longer than any
// set-up session (the screen stops the scan when it closes).
constexpr auto scanDuration = std::chrono::hours(24);
// The platform needs limits for the battery read; the service itself gives up on nothing, so
// these only keep a silent device from holding the read for ever.
constexpr auto batteryDiscoveryTimeout = 20s;
constexpr auto batteryReadTimeout = 20s;
const QString batteryService = QStringLiteral("0000180F-0000-1000-8000-00805F9B34FB");
const QString batteryLevel = QStringLiteral("00002A19-0000-1000-8000-00805F9B34FB");

} // namespace

struct TrackingBleService::Link
{
    int epoch = 0;
    std::shared_ptr<platform::BleDevice> device;
    platform::BleSubscription states;
    bool batteryRead = false;
};

TrackingBleService &TrackingBleService::instance()
{
    static auto *service = new TrackingBleService();
    return *service;
}

TrackingBleService::TrackingBleService(QObject *parent)
    : QObject(parent)
{
}

TrackingBleService::~TrackingBleService() = default;

std::shared_ptr<platform::BleCentral> TrackingBleService::central() const
{
    return engine::PluginRegistry::instance().sharedFacility<platform::BleCentral>();
}

QList<TrackingDeviceModel> TrackingBleService::devices() const
{
    QList<TrackingDeviceModel> list = m_devices.values();
    std::stable_sort(list.begin(), list.end(), [](const TrackingDeviceModel &a, const TrackingDeviceModel &b) {
        if (a.isConnected != b.isConnected)
            return a.isConnected;
        return a.rssi > b.rssi;
    });
    return list;
}

void TrackingBleService::reset()
{
    m_scanSubscription.reset();
    m_scanErrorSubscription.reset();
    m_links.clear();
    m_devices.clear();
}

void TrackingBleService::emitDevices()
{
    Q_EMIT devicesChanged(devices());
}

QCoro::Task<Status> TrackingBleService::startScan()
{
    co_await stopScan();
    const auto radio = central();
    if (!radio)
        co_return Status::failure(QStringLiteral("Bluetooth LE недоступен"));
    m_scanSubscription = std::make_unique<platform::BleSubscription>(
        radio->scanResults().listen([this](const QList<platform::BleScanResult> &batch) {
            for (const platform::BleScanResult &result : batch)
                onAdvertisement(result);
        }));
    m_scanErrorSubscription = std::make_unique<platform::BleSubscription>(
        radio->scanErrors().listen([](const QString &error) { qDebug().noquote() << "BLE scan error:" << error; }));
    const platform::BleStatus started = co_await radio->startScan(scanDuration, {}, false);
    if (!started.ok()) {
        m_scanSubscription.reset();
        m_scanErrorSubscription.reset();
        co_return Status::failure(started.error().message);
    }
    co_return success();
}

QCoro::Task<> TrackingBleService::stopScan()
{
    if (!m_scanSubscription)
        co_return;
    m_scanSubscription.reset();
    m_scanErrorSubscription.reset();
    if (const auto radio = central())
        co_await radio->stopScan();
}

void TrackingBleService::onAdvertisement(const platform::BleScanResult &result)
{
    TrackingDeviceModel device;
    if (const auto known = m_devices.constFind(result.deviceId); known != m_devices.cend()) {
        device.isConnected = known->isConnected;
        device.isConnecting = known->isConnecting;
        device.batteryLevel = known->batteryLevel;
    }
    device.id = result.deviceId;
    device.name = result.advertisedName.isEmpty() ? QStringLiteral("BLE device") : result.advertisedName;
    device.macAddress = result.deviceId;
    device.type = detectDeviceType(result.advertisedName);
    device.rssi = result.rssi;
    device.serviceHint = advertisementServiceHint(result.serviceDataCount, result.manufacturerData);
    m_devices.insert(device.id, device);
    emitDevices();
}

void TrackingBleService::update(const QString &deviceId, const TrackingDeviceModel::Changes &changes)
{
    const auto it = m_devices.find(deviceId);
    if (it == m_devices.end())
        return;
    *it = it->copyWith(changes);
    emitDevices();
}

bool TrackingBleService::isCurrent(const QString &deviceId, int epoch) const
{
    const auto it = m_links.find(deviceId);
    return it != m_links.end() && it->second->epoch == epoch;
}

QCoro::Task<> TrackingBleService::connect(QString deviceId)
{
    if (!m_devices.contains(deviceId))
        co_return;
    update(deviceId, {.isConnected = false, .isConnecting = true});
    QPointer guard(this);
    co_await dropLink(deviceId);
    if (!guard)
        co_return;
    const auto radio = central();
    if (!radio) {
        update(deviceId, {.isConnected = false, .isConnecting = false});
        qDebug().noquote() << "BLE connect error (" + deviceId + "): Bluetooth LE недоступен";
        co_return;
    }
    auto link = std::make_unique<Link>();
    link->epoch = m_nextEpoch++;
    link->device = radio->device(deviceId);
    const int epoch = link->epoch;
    link->states = link->device->connectionStateChanged().listen(
        [this, deviceId, epoch](platform::BleConnectionState state) { onLinkState(deviceId, epoch, int(state)); });
    auto device = link->device;
    m_links[deviceId] = std::move(link);
    attempt(deviceId, epoch, std::move(device));
}

QCoro::Task<> TrackingBleService::attempt(QString deviceId, int epoch, std::shared_ptr<platform::BleDevice> device)
{
    QPointer guard(this);
    const platform::BleStatus status = co_await device->connect(connectTimeout);
    if (!guard || !isCurrent(deviceId, epoch))
        co_return;
    if (status.ok()) {
        // The platform may report the state only through the result.
        if (!m_devices.value(deviceId).isConnected)
            onLinkState(deviceId, epoch, int(platform::BleConnectionState::connected));
        co_return;
    }
    update(deviceId, {.isConnected = false, .isConnecting = false});
    qDebug().noquote() << "BLE connect error (" + deviceId + "): " + status.error().message;
}

void TrackingBleService::onLinkState(const QString &deviceId, int epoch, int stateValue)
{
    if (!isCurrent(deviceId, epoch))
        return;
    const auto state = platform::BleConnectionState(stateValue);
    switch (state) {
    case platform::BleConnectionState::connecting:
    case platform::BleConnectionState::disconnecting:
        update(deviceId, {.isConnected = false, .isConnecting = true});
        break;
    case platform::BleConnectionState::connected: {
        Link &link = *m_links.at(deviceId);
        if (!link.batteryRead) {
            link.batteryRead = true;
            readBatteryBestEffort(deviceId, epoch, link.device);
        }
        update(deviceId, {.isConnected = true, .isConnecting = false});
        break;
    }
    case platform::BleConnectionState::disconnected:
        m_links.at(deviceId)->batteryRead = false;
        update(deviceId, {.isConnected = false, .isConnecting = false});
        break;
    }
}

QCoro::Task<> TrackingBleService::readBatteryBestEffort(QString deviceId, int epoch,
                                                        std::shared_ptr<platform::BleDevice> device)
{
    QPointer guard(this);
    const auto services = co_await device->discoverServices(batteryDiscoveryTimeout);
    if (!guard || !services.ok() || !isCurrent(deviceId, epoch))
        co_return;
    const platform::BleCharacteristic characteristic{deviceId, batteryService, batteryLevel, {}};
    const auto value = co_await device->read(characteristic, batteryReadTimeout);
    if (!guard || !value.ok() || value.value().isEmpty())
        co_return;
    update(deviceId, {.batteryLevel = std::optional<int>(quint8(value.value().at(0)))});
}

QCoro::Task<> TrackingBleService::dropLink(QString deviceId)
{
    const auto it = m_links.find(deviceId);
    if (it == m_links.end())
        co_return;
    std::unique_ptr<Link> link = std::move(it->second);
    m_links.erase(it);
    link->states.cancel();
    if (link->device->connectionState() != platform::BleConnectionState::disconnected)
        co_await link->device->disconnect();
}

QCoro::Task<> TrackingBleService::disconnect(QString deviceId)
{
    QPointer guard(this);
    co_await dropLink(deviceId);
    if (!guard)
        co_return;
    update(deviceId, {.isConnected = false, .isConnecting = false});
}
