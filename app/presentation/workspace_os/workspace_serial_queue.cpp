#include "presentation/workspace_os/workspace_serial_queue.h"

#include <qcoro/qcorosignal.h>

WorkspaceSerialQueue::Turn::~Turn()
{
    if (m_queue) {
        m_queue->m_busy = false;
        Q_EMIT m_queue->released();
    }
}

QCoro::Task<WorkspaceSerialQueue::Turn> WorkspaceSerialQueue::acquire()
{
    while (m_busy)
        co_await qCoro(this, &WorkspaceSerialQueue::released);
    m_busy = true;
    co_return Turn(this);
}
