#include "tests/support/simulated_ble_central.h"

#include "engine/plugin_registry.h"
#include "toolkit/clock.h"

#include <QPointer>

namespace testing {

using platform::BleConnectionState;
using platform::BleErrorCode;
using platform::BleResult;
using platform::BleStatus;

namespace {

using namespace std::chrono_literals;

QCoro::Task<> clockSleep(std::chrono::milliseconds duration)
{
    co_await toolkit::Clock::instance().sleep(duration);
}

// A request that a hung peripheral never answers: the caller's own time limit must end it.
QCoro::Task<> hangForever()
{
    co_await toolkit::Clock::instance().sleep(std::chrono::hours(24 * 365 * 10));
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

BleStatus notConnected()
{
    return BleStatus::failure(BleErrorCode::notConnected, QStringLiteral("device is not connected"));
}

} // namespace

// ---------------------------------------------------------------------------------------------

class SimulatedBleDevice final : public platform::BleDevice, public std::enable_shared_from_this<SimulatedBleDevice>
{
public:
    SimulatedBleDevice(QString id, std::weak_ptr<SimulatedBleCentral> central)
        : m_id(std::move(id))
        , m_central(std::move(central))
    {
    }

    QString id() const override { return m_id; }

    BleConnectionState connectionState() const override
    {
        const auto peripheral = lookUp();
        return peripheral ? peripheral->linkState() : BleConnectionState::disconnected;
    }

    void publishState(BleConnectionState state) { m_connectionStateChanged.publish(state); }
    void publishValue(const platform::BleValue &value) { m_valueReceived.publish(value); }

    QCoro::Task<BleStatus> connect(std::chrono::milliseconds timeout, bool autoConnect) override
    {
        Q_UNUSED(autoConnect)
        const auto central = m_central.lock();
        if (!central)
            co_return BleStatus::failure(BleErrorCode::unsupported, QStringLiteral("no central"));
        central->record(QStringLiteral("connect:") + m_id);
        auto peripheral = lookUp();
        if (peripheral && peripheral->isConnected())
            co_return platform::bleSuccess();

        ++central->m_connectsInFlight;
        central->m_maxConcurrentConnects = qMax(central->m_maxConcurrentConnects, central->m_connectsInFlight);
        std::weak_ptr<SimulatedBleCentral> weakCentral = central;
        const auto finish = [weakCentral] {
            if (const auto c = weakCentral.lock())
                --c->m_connectsInFlight;
        };

        if (peripheral && peripheral->m_connectAnswer == SimulatedBlePeripheral::Answer::hangs) {
            peripheral.reset();
            co_await hangForever();
            co_return BleStatus::failure(BleErrorCode::timeout, QStringLiteral("connect never answered"));
        }
        if (!peripheral || !peripheral->inRange()) {
            co_await clockSleep(timeout);
            finish();
            co_return BleStatus::failure(BleErrorCode::timeout,
                                         QStringLiteral("Timed out after %1ms: connect").arg(timeout.count()));
        }
        std::weak_ptr<SimulatedBlePeripheral> weakPeripheral = peripheral->weak_from_this();
        peripheral->setLinkState(BleConnectionState::connecting);
        const auto latency = peripheral->m_connectLatency;
        peripheral.reset();
        co_await clockSleep(qMin(latency, timeout));
        finish();
        peripheral = weakPeripheral.lock();
        if (!peripheral)
            co_return BleStatus::failure(BleErrorCode::notFound, QStringLiteral("device gone"));
        if (peripheral->m_connectAnswer == SimulatedBlePeripheral::Answer::refuses || !peripheral->inRange()
            || latency > timeout) {
            peripheral->setLinkState(BleConnectionState::disconnected);
            if (latency > timeout || !peripheral->inRange())
                co_return BleStatus::failure(BleErrorCode::timeout,
                                             QStringLiteral("Timed out after %1ms: connect").arg(timeout.count()));
            co_return BleStatus::failure(peripheral->m_connectError);
        }
        ++peripheral->m_connectCount;
        peripheral->setLinkState(BleConnectionState::connected);
        if (const auto c = m_central.lock())
            c->record(QStringLiteral("connected:") + m_id);
        co_return platform::bleSuccess();
    }

