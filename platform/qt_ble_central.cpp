#include "platform/qt_ble_central.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QCoreApplication>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyConnectionParameters>
#include <QLowEnergyController>
#include <QLowEnergyDescriptor>
#include <QLowEnergyService>
#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <limits>

namespace platform {

namespace {

using namespace std::chrono_literals;

// One answer that a coroutine waits for, with a time limit: whichever comes first resumes
// the waiter (from the event loop, never inside the signal that resolved it).
template <class T>
class Pending
{
    struct State
    {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
        bool resumed = false;
        bool timedOut = false;
    };

public:
    Pending()
        : m_state(std::make_shared<State>())
    {
    }

    void resolve(T value) const
    {
        if (m_state->value || m_state->timedOut)
            return;
        m_state->value = std::move(value);
        wake(m_state);
    }

    bool isResolved() const { return m_state->value.has_value(); }

    auto wait(std::chrono::milliseconds timeout) const
    {
        struct Awaiter
        {
            std::shared_ptr<State> state;
            std::chrono::milliseconds timeout;
            bool await_ready() const noexcept { return state->value.has_value(); }
            void await_suspend(std::coroutine_handle<> handle)
            {
                state->waiter = handle;
                std::weak_ptr<State> weak = state;
                QTimer::singleShot(timeout, QCoreApplication::instance(), [weak] {
                    if (const auto s = weak.lock(); s && !s->value) {
                        s->timedOut = true;
                        wake(s);
                    }
                });
            }
            std::optional<T> await_resume() { return state->value; }
        };
        return Awaiter{m_state, timeout};
    }

private:
    static void wake(const std::shared_ptr<State> &state)
    {
        if (state->resumed || !state->waiter)
            return;
        state->resumed = true;
        const auto handle = state->waiter;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }

    std::shared_ptr<State> m_state;
};

QString uuidText(const QBluetoothUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QBluetoothUuid toQtUuid(const QString &uuid)
{
    return QBluetoothUuid(QUuid::fromString(bleFullUuid(uuid)));
}

BleConnectionState toState(QLowEnergyController::ControllerState state)
{
    switch (state) {
    case QLowEnergyController::UnconnectedState:
    case QLowEnergyController::AdvertisingState:
        return BleConnectionState::disconnected;
    case QLowEnergyController::ConnectingState:
        return BleConnectionState::connecting;
    case QLowEnergyController::ConnectedState:
    case QLowEnergyController::DiscoveringState:
    case QLowEnergyController::DiscoveredState:
        return BleConnectionState::connected;
    case QLowEnergyController::ClosingState:
        return BleConnectionState::disconnecting;
    }
    return BleConnectionState::disconnected;
}

QString controllerErrorText(QLowEnergyController *controller)
{
    const QString text = controller->errorString();
    return text.isEmpty() ? QStringLiteral("BLE controller error %1").arg(int(controller->error())) : text;
}

BleStatus notConnected()
{
    return BleStatus::failure(BleErrorCode::notConnected, QStringLiteral("device is not connected"));
}

} // namespace

// ---------------------------------------------------------------------------------------------

class QtBleDevice final : public QObject, public BleDevice
{
public:
    QtBleDevice(QString id, QtBleCentral *central)
        : m_id(std::move(id))
        , m_central(central)
    {
    }

    ~QtBleDevice() override
    {
        if (m_controller)
            m_controller->disconnectFromDevice();
    }

    QString id() const override { return m_id; }

    BleConnectionState connectionState() const override
    {
        return m_controller ? toState(m_controller->state()) : BleConnectionState::disconnected;
    }

