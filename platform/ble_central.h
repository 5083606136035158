#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// ---------------------------------------------------------------------------------------------
// Events. The central and its device handles report what happens (adapter state, scan results,
// link state, received values) through event sources; a listener stays attached for as long as
// the subscription it got back lives, and is called synchronously, in subscription order.

class BleSubscription
{
public:
    BleSubscription() = default;
    explicit BleSubscription(std::function<void()> cancel)
        : m_cancel(std::move(cancel))
    {
    }
    ~BleSubscription() { cancel(); }

    BleSubscription(const BleSubscription &) = delete;
    BleSubscription &operator=(const BleSubscription &) = delete;
    BleSubscription(BleSubscription &&other) noexcept
        : m_cancel(std::exchange(other.m_cancel, {}))
    {
    }
    BleSubscription &operator=(BleSubscription &&other) noexcept
    {
        if (this != &other) {
            cancel();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }

    bool isActive() const { return bool(m_cancel); }
    void cancel()
    {
        if (auto cancel = std::exchange(m_cancel, {}))
            cancel();
    }

private:
    std::function<void()> m_cancel;
};

template <class T>
class BleEventSource
{
public:
    using Listener = std::function<void(const T &)>;

    BleEventSource()
        : m_state(std::make_shared<State>())
    {
    }
    BleEventSource(const BleEventSource &) = delete;
    BleEventSource &operator=(const BleEventSource &) = delete;

    [[nodiscard]] BleSubscription listen(Listener listener)
    {
        const int id = ++m_state->nextId;
        m_state->listeners.emplace(id, std::make_shared<Listener>(std::move(listener)));
        std::weak_ptr<State> weak = m_state;
        return BleSubscription([weak, id] {
            if (const auto state = weak.lock())
                state->listeners.erase(id);
        });
    }

    // Calls every listener attached now; one that is detached meanwhile is skipped.
    void publish(const T &value) const
    {
        const auto state = m_state; // a listener may destroy the source
        std::vector<std::pair<int, std::shared_ptr<Listener>>> snapshot(state->listeners.begin(),
                                                                         state->listeners.end());
        for (const auto &[id, listener] : snapshot) {
            if (state->listeners.count(id))
                (*listener)(value);
        }
    }

    int listenerCount() const { return int(m_state->listeners.size()); }

private:
    struct State
    {
        int nextId = 0;
        std::map<int, std::shared_ptr<Listener>> listeners;
    };
    std::shared_ptr<State> m_state;
};

// ---------------------------------------------------------------------------------------------
// Values.

// UUIDs travel as text. A 16- or 32-bit assigned number ("180D", "0x2A37") stands for the
// full 128-bit UUID on the Bluetooth base; two UUIDs are the same only when their full forms are.
inline QString bleFullUuid(QStringView uuid)
{
    QString text = uuid.trimmed().toString().toUpper();
    if (text.startsWith(QLatin1String("0X")))
        text = text.mid(2);
    if (text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}')))
        text = text.mid(1, text.size() - 2);
    bool hex = !text.isEmpty();
    for (const QChar c : std::as_const(text)) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            hex = false;
    }
    if (hex && (text.size() == 4 || text.size() == 8))
        return text.rightJustified(8, QLatin1Char('0')) + QLatin1String("-0000-1000-8000-00805F9B34FB");
    return text;
}

inline bool bleSameUuid(QStringView a, QStringView b)
{
    const QString full = bleFullUuid(a);
    return !full.isEmpty() && full == bleFullUuid(b);
}

enum class BleAdapterState { unknown, unavailable, unauthorized, turningOn, on, turningOff, off };

inline QString bleAdapterStateName(BleAdapterState state)
{
    switch (state) {
    case BleAdapterState::unknown: return QStringLiteral("unknown");
    case BleAdapterState::unavailable: return QStringLiteral("unavailable");
    case BleAdapterState::unauthorized: return QStringLiteral("unauthorized");
    case BleAdapterState::turningOn: return QStringLiteral("turningOn");
    case BleAdapterState::on: return QStringLiteral("on");
    case BleAdapterState::turningOff: return QStringLiteral("turningOff");
    case BleAdapterState::off: return QStringLiteral("off");
    }
    return QStringLiteral("unknown");
}

enum class BleConnectionState { disconnected, connecting, connected, disconnecting };

enum class BleConnectionPriority { balanced, high, lowPower };

struct BleCharacteristicProperties
{
    bool read = false;
    bool write = false;
    bool writeWithoutResponse = false;
    bool notify = false;
    bool indicate = false;
};

// A characteristic as discovered: enough to address it again on its device.
struct BleCharacteristic
{
    QString deviceId;
    QString serviceUuid;
    QString uuid;
    BleCharacteristicProperties properties;
};

struct BleService
{
    QString deviceId;
    QString uuid;
    QList<BleCharacteristic> characteristics;
};

// One advertisement seen by a scan.
struct BleScanResult
{
    QString deviceId;
    QString advertisedName;
    QStringList serviceUuids;
    int rssi = 0;
    // How many service-data entries the advertisement carried, and its manufacturer data
    // (all vendors' blocks joined), for callers that describe what a device advertises.
    int serviceDataCount = 0;
    QByteArray manufacturerData;
};

// A value received by notification or indication. `deviceId` names the device that sent it,
// as the platform reports it: a listener that expects one device checks it.
struct BleValue
{
    QString deviceId;
    QString serviceUuid;
    QString characteristicUuid;
    QByteArray value;
};

