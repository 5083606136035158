#include "presentation/workspace_os/workspace_serial_queue.h"

#include <qcoro/qcorosignal.h>

WorkspaceSerialQueue::Turn::~Turn()
{
    // A turn ends while its coroutine frame is torn down: the next waiter resumes from the
    // event loop, not inside that teardown.
    if (m_queue) {
        m_queue->m_busy = false;
        QMetaObject::invokeMethod(m_queue, &WorkspaceSerialQueue::released, Qt::QueuedConnection);
    }
}

QCoro::Task<WorkspaceSerialQueue::Turn> WorkspaceSerialQueue::acquire()
{
    QPointer guard(this);
    while (guard && m_busy)
        co_await qCoro(this, &WorkspaceSerialQueue::released);
    if (!guard)
        co_return Turn(nullptr);
    m_busy = true;
    co_return Turn(this);
}
