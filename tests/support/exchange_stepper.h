#pragma once

#include <chrono>
#include <functional>

namespace testing {

class ManualClock;

// Drives test time for code that talks HTTP to a loopback server while its time limits run on
// the test clock. The clock moves from one due timer to the next; after each move the event
// loop turns until every reply has its answer (the exchanges run on wall time in Qt's network
// thread), apart from those the server leaves unanswered on purpose, which wait for their time
// limit in test time.
class ExchangeStepper
{
public:
    // `settle` lets the event loop run what a move set going; `heldBack` counts the requests the
    // server is keeping unanswered on purpose.
    ExchangeStepper(ManualClock &clock, std::function<void()> settle, std::function<int()> heldBack);

    void advance(std::chrono::milliseconds total);
    // Lets time pass until the condition holds, at most `limit`; true when it held.
    bool advanceUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit);
    // Runs what is due now and waits for the exchanges it set going.
    void letExchangesAnswer();

private:
    void stepTowards(qint64 targetMs);

    ManualClock &m_clock;
    std::function<void()> m_settle;
    std::function<int()> m_heldBack;
};

} // namespace testing