    QCoro::Task<BleStatus> connect(std::chrono::milliseconds timeout, bool autoConnect) override
    {
        Q_UNUSED(autoConnect) // BlueZ connects directly; there is no background auto-connect here
        QPointer guard(this);
        ensureController();
        if (connectionState() == BleConnectionState::connected)
            co_return bleSuccess();
        Pending<BleStatus> outcome;
        QMetaObject::Connection onConnected = QObject::connect(m_controller, &QLowEnergyController::connected, this,
                                                               [outcome] { outcome.resolve(bleSuccess()); });
        QMetaObject::Connection onError = QObject::connect(
            m_controller, &QLowEnergyController::errorOccurred, this, [outcome, controller = m_controller] {
                outcome.resolve(BleStatus::failure(BleErrorCode::operationFailed, controllerErrorText(controller)));
            });
        m_controller->connectToDevice();
        const auto result = co_await outcome.wait(timeout);
        if (!guard)
            co_return BleStatus::failure(BleErrorCode::notConnected, QStringLiteral("device handle released"));
        QObject::disconnect(onConnected);
        QObject::disconnect(onError);
        if (result)
            co_return *result;
        m_controller->disconnectFromDevice();
        co_return BleStatus::failure(BleErrorCode::timeout,
                                     QStringLiteral("Timed out after %1ms: connect").arg(timeout.count()));
    }

    QCoro::Task<BleStatus> disconnect() override
    {
        QPointer guard(this);
        if (!m_controller || m_controller->state() == QLowEnergyController::UnconnectedState)
            co_return bleSuccess();
        Pending<bool> done;
        const auto connection = QObject::connect(m_controller, &QLowEnergyController::disconnected, this,
                                                 [done] { done.resolve(true); });
        m_controller->disconnectFromDevice();
        co_await done.wait(5s);
        if (guard)
            QObject::disconnect(connection);
        co_return bleSuccess();
    }

    QCoro::Task<BleResult<QList<BleService>>> discoverServices(std::chrono::milliseconds timeout) override
    {
        using ServicesResult = BleResult<QList<BleService>>;
        QPointer guard(this);
        if (connectionState() != BleConnectionState::connected)
            co_return ServicesResult::failure(notConnected().error());

        if (m_controller->state() != QLowEnergyController::DiscoveredState) {
            Pending<BleStatus> finished;
            const auto a = QObject::connect(m_controller, &QLowEnergyController::discoveryFinished, this,
                                            [finished] { finished.resolve(bleSuccess()); });
            const auto b = QObject::connect(m_controller, &QLowEnergyController::errorOccurred, this,
                                            [finished, controller = m_controller] {
                                                finished.resolve(BleStatus::failure(BleErrorCode::operationFailed,
                                                                                    controllerErrorText(controller)));
                                            });
            m_controller->discoverServices();
            const auto result = co_await finished.wait(timeout);
            if (!guard)
                co_return ServicesResult::failure(notConnected().error());
            QObject::disconnect(a);
            QObject::disconnect(b);
            if (!result)
                co_return ServicesResult::failure(BleErrorCode::timeout, QStringLiteral("service discovery timed out"));
            if (!result->ok())
                co_return ServicesResult::failure(result->error());
        }

        QList<BleService> services;
        for (const QBluetoothUuid &serviceUuid : m_controller->services()) {
            QLowEnergyService *service = serviceObject(serviceUuid);
            if (!service)
                continue;
            if (service->state() != QLowEnergyService::RemoteServiceDiscovered) {
                Pending<bool> details;
                const auto a = QObject::connect(service, &QLowEnergyService::stateChanged, this,
                                                [details](QLowEnergyService::ServiceState state) {
                                                    if (state == QLowEnergyService::RemoteServiceDiscovered)
                                                        details.resolve(true);
                                                });
                const auto b = QObject::connect(service, &QLowEnergyService::errorOccurred, this,
                                                [details] { details.resolve(false); });
                service->discoverDetails();
                const auto ok = co_await details.wait(timeout);
                if (!guard)
                    co_return ServicesResult::failure(notConnected().error());
                QObject::disconnect(a);
                QObject::disconnect(b);
                if (!ok)
                    co_return ServicesResult::failure(BleErrorCode::timeout,
                                                      QStringLiteral("characteristic discovery timed out"));
            }
            BleService entry;
            entry.deviceId = m_id;
            entry.uuid = uuidText(serviceUuid);
            for (const QLowEnergyCharacteristic &characteristic : service->characteristics()) {
                BleCharacteristic c;
                c.deviceId = m_id;
                c.serviceUuid = entry.uuid;
                c.uuid = uuidText(characteristic.uuid());
                const auto properties = characteristic.properties();
                c.properties.read = properties.testFlag(QLowEnergyCharacteristic::Read);
                c.properties.write = properties.testFlag(QLowEnergyCharacteristic::Write);
                c.properties.writeWithoutResponse = properties.testFlag(QLowEnergyCharacteristic::WriteNoResponse);
                c.properties.notify = properties.testFlag(QLowEnergyCharacteristic::Notify);
                c.properties.indicate = properties.testFlag(QLowEnergyCharacteristic::Indicate);
                entry.characteristics.append(c);
            }
            services.append(entry);
        }
        co_return ServicesResult(services);
    }

