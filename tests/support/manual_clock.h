#pragma once

#include "toolkit/clock.h"

#include <QList>
#include <QPointer>

#include <optional>

namespace testing {

class ManualClockTimer;

// A clock that moves only when the test says so. While installed (for the lifetime of the
// object) every timer and sleep of the application runs on it.
class ManualClock final : public toolkit::Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC));
    ~ManualClock() override;

    QDateTime now() const override;
    qint64 elapsedMs() const override { return m_elapsedMs; }
    toolkit::ClockTimer *createTimer(QObject *parent = nullptr) override;

    // Moves time forward, firing due timers in order and letting the event loop run after each.
    void advance(std::chrono::milliseconds by);
    void setNow(const QDateTime &now);
    int activeTimerCount() const;
    // When the next active timer is due (elapsed milliseconds); nothing when none is active.
    std::optional<qint64> nextDueMs() const;

private:
    friend class ManualClockTimer;

    QDateTime m_start;
    qint64 m_elapsedMs = 0;
    QList<QPointer<ManualClockTimer>> m_timers;
};

} // namespace testing
