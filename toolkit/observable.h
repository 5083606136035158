#pragma once

#include <QObject>

namespace toolkit {

class ObservableNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

// A value that tells when it changes; screens connect `changed` to refresh their view.
template <class T>
class Observable : public ObservableNotifier
{
public:
    explicit Observable(T initial = T(), QObject *parent = nullptr)
        : ObservableNotifier(parent)
        , m_value(std::move(initial))
    {
    }

    const T &value() const { return m_value; }

    void set(T value)
    {
        if (value == m_value)
            return;
        m_value = std::move(value);
        Q_EMIT changed();
    }

private:
    T m_value;
};

} // namespace toolkit