enum class BleErrorCode {
    none,
    unsupported,     // no Bluetooth LE on this machine
    adapterOff,
    notConnected,    // the device is not (or no longer) connected
    timeout,
    notFound,        // device, service or characteristic unknown
    busy,            // another operation of the same kind runs
    operationFailed, // the stack or the device refused
};

struct BleError
{
    BleErrorCode code = BleErrorCode::none;
    QString message;
};

// The outcome of one platform operation: a value, or an error with its code and text.
template <class T = std::monostate>
class BleResult
{
public:
    BleResult(T value)
        : m_value(std::move(value))
    {
    }
    static BleResult failure(BleErrorCode code, QString message)
    {
        BleResult result;
        result.m_error = BleError{code, std::move(message)};
        return result;
    }
    static BleResult failure(BleError error)
    {
        BleResult result;
        result.m_error = std::move(error);
        return result;
    }

    bool ok() const { return m_value.has_value(); }
    const T &value() const { return *m_value; }
    const BleError &error() const { return m_error; }

private:
    BleResult() = default;
    std::optional<T> m_value;
    BleError m_error;
};

using BleStatus = BleResult<std::monostate>;

inline BleStatus bleSuccess()
{
    return BleStatus(std::monostate{});
}

// ---------------------------------------------------------------------------------------------
// A remote device, addressed by the platform's identifier (its MAC address on Linux). One
// handle per identifier: asking the central twice gives the same handle while it is held.

class BleDevice
{
public:
    virtual ~BleDevice() = default;

    virtual QString id() const = 0;
    virtual BleConnectionState connectionState() const = 0;

    // Every change of the link state (not replayed to a new listener: read connectionState()).
    BleEventSource<BleConnectionState> &connectionStateChanged() { return m_connectionStateChanged; }
    // Values of every characteristic whose notifications or indications are enabled.
    BleEventSource<BleValue> &valueReceived() { return m_valueReceived; }

    // Connects without auto-connect when `autoConnect` is false; fails with `timeout` when the
    // link is not up within `timeout`.
    virtual QCoro::Task<BleStatus> connect(std::chrono::milliseconds timeout, bool autoConnect = false) = 0;
    virtual QCoro::Task<BleStatus> disconnect() = 0;

    virtual QCoro::Task<BleResult<QList<BleService>>> discoverServices(std::chrono::milliseconds timeout) = 0;
    // Operations take their arguments by value: a caller that stops waiting (its own time
    // limit) must not leave the operation with references into a finished frame.
    virtual QCoro::Task<BleResult<QByteArray>> read(BleCharacteristic characteristic,
                                                    std::chrono::milliseconds timeout) = 0;
    // Enables notifications, or indications when the characteristic only indicates.
    virtual QCoro::Task<BleStatus> setNotifyValue(BleCharacteristic characteristic, bool enable,
                                                  std::chrono::milliseconds timeout) = 0;
    virtual QCoro::Task<BleStatus> write(BleCharacteristic characteristic, QByteArray value,
                                         bool withoutResponse, std::chrono::milliseconds timeout) = 0;

    virtual QCoro::Task<BleStatus> requestConnectionPriority(BleConnectionPriority priority) = 0;
    // Asks for a larger ATT MTU; gives the MTU in force afterwards.
    virtual QCoro::Task<BleResult<int>> requestMtu(int mtu, std::chrono::milliseconds timeout) = 0;
    virtual int mtu() const = 0;

protected:
    BleEventSource<BleConnectionState> m_connectionStateChanged;
    BleEventSource<BleValue> m_valueReceived;
};

// ---------------------------------------------------------------------------------------------
// The Bluetooth LE central of this machine.

class BleCentral
{
public:
    static QString facilityName() { return QStringLiteral("velmoranda.platform.ble_central"); }

    virtual ~BleCentral() = default;

    virtual bool isSupported() const = 0;
    // The adapter state, or nothing while the platform has not reported it yet.
    virtual std::optional<BleAdapterState> adapterState() const = 0;
    BleEventSource<BleAdapterState> &adapterStateChanged() { return m_adapterStateChanged; }

    // The Bluetooth permission as the platform names it ("granted", "denied", ...).
    virtual QString permissionStatus() const = 0;
    // True where a device's identifier is its MAC address (Linux); false where the platform
    // gives runtime identifiers of its own, so a stored MAC address cannot be connected.
    virtual bool identifiersAreAddresses() const = 0;

    // Scans for at most `duration`; `serviceUuids` empty means no service filter.
    virtual QCoro::Task<BleStatus> startScan(std::chrono::milliseconds duration, QStringList serviceUuids = {},
                                             bool androidUsesFineLocation = false) = 0;
    virtual QCoro::Task<BleStatus> stopScan() = 0;
    virtual bool isScanning() const = 0;
    BleEventSource<QList<BleScanResult>> &scanResults() { return m_scanResults; }
    BleEventSource<QString> &scanErrors() { return m_scanErrors; }

    // The name the platform remembers for a device (from earlier advertisements), or empty.
    virtual QString cachedName(const QString &deviceId) const = 0;
    // Devices connected by this application, and devices known to the system (paired or
    // connected by other applications).
    virtual QCoro::Task<BleResult<QStringList>> connectedDeviceIds() = 0;
    virtual QCoro::Task<BleResult<QStringList>> systemDeviceIds() = 0;

    virtual std::shared_ptr<BleDevice> device(const QString &deviceId) = 0;

protected:
    BleEventSource<BleAdapterState> m_adapterStateChanged;
    BleEventSource<QList<BleScanResult>> m_scanResults;
    BleEventSource<QString> m_scanErrors;
};

} // namespace platform
