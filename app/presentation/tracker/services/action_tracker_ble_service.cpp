#include "presentation/tracker/services/action_tracker_ble_service.h"

#include "engine/plugin_registry.h"
#include "presentation/tracker/services/ble_connection_queue.h"
#include "toolkit/clock.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

using namespace std::chrono_literals;
using platform::BleAdapterState;
using platform::BleConnectionState;

namespace {

const QString nordicUartService = QStringLiteral("6E400001-B5A3-F393-E0A9-E50E24DCCA9E");
const QString nordicUartWrite = QStringLiteral("6E400002-B5A3-F393-E0A9-E50E24DCCA9E");
const QString nordicUartNotify = QStringLiteral("6E400003-B5A3-F393-E0A9-E50E24DCCA9E");

// Time limits of the platform steps. The write, discovery and notification limits are the
// BLE facility's usual default; the others keep a silent stack from holding a queue.
constexpr auto discoveryTimeout = 15s;
constexpr auto notifyTimeout = 15s;
constexpr auto writeTimeout = 15s;
constexpr auto priorityTimeout = 5s;
constexpr auto disconnectTimeout = 10s;
constexpr auto scanControlTimeout = 5s;
constexpr auto systemListTimeout = 3s;
constexpr auto adapterStateWait = 2s;
constexpr qint64 reconnectScanSpacingMs = 90'000;
constexpr qint64 runtimeCacheMaxAgeMs = 120'000;

const QString missingChannelMessage = QStringLiteral(
    "BLE-модуль платформы не зарегистрирован в запущенном приложении. Нужен полный перезапуск приложения.");
const QString serviceClosed = QStringLiteral("GPS service закрыт");
// A command held back because an automatically found profile has not answered yet.
const QString unconfirmedProfileMessage = QStringLiteral(
    "Устройство ещё не подтвердило протокол GPS-датчика: команда не отправлена. Дождитесь ответа на запрос батареи.");

// Class-wide state of the tracker links and scans: one copy for the whole application.
struct SharedState
{
    int teamLiveGuardCount = 0;
    QDateTime lastReconnectScanAt;
    std::optional<trackerble::Completer<Result<BleAdapterState>>> pendingProbe;
    bool managedScanActive = false;
    int managedScanGeneration = 0;
    toolkit::ClockTimer *managedScanTimer = nullptr;
    std::optional<trackerble::Completer<QList<ActionTrackerDevice>>> sharedScanInFlight;
    QList<ActionTrackerDevice> sharedScanSnapshot;
    QHash<QString, ActionTrackerDevice> latestRuntimeByIdentity;
    QHash<QString, QDateTime> latestRuntimeSeenAt;
};

SharedState &shared()
{
    static SharedState state;
    return state;
}

std::shared_ptr<platform::BleCentral> centralFacility()
{
    return engine::PluginRegistry::instance().sharedFacility<platform::BleCentral>();
}

void dropManagedScanTimer()
{
    delete std::exchange(shared().managedScanTimer, nullptr);
}

QString upperUuid(const QString &uuid)
{
    return uuid.trimmed().toUpper();
}

QString hexBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

bool isNotConnectedError(const platform::BleError &error)
{
    const QString text = error.message.toLower();
    return error.code == platform::BleErrorCode::notConnected || text.contains(QLatin1String("not connected"))
        || text.contains(QLatin1String("device is not connected"));
}

QList<ActionTrackerDevice> sortedByRssi(QList<ActionTrackerDevice> devices)
{
    std::stable_sort(devices.begin(), devices.end(),
                     [](const ActionTrackerDevice &a, const ActionTrackerDevice &b) { return a.rssi > b.rssi; });
    return devices;
}

QString describeSighting(const ActionTrackerDevice &device, const QHash<QString, QString> &services)
{
    const QString text = services.value(device.id);
    return device.name + QLatin1Char('/') + device.id + QStringLiteral("/RSSI ") + QString::number(device.rssi)
        + QLatin1Char('/') + (text.isEmpty() ? QStringLiteral("services=?") : text);
}

} // namespace

// =============================================================================================
// The link

ActionTrackerBleService::ActionTrackerBleService(QObject *parent)
    : QObject(parent)
{
}

ActionTrackerBleService::~ActionTrackerBleService()
{
    m_notifySubscription.cancel();
    m_connectionStateSubscription.cancel();
    if (m_device && !m_disposed)
        m_device->disconnect(); // let the platform close a link nobody closed
}

void ActionTrackerBleService::log(const QString &text)
{
    if (m_disposed)
        return;
    Q_EMIT logAdded(trackerble::stampedLogLine(text));
}

bool ActionTrackerBleService::setTrackerKeepScreenOn(bool on)
{
    Q_UNUSED(on)
    return false;
}

void ActionTrackerBleService::setTeamLiveGuard(bool active)
{
    auto &count = shared().teamLiveGuardCount;
    if (active)
        ++count;
    else if (count > 0)
        --count;
}

int ActionTrackerBleService::teamLiveGuardCount()
{
    return shared().teamLiveGuardCount;
}

QDateTime ActionTrackerBleService::lastReconnectScanAt()
{
    return shared().lastReconnectScanAt;
}

void ActionTrackerBleService::resetSharedState()
{
    dropManagedScanTimer();
    shared() = SharedState();
}

QCoro::Task<Result<BleAdapterState>> ActionTrackerBleService::readAdapterState()
{
    const auto central = centralFacility();
    if (!central)
        co_return Result<BleAdapterState>::failure(missingChannelMessage);
    if (const auto state = central->adapterState())
        co_return *state;
    trackerble::Completer<BleAdapterState> first;
    const auto subscription = central->adapterStateChanged().listen(
        [first](const BleAdapterState &state) mutable { first.complete(state); });
    const auto outcome = co_await first.wait(adapterStateWait);
    co_return outcome.value.value_or(BleAdapterState::unknown);
}

QCoro::Task<Result<BleAdapterState>> ActionTrackerBleService::ensureBluetoothRuntimeReady()
{
    auto &state = shared();
    if (state.pendingProbe) {
        const auto pending = *state.pendingProbe;
        auto outcome = co_await pending.wait();
        co_return std::move(*outcome.value);
    }
    trackerble::Completer<Result<BleAdapterState>> probe;
    state.pendingProbe = probe;
    Result<BleAdapterState> result = Result<BleAdapterState>::failure(missingChannelMessage);
    const auto central = centralFacility();
    if (!central)
        result = Result<BleAdapterState>::failure(missingChannelMessage);
    else if (!central->isSupported())
        result = Result<BleAdapterState>::failure(QStringLiteral("Bluetooth не поддерживается на этом устройстве"));
    else
        result = co_await readAdapterState();
    probe.complete(result);
    if (shared().pendingProbe && shared().pendingProbe->sameAs(probe))
        shared().pendingProbe.reset();
    co_return result;
}

QCoro::Task<Status> ActionTrackerBleService::init()
{
    QPointer guard(this);
    const auto state = co_await ensureBluetoothRuntimeReady();
    if (!state.ok())
        co_return Status::failure(state.error());
    if (guard && state.value() != BleAdapterState::on)
        guard->log(QStringLiteral("Bluetooth выключен. Включите Bluetooth и повторите поиск."));
    co_return success();
}

std::shared_ptr<platform::BleDevice> ActionTrackerBleService::makeHandle(const QString &id) const
{
    const auto central = centralFacility();
    return central ? central->device(id) : nullptr;
}

