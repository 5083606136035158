#pragma once

#include "platform/ble_central.h"
#include "toolkit/clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

// Small asynchronous pieces shared by the device layer: a one-shot completion that several
// coroutines may wait for (with a time limit on the application clock), a serial queue of
// coroutine steps, a time limit around one platform operation, and the steps and log texts
// that the tracker link and the heart-rate belts share.
namespace trackerble {

namespace detail {

// Waiters resume from the event loop, never inside the call that completed them: the code
// that completes goes on undisturbed, as with a queued signal.
inline void resumeLater(std::coroutine_handle<> handle)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}

} // namespace detail

template <class T>
struct Completion
{
    std::optional<T> value;
    std::optional<QString> error; // completed with an error
    bool timedOut = false;

    bool ok() const { return value.has_value(); }
};

// A value that arrives once. complete() and completeError() after the first completion are
// ignored. Copies share the same completion.
template <class T>
class Completer
{
    struct Waiter
    {
        std::coroutine_handle<> handle;
        bool resumed = false;
        bool timedOut = false;
        std::unique_ptr<toolkit::ClockTimer> timer;
    };
    struct State
    {
        std::optional<T> value;
        std::optional<QString> error;
        std::vector<std::shared_ptr<Waiter>> waiters;
    };

public:
    class Awaiter
    {
    public:
        Awaiter(std::shared_ptr<State> state, std::optional<std::chrono::milliseconds> timeout)
            : m_state(std::move(state))
            , m_timeout(timeout)
        {
        }

        bool await_ready() const noexcept { return m_state->value || m_state->error; }

        void await_suspend(std::coroutine_handle<> handle)
        {
            m_waiter = std::make_shared<Waiter>();
            m_waiter->handle = handle;
            m_state->waiters.push_back(m_waiter);
            if (!m_timeout)
                return;
            auto *timer = toolkit::Clock::instance().createTimer();
            timer->setSingleShot(true);
            m_waiter->timer.reset(timer);
            std::weak_ptr<Waiter> weak = m_waiter;
            QObject::connect(timer, &toolkit::ClockTimer::timeout, timer, [weak] {
                const auto waiter = weak.lock();
                if (!waiter || waiter->resumed)
                    return;
                waiter->resumed = true;
                waiter->timedOut = true;
                detail::resumeLater(waiter->handle);
            });
            timer->start(*m_timeout);
        }

        Completion<T> await_resume()
        {
            if (m_waiter) {
                m_waiter->timer.reset();
                std::erase(m_state->waiters, m_waiter);
            }
            Completion<T> completion;
            if (m_state->value)
                completion.value = *m_state->value;
            else if (m_state->error)
                completion.error = *m_state->error;
            else
                completion.timedOut = true;
            return completion;
        }

    private:
        std::shared_ptr<State> m_state;
        std::optional<std::chrono::milliseconds> m_timeout;
        std::shared_ptr<Waiter> m_waiter;
    };

    Completer()
        : m_state(std::make_shared<State>())
    {
    }

    bool isCompleted() const { return m_state->value || m_state->error; }
    bool sameAs(const Completer &other) const { return m_state == other.m_state; }

    bool complete(T value)
    {
        if (isCompleted())
            return false;
        m_state->value = std::move(value);
        wake();
        return true;
    }

    bool completeError(QString message)
    {
        if (isCompleted())
            return false;
        m_state->error = std::move(message);
        wake();
        return true;
    }

    // Waits for the completion; with a timeout, at most that long on the application clock.
    Awaiter wait(std::optional<std::chrono::milliseconds> timeout = std::nullopt) const
    {
        return Awaiter(m_state, timeout);
    }

private:
    void wake()
    {
        auto waiters = std::move(m_state->waiters);
        m_state->waiters.clear();
        for (const auto &waiter : waiters) {
            if (waiter->resumed)
                continue;
            waiter->resumed = true;
            if (waiter->timer)
                waiter->timer->stop();
            detail::resumeLater(waiter->handle);
        }
    }

    std::shared_ptr<State> m_state;
};

using Signal = Completer<std::monostate>;

// Completes a completer when it goes out of scope, also when the step that held it ends early.
class CompleteOnExit
{
public:
    explicit CompleteOnExit(Signal signal)
        : m_signal(std::move(signal))
    {
    }
    ~CompleteOnExit() { m_signal.complete({}); }
    CompleteOnExit(const CompleteOnExit &) = delete;
    CompleteOnExit &operator=(const CompleteOnExit &) = delete;

private:
    Signal m_signal;
};

// Steps run strictly one after another in the order they were queued; a step that fails
// releases the next one like a step that succeeds. There is no time limit of its own: each
// step bounds its own waits.
class SerialChain
{
public:
    // The callable is kept on the heap for as long as its step runs. Callers name their lambda
    // before awaiting run(std::move(step)): GCC 12 destroys a lambda (or any aggregate)
    // temporary twice when it is created inside a co_await expression.
    template <class Action>
    auto run(Action &&action) -> decltype(action())
    {
        using TaskType = decltype(action());
        auto held = std::make_shared<std::decay_t<Action>>(std::forward<Action>(action));
        Signal previous = m_tail;
        Signal mine;
        m_tail = mine;
        return runAfter<TaskType>(std::move(previous), std::move(mine), std::move(held));
    }

