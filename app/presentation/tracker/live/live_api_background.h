#pragma once

#include "presentation/tracker/live/tracker_live_api.h"

#include <qcoro/qcorotask.h>

#include <utility>

// Sends a request of the live client that nobody waits for (debug logs, lease heartbeats and
// releases): the coroutine keeps its own copy of the client, so the request may outlive the
// object that sent it.
template <class Call>
void sendInBackground(TrackerLiveApi api, Call call)
{
    [](TrackerLiveApi client, Call request) -> QCoro::Task<> {
        co_await request(client);
    }(std::move(api), std::move(call));
}
