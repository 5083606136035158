#include "tests/support/exchange_stepper.h"

#include "tests/support/manual_clock.h"
#include "tests/support/test_helpers.h"

#include <algorithm>

namespace testing {

namespace {

constexpr auto replyWaitLimit = std::chrono::seconds(5); // wall time: only a broken exchange takes that long

} // namespace

ExchangeStepper::ExchangeStepper(ManualClock &clock, std::function<void()> settle, std::function<int()> heldBack)
    : m_clock(clock)
    , m_settle(std::move(settle))
    , m_heldBack(std::move(heldBack))
{
}

void ExchangeStepper::letExchangesAnswer()
{
    m_settle();
    while (unfinishedReplies() > m_heldBack()) {
        if (!waitForReplies(m_heldBack, replyWaitLimit))
            break;
        m_settle(); // what the replies set going may send more
    }
}

void ExchangeStepper::stepTowards(qint64 targetMs)
{
    const qint64 nowMs = m_clock.elapsedMs();
    const qint64 nextMs = std::min(targetMs, m_clock.nextDueMs().value_or(targetMs));
    m_clock.advance(std::chrono::milliseconds(std::max<qint64>(0, nextMs - nowMs)));
    letExchangesAnswer();
}

void ExchangeStepper::advance(std::chrono::milliseconds total)
{
    const qint64 targetMs = m_clock.elapsedMs() + total.count();
    letExchangesAnswer();
    while (m_clock.elapsedMs() < targetMs)
        stepTowards(targetMs);
}

bool ExchangeStepper::advanceUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    const qint64 limitMs = m_clock.elapsedMs() + limit.count();
    letExchangesAnswer();
    while (!condition()) {
        if (m_clock.elapsedMs() >= limitMs)
            return false;
        stepTowards(limitMs);
    }
    return true;
}

} // namespace testing