    QCoro::Task<BleResult<QByteArray>> read(BleCharacteristic characteristic,
                                            std::chrono::milliseconds timeout) override
    {
        QPointer guard(this);
        QLowEnergyService *service = nullptr;
        QLowEnergyCharacteristic target;
        if (const BleStatus found = locate(characteristic, service, target); !found.ok())
            co_return BleResult<QByteArray>::failure(found.error());
        Pending<BleResult<QByteArray>> answer;
        const auto a = QObject::connect(service, &QLowEnergyService::characteristicRead, this,
                                        [answer, uuid = target.uuid()](const QLowEnergyCharacteristic &c,
                                                                       const QByteArray &value) {
                                            if (c.uuid() == uuid)
                                                answer.resolve(BleResult<QByteArray>(value));
                                        });
        const auto b = QObject::connect(service, &QLowEnergyService::errorOccurred, this,
                                        [answer](QLowEnergyService::ServiceError error) {
                                            answer.resolve(BleResult<QByteArray>::failure(
                                                BleErrorCode::operationFailed,
                                                QStringLiteral("read failed (%1)").arg(int(error))));
                                        });
        service->readCharacteristic(target);
        const auto result = co_await answer.wait(timeout);
        if (!guard)
            co_return BleResult<QByteArray>::failure(notConnected().error());
        QObject::disconnect(a);
        QObject::disconnect(b);
        if (!result)
            co_return BleResult<QByteArray>::failure(BleErrorCode::timeout, QStringLiteral("read timed out"));
        co_return *result;
    }

    QCoro::Task<BleStatus> setNotifyValue(BleCharacteristic characteristic, bool enable,
                                          std::chrono::milliseconds timeout) override
    {
        QPointer guard(this);
        QLowEnergyService *service = nullptr;
        QLowEnergyCharacteristic target;
        if (const BleStatus found = locate(characteristic, service, target); !found.ok())
            co_return found;
        const QLowEnergyDescriptor cccd = target.clientCharacteristicConfiguration();
        if (!cccd.isValid())
            co_return BleStatus::failure(BleErrorCode::notFound, QStringLiteral("characteristic cannot notify"));
        const bool indicateOnly = !target.properties().testFlag(QLowEnergyCharacteristic::Notify);
        const QByteArray value = !enable ? QLowEnergyCharacteristic::CCCDDisable
            : indicateOnly               ? QLowEnergyCharacteristic::CCCDEnableIndication
                                         : QLowEnergyCharacteristic::CCCDEnableNotification;
        Pending<BleStatus> answer;
        const auto a = QObject::connect(service, &QLowEnergyService::descriptorWritten, this,
                                        [answer, cccd](const QLowEnergyDescriptor &d, const QByteArray &) {
                                            if (d == cccd)
                                                answer.resolve(bleSuccess());
                                        });
        const auto b = QObject::connect(service, &QLowEnergyService::errorOccurred, this,
                                        [answer](QLowEnergyService::ServiceError error) {
                                            answer.resolve(BleStatus::failure(
                                                BleErrorCode::operationFailed,
                                                QStringLiteral("descriptor write failed (%1)").arg(int(error))));
                                        });
        service->writeDescriptor(cccd, value);
        const auto result = co_await answer.wait(timeout);
        if (!guard)
            co_return notConnected();
        QObject::disconnect(a);
        QObject::disconnect(b);
        if (!result)
            co_return BleStatus::failure(BleErrorCode::timeout, QStringLiteral("notification set-up timed out"));
        co_return *result;
    }

