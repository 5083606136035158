#pragma once

#include "tests/support/scripted_http_server.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// Shared pieces of the tracker client tests: where the scripted server answers, and running a
// request to its end.
namespace trackertest {

// The scripted server's path of a tracker endpoint ("get_x.php" -> "/api/tracker/get_x.php").
inline QString path(const char *endpoint)
{
    return QStringLiteral("/api/tracker/") + QLatin1String(endpoint);
}

// The tracker API base a client under test is pointed at.
inline QString trackerBase(const testing::ScriptedHttpServer &server)
{
    return server.baseUrl() + QStringLiteral("/api/tracker");
}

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