QCoro::Task<Status> ActionTrackerBleService::connect(ActionTrackerDevice target, bool inspectOfflineRecords,
                                                     bool requestHighConnectionPriority)
{
    QPointer guard(this);
    if (teamLiveGuardCount() >= 1 && !m_livePollingActive)
        co_return Status::failure(QStringLiteral("Командный Live уже идёт: новый BLE-канал подключается после Stop."));
    m_requestHighConnectionPriority = requestHighConnectionPriority;
    const Status stopped = co_await stopManagedScan();
    if (!guard)
        co_return Status::failure(serviceClosed);
    if (!stopped.ok())
        co_return stopped;

    QString id = target.id;
    if (needsAppleRuntimeResolution(id)) {
        std::optional<ActionTrackerDevice> runtime = cachedRuntimeDeviceFor(target);
        const QDateTime lastScan = lastReconnectScanAt();
        if (!runtime && (!lastScan.isValid() || trackerble::msSince(lastScan) >= reconnectScanSpacingMs)) {
            runtime = co_await scanForReconnect(target);
            if (!guard)
                co_return Status::failure(serviceClosed);
        }
        if (!runtime) {
            log(QStringLiteral("BLE runtime-id reconnect wait: ") + target.name
                + QStringLiteral(" пока не найден в эфире; server id ") + id
                + QStringLiteral(" не передаю в BLE-стек как remoteId."));
            co_return Status::failure(QStringLiteral("GPS ") + target.name
                                      + QStringLiteral(" пока не найден рядом. На этой платформе сохранённый MAC "
                                                       "нельзя подключать напрямую."));
        }
        log(QStringLiteral("BLE runtime-id resolved: ") + target.name + QStringLiteral(" / ") + id
            + QStringLiteral(" -> ") + runtime->id);
        target = *runtime;
        id = target.id;
    }

    if (m_device && m_device->id() == id) {
        if (trackerble::isDeviceConnected(m_device) && m_writeCharacteristic) {
            m_connectedInfo = target;
            m_lastKnownInfo = target;
            log(QStringLiteral("GPS-датчик уже подключён: ") + target.name);
            co_return success();
        }
    } else if (m_device) {
        co_await disconnect(true);
        if (!guard)
            co_return Status::failure(serviceClosed);
    }

    const auto handle = makeHandle(id);
    if (!handle)
        co_return Status::failure(missingChannelMessage);
    m_connectedInfo = target;
    m_lastKnownInfo = target;
    const bool paired = target.name.toLower().contains(QLatin1String("paired"));
    log(QStringLiteral("Подключение к ") + target.name + QStringLiteral(" / ") + id + QStringLiteral("...")
        + (paired ? QStringLiteral(" (Android paired/bonded)") : QString()));

    const Status linked = co_await connectAndDiscover(handle, target, requestHighConnectionPriority);
    if (!guard)
        co_return Status::failure(serviceClosed);
    if (!linked.ok()) {
        if (paired)
            log(QStringLiteral("BLE paired connect failed: Android видел устройство как paired, но GATT TX/RX не "
                               "открылся. Возможны 2 причины: датчик занят другой программой/системой или это "
                               "classic Bluetooth, а не BLE GATT. Ошибка: ")
                + linked.error());
        co_return linked;
    }

    log(QStringLiteral("GPS-датчик подключён"));
    const Status battery = co_await requestBatteryAndGpsState();
    if (!guard)
        co_return Status::failure(serviceClosed);
    if (!battery.ok())
        co_return battery;
    if (inspectOfflineRecords) {
        co_await trackerble::sleep(450ms);
        if (!guard)
            co_return Status::failure(serviceClosed);
        co_return co_await requestRecordList();
    }
    co_return success();
}

QCoro::Task<Status> ActionTrackerBleService::connectAndDiscover(std::shared_ptr<platform::BleDevice> handle,
                                                                ActionTrackerDevice target,
                                                                bool requestHighConnectionPriority,
                                                                std::chrono::milliseconds connectTimeout)
{
    QPointer guard(this);
    auto step = [guard, handle, target, connectTimeout, requestHighConnectionPriority]() -> QCoro::Task<Status> {
            if (!guard)
                co_return Status::failure(serviceClosed);
            co_return co_await guard->connectAndDiscoverNow(handle, target, connectTimeout,
                                                            requestHighConnectionPriority);
        };
    co_return co_await BleConnectionQueue::run(std::move(step));
}

QCoro::Task<Status> ActionTrackerBleService::connectAndDiscoverNow(std::shared_ptr<platform::BleDevice> handle,
                                                                   ActionTrackerDevice target,
                                                                   std::chrono::milliseconds connectTimeout,
                                                                   bool requestHighConnectionPriority)
{
    if (m_disposed)
        co_return Status::failure(serviceClosed);
    if (m_connecting)
        co_return Status::failure(QStringLiteral("GPS connection уже выполняется"));
    m_connecting = true;
    QPointer guard(this);
    const Status result = co_await connectAndDiscoverSteps(std::move(handle), std::move(target), connectTimeout,
                                                           requestHighConnectionPriority);
    if (guard)
        m_connecting = false;
    co_return result;
}

QCoro::Task<Status> ActionTrackerBleService::connectAndDiscoverSteps(std::shared_ptr<platform::BleDevice> handle,
                                                                     ActionTrackerDevice target,
                                                                     std::chrono::milliseconds connectTimeout,
                                                                     bool requestHighConnectionPriority)
{
    QPointer guard(this);
    const Status closed = Status::failure(serviceClosed);
    if (!handle)
        co_return Status::failure(missingChannelMessage);

    if (!trackerble::isDeviceConnected(handle)) {
        m_device = handle;
        const auto linked = co_await trackerble::withTimeout(handle->connect(connectTimeout, false), connectTimeout,
                                                             QStringLiteral("подключение к ") + target.name);
        if (!guard)
            co_return closed;
        if (!linked.ok() && !trackerble::isDeviceConnected(handle)) {
            m_device.reset();
            co_return Status::failure(linked.error().message);
        }
    }
    m_device = handle;
    m_connectedInfo = target;
    m_lastKnownInfo = target;

    const int generation = ++m_connectionGeneration;
    m_connectionStateSubscription = handle->connectionStateChanged().listen(
        [this, generation, target](const BleConnectionState &state) { handleConnectionState(generation, target, state); });

    const auto discovered = co_await trackerble::withTimeout(handle->discoverServices(discoveryTimeout),
                                                             discoveryTimeout, QStringLiteral("обнаружение сервисов"));
    if (!guard)
        co_return closed;
    if (!discovered.ok())
        co_return Status::failure(discovered.error().message);
    const QList<platform::BleService> services = discovered.value();
    QStringList serviceUuids;
    for (const auto &service : services)
        serviceUuids.append(upperUuid(service.uuid));
    log(QStringLiteral("BLE services discovered: ") + serviceUuids.join(QStringLiteral(", ")));

    const CommandPair pair = findCommandPair(services);
    if (!pair.notifyCharacteristic || !pair.writeCharacteristic) {
        QStringList described;
        for (const auto &service : services) {
            QStringList characteristics;
            for (const auto &characteristic : service.characteristics)
                characteristics.append(QStringLiteral("  ") + upperUuid(characteristic.uuid) + QLatin1Char('(')
                                       + trackerble::charProps(characteristic) + QLatin1Char(')'));
            described.append(upperUuid(service.uuid) + QStringLiteral(" [") + characteristics.join(QLatin1Char(' '))
                             + QLatin1Char(']'));
        }
        co_return Status::failure(QStringLiteral("Это BLE-устройство найдено, но не похоже на GPS-датчик: не найдены "
                                                 "RX/TX характеристики. Services: ")
                                  + described.join(QStringLiteral(" | ")));
    }

    m_writeCharacteristic = pair.writeCharacteristic;
    m_commandPairOfficial = pair.isOfficial;
    m_connectedInfo = target;
    m_lastKnownInfo = target;
    log(QStringLiteral("BLE TX/RX найден (") + (pair.isOfficial ? QStringLiteral("official/NUS") : QStringLiteral("auto-discovered"))
        + QStringLiteral("): TX=") + upperUuid(pair.writeCharacteristic->uuid) + QStringLiteral(" RX=")
        + upperUuid(pair.notifyCharacteristic->uuid));
    if (!pair.isOfficial && !m_verifiedAutoProfileIds.contains(handle->id()))
        log(QStringLiteral("BLE AUTO PROFILE: до ответа на запрос батареи датчику отправляется только команда 20"));

    m_notifySubscription.cancel();
    const auto enabled = co_await trackerble::withTimeout(
        handle->setNotifyValue(*pair.notifyCharacteristic, true, notifyTimeout), notifyTimeout,
        QStringLiteral("включение уведомлений RX"));
    if (!guard)
        co_return closed;
    if (!enabled.ok()) {
        // Without notifications no reply can arrive: the channel is not open.
        m_writeCharacteristic.reset();
        co_return Status::failure(enabled.error().message);
    }
    log(QStringLiteral("BLE RX notify enabled"));
    const platform::BleCharacteristic notify = *pair.notifyCharacteristic;
    m_notifySubscription = handle->valueReceived().listen([this, target, notify](const platform::BleValue &value) {
        if (platform::bleSameUuid(value.characteristicUuid, notify.uuid)
            && platform::bleSameUuid(value.serviceUuid, notify.serviceUuid))
            handlePacket(target, value);
    });

    co_await trackerble::withTimeout(handle->requestConnectionPriority(requestHighConnectionPriority
                                                                           ? platform::BleConnectionPriority::high
                                                                           : platform::BleConnectionPriority::balanced),
                                     priorityTimeout, QStringLiteral("приоритет соединения"));
    if (!guard)
        co_return closed;
    co_return success();
}

