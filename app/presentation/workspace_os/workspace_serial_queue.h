#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

// Lets one asynchronous run at a time through: a run that arrives while another holds the
// queue waits for it. Writes that read the workspace and then decide must not interleave.
class WorkspaceSerialQueue : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Held for as long as the returned turn lives.
    class Turn
    {
    public:
        explicit Turn(WorkspaceSerialQueue *queue) : m_queue(queue) {}
        Turn(Turn &&other) noexcept : m_queue(std::exchange(other.m_queue, nullptr)) {}
        Turn(const Turn &) = delete;
        ~Turn();

    private:
        QPointer<WorkspaceSerialQueue> m_queue;
    };

    QCoro::Task<Turn> acquire();
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void released();

private:
    bool m_busy = false;
};
