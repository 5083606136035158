#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace platform {

// The outcome of a platform call that can fail: a value, or the platform's reason.
template <class T = std::monostate>
class PlatformResult
{
public:
    static PlatformResult success(T value = T())
    {
        PlatformResult result;
        result.m_value = std::move(value);
        return result;
    }

    static PlatformResult failure(QString reason)
    {
        PlatformResult result;
        result.m_error = std::move(reason);
        return result;
    }

    bool ok() const { return m_value.has_value(); }
    const T &value() const { return *m_value; }
    // Empty when the call succeeded.
    const QString &error() const { return m_error; }

private:
    PlatformResult() = default;

    std::optional<T> m_value;
    QString m_error;
};

using PlatformStatus = PlatformResult<std::monostate>;

} // namespace platform