ActionTrackerBleService::CommandPair ActionTrackerBleService::findCommandPair(const QList<platform::BleService> &services)
{
    CommandPair official;
    for (const auto &service : services) {
        if (!platform::bleSameUuid(service.uuid, nordicUartService))
            continue;
        for (const auto &characteristic : service.characteristics) {
            if (platform::bleSameUuid(characteristic.uuid, nordicUartNotify))
                official.notifyCharacteristic = characteristic;
            else if (platform::bleSameUuid(characteristic.uuid, nordicUartWrite))
                official.writeCharacteristic = characteristic;
        }
    }
    if (official.notifyCharacteristic && official.writeCharacteristic) {
        official.isOfficial = true;
        return official;
    }
    for (const auto &service : services) {
        std::optional<platform::BleCharacteristic> notify;
        std::optional<platform::BleCharacteristic> write;
        for (const auto &characteristic : service.characteristics) {
            if (!notify && (characteristic.properties.notify || characteristic.properties.indicate))
                notify = characteristic;
            if (!write && (characteristic.properties.write || characteristic.properties.writeWithoutResponse))
                write = characteristic;
        }
        if (notify && write) {
            log(QStringLiteral("BLE AUTO PROFILE: service=") + upperUuid(service.uuid) + QStringLiteral(" notify=")
                + upperUuid(notify->uuid) + QStringLiteral(" write=") + upperUuid(write->uuid));
            return CommandPair{notify, write, false};
        }
    }
    return {};
}

void ActionTrackerBleService::handlePacket(const ActionTrackerDevice &target, const platform::BleValue &value)
{
    if (m_disposed)
        return;
    const QString expected = normalizeId(target.id);
    const QString source = normalizeId(value.deviceId);
    if (!expected.isEmpty() && !source.isEmpty() && expected != source) {
        log(QStringLiteral("RX DROP foreign characteristic: expected=") + target.id + QStringLiteral(" source=")
            + value.deviceId);
        return;
    }
    const ActionTrackerParseResult result = ActionZorevizIrutocolParser::instance().parse(value.value, m_selectedRecord);
    QPointer guard(this);
    Q_EMIT dataReceived(result);
    if (!guard)
        return;
    log(QStringLiteral("RX ") + result.rawHex());
    if (result.kind == ActionZorevizIrutocolParser::kindRecordList
        || result.kind == ActionZorevizIrutocolParser::kindRecordListAlt)
        gatherRecordList(result.records);

    if (!m_commandPairOfficial && result.kind == ActionZorevizIrutocolParser::kindBattery && result.battery
        && m_device && !m_verifiedAutoProfileIds.contains(m_device->id())) {
        m_verifiedAutoProfileIds.insert(m_device->id());
        log(QStringLiteral("BLE AUTO PROFILE подтверждён: датчик ответил на запрос батареи, команды разрешены"));
    }

    if (result.endOfFile) {
        const int fileId = m_selectedRecord ? m_selectedRecord->fileId : 0;
        m_selectedRecord.reset();
        log(QStringLiteral("GPS record transfer finished · file=") + QString::number(fileId)
            + QStringLiteral(" · selectedRecord cleared"));
    }
}

void ActionTrackerBleService::gatherRecordList(const QList<ActionTrackerRecord> &records)
{
    if (!m_recordListGather) {
        m_recordListGather.emplace();
        m_recordListPackets = 0;
    }
    m_recordListGather->append(records);
    ++m_recordListPackets;
    if (!m_recordListQuiet) {
        m_recordListQuiet = toolkit::Clock::instance().createTimer(this);
        m_recordListQuiet->setSingleShot(true);
        QObject::connect(m_recordListQuiet, &toolkit::ClockTimer::timeout, this,
                         &ActionTrackerBleService::finishRecordList);
    }
    m_recordListQuiet->start(recordListQuietWindow);
}

void ActionTrackerBleService::finishRecordList()
{
    if (!m_recordListGather || m_disposed)
        return;
    const QList<ActionTrackerRecord> records = *std::exchange(m_recordListGather, std::nullopt);
    log(QStringLiteral("GPS record list complete · records=") + QString::number(records.size())
        + QStringLiteral(" · packets=") + QString::number(m_recordListPackets));
    Q_EMIT recordListReceived(records);
}

void ActionTrackerBleService::dropRecordList(const QString &reason)
{
    if (!m_recordListGather)
        return;
    if (m_recordListQuiet)
        m_recordListQuiet->stop();
    log(QStringLiteral("GPS record list dropped: ") + reason + QStringLiteral(" · получено ")
        + QString::number(m_recordListGather->size()) + QStringLiteral(" записей в ")
        + QString::number(m_recordListPackets) + QStringLiteral(" пакетах"));
    m_recordListGather.reset();
}

void ActionTrackerBleService::handleConnectionState(int generation, const ActionTrackerDevice &target,
                                                    BleConnectionState state)
{
    if (m_disposed || generation != m_connectionGeneration || state != BleConnectionState::disconnected)
        return;
    dropRecordList(QStringLiteral("канал закрылся до конца ответа"));
    m_writeCharacteristic.reset();
    m_device.reset();
    m_connectedInfo = target;
    m_lastKnownInfo = target;
    log(QStringLiteral("BLE вне зоны: ") + target.name
        + QStringLiteral(". Канал TX/RX закрыт, Live не останавливаю — восстановлю связь при возврате датчика."));
    emitDevices();
}

QCoro::Task<Status> ActionTrackerBleService::write(QByteArray bytes)
{
    QPointer guard(this);
    auto step = [guard, bytes]() -> QCoro::Task<Status> {
        if (!guard)
            co_return Status::failure(serviceClosed);
        co_return co_await guard->writeNow(bytes);
    };
    co_return co_await m_writeChain.run(std::move(step));
}

bool ActionTrackerBleService::commandsAllowed(const QByteArray &bytes) const
{
    if (m_commandPairOfficial)
        return true;
    if (m_device && m_verifiedAutoProfileIds.contains(m_device->id()))
        return true;
    return bytes == QByteArray(1, ActionTrackerBleProfile::commandBatteryAndGpsState);
}

QCoro::Task<platform::BleStatus> ActionTrackerBleService::writeBytes(QByteArray bytes)
{
    const auto handle = m_device;
    const auto characteristic = *m_writeCharacteristic;
    co_return co_await trackerble::withTimeout(
        handle->write(characteristic, bytes, characteristic.properties.writeWithoutResponse, writeTimeout),
        writeTimeout, QStringLiteral("запись команды"));
}

