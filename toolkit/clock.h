#pragma once

#include <QDateTime>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace toolkit {

// A timer whose time comes from the process clock: real time in the program, test time in
// tests. Same contract as QTimer: start() (re)arms it, timeout() fires, single-shot stops.
class ClockTimer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }

Q_SIGNALS:
    void timeout();

private:
    bool m_singleShot = false;
};

// The one source of time for application logic: wall time, a monotonic count and timers.
// The program uses the system clock; a test installs its own and advances it by hand.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0; // UTC
    virtual qint64 elapsedMs() const = 0; // monotonic, since the clock was created
    virtual ClockTimer *createTimer(QObject *parent = nullptr) = 0;

    qint64 nowMs() const { return now().toMSecsSinceEpoch(); }

    // Suspends the calling coroutine for the given time of this clock.
    QCoro::Task<> sleep(std::chrono::milliseconds duration);

    static Clock &instance();
    // Installs a clock for the process (tests); null restores the system clock.
    static void setInstance(Clock *clock);
};

class SystemClock final : public Clock
{
public:
    SystemClock();

    QDateTime now() const override;
    qint64 elapsedMs() const override;
    ClockTimer *createTimer(QObject *parent = nullptr) override;

private:
    qint64 m_startMs;
};

// Fires `callback` once after `delay` of clock time, unless `context` is gone by then.
void singleShot(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback);

} // namespace toolkit
