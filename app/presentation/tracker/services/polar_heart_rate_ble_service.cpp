#include "presentation/tracker/services/polar_heart_rate_ble_service.h"

#include "engine/plugin_registry.h"
#include "presentation/tracker/services/action_tracker_ble_service.h"
#include "presentation/tracker/services/ble_connection_queue.h"
#include "toolkit/clock.h"

#include <QJsonArray>
#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;
using platform::BleAdapterState;
using platform::BleConnectionState;

namespace {

const QString heartRateServiceUuid = QStringLiteral("0000180D-0000-1000-8000-00805F9B34FB");
const QString measurementUuid = QStringLiteral("00002A37-0000-1000-8000-00805F9B34FB");
const QString batteryServiceUuid = QStringLiteral("0000180F-0000-1000-8000-00805F9B34FB");
const QString batteryLevelUuid = QStringLiteral("00002A19-0000-1000-8000-00805F9B34FB");

constexpr auto connectTimeout = 15s;
constexpr auto discoveryTimeout = 15s;
constexpr auto readTimeout = 15s;
constexpr auto notifyTimeout = 15s;
constexpr auto priorityTimeout = 5s;
constexpr auto disconnectTimeout = 10s;
constexpr auto systemListTimeout = 3s;

const QString serviceClosed = QStringLiteral("Heart Rate BLE service уже закрыт");

// The belt scan that runs in any window; a second window waits for it.
std::optional<trackerble::Completer<QList<HeartRateBleDevice>>> &heartScanInFlight()
{
    static std::optional<trackerble::Completer<QList<HeartRateBleDevice>>> pending;
    return pending;
}

std::shared_ptr<platform::BleCentral> centralFacility()
{
    return engine::PluginRegistry::instance().sharedFacility<platform::BleCentral>();
}

const auto shortId = &ActionTrackerBleService::shortId;

QString localIso(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace

QJsonObject HeartRateSample::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("heart_rate_bpm"), bpm);
    json.insert(QStringLiteral("heart_rate_device_id"), deviceId);
    json.insert(QStringLiteral("heart_rate_device_uuid"), deviceId);
    json.insert(QStringLiteral("heart_rate_device_name"), deviceName);
    if (batteryPercent)
        json.insert(QStringLiteral("heart_rate_battery_percent"), *batteryPercent);
    if (sensorContact)
        json.insert(QStringLiteral("heart_rate_contact"), *sensorContact);
    if (!rrIntervalsMs.isEmpty()) {
        QJsonArray intervals;
        for (const int rr : rrIntervalsMs)
            intervals.append(rr);
        json.insert(QStringLiteral("heart_rate_rr_intervals_ms"), intervals);
    }
    json.insert(QStringLiteral("heart_rate_measured_at"), localIso(measuredAt));
    return json;
}

HeartRateBleService::HeartRateBleService(QObject *parent)
    : QObject(parent)
{
}

HeartRateBleService::~HeartRateBleService()
{
    for (const auto &connection : std::as_const(m_connections)) {
        connection->notifySubscription.cancel();
        connection->stateSubscription.cancel();
        if (!m_disposed && connection->device)
            connection->device->disconnect(); // let the platform close a link nobody closed
    }
}

void HeartRateBleService::log(const QString &text)
{
    if (m_disposed)
        return;
    Q_EMIT logAdded(trackerble::stampedLogLine(text));
}

// ---------------------------------------------------------------------------------------------
// Queries

bool HeartRateBleService::isConnected(const QString &id) const
{
    const auto connection = m_connections.value(id);
    return connection && connection->connected;
}

std::optional<HeartRateBleDevice> HeartRateBleService::connectedDevice(const QString &id) const
{
    const auto connection = m_connections.value(id);
    if (!connection)
        return std::nullopt;
    return connection->info;
}

QList<HeartRateBleDevice> HeartRateBleService::connectedInfos() const
{
    QList<HeartRateBleDevice> infos;
    for (const QString &id : m_connectionOrder) {
        const auto connection = m_connections.value(id);
        if (connection && connection->connected)
            infos.append(connection->info);
    }
    return infos;
}