QCoro::Task<Status> ActionTrackerBleService::writeNow(QByteArray bytes)
{
    QPointer guard(this);
    const Status closed = Status::failure(serviceClosed);
    const QString hex = hexBytes(bytes);
    if (m_livePollingActive && !isCommandChannelOpen()) {
        log(QStringLiteral("TX пропущен: Live-канал не готов, ожидаю BLE watchdog"));
        co_return Status::failure(QStringLiteral("TX/RX GPS не готов · ожидаю автоматический reconnect"));
    }
    bool ready = isCommandChannelOpen();
    if (!ready) {
        ready = co_await ensureReadyForWrite(true);
        if (!guard)
            co_return closed;
    }
    if (!ready || !m_writeCharacteristic || !m_device) {
        log(QStringLiteral("TX пропущен: BLE не подключён / ") + hex);
        co_return Status::failure(
            QStringLiteral("GPS-датчик не подключён. Нажмите «Сменить» и выберите датчик заново."));
    }
    if (!commandsAllowed(bytes)) {
        log(QStringLiteral("TX заблокирован: BLE-профиль найден автоматически и ещё не ответил на запрос батареи / ")
            + hex);
        co_return Status::failure(unconfirmedProfileMessage);
    }

    log(QStringLiteral("TX ") + hex);
    const auto written = co_await writeBytes(bytes);
    if (!guard)
        co_return closed;
    if (written.ok())
        co_return success();
    if (!isNotConnectedError(written.error()))
        co_return Status::failure(written.error().message);

    log(QStringLiteral("TX ошибка: device is not connected. Повторное переподключение..."));
    m_writeCharacteristic.reset();
    if (m_livePollingActive)
        co_return Status::failure(QStringLiteral("TX/RX GPS отключился · автоматический reconnect выполнит BLE watchdog"));
    const bool reconnected = co_await ensureReadyForWrite();
    if (!guard)
        co_return closed;
    if (!reconnected || !m_writeCharacteristic || !m_device)
        co_return Status::failure(QStringLiteral("GPS-датчик отключился. Не удалось переподключиться автоматически."));
    if (!commandsAllowed(bytes))
        co_return Status::failure(unconfirmedProfileMessage);
    log(QStringLiteral("TX retry ") + hex);
    const auto retried = co_await writeBytes(bytes);
    if (!guard)
        co_return closed;
    if (!retried.ok())
        co_return Status::failure(retried.error().message);
    co_return success();
}

QCoro::Task<> ActionTrackerBleService::disconnect(bool forgetTarget, QString logMessage)
{
    QPointer guard(this);
    const auto device = m_device;
    log(logMessage);
    ++m_connectionGeneration;
    m_notifySubscription.cancel();
    m_connectionStateSubscription.cancel();
    m_writeCharacteristic.reset();
    m_selectedRecord.reset();
    dropRecordList(QStringLiteral("канал закрыт до конца ответа"));
    if (m_connectedInfo)
        m_lastKnownInfo = m_connectedInfo;
    if (device) {
        co_await trackerble::withTimeout(device->disconnect(), disconnectTimeout, QStringLiteral("отключение"));
        if (!guard)
            co_return;
    }
    m_device.reset();
    if (forgetTarget)
        m_connectedInfo.reset();
    emitDevices();
}

QCoro::Task<Status> ActionTrackerBleService::requestBatteryAndGpsState()
{
    return write(QByteArray(1, ActionTrackerBleProfile::commandBatteryAndGpsState));
}

QCoro::Task<Status> ActionTrackerBleService::requestRecordList()
{
    return write(QByteArray(1, ActionTrackerBleProfile::commandRecordList));
}

QCoro::Task<Status> ActionTrackerBleService::requestCurrentGpsCandidate()
{
    return write(QByteArray(1, ActionTrackerBleProfile::commandCurrentGps));
}

QCoro::Task<Status> ActionTrackerBleService::requestGpsRecord(ActionTrackerRecord record)
{
    QPointer guard(this);
    m_selectedRecord = record;
    log(QStringLiteral("Запрос GPS-записи ") + QString::number(record.fileId));
    const Status written = co_await write(ActionTrackerBleProfile::commandReadGpsByFileId(record.fileId));
    if (!written.ok() && guard)
        m_selectedRecord.reset();
    co_return written;
}

void ActionTrackerBleService::clearSelectedRecord()
{
    if (m_selectedRecord)
        log(QStringLiteral("GPS record selection cleared · file=") + QString::number(m_selectedRecord->fileId));
    m_selectedRecord.reset();
}

QCoro::Task<> ActionTrackerBleService::resetLocalState()
{
    QPointer guard(this);
    log(QStringLiteral("BLE RESET START: закрываю локальный канал, TX/RX и список scan"));
    co_await disconnect(true);
    if (!guard)
        co_return;
    m_devices.clear();
    m_deviceOrder.clear();
    m_selectedRecord.reset();
    m_lastKnownInfo.reset();
    m_connectedInfo.reset();
    m_writeCharacteristic.reset();
    m_device.reset();
    emitDevices();
    log(QStringLiteral("BLE RESET DONE: локальный канал очищен, сохранённые серверные привязки не удалялись"));
}

QCoro::Task<> ActionTrackerBleService::dispose()
{
    if (m_disposed)
        co_return;
    // From here on nothing is logged or emitted, and connect steps are refused.
    m_disposed = true;
    ++m_connectionGeneration;
    co_await disconnect(true);
}

// =============================================================================================
// Link recovery

QCoro::Task<bool> ActionTrackerBleService::ensureCommandChannel(bool allowScanFallback)
{
    return ensureReadyForWrite(allowScanFallback);
}

