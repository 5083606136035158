#pragma once

#include "toolkit/clock.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdlib>

namespace fuzzing {

// The decoders read the clock (the local year of record dates, "now" for current positions);
// a fixed clock makes every input decode the same way on every run, so a crash found once
// reproduces. Half past midnight UTC, so times of day on both sides of midnight are reached.
class FixedClock final : public toolkit::Clock
{
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 15), QTime(0, 30), Qt::UTC); }
    qint64 elapsedMs() const override { return 0; }
    toolkit::ClockTimer *createTimer(QObject *) override
    {
        std::abort(); // a decoder is pure: it never waits
    }
};

inline void installFixedClock()
{
    static FixedClock clock;
    toolkit::Clock::setInstance(&clock);
}

// An invariant of the decoder that does not hold: a finding like a crash.
[[noreturn]] inline void broken()
{
    std::abort();
}

inline void check(bool condition)
{
    if (!condition)
        broken();
}

} // namespace fuzzing