    // True while a queued step has not finished.
    bool busy() const { return !m_tail.isCompleted(); }

private:
    template <class TaskType, class Held>
    static TaskType runAfter(Signal previous, Signal mine, std::shared_ptr<Held> action)
    {
        CompleteOnExit release(mine);
        co_await previous.wait();
        co_return co_await (*action)();
    }

    Signal m_tail = [] {
        Signal done;
        done.complete({});
        return done;
    }();
};

namespace detail {

template <class T>
QCoro::Task<> forwardInto(QCoro::Task<T> task, Completer<T> completer)
{
    completer.complete(co_await std::move(task));
}

} // namespace detail

inline QString timeoutMessage(const QString &what, std::chrono::milliseconds limit)
{
    const qint64 ms = limit.count();
    const QString amount = ms % 1000 == 0 ? QString::number(ms / 1000) + QStringLiteral(" с")
                                          : QString::number(ms) + QStringLiteral(" мс");
    return QStringLiteral("Истекло время ожидания BLE: %1 (%2)").arg(what, amount);
}

// Runs one platform operation with a time limit on the application clock: a device that never
// answers gives a time-out error instead of holding its caller (and every queue behind it).
template <class T>
QCoro::Task<platform::BleResult<T>> withTimeout(QCoro::Task<platform::BleResult<T>> task,
                                                std::chrono::milliseconds limit, QString what)
{
    Completer<platform::BleResult<T>> done;
    detail::forwardInto(std::move(task), done);
    auto outcome = co_await done.wait(limit);
    if (outcome.value)
        co_return std::move(*outcome.value);
    co_return platform::BleResult<T>::failure(platform::BleErrorCode::timeout, timeoutMessage(what, limit));
}

inline QCoro::Task<> sleep(std::chrono::milliseconds duration)
{
    return toolkit::Clock::instance().sleep(duration);
}

// "[" + local time in ISO 8601 + "] " + text: the form of every line of the device logs.
inline QString stampedLogLine(const QString &text)
{
    const QDateTime local = toolkit::Clock::instance().now().toLocalTime();
    return QLatin1Char('[') + local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("] ")
        + text;
}

// The ids the platform lists as linked to this application, then those the system knows:
// trimmed, without blanks or repeats. A list that cannot be read is logged after `prefix`, except
// a system list that only timed out. Nothing when the owner went away during a read.
template <class Owner>
QCoro::Task<std::optional<QStringList>> systemDeviceIds(QPointer<Owner> owner,
                                                        std::shared_ptr<platform::BleCentral> central,
                                                        std::chrono::milliseconds limit, QString prefix,
                                                        std::function<void(const QString &)> log)
{
    QStringList ids;
    const auto appendIds = [&ids](const QStringList &list) {
        for (const QString &raw : list) {
            const QString id = raw.trimmed();
            if (!id.isEmpty() && !ids.contains(id))
                ids.append(id);
        }
    };
    const auto connected = co_await withTimeout(central->connectedDeviceIds(), limit,
                                                QStringLiteral("список подключённых устройств"));
    if (!owner)
        co_return std::nullopt;
    if (connected.ok())
        appendIds(connected.value());
    else
        log(prefix + QStringLiteral("подключённые к приложению устройства недоступны: ") + connected.error().message);
    const auto known = co_await withTimeout(central->systemDeviceIds(), limit,
                                            QStringLiteral("список системных устройств"));
    if (!owner)
        co_return std::nullopt;
    if (known.ok())
        appendIds(known.value());
    else if (known.error().code != platform::BleErrorCode::timeout)
        log(prefix + QStringLiteral("системные/paired устройства недоступны/пусто: ") + known.error().message);
    co_return ids;
}

inline bool isDeviceConnected(const std::shared_ptr<platform::BleDevice> &handle)
{
    return handle && handle->connectionState() == platform::BleConnectionState::connected;
}

// A characteristic's properties as the logs show them: "read,write,notify", or "none".
inline QString charProps(const platform::BleCharacteristic &characteristic)
{
    QStringList words;
    if (characteristic.properties.read)
        words.append(QStringLiteral("read"));
    if (characteristic.properties.write)
        words.append(QStringLiteral("write"));
    if (characteristic.properties.writeWithoutResponse)
        words.append(QStringLiteral("writeNoRsp"));
    if (characteristic.properties.notify)
        words.append(QStringLiteral("notify"));
    if (characteristic.properties.indicate)
        words.append(QStringLiteral("indicate"));
    return words.isEmpty() ? QStringLiteral("none") : words.join(QLatin1Char(','));
}

inline QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Milliseconds since a moment of the application clock (UTC).
inline qint64 msSince(const QDateTime &moment)
{
    return moment.msecsTo(toolkit::Clock::instance().now());
}

inline QDateTime clockNow()
{
    return toolkit::Clock::instance().now();
}

} // namespace trackerble
