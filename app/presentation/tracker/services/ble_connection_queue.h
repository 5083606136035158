#pragma once

#include "presentation/tracker/services/tracker_ble_async.h"

// The one application-wide queue of Bluetooth LE connection attempts. Every connect with
// service discovery and notification set-up (GPS trackers and heart-rate belts alike) runs
// as one step here, so the platform never performs two of them at the same time.
class BleConnectionQueue
{
public:
    // Runs `action` (a callable giving a coroutine) after every step queued before it has
    // finished, whether that step succeeded or failed, and gives the action's result.
    template <class Action>
    static auto run(Action &&action) -> decltype(action())
    {
        return chain().run(std::forward<Action>(action));
    }

    // True while a queued step has not finished.
    static bool busy() { return chain().busy(); }

private:
    static trackerble::SerialChain &chain();
};