    QCoro::Task<BleStatus> write(BleCharacteristic characteristic, QByteArray value,
                                 bool withoutResponse, std::chrono::milliseconds timeout) override
    {
        QPointer guard(this);
        QLowEnergyService *service = nullptr;
        QLowEnergyCharacteristic target;
        if (const BleStatus found = locate(characteristic, service, target); !found.ok())
            co_return found;
        if (withoutResponse) {
            service->writeCharacteristic(target, value, QLowEnergyService::WriteWithoutResponse);
            co_return bleSuccess();
        }
        Pending<BleStatus> answer;
        const auto a = QObject::connect(service, &QLowEnergyService::characteristicWritten, this,
                                        [answer, uuid = target.uuid()](const QLowEnergyCharacteristic &c,
                                                                       const QByteArray &) {
                                            if (c.uuid() == uuid)
                                                answer.resolve(bleSuccess());
                                        });
        const auto b = QObject::connect(service, &QLowEnergyService::errorOccurred, this,
                                        [answer](QLowEnergyService::ServiceError error) {
                                            answer.resolve(BleStatus::failure(
                                                BleErrorCode::operationFailed,
                                                QStringLiteral("write failed (%1)").arg(int(error))));
                                        });
        service->writeCharacteristic(target, value, QLowEnergyService::WriteWithResponse);
        const auto result = co_await answer.wait(timeout);
        if (!guard)
            co_return notConnected();
        QObject::disconnect(a);
        QObject::disconnect(b);
        if (!result)
            co_return BleStatus::failure(BleErrorCode::timeout, QStringLiteral("write timed out"));
        co_return *result;
    }

    QCoro::Task<BleStatus> requestConnectionPriority(BleConnectionPriority priority) override
    {
        if (connectionState() != BleConnectionState::connected)
            co_return notConnected();
        QLowEnergyConnectionParameters parameters;
        switch (priority) {
        case BleConnectionPriority::high:
            parameters.setIntervalRange(7.5, 15);
            break;
        case BleConnectionPriority::balanced:
            parameters.setIntervalRange(30, 50);
            break;
        case BleConnectionPriority::lowPower:
            parameters.setIntervalRange(100, 125);
            break;
        }
        parameters.setLatency(priority == BleConnectionPriority::lowPower ? 2 : 0);
        parameters.setSupervisionTimeout(5000);
        m_controller->requestConnectionUpdate(parameters);
        co_return bleSuccess();
    }

    QCoro::Task<BleResult<int>> requestMtu(int mtu, std::chrono::milliseconds timeout) override
    {
        Q_UNUSED(mtu)
        Q_UNUSED(timeout)
        // BlueZ negotiates the MTU itself when the link comes up; it cannot be asked for here.
        if (connectionState() != BleConnectionState::connected)
            co_return BleResult<int>::failure(notConnected().error());
        co_return BleResult<int>(m_controller->mtu());
    }

    int mtu() const override { return m_controller ? m_controller->mtu() : 23; }

private:
    void ensureController()
    {
        if (m_controller)
            return;
        QBluetoothDeviceInfo info;
        if (const QBluetoothDeviceInfo *seen = m_central ? m_central->seenDevice(m_id) : nullptr)
            info = *seen;
        else {
            info = QBluetoothDeviceInfo(QBluetoothAddress(m_id), QString(), 0);
            info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        }
        m_controller = QLowEnergyController::createCentral(info, this);
        QObject::connect(m_controller, &QLowEnergyController::connected, this,
                         [this] { m_connectionStateChanged.publish(BleConnectionState::connected); });
        QObject::connect(m_controller, &QLowEnergyController::disconnected, this, [this] {
            qDeleteAll(m_services);
            m_services.clear();
            m_connectionStateChanged.publish(BleConnectionState::disconnected);
        });
    }

