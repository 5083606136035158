#pragma once

#include <QObject>

#include <optional>

#include <qcoro/qcorotask.h>

namespace testing {

// Starts a coroutine and keeps its result once it ends, while the test goes on driving the
// widgets the coroutine waits for.
template <class T>
class Awaited
{
public:
    explicit Awaited(QCoro::Task<T> &&task)
    {
        QCoro::connect(std::move(task), &m_context, [this](T value) { m_result = std::move(value); });
    }

    bool isDone() const { return m_result.has_value(); }
    const T &value() const { return *m_result; }

private:
    QObject m_context;
    std::optional<T> m_result;
};

} // namespace testing
