#include "tests/support/manual_clock.h"

#include <QCoreApplication>

namespace testing {

class ManualClockTimer final : public toolkit::ClockTimer
{
public:
    ManualClockTimer(ManualClock &clock, QObject *parent)
        : ClockTimer(parent)
        , m_clock(clock)
    {
    }

    void start(std::chrono::milliseconds interval) override
    {
        m_interval = qMax<qint64>(0, interval.count());
        m_dueMs = m_clock.m_elapsedMs + m_interval;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    qint64 dueMs() const { return m_dueMs; }

    void fire()
    {
        if (isSingleShot())
            m_active = false;
        else
            m_dueMs += qMax<qint64>(1, m_interval);
        Q_EMIT timeout();
    }

private:
    ManualClock &m_clock;
    qint64 m_interval = 0;
    qint64 m_dueMs = 0;
    bool m_active = false;
};

namespace {

void letEventsRun()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

ManualClock::ManualClock(QDateTime start)
    : m_start(std::move(start))
{
    toolkit::Clock::setInstance(this);
}

ManualClock::~ManualClock()
{
    toolkit::Clock::setInstance(nullptr);
}

QDateTime ManualClock::now() const
{
    return m_start.addMSecs(m_elapsedMs);
}

toolkit::ClockTimer *ManualClock::createTimer(QObject *parent)
{
    auto *timer = new ManualClockTimer(*this, parent);
    m_timers.append(timer);
    return timer;
}

void ManualClock::advance(std::chrono::milliseconds by)
{
    const qint64 target = m_elapsedMs + qMax<qint64>(0, by.count());
    letEventsRun();
    while (true) {
        m_timers.removeIf([](const auto &timer) { return timer.isNull(); });
        ManualClockTimer *next = nullptr;
        for (const auto &timer : std::as_const(m_timers)) {
            if (timer->isActive() && timer->dueMs() <= target && (!next || timer->dueMs() < next->dueMs()))
                next = timer;
        }
        if (!next)
            break;
        m_elapsedMs = qMax(m_elapsedMs, next->dueMs());
        next->fire();
        letEventsRun();
    }
    m_elapsedMs = target;
    letEventsRun();
}

void ManualClock::setNow(const QDateTime &now)
{
    m_start = now.addMSecs(-m_elapsedMs);
}

int ManualClock::activeTimerCount() const
{
    int count = 0;
    for (const auto &timer : m_timers) {
        if (timer && timer->isActive())
            ++count;
    }
    return count;
}

std::optional<qint64> ManualClock::nextDueMs() const
{
    std::optional<qint64> next;
    for (const auto &timer : m_timers) {
        if (timer && timer->isActive() && (!next || timer->dueMs() < *next))
            next = timer->dueMs();
    }
    return next;
}

} // namespace testing