    QLowEnergyService *serviceObject(const QBluetoothUuid &uuid)
    {
        const QString key = uuidText(uuid);
        if (QLowEnergyService *existing = m_services.value(key))
            return existing;
        QLowEnergyService *service = m_controller->createServiceObject(uuid, this);
        if (!service)
            return nullptr;
        m_services.insert(key, service);
        const QString serviceText = key;
        QObject::connect(service, &QLowEnergyService::characteristicChanged, this,
                         [this, serviceText](const QLowEnergyCharacteristic &c, const QByteArray &value) {
                             m_valueReceived.publish(BleValue{m_id, serviceText, uuidText(c.uuid()), value});
                         });
        return service;
    }

    BleStatus locate(const BleCharacteristic &wanted, QLowEnergyService *&service, QLowEnergyCharacteristic &found)
    {
        if (connectionState() != BleConnectionState::connected)
            return notConnected();
        service = m_services.value(bleFullUuid(wanted.serviceUuid));
        if (!service)
            return BleStatus::failure(BleErrorCode::notFound, QStringLiteral("service not discovered"));
        found = service->characteristic(toQtUuid(wanted.uuid));
        if (!found.isValid())
            return BleStatus::failure(BleErrorCode::notFound, QStringLiteral("characteristic not found"));
        return bleSuccess();
    }

    QString m_id;
    QPointer<QtBleCentral> m_central;
    QLowEnergyController *m_controller = nullptr;
    QHash<QString, QLowEnergyService *> m_services;
};

// ---------------------------------------------------------------------------------------------

QtBleCentral::QtBleCentral() = default;

QtBleCentral::~QtBleCentral()
{
    if (m_agent)
        m_agent->stop();
}

QBluetoothLocalDevice *QtBleCentral::localDevice() const
{
    if (!m_local) {
        m_local = std::make_unique<QBluetoothLocalDevice>();
        auto *self = const_cast<QtBleCentral *>(this);
        QObject::connect(m_local.get(), &QBluetoothLocalDevice::hostModeStateChanged, self,
                         [self](QBluetoothLocalDevice::HostMode mode) {
                             self->m_adapterStateChanged.publish(mode == QBluetoothLocalDevice::HostPoweredOff
                                                                     ? BleAdapterState::off
                                                                     : BleAdapterState::on);
                         });
    }
    return m_local.get();
}

bool QtBleCentral::isSupported() const
{
    return !QBluetoothLocalDevice::allDevices().isEmpty();
}

std::optional<BleAdapterState> QtBleCentral::adapterState() const
{
    if (!isSupported())
        return BleAdapterState::unavailable;
    QBluetoothLocalDevice *local = localDevice();
    if (!local->isValid())
        return BleAdapterState::unavailable;
    return local->hostMode() == QBluetoothLocalDevice::HostPoweredOff ? BleAdapterState::off : BleAdapterState::on;
}

QString QtBleCentral::permissionStatus() const
{
    // Desktop Linux asks applications for no Bluetooth permission; BlueZ's policy decides.
    return QStringLiteral("granted");
}

QCoro::Task<BleStatus> QtBleCentral::startScan(std::chrono::milliseconds duration, QStringList serviceUuids,
                                               bool androidUsesFineLocation)
{
    Q_UNUSED(androidUsesFineLocation)
    if (!isSupported())
        co_return BleStatus::failure(BleErrorCode::unsupported, QStringLiteral("Bluetooth LE is not supported"));
    if (!m_agent) {
        m_agent = new QBluetoothDeviceDiscoveryAgent(this);
        QObject::connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
                         [this](const QBluetoothDeviceInfo &info) { onDeviceSeen(info); });
        QObject::connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
                         [this](const QBluetoothDeviceInfo &info, QBluetoothDeviceInfo::Fields) { onDeviceSeen(info); });
        QObject::connect(m_agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
                         [this] { m_scanErrors.publish(m_agent->errorString()); });
    }
    if (m_agent->isActive())
        m_agent->stop();
    m_serviceFilter.clear();
    for (const QString &uuid : std::as_const(serviceUuids))
        m_serviceFilter.append(bleFullUuid(uuid));
    m_agent->setLowEnergyDiscoveryTimeout(int(qMin<qint64>(duration.count(), std::numeric_limits<int>::max())));
    m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    if (m_agent->error() != QBluetoothDeviceDiscoveryAgent::NoError)
        co_return BleStatus::failure(BleErrorCode::operationFailed, m_agent->errorString());
    co_return bleSuccess();
}

