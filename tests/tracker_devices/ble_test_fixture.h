#pragma once

#include "presentation/tracker/services/action_tracker_ble_service.h"
#include "presentation/tracker/services/ble_connection_queue.h"
#include "tests/support/manual_clock.h"
#include "tests/support/simulated_ble_central.h"
#include "tests/support/simulated_ble_peripherals.h"

#include <QCoreApplication>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

// The simulated radio of one test: a manual clock, a simulated central published as the
// platform's BLE facility, and helpers that run coroutines in test time.
namespace bletest {

using namespace std::chrono_literals;
using testing::SimulatedBleCentral;
using testing::SimulatedGpsTracker;
using testing::SimulatedHeartRateBelt;

// Lets queued resumptions and deferred deletions run.
inline void settle()
{
    for (int i = 0; i < 30; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <class T>
QCoro::Task<> captureInto(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> out)
{
    *out = co_await std::move(task);
}

inline QCoro::Task<> captureDone(QCoro::Task<> task, std::shared_ptr<bool> done)
{
    co_await std::move(task);
    *done = true;
}

// A coroutine started now and driven by the test's clock.
template <class T>
class Running
{
public:
    explicit Running(QCoro::Task<T> task)
        : m_out(std::make_shared<std::optional<T>>())
    {
        captureInto(std::move(task), m_out);
    }
    bool done() const { return m_out->has_value(); }
    const T &value() const { return **m_out; }

private:
    std::shared_ptr<std::optional<T>> m_out;
};

class RunningVoid
{
public:
    explicit RunningVoid(QCoro::Task<> task)
        : m_done(std::make_shared<bool>(false))
    {
        captureDone(std::move(task), m_done);
    }
    bool done() const { return *m_done; }

private:
    std::shared_ptr<bool> m_done;
};

class Radio
{
public:
    Radio()
        : clock(QDateTime(QDate(2026, 3, 15), QTime(10, 0), Qt::UTC))
    {
        ActionTrackerBleService::resetSharedState();
        central = SimulatedBleCentral::install();
    }
    ~Radio()
    {
        // Let every step still queued run out in test time, so none is left for the next test.
        for (int i = 0; i < 400 && BleConnectionQueue::busy(); ++i)
            advance(1s);
        SimulatedBleCentral::uninstall();
        ActionTrackerBleService::resetSharedState();
        settle();
    }

    // Moves test time forward in steps, letting the event loop run after each.
    void advance(std::chrono::milliseconds total, std::chrono::milliseconds step = 20ms)
    {
        settle();
        while (total.count() > 0) {
            const auto by = std::min(step, total);
            clock.advance(by);
            settle();
            total -= by;
        }
    }

    // Advances until the condition holds or `limit` of test time has passed; true when it held.
    template <class Condition>
    bool advanceUntil(Condition condition, std::chrono::milliseconds limit, std::chrono::milliseconds step = 20ms)
    {
        settle();
        std::chrono::milliseconds passed{0};
        while (!condition()) {
            if (passed >= limit)
                return false;
            clock.advance(step);
            settle();
            passed += step;
        }
        return true;
    }

    template <class T>
    std::optional<T> run(QCoro::Task<T> task, std::chrono::milliseconds limit = 60s, std::chrono::milliseconds step = 20ms)
    {
        Running<T> running(std::move(task));
        if (!advanceUntil([&] { return running.done(); }, limit, step))
            return std::nullopt;
        return running.value();
    }

    bool runVoid(QCoro::Task<> task, std::chrono::milliseconds limit = 60s, std::chrono::milliseconds step = 20ms)
    {
        RunningVoid running(std::move(task));
        return advanceUntil([&] { return running.done(); }, limit, step);
    }

    qint64 elapsedMs() const { return clock.elapsedMs(); }

    // The test time of the first journal entry that starts with `prefix`; -1 when there is none.
    qint64 timeOfFirst(const QString &prefix) const
    {
        const QStringList matching = central->journalMatching(prefix);
        return matching.isEmpty() ? -1 : central->timeOf(matching.first());
    }

    // Advances until the journal holds an entry that starts with `prefix`; true when it came.
    bool advanceUntilRecorded(const QString &prefix, std::chrono::milliseconds limit = 2s)
    {
        return advanceUntil([&] { return timeOfFirst(prefix) >= 0; }, limit);
    }

    // Advances to `offset` after the first journal entry that starts with `prefix`.
    void advanceToAfter(const QString &prefix, std::chrono::milliseconds offset)
    {
        advance(std::chrono::milliseconds(timeOfFirst(prefix) + offset.count() - elapsedMs()));
    }

    std::shared_ptr<SimulatedGpsTracker> addTracker(const QString &id, const QString &name,
                                                    SimulatedGpsTracker::Profile profile = SimulatedGpsTracker::Profile::nordicUart)
    {
        auto tracker = std::make_shared<SimulatedGpsTracker>(id, name, profile);
        central->addPeripheral(tracker);
        return tracker;
    }

    std::shared_ptr<SimulatedHeartRateBelt> addBelt(const QString &id, const QString &name,
                                                    SimulatedHeartRateBelt::Options options = {})
    {
        auto belt = std::make_shared<SimulatedHeartRateBelt>(id, name, options);
        central->addPeripheral(belt);
        return belt;
    }

    testing::ManualClock clock;
    std::shared_ptr<SimulatedBleCentral> central;
};

// Collects the log lines of a service (without their time stamps).
template <class Service>
class LogCollector
{
public:
    explicit LogCollector(Service &service)
    {
        QObject::connect(&service, &Service::logAdded, &service, [this](const QString &line) {
            const qsizetype close = line.indexOf(QStringLiteral("] "));
            m_lines.append(close >= 0 ? line.mid(close + 2) : line);
        });
    }
    const QStringList &lines() const { return m_lines; }
    bool contains(const QString &fragment) const { return indexOf(fragment) >= 0; }
    qsizetype indexOf(const QString &fragment) const
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (m_lines.at(i).contains(fragment))
                return i;
        }
        return -1;
    }
    int count(const QString &fragment) const
    {
        int n = 0;
        for (const QString &line : m_lines)
            n += line.contains(fragment) ? 1 : 0;
        return n;
    }
    void clear() { m_lines.clear(); }

private:
    QStringList m_lines;
};

} // namespace bletest
