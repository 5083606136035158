#pragma once

#include <qcoro/qcorotask.h>

#include <optional>

namespace trackertest {

template <class T>
QCoro::Task<std::optional<T>> settle(QCoro::Task<T> task)
{
    co_return co_await task;
}

// Runs a request coroutine to its end while the test's event loop turns. Result<T> has no
// empty state, which QCoro::waitFor needs, hence the optional in between.
template <class T>
T finish(QCoro::Task<T> &&task)
{
    return *QCoro::waitFor(settle(std::move(task)));
}

} // namespace trackertest