    QCoro::Task<BleStatus> disconnect() override
    {
        if (const auto central = m_central.lock())
            central->record(QStringLiteral("disconnect:") + m_id);
        if (const auto peripheral = lookUp(); peripheral && peripheral->linkState() != BleConnectionState::disconnected)
            peripheral->dropLink();
        co_return platform::bleSuccess();
    }

    QCoro::Task<BleResult<QList<platform::BleService>>> discoverServices(std::chrono::milliseconds timeout) override
    {
        Q_UNUSED(timeout)
        using ServicesResult = BleResult<QList<platform::BleService>>;
        auto peripheral = lookUp();
        if (!peripheral || !peripheral->isConnected())
            co_return ServicesResult::failure(notConnected().error());
        if (const auto central = m_central.lock())
            central->record(QStringLiteral("discover:") + m_id);
        if (peripheral->m_discoveryAnswer == SimulatedBlePeripheral::Answer::hangs) {
            peripheral.reset();
            co_await hangForever();
            co_return ServicesResult::failure(BleErrorCode::timeout, QStringLiteral("discovery never answered"));
        }
        peripheral = co_await connectedAfterLatency(std::move(peripheral));
        if (!peripheral)
            co_return ServicesResult::failure(notConnected().error());
        if (peripheral->m_discoveryAnswer == SimulatedBlePeripheral::Answer::refuses)
            co_return ServicesResult::failure(BleErrorCode::operationFailed, QStringLiteral("discovery failed"));
        co_return ServicesResult(peripheral->services());
    }

    QCoro::Task<BleResult<QByteArray>> read(platform::BleCharacteristic characteristic,
                                            std::chrono::milliseconds timeout) override
    {
        Q_UNUSED(timeout)
        auto peripheral = lookUp();
        if (!peripheral || !peripheral->isConnected())
            co_return BleResult<QByteArray>::failure(notConnected().error());
        if (const auto central = m_central.lock())
            central->record(QStringLiteral("read:") + m_id + QLatin1Char(':') + platform::bleFullUuid(characteristic.uuid));
        if (peripheral->m_readAnswer == SimulatedBlePeripheral::Answer::hangs) {
            peripheral.reset();
            co_await hangForever();
            co_return BleResult<QByteArray>::failure(BleErrorCode::timeout, QStringLiteral("read never answered"));
        }
        peripheral = co_await connectedAfterLatency(std::move(peripheral));
        if (!peripheral)
            co_return BleResult<QByteArray>::failure(notConnected().error());
        if (peripheral->m_readAnswer == SimulatedBlePeripheral::Answer::refuses)
            co_return BleResult<QByteArray>::failure(BleErrorCode::operationFailed, peripheral->m_readError);
        const auto value = peripheral->onRead(characteristic.serviceUuid, characteristic.uuid);
        if (!value)
            co_return BleResult<QByteArray>::failure(BleErrorCode::notFound, QStringLiteral("characteristic not readable"));
        co_return BleResult<QByteArray>(*value);
    }

    QCoro::Task<BleStatus> setNotifyValue(platform::BleCharacteristic characteristic, bool enable,
                                          std::chrono::milliseconds timeout) override
    {
        Q_UNUSED(timeout)
        auto peripheral = lookUp();
        if (!peripheral || !peripheral->isConnected())
            co_return notConnected();
        if (const auto central = m_central.lock())
            central->record(QStringLiteral("notify:") + m_id + QLatin1Char(':') + platform::bleFullUuid(characteristic.uuid)
                            + (enable ? QString() : QStringLiteral(":off")));
        if (peripheral->m_notifyAnswer == SimulatedBlePeripheral::Answer::hangs) {
            peripheral.reset();
            co_await hangForever();
            co_return BleStatus::failure(BleErrorCode::timeout, QStringLiteral("notify never answered"));
        }
        peripheral = co_await connectedAfterLatency(std::move(peripheral));
        if (!peripheral)
            co_return notConnected();
        if (peripheral->m_notifyAnswer == SimulatedBlePeripheral::Answer::refuses)
            co_return BleStatus::failure(BleErrorCode::operationFailed, QStringLiteral("CCCD write failed"));
        const auto found = findCharacteristic(*peripheral, characteristic);
        if (!found || !(found->properties.notify || found->properties.indicate))
            co_return BleStatus::failure(BleErrorCode::operationFailed, QStringLiteral("characteristic cannot notify"));
        const QString key = platform::bleFullUuid(characteristic.uuid);
        if (enable)
            peripheral->m_enabledNotifications.insert(key);
        else
            peripheral->m_enabledNotifications.remove(key);
        peripheral->onNotificationsChanged(key, enable);
        co_return platform::bleSuccess();
    }

