#include "presentation/tracker/services/ble_connection_queue.h"

trackerble::SerialChain &BleConnectionQueue::chain()
{
    static trackerble::SerialChain queue;
    return queue;
}