QCoro::Task<BleStatus> QtBleCentral::stopScan()
{
    if (m_agent && m_agent->isActive())
        m_agent->stop();
    co_return bleSuccess();
}

bool QtBleCentral::isScanning() const
{
    return m_agent && m_agent->isActive();
}

void QtBleCentral::onDeviceSeen(const QBluetoothDeviceInfo &info)
{
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    BleScanResult result;
    result.deviceId = info.address().toString().toUpper();
    result.advertisedName = info.name();
    result.rssi = info.rssi();
    result.serviceDataCount = int(info.serviceIds().size());
    for (const QByteArray &block : info.manufacturerData().values())
        result.manufacturerData.append(block);
    for (const QBluetoothUuid &uuid : info.serviceUuids())
        result.serviceUuids.append(uuidText(uuid));
    if (!m_serviceFilter.isEmpty()) {
        bool wanted = false;
        for (const QString &uuid : std::as_const(result.serviceUuids))
            wanted = wanted || m_serviceFilter.contains(uuid);
        if (!wanted)
            return;
    }
    if (!result.advertisedName.isEmpty())
        m_names.insert(result.deviceId, result.advertisedName);
    m_seen.insert(result.deviceId, std::make_shared<QBluetoothDeviceInfo>(info));
    m_scanResults.publish({result});
}

QString QtBleCentral::cachedName(const QString &deviceId) const
{
    return m_names.value(deviceId.toUpper());
}

const QBluetoothDeviceInfo *QtBleCentral::seenDevice(const QString &deviceId) const
{
    const auto seen = m_seen.value(deviceId.toUpper());
    return seen.get();
}

QCoro::Task<BleResult<QStringList>> QtBleCentral::connectedDeviceIds()
{
    QStringList ids;
    for (const auto &[id, weak] : m_handles) {
        if (const auto handle = weak.lock(); handle && handle->connectionState() == BleConnectionState::connected)
            ids.append(id);
    }
    co_return BleResult<QStringList>(ids);
}

QCoro::Task<BleResult<QStringList>> QtBleCentral::systemDeviceIds()
{
    if (!isSupported())
        co_return BleResult<QStringList>::failure(BleErrorCode::unsupported,
                                                  QStringLiteral("Bluetooth LE is not supported"));
    QStringList ids;
    for (const QBluetoothAddress &address : localDevice()->connectedDevices())
        ids.append(address.toString().toUpper());
    co_return BleResult<QStringList>(ids);
}

std::shared_ptr<BleDevice> QtBleCentral::device(const QString &deviceId)
{
    const QString id = deviceId.trimmed();
    if (const auto it = m_handles.find(id); it != m_handles.end()) {
        if (auto handle = it->second.lock())
            return handle;
    }
    // Released from the event loop: the last holder may let go inside one of its signals.
    std::shared_ptr<QtBleDevice> handle(new QtBleDevice(id, this), [](QtBleDevice *device) { device->deleteLater(); });
    m_handles[id] = handle;
    return handle;
}

} // namespace platform