    QCoro::Task<BleStatus> write(platform::BleCharacteristic characteristic, QByteArray value,
                                 bool withoutResponse, std::chrono::milliseconds timeout) override
    {
        Q_UNUSED(timeout)
        auto peripheral = lookUp();
        if (!peripheral || !peripheral->isConnected())
            co_return notConnected();
        if (const auto central = m_central.lock())
            central->record(QStringLiteral("write:") + m_id + QLatin1Char(':') + hex(value));
        if (peripheral->m_failingWrites > 0) {
            --peripheral->m_failingWrites;
            co_return BleStatus::failure(peripheral->m_failingWriteError);
        }
        if (peripheral->m_writeAnswer == SimulatedBlePeripheral::Answer::hangs) {
            peripheral.reset();
            co_await hangForever();
            co_return BleStatus::failure(BleErrorCode::timeout, QStringLiteral("write never answered"));
        }
        if (peripheral->m_writeAnswer == SimulatedBlePeripheral::Answer::refuses)
            co_return BleStatus::failure(peripheral->m_writeError);
        const auto found = findCharacteristic(*peripheral, characteristic);
        if (!found)
            co_return BleStatus::failure(BleErrorCode::notFound, QStringLiteral("no such characteristic"));
        if (withoutResponse ? !found->properties.writeWithoutResponse : !found->properties.write)
            co_return BleStatus::failure(BleErrorCode::operationFailed, QStringLiteral("write type not supported"));
        if (value.size() > peripheral->maxPayload())
            co_return BleStatus::failure(BleErrorCode::operationFailed, QStringLiteral("value longer than MTU"));
        peripheral->onWrite(found->serviceUuid, found->uuid, value);
        if (withoutResponse)
            co_return platform::bleSuccess();
        peripheral = co_await connectedAfterLatency(std::move(peripheral));
        if (!peripheral)
            co_return notConnected();
        co_return platform::bleSuccess();
    }

    QCoro::Task<BleStatus> requestConnectionPriority(platform::BleConnectionPriority priority) override
    {
        if (const auto central = m_central.lock())
            central->record(QStringLiteral("priority:") + m_id + QLatin1Char(':')
                            + (priority == platform::BleConnectionPriority::high ? QStringLiteral("high")
                                                                                  : QStringLiteral("balanced")));
        co_return platform::bleSuccess();
    }

    QCoro::Task<BleResult<int>> requestMtu(int mtu, std::chrono::milliseconds timeout) override
    {
        Q_UNUSED(timeout)
        const auto peripheral = lookUp();
        if (!peripheral || !peripheral->isConnected())
            co_return BleResult<int>::failure(notConnected().error());
        if (const auto central = m_central.lock())
            central->record(QStringLiteral("mtu:") + m_id + QLatin1Char(':') + QString::number(mtu));
        co_return BleResult<int>(qMin(mtu, peripheral->mtu()));
    }

    int mtu() const override
    {
        const auto peripheral = lookUp();
        return peripheral ? peripheral->mtu() : 23;
    }

private:
    // Waits the peripheral's latency in test time without keeping it alive; the peripheral again
    // when it is still there and connected, null otherwise.
    static QCoro::Task<std::shared_ptr<SimulatedBlePeripheral>>
    connectedAfterLatency(std::shared_ptr<SimulatedBlePeripheral> peripheral)
    {
        const std::weak_ptr<SimulatedBlePeripheral> weak = peripheral;
        const auto latency = peripheral->latency();
        peripheral.reset();
        co_await clockSleep(latency);
        peripheral = weak.lock();
        if (!peripheral || !peripheral->isConnected())
            peripheral.reset();
        co_return peripheral;
    }

    std::shared_ptr<SimulatedBlePeripheral> lookUp() const
    {
        const auto central = m_central.lock();
        if (!central)
            return {};
        for (const auto &peripheral : std::as_const(central->m_peripherals)) {
            if (peripheral->id() == m_id)
                return peripheral;
        }
        return {};
    }