QCoro::Task<bool> ActionTrackerBleService::ensureReadyForWrite(bool allowScanFallback, bool allowTeamLiveRescueScan,
                                                               std::chrono::milliseconds directConnectTimeout)
{
    QPointer guard(this);
    std::optional<ActionTrackerDevice> chosen = m_connectedInfo ? m_connectedInfo : m_lastKnownInfo;
    if (!chosen) {
        log(QStringLiteral("BLE reconnect skipped: нет connectedInfo/lastKnownInfo"));
        co_return false;
    }
    ActionTrackerDevice target = *chosen;
    const bool scanAllowed = allowScanFallback && (teamLiveGuardCount() < 1 || allowTeamLiveRescueScan);

    if (!m_device && needsAppleRuntimeResolution(target.id)) {
        std::optional<ActionTrackerDevice> runtime = cachedRuntimeDeviceFor(target);
        const QDateTime lastScan = lastReconnectScanAt();
        if (!runtime && scanAllowed && (!lastScan.isValid() || trackerble::msSince(lastScan) >= reconnectScanSpacingMs)) {
            runtime = co_await scanForReconnect(target);
            if (!guard)
                co_return false;
        }
        if (!runtime) {
            log(QStringLiteral("BLE runtime-id reconnect wait: runtime UUID для ") + target.name
                + QStringLiteral(" пока не найден; прямой connect по MAC запрещён."));
            co_return false;
        }
        m_connectedInfo = runtime;
        m_lastKnownInfo = runtime;
        target = *runtime;
    } else if (!m_connectedInfo) {
        m_connectedInfo = target;
    }

    auto handle = m_device ? m_device : makeHandle(target.id);
    if (!handle) {
        log(QStringLiteral("BLE reconnect direct error: ") + missingChannelMessage);
        co_return false;
    }
    m_device = handle;
    if (trackerble::isDeviceConnected(handle) && m_writeCharacteristic)
        co_return true;

    log(QStringLiteral("BLE reconnect direct: ") + target.name + QStringLiteral(" / ") + target.id
        + QStringLiteral(" · device=") + handle->id() + QStringLiteral(" · write=")
        + trackerble::boolText(bool(m_writeCharacteristic)));
    const Status direct = co_await connectAndDiscover(handle, target, m_requestHighConnectionPriority, directConnectTimeout);
    if (!guard)
        co_return false;
    if (direct.ok()) {
        if (trackerble::isDeviceConnected(handle) && m_writeCharacteristic) {
            log(QStringLiteral("BLE reconnect OK"));
            co_return true;
        }
        log(QStringLiteral("BLE reconnect wait: TX/RX ещё не открыт, датчик может быть вне зоны или занят другим "
                           "устройством."));
    } else {
        m_writeCharacteristic.reset();
        log(QStringLiteral("BLE reconnect direct error: ") + direct.error());
    }

    std::optional<ActionTrackerDevice> rescue = recentRuntimeDeviceFor(target);
    if (rescue) {
        if (normalizeId(rescue->id) == normalizeId(target.id))
            log(QStringLiteral("BLE runtime rescue cache: ") + target.name
                + QStringLiteral(" снова виден в эфире · повторяю direct ") + rescue->id);
        else
            log(QStringLiteral("BLE runtime rescue cache: ") + target.name + QLatin1Char(' ') + target.id
                + QStringLiteral(" -> ") + rescue->id);
    }
    if (!rescue && !scanAllowed) {
        log(QStringLiteral("BLE reconnect direct wait: scan во время Team Live запрещён; повторю точный UUID позже."));
        co_return false;
    }
    if (!rescue) {
        rescue = co_await scanForReconnect(target);
        if (!guard)
            co_return false;
    }
    if (!rescue) {
        m_writeCharacteristic.reset();
        m_device.reset();
        m_connectedInfo.reset();
        log(QStringLiteral("BLE reconnect wait: GPS-датчик пока вне зоны · быстрый 4s scan · Live-сессия на сервере "
                           "продолжается."));
        emitDevices();
        co_return false;
    }

    const auto rescueHandle = makeHandle(rescue->id);
    if (!rescueHandle)
        co_return false;
    m_device = rescueHandle;
    m_connectedInfo = rescue;
    m_lastKnownInfo = rescue;
    const Status rescued = co_await connectAndDiscover(rescueHandle, *rescue, m_requestHighConnectionPriority);
    if (!guard)
        co_return false;
    if (rescued.ok()) {
        const bool ok = trackerble::isDeviceConnected(rescueHandle) && m_writeCharacteristic;
        if (ok)
            log(QStringLiteral("BLE reconnect OK: ") + rescue->name + QStringLiteral(" / ") + rescue->id
                + QStringLiteral(" · можно выгружать офлайн-записи"));
        else
            log(QStringLiteral("BLE reconnect wait: датчик найден, но TX/RX ещё не открыт"));
        co_return ok;
    }
    m_writeCharacteristic.reset();
    m_device.reset();
    m_connectedInfo.reset();
    log(QStringLiteral("BLE reconnect scan error: ") + rescued.error());
    emitDevices();
    co_return false;
}

QCoro::Task<bool> ActionTrackerBleService::forceReconnectCommandChannel(bool allowScanFallback,
                                                                        bool allowTeamLiveRescueScan)
{
    QPointer guard(this);
    const std::optional<ActionTrackerDevice> chosen = m_connectedInfo ? m_connectedInfo : m_lastKnownInfo;
    if (!chosen) {
        log(QStringLiteral("BLE watchdog: нет сохранённой цели для переподключения"));
        co_return false;
    }
    const ActionTrackerDevice target = *chosen;
    log(QStringLiteral("BLE watchdog: пересоздаю GATT/TX/RX для ") + target.name + QStringLiteral(" / ") + target.id);
    co_await disconnect(false, QStringLiteral("BLE reconnect cleanup: закрываю старый GATT перед повторным подключением"));
    if (!guard)
        co_return false;
    m_connectedInfo = target;
    m_lastKnownInfo = target;
    co_await trackerble::sleep(900ms);
    if (!guard)
        co_return false;
    const bool ok = co_await ensureReadyForWrite(allowScanFallback, allowTeamLiveRescueScan, 7s);
    if (!guard)
        co_return false;
    log(ok ? QStringLiteral("BLE watchdog: GATT/TX/RX восстановлен") : QStringLiteral("BLE watchdog: датчик пока не вернулся в зону"));
    co_return ok;
}

bool ActionTrackerBleService::needsAppleRuntimeResolution(const QString &id)
{
    // Where the platform's identifiers are the MAC addresses themselves (Linux), a stored MAC
    // connects directly and nothing needs resolving.
    const auto central = centralFacility();
    return central && !central->identifiersAreAddresses() && isMacForm(id);
}

std::optional<ActionTrackerDevice> ActionTrackerBleService::recentRuntimeDeviceFor(const ActionTrackerDevice &device)
{
    const QString identity = stableTrackerIdentity(device.name);
    if (identity.isEmpty())
        return std::nullopt;
    const auto &state = shared();
    const auto cached = state.latestRuntimeByIdentity.constFind(identity);
    const auto seenAt = state.latestRuntimeSeenAt.constFind(identity);
    if (cached == state.latestRuntimeByIdentity.constEnd() || seenAt == state.latestRuntimeSeenAt.constEnd())
        return std::nullopt;
    if (trackerble::msSince(*seenAt) > runtimeCacheMaxAgeMs || isMacForm(cached->id))
        return std::nullopt;
    return *cached;
}

