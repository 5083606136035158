#include "toolkit/clock.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcorosignal.h>

namespace toolkit {

namespace {

class SystemClockTimer final : public ClockTimer
{
public:
    explicit SystemClockTimer(QObject *parent)
        : ClockTimer(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }

    void start(std::chrono::milliseconds interval) override
    {
        m_timer.setSingleShot(isSingleShot());
        m_timer.start(interval);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

qint64 monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

Clock *installedClock = nullptr;

} // namespace

QCoro::Task<> Clock::sleep(std::chrono::milliseconds duration)
{
    std::unique_ptr<ClockTimer> timer(createTimer());
    timer->setSingleShot(true);
    timer->start(duration);
    co_await qCoro(timer.get(), &ClockTimer::timeout);
}

Clock &Clock::instance()
{
    static SystemClock systemClock;
    return installedClock ? *installedClock : systemClock;
}

void Clock::setInstance(Clock *clock)
{
    installedClock = clock;
}

SystemClock::SystemClock()
    : m_startMs(monotonicMs())
{
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

qint64 SystemClock::elapsedMs() const
{
    return monotonicMs() - m_startMs;
}

ClockTimer *SystemClock::createTimer(QObject *parent)
{
    return new SystemClockTimer(parent);
}

void singleShot(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback)
{
    auto *timer = Clock::instance().createTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &ClockTimer::timeout, timer, [timer, callback = std::move(callback)] {
        timer->deleteLater();
        callback();
    });
    timer->start(delay);
}

} // namespace toolkit