    static std::optional<platform::BleCharacteristic> findCharacteristic(const SimulatedBlePeripheral &peripheral,
                                                                         const platform::BleCharacteristic &wanted)
    {
        for (const auto &service : peripheral.m_services) {
            if (!platform::bleSameUuid(service.uuid, wanted.serviceUuid))
                continue;
            for (const auto &characteristic : service.characteristics) {
                if (platform::bleSameUuid(characteristic.uuid, wanted.uuid))
                    return characteristic;
            }
        }
        return std::nullopt;
    }

    QString m_id;
    std::weak_ptr<SimulatedBleCentral> m_central;
};

// ---------------------------------------------------------------------------------------------

SimulatedBlePeripheral::SimulatedBlePeripheral(QString id, QString name)
    : m_id(std::move(id))
    , m_name(name)
    , m_advertisedName(std::move(name))
{
    m_connectError = {BleErrorCode::operationFailed, QStringLiteral("GATT connect failed")};
    m_writeError = {BleErrorCode::operationFailed, QStringLiteral("GATT write failed")};
}

SimulatedBlePeripheral::~SimulatedBlePeripheral() = default;

void SimulatedBlePeripheral::setInRange(bool inRange)
{
    m_inRange = inRange;
    if (!inRange && m_linkState != BleConnectionState::disconnected)
        dropLink();
}

void SimulatedBlePeripheral::dropLink()
{
    if (m_linkState == BleConnectionState::disconnected)
        return;
    if (m_central)
        m_central->record(QStringLiteral("dropped:") + m_id);
    m_enabledNotifications.clear();
    setLinkState(BleConnectionState::disconnected);
    onLinkLost();
}

void SimulatedBlePeripheral::dropLinkAtPacket(int n)
{
    m_dropAtPacket = n;
    m_packetsSinceArmed = 0;
}

void SimulatedBlePeripheral::setConnectAnswer(Answer answer, platform::BleErrorCode code, const QString &message)
{
    m_connectAnswer = answer;
    m_connectError = {code, message};
}

void SimulatedBlePeripheral::setDiscoveryAnswer(Answer answer)
{
    m_discoveryAnswer = answer;
}

void SimulatedBlePeripheral::setNotifyAnswer(Answer answer)
{
    m_notifyAnswer = answer;
}

void SimulatedBlePeripheral::setWriteAnswer(Answer answer, platform::BleErrorCode code, const QString &message)
{
    m_writeAnswer = answer;
    m_writeError = {code, message};
}

void SimulatedBlePeripheral::failNextWrites(int count, platform::BleErrorCode code, const QString &message)
{
    m_failingWrites = count;
    m_failingWriteError = {code, message};
}

void SimulatedBlePeripheral::setReadAnswer(Answer answer, const QString &message)
{
    m_readAnswer = answer;
    m_readError = message;
}

QList<platform::BleService> SimulatedBlePeripheral::services() const
{
    QList<platform::BleService> services = m_services;
    for (auto &service : services) {
        service.deviceId = m_id;
        for (auto &characteristic : service.characteristics) {
            characteristic.deviceId = m_id;
            characteristic.serviceUuid = service.uuid;
        }
    }
    return services;
}

bool SimulatedBlePeripheral::notificationsEnabled(const QString &characteristicUuid) const
{
    return m_enabledNotifications.contains(platform::bleFullUuid(characteristicUuid));
}

void SimulatedBlePeripheral::onWrite(const QString &, const QString &, const QByteArray &)
{
}

std::optional<QByteArray> SimulatedBlePeripheral::onRead(const QString &, const QString &)
{
    return std::nullopt;
}

void SimulatedBlePeripheral::onNotificationsChanged(const QString &, bool)
{
}

void SimulatedBlePeripheral::onLinkLost()
{
}

void SimulatedBlePeripheral::sendNotification(const QString &serviceUuid, const QString &characteristicUuid,
                                              const QByteArray &value, std::optional<std::chrono::milliseconds> delay,
                                              const QString &sourceId)
{
    const platform::BleValue packet{sourceId.isEmpty() ? m_id : sourceId, serviceUuid, characteristicUuid, value};
    const int epoch = m_linkEpoch;
    std::weak_ptr<SimulatedBlePeripheral> weak = weak_from_this();
    toolkit::singleShot(delay.value_or(m_latency), this, [weak, epoch, packet] {
        const auto self = weak.lock();
        if (!self || self->m_linkEpoch != epoch || !self->isConnected())
            return;
        self->deliverNow(packet);
    });
}

void SimulatedBlePeripheral::deliverNow(const platform::BleValue &value)
{
    if (!notificationsEnabled(value.characteristicUuid))
        return;
    if (m_central)
        m_central->deliver(m_id, value);
    if (m_dropAtPacket > 0 && ++m_packetsSinceArmed >= m_dropAtPacket) {
        m_dropAtPacket = 0;
        dropLink();
    }
}

void SimulatedBlePeripheral::setLinkState(BleConnectionState state)
{
    if (m_linkState == state)
        return;
    m_linkState = state;
    if (state == BleConnectionState::disconnected || state == BleConnectionState::connected)
        ++m_linkEpoch;
    if (m_central)
        m_central->linkStateChanged(m_id, state);
    Q_EMIT linkStateChanged(state);
}

// ---------------------------------------------------------------------------------------------

SimulatedBleCentral::SimulatedBleCentral() = default;

SimulatedBleCentral::~SimulatedBleCentral()
{
    for (const auto &peripheral : std::as_const(m_peripherals))
        peripheral->m_central = nullptr;
}

std::shared_ptr<SimulatedBleCentral> SimulatedBleCentral::install()
{
    auto central = std::make_shared<SimulatedBleCentral>();
    engine::PluginRegistry::instance().publish<platform::BleCentral>(central);
    return central;
}

void SimulatedBleCentral::uninstall()
{
    engine::PluginRegistry::instance().publish<platform::BleCentral>(std::shared_ptr<platform::BleCentral>());
}

void SimulatedBleCentral::setAdapterState(std::optional<platform::BleAdapterState> state)
{
    m_adapterState = state;
    if (state)
        m_adapterStateChanged.publish(*state);
}

void SimulatedBleCentral::addPeripheral(const std::shared_ptr<SimulatedBlePeripheral> &peripheral)
{
    removePeripheral(peripheral->id());
    peripheral->m_central = this;
    m_peripherals.append(peripheral);
}

void SimulatedBleCentral::removePeripheral(const QString &id)
{
    for (qsizetype i = 0; i < m_peripherals.size(); ++i) {
        if (m_peripherals.at(i)->id() == id) {
            m_peripherals.at(i)->dropLink();
            m_peripherals.at(i)->m_central = nullptr;
            m_peripherals.removeAt(i);
            return;
        }
    }
}

SimulatedBlePeripheral *SimulatedBleCentral::peripheral(const QString &id) const
{
    for (const auto &peripheral : m_peripherals) {
        if (peripheral->id() == id)
            return peripheral.get();
    }
    return nullptr;
}

void SimulatedBleCentral::record(const QString &entry)
{
    m_journal.append(entry);
    m_journalTimes.append(toolkit::Clock::instance().elapsedMs());
}

qint64 SimulatedBleCentral::timeOf(const QString &entry, int occurrence) const
{
    for (qsizetype i = 0; i < m_journal.size(); ++i) {
        if (m_journal.at(i) == entry && occurrence-- == 0)
            return m_journalTimes.at(i);
    }
    return -1;
}

QStringList SimulatedBleCentral::journalMatching(const QString &prefix) const
{
    QStringList matching;
    for (const QString &entry : m_journal) {
        if (entry.startsWith(prefix))
            matching.append(entry);
    }
    return matching;
}

QCoro::Task<BleStatus> SimulatedBleCentral::startScan(std::chrono::milliseconds duration, QStringList serviceUuids,
                                                      bool androidUsesFineLocation)
{
    Q_UNUSED(serviceUuids)
    Q_UNUSED(androidUsesFineLocation)
    if (!m_supported)
        co_return BleStatus::failure(BleErrorCode::unsupported, QStringLiteral("Bluetooth LE is not supported"));
    if (!m_scanStartFailure.isEmpty()) {
        const QString message = std::exchange(m_scanStartFailure, {});
        co_return BleStatus::failure(BleErrorCode::operationFailed, message);
    }
    record(QStringLiteral("scan-start:%1").arg(duration.count()));
    if (m_scanStartHangs) {
        co_await hangForever();
        co_return BleStatus::failure(BleErrorCode::timeout, QStringLiteral("scan start never answered"));
    }
    ++m_scanStarts;
    m_scanDurations.append(duration);
    m_scanning = true;
    runScan(++m_scanEpoch, duration);
    co_return platform::bleSuccess();
}

QCoro::Task<> SimulatedBleCentral::runScan(int epoch, std::chrono::milliseconds duration)
{
    std::weak_ptr<SimulatedBleCentral> weak = weak_from_this();
    const qint64 endsAt = toolkit::Clock::instance().elapsedMs() + duration.count();
    std::chrono::milliseconds interval = m_batchInterval;
    while (true) {
        // The platform ends a scan exactly when its duration is over.
        const qint64 left = endsAt - toolkit::Clock::instance().elapsedMs();
        co_await clockSleep(std::chrono::milliseconds(qMax<qint64>(0, qMin<qint64>(interval.count(), left))));
        const auto self = weak.lock();
        if (!self || self->m_scanEpoch != epoch || !self->m_scanning)
            co_return;
        if (toolkit::Clock::instance().elapsedMs() >= endsAt) {
            self->m_scanning = false;
            self->record(QStringLiteral("scan-end"));
            co_return;
        }
        self->publishBatch();
        interval = self->m_batchInterval;
    }
}

void SimulatedBleCentral::publishBatch()
{
    QList<platform::BleScanResult> batch;
    for (const auto &peripheral : std::as_const(m_peripherals)) {
        if (!peripheral->inRange())
            continue;
        batch.append({peripheral->id(), peripheral->advertisedName(), peripheral->advertisedServices(),
                      peripheral->rssi(), peripheral->advertisedServiceDataCount(),
                      peripheral->advertisedManufacturerData()});
        if (!peripheral->advertisedName().isEmpty())
            m_cachedNames.insert(peripheral->id(), peripheral->advertisedName());
    }
    if (!batch.isEmpty())
        m_scanResults.publish(batch);
}

QCoro::Task<BleStatus> SimulatedBleCentral::stopScan()
{
    record(QStringLiteral("scan-stop"));
    if (m_scanStopHangs) {
        co_await hangForever();
        co_return BleStatus::failure(BleErrorCode::timeout, QStringLiteral("scan stop never answered"));
    }
    ++m_scanStops;
    m_scanning = false;
    ++m_scanEpoch;
    co_return platform::bleSuccess();
}

QCoro::Task<BleResult<QStringList>> SimulatedBleCentral::connectedDeviceIds()
{
    QStringList ids;
    for (const auto &peripheral : std::as_const(m_peripherals)) {
        if (peripheral->isConnected())
            ids.append(peripheral->id());
    }
    co_return BleResult<QStringList>(ids);
}

QCoro::Task<BleResult<QStringList>> SimulatedBleCentral::systemDeviceIds()
{
    if (!m_systemListFailure.isEmpty())
        co_return BleResult<QStringList>::failure(BleErrorCode::operationFailed, m_systemListFailure);
    if (m_systemListHangs) {
        co_await hangForever();
        co_return BleResult<QStringList>::failure(BleErrorCode::timeout, QStringLiteral("never answered"));
    }
    co_return BleResult<QStringList>(m_systemDeviceIds);
}

std::shared_ptr<platform::BleDevice> SimulatedBleCentral::device(const QString &deviceId)
{
    if (const auto it = m_handles.find(deviceId); it != m_handles.end()) {
        if (auto handle = it->second.lock())
            return handle;
    }
    auto handle = std::make_shared<SimulatedBleDevice>(deviceId, weak_from_this());
    m_handles[deviceId] = handle;
    return handle;
}

void SimulatedBleCentral::linkStateChanged(const QString &id, BleConnectionState state)
{
    if (const auto it = m_handles.find(id); it != m_handles.end()) {
        if (const auto handle = it->second.lock())
            handle->publishState(state);
    }
}

void SimulatedBleCentral::deliver(const QString &toDeviceId, const platform::BleValue &value)
{
    if (const auto it = m_handles.find(toDeviceId); it != m_handles.end()) {
        if (const auto handle = it->second.lock())
            handle->publishValue(value);
    }
}

} // namespace testing