int HeartRateBleService::gattConnectionCount() const
{
    return int(connectedInfos().size());
}

std::optional<HeartRateSample> HeartRateBleService::lastSampleForDevice(const QString &id) const
{
    const auto it = m_lastSamples.constFind(id);
    if (it == m_lastSamples.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<int> HeartRateBleService::batteryPercent() const
{
    if (!m_connectedInfo)
        return std::nullopt;
    const auto connection = m_connections.value(m_connectedInfo->id);
    return connection ? connection->batteryPercent : std::nullopt;
}

QList<HeartRateBleDevice> HeartRateBleService::discoveredDevices() const
{
    QList<HeartRateBleDevice> devices;
    for (const QString &id : m_deviceOrder)
        devices.append(m_devices.value(id));
    std::stable_sort(devices.begin(), devices.end(),
                     [](const HeartRateBleDevice &a, const HeartRateBleDevice &b) { return a.rssi > b.rssi; });
    return devices;
}

void HeartRateBleService::putDevice(const HeartRateBleDevice &device)
{
    if (!m_devices.contains(device.id))
        m_deviceOrder.append(device.id);
    m_devices.insert(device.id, device);
}

void HeartRateBleService::emitDevices()
{
    if (m_disposed)
        return;
    QList<HeartRateBleDevice> devices;
    for (const QString &id : std::as_const(m_deviceOrder))
        devices.append(m_devices.value(id));
    const auto priority = [this](const HeartRateBleDevice &device) {
        const QString upper = device.name.toUpper();
        if (isConnected(device.id))
            return 0;
        if (upper.contains(QLatin1String("POLAR H10")))
            return 1;
        if (upper.contains(QLatin1String("POLAR")) || upper.contains(QLatin1String("H10")) || device.hasHeartRateService)
            return 2;
        if (device.isBleCandidate)
            return 4;
        return 3;
    };
    std::stable_sort(devices.begin(), devices.end(), [&](const HeartRateBleDevice &a, const HeartRateBleDevice &b) {
        const int pa = priority(a);
        const int pb = priority(b);
        return pa != pb ? pa < pb : a.rssi > b.rssi;
    });
    Q_EMIT devicesChanged(devices);
}

// ---------------------------------------------------------------------------------------------
// Rules

bool HeartRateBleService::looksLikeHeartRateName(const QString &name)
{
    const QString upper = name.trimmed().toUpper();
    if (upper.isEmpty())
        return false;
    static const QStringList marks = {QStringLiteral("POLAR"), QStringLiteral("H10"),  QStringLiteral("H9"),
                                      QStringLiteral("OH1"),   QStringLiteral("VERITY"), QStringLiteral("HEART"),
                                      QStringLiteral("HRM"),   QStringLiteral("HR50"), QStringLiteral("R50"),
                                      QStringLiteral("H7")};
    return std::any_of(marks.cbegin(), marks.cend(), [&](const QString &mark) { return upper.contains(mark); });
}

bool HeartRateBleService::sameUuid(const QString &a, const QString &b)
{
    return platform::bleSameUuid(a, b);
}

std::optional<HeartRateSample> HeartRateBleService::parseHeartRateMeasurement(const QByteArray &bytes,
                                                                              const HeartRateBleDevice &info,
                                                                              std::optional<int> batteryPercent)
{
    if (bytes.size() < 2)
        return std::nullopt;
    const auto byteAt = [&bytes](qsizetype i) { return int(quint8(bytes.at(i))); };
    const int flags = byteAt(0);
    int value = 0;
    qsizetype offset = 0;
    if (flags & 0x01) {
        if (bytes.size() < 3)
            return std::nullopt;
        value = byteAt(1) | (byteAt(2) << 8);
        offset = 3;
    } else {
        value = byteAt(1);
        offset = 2;
    }
    std::optional<bool> contact;
    if (flags & 0x04)
        contact = (flags & 0x02) != 0;
    if (flags & 0x08)
        offset += 2;
    QList<int> rr;
    if (flags & 0x10) {
        while (bytes.size() >= offset + 2) {
            const int raw = byteAt(offset) | (byteAt(offset + 1) << 8);
            rr.append(int(std::lround(raw / 1024.0 * 1000.0)));
            offset += 2;
        }
    }
    HeartRateSample sample;
    sample.deviceId = info.id;
    sample.deviceName = info.name;
    sample.bpm = std::clamp(value, 0, 260);
    sample.batteryPercent = batteryPercent;
    sample.sensorContact = contact;
    sample.rrIntervalsMs = rr;
    sample.measuredAt = trackerble::clockNow().toLocalTime();
    return sample;
}

HeartRateBleService::Characteristics HeartRateBleService::findHeartRateCharacteristics(
    const QList<platform::BleService> &services)
{
    Characteristics found;
    for (const auto &service : services) {
        for (const auto &characteristic : service.characteristics) {
            if (sameUuid(service.uuid, heartRateServiceUuid) && sameUuid(characteristic.uuid, measurementUuid)
                && (characteristic.properties.notify || characteristic.properties.indicate))
                found.measurement = characteristic;
            if (sameUuid(service.uuid, batteryServiceUuid) && sameUuid(characteristic.uuid, batteryLevelUuid))
                found.battery = characteristic;
        }
    }
    if (!found.measurement) {
        for (const auto &service : services) {
            for (const auto &characteristic : service.characteristics) {
                if (!found.measurement && sameUuid(characteristic.uuid, measurementUuid)
                    && (characteristic.properties.notify || characteristic.properties.indicate))
                    found.measurement = characteristic;
            }
        }
    }
    if (!found.battery) {
        for (const auto &service : services) {
            for (const auto &characteristic : service.characteristics) {
                if (!found.battery && sameUuid(characteristic.uuid, batteryLevelUuid))
                    found.battery = characteristic;
            }
        }
    }
    return found;
}

// ---------------------------------------------------------------------------------------------
// Life

QCoro::Task<Status> HeartRateBleService::init()
{
    QPointer guard(this);
    const auto state = co_await ActionTrackerBleService::ensureBluetoothRuntimeReady();
    if (!state.ok())
        co_return Status::failure(state.error());
    if (guard && state.value() != BleAdapterState::on)
        guard->log(QStringLiteral("Bluetooth выключен. Включите Bluetooth перед поиском Polar H10."));
    co_return success();
}

QCoro::Task<> HeartRateBleService::dispose()
{
    if (m_disposed)
        co_return;
    m_disposed = true;
    co_await disconnect(std::nullopt, true);
}

// ---------------------------------------------------------------------------------------------
// Connecting

QCoro::Task<Status> HeartRateBleService::connect(HeartRateBleDevice device)
{
    QPointer guard(this);
    auto step = [guard, device]() -> QCoro::Task<Status> {
        if (!guard)
            co_return Status::failure(serviceClosed);
        co_return co_await guard->connectNow(device);
    };
    co_return co_await BleConnectionQueue::run(std::move(step));
}

QCoro::Task<Status> HeartRateBleService::connectNow(HeartRateBleDevice device)
{
    QPointer guard(this);
    if (m_disposed)
        co_return Status::failure(serviceClosed);
    const Status stopped = co_await ActionTrackerBleService::stopManagedScan();
    if (!guard)
        co_return Status::failure(serviceClosed);
    if (!stopped.ok())
        co_return stopped;

    auto connection = m_connections.value(device.id);
    if (connection && connection->connected && trackerble::isDeviceConnected(connection->device)) {
        m_connectedInfo = connection->info;
        log(QStringLiteral("Пульсометр уже подключён: ") + connection->info.name + QStringLiteral(" · всего ")
            + QString::number(connectedCount()) + QStringLiteral("/12"));
        co_return success();
    }
    std::shared_ptr<platform::BleDevice> handle = connection ? connection->device : nullptr;
    if (!handle) {
        const auto central = centralFacility();
        if (!central)
            co_return Status::failure(QStringLiteral("BLE-модуль платформы не зарегистрирован в запущенном приложении. "
                                                     "Нужен полный перезапуск приложения."));
        handle = central->device(device.id);
    }
    if (!connection) {
        connection = std::make_shared<Connection>();
        m_connections.insert(device.id, connection);
        m_connectionOrder.append(device.id);
    }
    connection->device = handle;
    connection->info = device.copyWith();
    m_connectedInfo = connection->info;
    putDevice(connection->info);
    emitDevices();
    log(QStringLiteral("Подключение пульсометра: ") + device.name + QStringLiteral(" / ") + device.id
        + QStringLiteral(" · команда ") + QString::number(connectedCount()) + QStringLiteral("/12..."));

    const Status linked = co_await connectAndDiscover(connection);
    if (!guard)
        co_return Status::failure(serviceClosed);
    if (!linked.ok()) {
        co_await disconnect(device.id, false);
        co_return linked;
    }
    log(QStringLiteral("Пульсометр подключён: ") + connection->info.name + QStringLiteral(". Ожидаю bpm · всего ")
        + QString::number(connectedCount()) + QStringLiteral("/12"));
    co_return success();
}

QCoro::Task<Status> HeartRateBleService::connectAndDiscover(std::shared_ptr<Connection> connection)
{
    QPointer guard(this);
    if (connection->connecting || m_connectBusy)
        co_return Status::failure(QStringLiteral("Подключение HR уже выполняется"));
    connection->connecting = true;
    m_connectBusy = true;
    const auto fail = [guard, connection](const QString &message) {
        connection->connecting = false;
        if (guard)
            guard->m_connectBusy = false;
        return Status::failure(message);
    };
    const auto handle = connection->device;

    if (!trackerble::isDeviceConnected(handle)) {
        const auto linked = co_await trackerble::withTimeout(handle->connect(connectTimeout, false), connectTimeout,
                                                             QStringLiteral("подключение пульсометра"));
        if (!guard)
            co_return fail(serviceClosed);
        if (!linked.ok() && !trackerble::isDeviceConnected(handle))
            co_return fail(linked.error().message);
    }
    m_connectedInfo = connection->info;
    std::weak_ptr<Connection> weak = connection;
    connection->stateSubscription = handle->connectionStateChanged().listen([this, weak](const BleConnectionState &state) {
        if (state != BleConnectionState::disconnected)
            return;
        if (const auto c = weak.lock())
            handleDrop(c);
    });

    const auto discovered = co_await trackerble::withTimeout(handle->discoverServices(discoveryTimeout),
                                                             discoveryTimeout, QStringLiteral("обнаружение сервисов"));
    if (!guard)
        co_return fail(serviceClosed);
    if (!discovered.ok())
        co_return fail(discovered.error().message);
    const Characteristics found = findHeartRateCharacteristics(discovered.value());
    if (!found.measurement) {
        QStringList described;
        for (const auto &service : discovered.value()) {
            QStringList characteristics;
            for (const auto &characteristic : service.characteristics)
                characteristics.append(characteristic.uuid.toUpper() + QLatin1Char('(')
                                       + trackerble::charProps(characteristic) + QLatin1Char(')'));
            described.append(service.uuid.toUpper() + QStringLiteral(" [") + characteristics.join(QStringLiteral(", "))
                             + QLatin1Char(']'));
        }
        co_return fail(QStringLiteral("Это BLE-устройство не отдаёт Heart Rate 180D/2A37. Services: ")
                       + described.join(QStringLiteral(" | ")));
    }

    connection->batteryCharacteristic = found.battery;
    if (found.battery && found.battery->properties.read) {
        const auto level = co_await trackerble::withTimeout(handle->read(*found.battery, readTimeout), readTimeout,
                                                            QStringLiteral("чтение батареи"));
        if (!guard)
            co_return fail(serviceClosed);
        if (level.ok() && !level.value().isEmpty())
            connection->batteryPercent = std::clamp(int(quint8(level.value().at(0))), 0, 100);
        else if (!level.ok())
            log(QStringLiteral("Battery read skipped ") + connection->info.name + QStringLiteral(": ")
                + level.error().message);
    }

    connection->notifySubscription.cancel();
    const auto enabled = co_await trackerble::withTimeout(handle->setNotifyValue(*found.measurement, true, notifyTimeout),
                                                          notifyTimeout, QStringLiteral("включение уведомлений пульса"));
    if (!guard)
        co_return fail(serviceClosed);
    if (!enabled.ok())
        co_return fail(enabled.error().message);

    connection->connected = true;
    m_connectedInfo = connection->info;
    putDevice(connection->info.copyWith());
    emitDevices();
    const platform::BleCharacteristic measurement = *found.measurement;
    connection->notifySubscription = handle->valueReceived().listen([this, weak, measurement](const platform::BleValue &value) {
        if (m_disposed || !sameUuid(value.characteristicUuid, measurement.uuid))
            return;
        const auto c = weak.lock();
        if (!c)
            return;
        const auto sample = parseHeartRateMeasurement(value.value, c->info, c->batteryPercent);
        if (!sample)
            return;
        m_lastSamples.insert(sample->deviceId, *sample);
        Q_EMIT sampleReceived(*sample);
    });

    co_await trackerble::withTimeout(handle->requestConnectionPriority(platform::BleConnectionPriority::balanced),
                                     priorityTimeout, QStringLiteral("приоритет соединения"));
    connection->connecting = false;
    if (guard)
        m_connectBusy = false;
    co_return success();
}

void HeartRateBleService::handleDrop(const std::shared_ptr<Connection> &connection)
{
    if (m_connections.value(connection->info.id) != connection)
        return;
    connection->connected = false;
    connection->batteryCharacteristic.reset();
    m_lastSamples.remove(connection->info.id);
    const auto remaining = connectedInfos();
    if (!remaining.isEmpty())
        m_connectedInfo = remaining.last();
    log(QStringLiteral("Пульсометр отключился: ") + connection->info.name + QStringLiteral(". Осталось подключено ")
        + QString::number(remaining.size()) + QStringLiteral("/12."));
    emitDevices();
}

QCoro::Task<> HeartRateBleService::disconnect(std::optional<QString> deviceId, bool clearInfo)
{
    QPointer guard(this);
    const QStringList ids = deviceId ? QStringList{*deviceId} : m_connectionOrder;
    for (const QString &id : ids) {
        if (deviceId)
            m_lastSamples.remove(id);
        const auto connection = m_connections.take(id);
        m_connectionOrder.removeAll(id);
        if (!connection)
            continue;
        connection->notifySubscription.cancel();
        connection->stateSubscription.cancel();
        connection->batteryCharacteristic.reset();
        connection->connected = false;
        if (connection->device) {
            co_await trackerble::withTimeout(connection->device->disconnect(), disconnectTimeout,
                                             QStringLiteral("отключение пульсометра"));
            if (!guard)
                co_return;
        }
        if (clearInfo && m_connectedInfo && m_connectedInfo->id == id) {
            const auto remaining = connectedInfos();
            m_connectedInfo = remaining.isEmpty() ? std::nullopt : std::optional(remaining.last());
        }
        log(QStringLiteral("Пульсометр отключён: ") + connection->info.name);
    }
    emitDevices();
}

// ---------------------------------------------------------------------------------------------
// Scanning

QCoro::Task<Status> HeartRateBleService::scan(bool showAllBleCandidates)
{
    QPointer guard(this);
    if (m_disposed)
        co_return success();
    if (ActionTrackerBleService::teamLiveGuardCount() >= 1) {
        log(QStringLiteral("HEART SCAN BLOCKED: командный GPS Live уже идёт; новый общий BLE scan может оборвать "
                           "работающие GPS-каналы. Переподключите Polar после Stop."));
        emitDevices();
        co_return success();
    }
    if (heartScanInFlight()) {
        log(QStringLiteral("HEART SCAN JOIN: общий поиск уже выполняется в другом окне"));
        const auto pending = *heartScanInFlight();
        const auto outcome = co_await pending.wait();
        if (!guard)
            co_return success();
        for (const auto &device : outcome.value.value_or(QList<HeartRateBleDevice>()))
            putDevice(device);
        emitDevices();
        co_return success();
    }

    trackerble::Completer<QList<HeartRateBleDevice>> pending;
    heartScanInFlight() = pending;
    Status outcome = success();

    for (const QString &id : std::as_const(m_connectionOrder)) {
        const auto connection = m_connections.value(id);
        putDevice(HeartRateBleDevice{connection->info.id, connection->info.name, connection->info.rssi, true, false});
    }
    emitDevices();

    const auto adapter = co_await ActionTrackerBleService::readAdapterState();
    if (!guard) {
        outcome = Status::failure(serviceClosed);
    } else if (!adapter.ok()) {
        outcome = Status::failure(adapter.error());
    } else {
        log(QStringLiteral("HEART TEAM SCAN START: adapter=") + platform::bleAdapterStateName(adapter.value())
            + QStringLiteral(" · mode=")
            + (showAllBleCandidates ? QStringLiteral("all-ble-diagnostic") : QStringLiteral("heart-rate-only"))
            + QStringLiteral(" · connected=") + QString::number(connectedCount())
            + QStringLiteral("/12 · service=Heart Rate 180D"));
        co_await addSystemHeartDevices(showAllBleCandidates, QStringLiteral("pre-scan"));
        if (guard) {
            m_rawSightings.clear();
            m_advertisedServices.clear();
            co_await runStage(QStringLiteral("normal"), 12s, true, showAllBleCandidates);
        }
        if (guard && ActionTrackerBleService::teamLiveGuardCount() < 1
            && (m_devices.size() <= m_connections.size() || showAllBleCandidates)) {
            if (showAllBleCandidates)
                co_await runStage(QStringLiteral("diagnostic-wide"), 15s, false, showAllBleCandidates);
            else
                co_await runStage(QStringLiteral("fallback-no-location"), 12s, false, showAllBleCandidates);
        }
        if (guard)
            co_await addSystemHeartDevices(showAllBleCandidates, QStringLiteral("post-scan"));
        if (guard) {
            emitDevices();
            QList<HeartRateBleDevice> raw = m_rawSightings.values();
            std::stable_sort(raw.begin(), raw.end(),
                             [](const HeartRateBleDevice &a, const HeartRateBleDevice &b) { return a.rssi > b.rssi; });
            QStringList items;
            for (const auto &device : raw.mid(0, 12)) {
                const QString services = m_advertisedServices.value(device.id);
                items.append(device.name + QLatin1Char('/') + device.id + QStringLiteral("/RSSI ")
                             + QString::number(device.rssi) + (device.hasHeartRateService ? QStringLiteral("/180D") : QString())
                             + QLatin1Char('/') + (services.isEmpty() ? QStringLiteral("services=?") : services));
            }
            if (!items.isEmpty())
                log(QStringLiteral("HEART SCAN RAW TOP: ") + items.join(QStringLiteral(" | ")));
            if (m_devices.isEmpty()) {
                const QString detail = m_rawSightings.isEmpty()
                    ? QStringLiteral("Телефон/планшет не увидел BLE-устройства. Проверьте Bluetooth/Nearby "
                                     "Devices/геолокацию Android, ремень и батарейку H10.")
                    : QStringLiteral("BLE вокруг виден (") + QString::number(m_rawSightings.size())
                        + QStringLiteral("), но явного Polar/Heart Rate нет. Нажмите «Показать все BLE рядом» и "
                                         "проверьте ближайший BLE-кандидат.");
                log(QStringLiteral("POLAR H10 NOT FOUND DETAIL: ") + detail
                    + QStringLiteral(" Для команды подключайте датчики по одному: подключили H10 → выбрали игрока → "
                                     "назначили → снова поиск следующего H10."));
            } else {
                log(QStringLiteral("HEART SCAN END: показано ") + QString::number(m_devices.size())
                    + QStringLiteral(", подключено ") + QString::number(connectedCount()) + QStringLiteral("/12. ")
                    + (showAllBleCandidates
                           ? QStringLiteral("Диагностика включена: можно нажать ближайший BLE-кандидат. Подключение "
                                            "само проверит Heart Rate 180D/2A37.")
                           : QStringLiteral("Можно подключать несколько Polar H10 подряд. Уже подключённые H10 "
                                            "остаются в списке.")));
            }
        }
    }

    QList<HeartRateBleDevice> result;
    if (guard) {
        for (const QString &id : std::as_const(m_deviceOrder))
            result.append(m_devices.value(id));
    }
    pending.complete(result);
    if (heartScanInFlight() && heartScanInFlight()->sameAs(pending))
        heartScanInFlight().reset();
    co_return outcome;
}

QCoro::Task<> HeartRateBleService::runStage(QString stage, std::chrono::milliseconds stageTimeout,
                                            bool androidUsesFineLocation, bool showAllBleCandidates)
{
    QPointer guard(this);
    m_stageAdded = 0;
    m_stageServiceHits = 0;
    m_stageNameHits = 0;
    auto step = [guard, stage, stageTimeout, androidUsesFineLocation, showAllBleCandidates]() -> QCoro::Task<Status> {
            QString error;
            platform::BleSubscription results;
            platform::BleSubscription errors;
            const Status stopped = co_await ActionTrackerBleService::stopManagedScan();
            if (!stopped.ok())
                error = stopped.error();
            if (error.isEmpty()) {
                co_await trackerble::sleep(650ms);
                if (guard)
                    guard->log(QStringLiteral("HEART SCAN STAGE[") + stage + QStringLiteral("]: timeout=")
                               + QString::number(stageTimeout.count() / 1000) + QStringLiteral("s · androidFineLocation=")
                               + trackerble::boolText(androidUsesFineLocation));
                const auto central = centralFacility();
                if (!central) {
                    error = QStringLiteral("BLE-модуль платформы не зарегистрирован в запущенном приложении");
                } else if (guard) {
                    results = central->scanResults().listen(
                        [guard, stage, showAllBleCandidates](const QList<platform::BleScanResult> &batch) {
                            if (guard)
                                guard->handleScanBatch(batch, stage, showAllBleCandidates);
                        });
                    errors = central->scanErrors().listen([guard, stage](const QString &message) {
                        if (guard)
                            guard->log(QStringLiteral("Heart Rate scan stream error[") + stage + QStringLiteral("]: ")
                                       + message);
                    });
                    const Status started =
                        co_await ActionTrackerBleService::startManagedScan(androidUsesFineLocation, stageTimeout);
                    if (!started.ok()) {
                        error = started.error();
                    } else {
                        const qint64 deadline = toolkit::Clock::instance().elapsedMs() + stageTimeout.count() + 250;
                        while (guard && ActionTrackerBleService::teamLiveGuardCount() < 1
                               && toolkit::Clock::instance().elapsedMs() < deadline)
                            co_await trackerble::sleep(250ms);
                        if (guard && ActionTrackerBleService::teamLiveGuardCount() >= 1)
                            guard->log(QStringLiteral("HEART SCAN CANCELLED: начался Team Live"));
                    }
                }
            }
            if (!error.isEmpty() && guard)
                guard->log(QStringLiteral("HEART SCAN ERROR[") + stage + QStringLiteral("]: ") + error);
            co_await ActionTrackerBleService::stopManagedScan();
            results.cancel();
            errors.cancel();
            co_return success();
        };
    co_await ActionTrackerBleService::runExclusiveBleScan(std::move(step));
    if (!guard)
        co_return;
    log(QStringLiteral("HEART SCAN STAGE[") + stage + QStringLiteral("] END: raw_seen=")
        + QString::number(m_rawSightings.size()) + QStringLiteral(" · shown=") + QString::number(m_devices.size())
        + QStringLiteral(" · added=") + QString::number(m_stageAdded) + QStringLiteral(" · service_hits=")
        + QString::number(m_stageServiceHits) + QStringLiteral(" · name_hits=") + QString::number(m_stageNameHits)
        + QStringLiteral(" · connected=") + QString::number(connectedCount()) + QStringLiteral("/12"));
}

void HeartRateBleService::handleScanBatch(const QList<platform::BleScanResult> &batch, const QString &stage,
                                          bool showAllBleCandidates)
{
    if (m_disposed)
        return;
    const auto central = centralFacility();
    for (const auto &result : batch) {
        const QString id = result.deviceId.trimmed();
        if (id.isEmpty())
            continue;
        QString name = result.advertisedName.trimmed();
        if (name.isEmpty() && central)
            name = central->cachedName(result.deviceId).trimmed();
        QStringList uuids;
        for (const QString &uuid : result.serviceUuids)
            uuids.append(uuid.trimmed().toUpper());
        const QString servicesText = uuids.isEmpty() ? QStringLiteral("services=нет") : uuids.mid(0, 6).join(QLatin1Char(','));
        m_advertisedServices.insert(id, servicesText);

        const bool serviceHit = std::any_of(uuids.cbegin(), uuids.cend(),
                                            [](const QString &u) { return sameUuid(u, heartRateServiceUuid); });
        const bool charHit = std::any_of(uuids.cbegin(), uuids.cend(),
                                         [](const QString &u) { return sameUuid(u, measurementUuid); });
        const bool nameHit = looksLikeHeartRateName(name);
        const bool strong = result.rssi >= -98;
        const bool heartRateHit = serviceHit || charHit;
        m_stageServiceHits += heartRateHit ? 1 : 0;
        m_stageNameHits += nameHit ? 1 : 0;
        const bool candidate = !heartRateHit && !nameHit;
        m_rawSightings.insert(id, HeartRateBleDevice{id, name.isEmpty() ? QStringLiteral("BLE ") + shortId(id) : name,
                                                     result.rssi, heartRateHit, candidate});

        const bool shown = heartRateHit || nameHit || (!name.isEmpty() && strong) || (showAllBleCandidates && strong);
        if (!shown)
            continue;
        const QString displayName = !name.isEmpty() ? name
            : heartRateHit                         ? QStringLiteral("Пульсометр ") + shortId(id)
                                                   : QStringLiteral("BLE ") + shortId(id) + QStringLiteral(" · проверить");
        HeartRateBleDevice record;
        if (const auto connection = m_connections.value(id))
            record = HeartRateBleDevice{connection->info.id, connection->info.name, result.rssi, true, false};
        else
            record = HeartRateBleDevice{id, displayName, result.rssi, heartRateHit, candidate};
        const bool isNew = !m_devices.contains(id);
        putDevice(record);
        if (isNew) {
            ++m_stageAdded;
            log((heartRateHit || nameHit ? QStringLiteral("HEART SENSOR?") : QStringLiteral("BLE DIAG?"))
                + QStringLiteral(" [") + stage + QStringLiteral("] ") + displayName + QStringLiteral(" / ") + id
                + QStringLiteral(" / RSSI ") + QString::number(result.rssi) + QStringLiteral(" / ") + servicesText);
        }
    }
    emitDevices();
}

QCoro::Task<> HeartRateBleService::addSystemHeartDevices(bool showAllBleCandidates, QString tag)
{
    QPointer guard(this);
    const QString prefix = QStringLiteral("HEART SYSTEM[") + tag + QStringLiteral("]: ");
    const auto central = centralFacility();
    if (!central)
        co_return;
    const std::function<void(const QString &)> logLine = [this](const QString &line) { log(line); };
    const std::optional<QStringList> ids =
        co_await trackerble::systemDeviceIds(guard, central, systemListTimeout, prefix, logLine);
    if (!guard || !ids)
        co_return;

    bool added = false;
    for (const QString &id : *ids) {
        const QString name = central->cachedName(id).trimmed();
        const bool heartLike = looksLikeHeartRateName(name);
        const auto connection = m_connections.value(id);
        if ((name.isEmpty() || !heartLike) && !showAllBleCandidates && !connection)
            continue;
        const QString displayName = name.isEmpty() ? QStringLiteral("BLE ") + shortId(id) + QStringLiteral(" · system") : name;
        const HeartRateBleDevice record = connection ? connection->info
                                                     : HeartRateBleDevice{id, displayName, 0, heartLike, !heartLike};
        const bool isNew = !m_devices.contains(id);
        putDevice(record);
        if (isNew) {
            log(prefix + QStringLiteral("добавлен ") + displayName + QStringLiteral(" / ") + id);
            added = true;
        }
    }
    if (added)
        emitDevices();
}