std::optional<ActionTrackerDevice> ActionTrackerBleService::cachedRuntimeDeviceFor(const ActionTrackerDevice &target)
{
    if (auto recent = recentRuntimeDeviceFor(target))
        return recent;
    const auto &snapshot = shared().sharedScanSnapshot;
    if (snapshot.isEmpty())
        return std::nullopt;
    const QString targetName = target.name.trimmed().toUpper();
    const QString identity = stableTrackerIdentity(target.name);
    for (const auto &device : sortedByRssi(snapshot)) {
        if (isMacForm(device.id))
            continue;
        if ((!targetName.isEmpty() && device.name.trimmed().toUpper() == targetName)
            || (!identity.isEmpty() && stableTrackerIdentity(device.name) == identity))
            return device;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<ActionTrackerDevice>> ActionTrackerBleService::scanForReconnect(ActionTrackerDevice target)
{
    QPointer guard(this);
    shared().lastReconnectScanAt = trackerble::clockNow();
    const QString targetName = target.name.trimmed().toUpper();
    const QString targetId = target.id.trimmed();
    const QString normalisedId = normalizeId(targetId);
    const QString identity = stableTrackerIdentity(target.name);

    QHash<QString, ActionTrackerDevice> found;
    QStringList order;
    QString failure;
    auto step = [&found, &order, &failure]() -> QCoro::Task<Status> {
        const Status stopped = co_await stopManagedScan();
        if (!stopped.ok())
            failure = stopped.error();
        const auto central = centralFacility();
        if (!central) {
            failure = missingChannelMessage;
            co_return success();
        }
        auto subscription = central->scanResults().listen(
            [&found, &order, central](const QList<platform::BleScanResult> &batch) {
                for (const auto &result : batch) {
                    const QString id = result.deviceId.trimmed();
                    QString name = result.advertisedName.trimmed();
                    if (name.isEmpty())
                        name = central->cachedName(result.deviceId).trimmed();
                    if (name.isEmpty() && id.isEmpty())
                        continue;
                    if (name.isEmpty())
                        name = QStringLiteral("BLE ") + shortId(id);
                    if (!found.contains(id))
                        order.append(id);
                    found.insert(id, ActionTrackerDevice{id, name, result.rssi});
                }
            });
        const Status started = co_await startManagedScan(false, 4s);
        if (started.ok())
            co_await trackerble::sleep(4s);
        else if (failure.isEmpty())
            failure = started.error();
        const Status stoppedAgain = co_await stopManagedScan();
        if (!stoppedAgain.ok() && failure.isEmpty())
            failure = stoppedAgain.error();
        subscription.cancel();
        co_return success();
    };
    co_await runExclusiveBleScan(std::move(step));
    if (!guard)
        co_return std::nullopt;
    if (!failure.isEmpty())
        log(QStringLiteral("BLE reconnect scan exception: ") + failure);

    QList<ActionTrackerDevice> devices;
    for (const QString &id : std::as_const(order))
        devices.append(found.value(id));
    if (!devices.isEmpty()) {
        auto &state = shared();
        const QDateTime now = trackerble::clockNow();
        for (const auto &device : std::as_const(devices)) {
            const QString deviceIdentity = stableTrackerIdentity(device.name);
            if (!deviceIdentity.isEmpty() && !isMacForm(device.id)) {
                state.latestRuntimeByIdentity.insert(deviceIdentity, device);
                state.latestRuntimeSeenAt.insert(deviceIdentity, now);
            }
        }
        QList<ActionTrackerDevice> merged = state.sharedScanSnapshot;
        for (const auto &device : std::as_const(devices)) {
            const auto existing = std::find_if(merged.begin(), merged.end(),
                                               [&](const ActionTrackerDevice &d) { return d.id == device.id; });
            if (existing != merged.end())
                *existing = device;
            else
                merged.append(device);
        }
        state.sharedScanSnapshot = merged;
    }

    if (found.contains(targetId))
        co_return found.value(targetId);
    if (!normalisedId.isEmpty()) {
        for (const auto &device : std::as_const(devices)) {
            if (normalizeId(device.id) == normalisedId)
                co_return device;
        }
    }
    // This platform keeps no list of bonded devices to look the target up in.
    for (const auto &device : sortedByRssi(devices)) {
        if ((!targetName.isEmpty() && device.name.trimmed().toUpper() == targetName)
            || (!identity.isEmpty() && stableTrackerIdentity(device.name) == identity))
            co_return device;
    }
    log(QStringLiteral("BLE reconnect safety: точный UUID/имя ") + target.name
        + QStringLiteral(" не найден; чужой ATP/GPS-кандидат не подключаю."));
    co_return std::nullopt;
}

// =============================================================================================
// Scanning and identity

trackerble::SerialChain &ActionTrackerBleService::scanQueue()
{
    static trackerble::SerialChain queue;
    return queue;
}

bool ActionTrackerBleService::managedScanActive()
{
    return shared().managedScanActive;
}

QCoro::Task<Status> ActionTrackerBleService::startManagedScan(bool androidUsesFineLocation,
                                                              std::chrono::milliseconds timeout)
{
    if (shared().managedScanActive) {
        const Status stopped = co_await stopManagedScan();
        if (!stopped.ok())
            co_return stopped;
    }
    const auto central = centralFacility();
    if (!central)
        co_return Status::failure(missingChannelMessage);
    const auto started = co_await trackerble::withTimeout(central->startScan(timeout, {}, androidUsesFineLocation),
                                                          scanControlTimeout, QStringLiteral("запуск поиска BLE"));
    if (!started.ok())
        co_return Status::failure(started.error().message);
    auto &state = shared();
    state.managedScanActive = true;
    const int generation = ++state.managedScanGeneration;
    dropManagedScanTimer();
    auto *timer = toolkit::Clock::instance().createTimer();
    timer->setSingleShot(true);
    QObject::connect(timer, &toolkit::ClockTimer::timeout, timer, [generation] {
        if (shared().managedScanGeneration == generation)
            shared().managedScanActive = false;
    });
    timer->start(timeout);
    state.managedScanTimer = timer;
    co_return success();
}

QCoro::Task<Status> ActionTrackerBleService::stopManagedScan()
{
    if (!shared().managedScanActive)
        co_return success();
    dropManagedScanTimer();
    ++shared().managedScanGeneration;
    const auto central = centralFacility();
    if (!central) {
        shared().managedScanActive = false;
        co_return success();
    }
    const auto stopped = co_await trackerble::withTimeout(central->stopScan(), scanControlTimeout,
                                                          QStringLiteral("остановка поиска BLE"));
    shared().managedScanActive = false;
    if (!stopped.ok())
        co_return Status::failure(stopped.error().message);
    co_return success();
}

bool ActionTrackerBleService::looksLikeTrackerName(const QString &name)
{
    const QString upper = name.trimmed().toUpper();
    if (upper.isEmpty())
        return false;
    return upper.startsWith(QLatin1String("$ACT")) || upper.startsWith(QLatin1String("$ATP"))
        || upper.startsWith(QLatin1String("$GPS")) || upper.contains(QLatin1String("ATP"))
        || upper.contains(QLatin1String("ACT")) || upper.contains(QLatin1String("GPS"));
}

bool ActionTrackerBleService::v5CardioName(const QString &name)
{
    static const QRegularExpression beltModel(QStringLiteral("^(?:R50|HR50|H7|H9|H10)(?:[-_ ]|$)"));
    const QString upper = name.trimmed().toUpper();
    return upper.contains(QLatin1String("POLAR")) || upper.contains(QLatin1String("HEART"))
        || upper.contains(QLatin1String("HRM")) || beltModel.match(upper).hasMatch();
}

bool ActionTrackerBleService::isProbableTracker(const ActionTrackerDevice &device, const QSet<QString> &knownIds,
                                                const QSet<QString> &knownNames)
{
    return looksLikeTrackerName(device.name) || matchesKnown(device.id, knownIds, knownNames, device.name)
        || device.name.toUpper().contains(QStringLiteral("GPS ДАТЧИК"));
}

bool ActionTrackerBleService::matchesKnown(const QString &id, const QSet<QString> &knownIds,
                                           const QSet<QString> &knownNames, const QString &name)
{
    const QString normalizedId = normalizeId(id);
    if (!normalizedId.isEmpty()) {
        for (const QString &known : knownIds) {
            if (known == normalizedId || normalizedId.endsWith(known) || known.endsWith(normalizedId))
                return true;
        }
    }
    const QString normalizedName = normalizeName(name);
    if (!normalizedName.isEmpty()) {
        for (const QString &known : knownNames) {
            if (known == normalizedName || normalizedName.contains(known) || known.contains(normalizedName))
                return true;
        }
    }
    return false;
}

QString ActionTrackerBleService::normalizeId(const QString &text)
{
    QString result;
    for (const QChar c : text.trimmed().toUpper()) {
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            result.append(c);
    }
    return result;
}

QString ActionTrackerBleService::normalizeName(const QString &text)
{
    QString result;
    for (const QChar c : text.trimmed().toUpper()) {
        if (!c.isSpace())
            result.append(c);
    }
    return result;
}

QString ActionTrackerBleService::shortId(const QString &id)
{
    return id.size() > 8 ? id.left(8) : id;
}

QString ActionTrackerBleService::safeBleName(const QString &advertisedName, const QString &id)
{
    const QString name = advertisedName.trimmed();
    return name.isEmpty() ? QStringLiteral("GPS датчик ") + shortId(id) : name;
}

QString ActionTrackerBleService::stableTrackerIdentity(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("(ATP|ACT|GPS)[^A-Z0-9]*([A-Z0-9]{3,})"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(name.trimmed());
    if (!match.hasMatch())
        return {};
    return (match.captured(1) + match.captured(2)).toUpper();
}

bool ActionTrackerBleService::isMacForm(const QString &id)
{
    static const QRegularExpression mac(QStringLiteral("^[0-9A-Fa-f]{2}(?::[0-9A-Fa-f]{2}){5}$"));
    return mac.match(id.trimmed()).hasMatch();
}

int ActionTrackerBleService::listPriority(const QString &name)
{
    const QString upper = name.toUpper();
    if (upper.startsWith(QLatin1String("$ACT")) || upper.startsWith(QLatin1String("$ATP"))
        || upper.startsWith(QLatin1String("$GPS")))
        return 0;
    if (upper.contains(QLatin1String("GPS")) || upper.contains(QLatin1String("ATP"))
        || upper.contains(QLatin1String("ACT")) || upper.contains(QLatin1String("AT")))
        return 1;
    return 2;
}

QList<ActionTrackerDevice> ActionTrackerBleService::discoveredDevices() const
{
    QList<ActionTrackerDevice> devices;
    for (const QString &id : m_deviceOrder)
        devices.append(m_devices.value(id));
    return sortedByRssi(devices);
}

void ActionTrackerBleService::emitDevices()
{
    if (m_disposed)
        return;
    QList<ActionTrackerDevice> devices;
    for (const QString &id : std::as_const(m_deviceOrder)) {
        const ActionTrackerDevice &device = m_devices[id];
        if (v5CardioName(device.name))
            continue;
        if (looksLikeTrackerName(device.name) || (m_connectedInfo && m_connectedInfo->id == device.id))
            devices.append(device);
    }
    std::stable_sort(devices.begin(), devices.end(), [](const ActionTrackerDevice &a, const ActionTrackerDevice &b) {
        const int pa = listPriority(a.name);
        const int pb = listPriority(b.name);
        return pa != pb ? pa < pb : a.rssi > b.rssi;
    });
    Q_EMIT devicesChanged(devices);
}

QCoro::Task<Status> ActionTrackerBleService::scan(bool universalMode, QStringList knownDeviceIds,
                                                  QStringList knownDeviceNames, std::chrono::milliseconds timeout)
{
    QPointer guard(this);
    if (teamLiveGuardCount() >= 1) {
        log(QStringLiteral("GPS SCAN BLOCKED: командный Live уже идёт; сохраняю текущие GATT-каналы. Потерянный "
                           "датчик вернётся прямым reconnect по своему UUID."));
        emitDevices();
        co_return success();
    }
    if (shared().sharedScanInFlight) {
        log(QStringLiteral("GPS SCAN JOIN: уже выполняется общий поиск в другом окне"));
        const auto pending = *shared().sharedScanInFlight;
        const auto outcome = co_await pending.wait();
        if (!guard)
            co_return success();
        for (const auto &device : outcome.value.value_or(QList<ActionTrackerDevice>())) {
            if (!m_devices.contains(device.id))
                m_deviceOrder.append(device.id);
            m_devices.insert(device.id, device);
        }
        emitDevices();
        co_return success();
    }

    trackerble::Completer<QList<ActionTrackerDevice>> pending;
    shared().sharedScanInFlight = pending;
    emitDevices();

    Status outcome = success();
    const auto adapter = co_await readAdapterState();
    if (!guard) {
        outcome = Status::failure(serviceClosed);
    } else if (!adapter.ok()) {
        outcome = Status::failure(adapter.error());
    } else {
        log(QStringLiteral("BLE DIAG: adapter=") + platform::bleAdapterStateName(adapter.value())
            + QStringLiteral(" · knownIds=") + QString::number(knownDeviceIds.size()) + QStringLiteral(" · knownNames=")
            + QString::number(knownDeviceNames.size()) + QStringLiteral(" · mode=")
            + (universalMode ? QStringLiteral("universal-compatible") : QStringLiteral("auto")));
        if (adapter.value() != BleAdapterState::on)
            log(QStringLiteral("BLE DIAG WARNING: Bluetooth не включён, scan может ничего не найти"));

        QSet<QString> knownIds;
        for (const QString &id : std::as_const(knownDeviceIds)) {
            if (const QString normalized = normalizeId(id); !normalized.isEmpty())
                knownIds.insert(normalized);
        }
        QSet<QString> knownNames;
        for (const QString &name : std::as_const(knownDeviceNames)) {
            if (const QString normalized = normalizeName(name); !normalized.isEmpty())
                knownNames.insert(normalized);
        }

        co_await addSystemOrPairedDevices(knownIds, knownNames);
        if (guard) {
            m_scanCandidates.clear();
            m_rawSightings.clear();
            m_advertisedServices.clear();
            if (universalMode)
                log(QStringLiteral("UNIVERSAL BLE MODE: включён совместимый BLE scan. Убедитесь, что включены "
                                   "Bluetooth, геолокация Android и разрешение «Устройства поблизости»."));
        }
        int probable = 0;
        if (guard) {
            const auto fast = co_await runScanStage(QStringLiteral("fast"), qMax<std::chrono::milliseconds>(timeout, 12s),
                                                    false, universalMode, knownIds, knownNames);
            probable = fast.ok() ? fast.value() : 0;
        }
        if (guard && teamLiveGuardCount() < 1 && probable == 0) {
            log(QStringLiteral("GPS SCAN FALLBACK: явный датчик не найден. Включаю расширенный поиск BLE-кандидатов для "
                               "проверки через подключение."));
            const auto expanded = co_await runScanStage(QStringLiteral("expanded"), 15s, true, universalMode, knownIds,
                                                        knownNames);
            probable = expanded.ok() ? expanded.value() : 0;
        }
        if (guard) {
            emitDevices();
            QStringList candidates;
            for (const auto &device : sortedByRssi(m_scanCandidates.values()).mid(0, 10))
                candidates.append(describeSighting(device, m_advertisedServices));
            QStringList raw;
            for (const auto &device : sortedByRssi(m_rawSightings.values()).mid(0, 12))
                raw.append(describeSighting(device, m_advertisedServices));
            if (!candidates.isEmpty())
                log(QStringLiteral("GPS SCAN CANDIDATES TOP: ") + candidates.join(QStringLiteral(" | ")));
            if (!raw.isEmpty())
                log(QStringLiteral("GPS SCAN RAW TOP: ") + raw.join(QStringLiteral(" | ")));
            if (m_devices.isEmpty()) {
                const QString detail = m_rawSightings.isEmpty()
                    ? QStringLiteral("Планшет не увидел вообще ни одного BLE-устройства: обычно это "
                                     "Bluetooth/разрешения/геолокация Android или датчик выключен.")
                    : QStringLiteral("BLE вокруг виден (") + QString::number(m_rawSightings.size())
                        + QStringLiteral("), но подходящего GPS-кандидата нет: проверьте имя/прошивку датчика или "
                                         "нажмите расширенный кандидат с сильным RSSI.");
                log(QStringLiteral("GPS SENSOR NOT FOUND DETAIL: ") + detail
                    + QStringLiteral(" Проверьте Bluetooth, разрешение «Устройства поблизости», геолокацию Android, "
                                     "занятость датчика другим устройством и расстояние до датчика."));
            } else if (probable == 0) {
                log(QStringLiteral("GPS SENSOR PROBE MODE: явного имени $ATP/$ACT/$GPS или сервиса NUS нет. Нажмите "
                                   "ближайший BLE-кандидат с хорошим RSSI — приложение подключится и проверит реальные "
                                   "TX/RX характеристики."));
            }
        }
    }

    // Always: the snapshot, the identity caches and the joined scans learn what was found.
    QList<ActionTrackerDevice> snapshot;
    if (guard) {
        for (const QString &id : std::as_const(m_deviceOrder))
            snapshot.append(m_devices.value(id));
    }
    auto &state = shared();
    state.sharedScanSnapshot = snapshot;
    const QDateTime now = trackerble::clockNow();
    for (const auto &device : std::as_const(snapshot)) {
        const QString identity = stableTrackerIdentity(device.name);
        if (!identity.isEmpty() && !isMacForm(device.id)) {
            state.latestRuntimeByIdentity.insert(identity, device);
            state.latestRuntimeSeenAt.insert(identity, now);
        }
    }
    pending.complete(snapshot);
    if (state.sharedScanInFlight && state.sharedScanInFlight->sameAs(pending))
        state.sharedScanInFlight.reset();
    co_return outcome;
}

QCoro::Task<Result<int>> ActionTrackerBleService::runScanStage(QString stage, std::chrono::milliseconds scanTimeout,
                                                               bool showWeakCandidates, bool universalMode,
                                                               QSet<QString> knownIds, QSet<QString> knownNames)
{
    QPointer guard(this);
    m_stageCounters = {};
    const QString upperStage = stage.toUpper();
    log(QStringLiteral("GPS SCAN ") + upperStage + QStringLiteral(" START: timeout=")
        + QString::number(scanTimeout.count() / 1000) + QStringLiteral("s · filter=")
        + (showWeakCandidates ? QStringLiteral("candidate probe") : QStringLiteral("official-like"))
        + QStringLiteral(" · universalMode=") + trackerble::boolText(universalMode));
    const qsizetype before = m_devices.size();

    auto step = [guard, stage, upperStage, scanTimeout, knownIds, knownNames]() -> QCoro::Task<Status> {
        QString error;
        const Status stopped = co_await stopManagedScan();
        if (!stopped.ok())
            error = stopped.error();
        platform::BleSubscription results;
        platform::BleSubscription errors;
        if (error.isEmpty()) {
            co_await trackerble::sleep(650ms);
            const auto central = centralFacility();
            if (!central || !guard) {
                error = central ? QString() : missingChannelMessage;
            } else {
                results = central->scanResults().listen(
                    [guard, stage, knownIds, knownNames](const QList<platform::BleScanResult> &batch) {
                        if (guard)
                            guard->handleScanBatch(batch, stage, knownIds, knownNames);
                    });
                errors = central->scanErrors().listen([guard, stage](const QString &message) {
                    if (guard)
                        guard->log(QStringLiteral("BLE scan stream error[") + stage + QStringLiteral("]: ") + message);
                });
                const Status started = co_await startManagedScan(true, scanTimeout);
                if (!started.ok()) {
                    error = started.error();
                } else {
                    const qint64 deadline = toolkit::Clock::instance().elapsedMs() + scanTimeout.count() + 250;
                    while (teamLiveGuardCount() < 1 && toolkit::Clock::instance().elapsedMs() < deadline && guard)
                        co_await trackerble::sleep(250ms);
                    if (teamLiveGuardCount() >= 1 && guard)
                        guard->log(QStringLiteral("GPS SCAN CANCELLED: начался Team Live"));
                }
            }
        }
        if (!error.isEmpty() && guard)
            guard->log(QStringLiteral("GPS SCAN ") + upperStage + QStringLiteral(" ERROR: ") + error);
        co_await stopManagedScan();
        results.cancel();
        errors.cancel();
        co_return success();
    };
    co_await runExclusiveBleScan(std::move(step));
    if (!guard)
        co_return Result<int>::failure(serviceClosed);

    int probable = 0;
    for (const auto &device : std::as_const(m_devices)) {
        if (isProbableTracker(device, knownIds, knownNames))
            ++probable;
    }
    log(QStringLiteral("GPS SCAN ") + upperStage + QStringLiteral(" END: raw_seen=") + QString::number(m_rawSightings.size())
        + QStringLiteral(" · added=") + QString::number(m_devices.size() - before) + QStringLiteral(" · shown=")
        + QString::number(m_devices.size()) + QStringLiteral(" · probable=") + QString::number(probable)
        + QStringLiteral(" · prefix=") + QString::number(m_stageCounters.prefix) + QStringLiteral(" · service=")
        + QString::number(m_stageCounters.service) + QStringLiteral(" · known=")
        + QString::number(m_stageCounters.known) + QStringLiteral(" · candidates=")
        + QString::number(m_stageCounters.candidates));
    co_return probable;
}

void ActionTrackerBleService::handleScanBatch(const QList<platform::BleScanResult> &batch, const QString &stage,
                                              const QSet<QString> &knownIds, const QSet<QString> &knownNames)
{
    if (m_disposed)
        return;
    const auto central = centralFacility();
    for (const auto &result : batch) {
        QString name = result.advertisedName.trimmed();
        if (name.isEmpty() && central)
            name = central->cachedName(result.deviceId).trimmed();
        const QString id = result.deviceId.trimmed();
        if (id.isEmpty())
            continue;
        QStringList uuids;
        for (const QString &uuid : result.serviceUuids)
            uuids.append(uuid.trimmed().toUpper());
        const QString servicesText = uuids.isEmpty() ? QStringLiteral("services=нет") : uuids.mid(0, 4).join(QLatin1Char(','));
        m_advertisedServices.insert(id, servicesText);
        m_rawSightings.insert(id, ActionTrackerDevice{id, name.isEmpty() ? QStringLiteral("BLE ") + shortId(id) : name,
                                                      result.rssi});

        bool hasUart = false;
        bool advertisesHeartRate = false;
        for (const QString &uuid : std::as_const(uuids)) {
            hasUart = hasUart || platform::bleSameUuid(uuid, nordicUartService);
            advertisesHeartRate = advertisesHeartRate || QString(uuid).remove(QLatin1Char('-')).contains(QLatin1String("180D"));
        }
        const bool looksLikeTracker = looksLikeTrackerName(name);
        const bool known = matchesKnown(id, knownIds, knownNames, name);
        m_stageCounters.service += hasUart ? 1 : 0;
        m_stageCounters.prefix += looksLikeTracker ? 1 : 0;
        m_stageCounters.known += known ? 1 : 0;

        if (v5CardioName(name) || advertisesHeartRate)
            continue;
        if (!hasUart && !looksLikeTracker)
            continue;
        const ActionTrackerDevice device{id, safeBleName(name, id), result.rssi};
        m_scanCandidates.insert(id, device);
        ++m_stageCounters.candidates;
        const bool isNew = !m_devices.contains(id);
        if (isNew)
            m_deviceOrder.append(id);
        m_devices.insert(id, device);
        if (isNew)
            log(QStringLiteral("GPS TRACKER? ") + stage + QStringLiteral(": ") + name + QStringLiteral(" / ") + id
                + QStringLiteral(" / RSSI ") + QString::number(result.rssi) + QStringLiteral(" / ") + servicesText);
    }
    emitDevices();
}

QCoro::Task<> ActionTrackerBleService::addSystemOrPairedDevices(QSet<QString> knownIds, QSet<QString> knownNames)
{
    QPointer guard(this);
    const QString prefix = QStringLiteral("BLE SYSTEM[pre-scan]: ");
    const auto central = centralFacility();
    if (!central)
        co_return;
    const std::function<void(const QString &)> logLine = [this](const QString &line) { log(line); };
    const std::optional<QStringList> listed =
        co_await trackerble::systemDeviceIds(guard, central, systemListTimeout, prefix, logLine);
    if (!guard || !listed)
        co_return;
    const QStringList &ids = *listed;

    if (ids.isEmpty()) {
        log(prefix + QStringLiteral("BLE-слой не вернул ни одного системного или сопряжённого устройства: "
                                    "системные/paired BLE устройства не найдены"));
        co_return;
    }
    int stored = 0;
    for (const QString &id : std::as_const(ids)) {
        const QString name = central->cachedName(id).trimmed();
        if (v5CardioName(name))
            continue;
        if (!looksLikeTrackerName(name) && !matchesKnown(id, knownIds, knownNames, name))
            continue;
        const ActionTrackerDevice device{id, name.isEmpty() ? QStringLiteral("GPS датчик ") + shortId(id) : name, 0};
        const bool isNew = !m_devices.contains(id);
        if (isNew)
            m_deviceOrder.append(id);
        m_devices.insert(id, device);
        ++stored;
        if (isNew)
            log(prefix + QStringLiteral("добавлен GPS-кандидат ") + device.name + QStringLiteral(" / ") + id);
    }
    if (stored == 0)
        log(prefix + QStringLiteral("найдено ") + QString::number(ids.size())
            + QStringLiteral(", но без совпадения имени/привязки. Включите универсальный поиск или добавьте датчик из "
                             "списка Bluetooth."));
    emitDevices();
}
