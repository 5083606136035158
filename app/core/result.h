#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// The outcome of an operation that can fail with a message for the user: a value, or the
// message. Services return it where a failure must reach the caller without an exception.
// An operation whose callers must tell failures apart carries a record of its own as E.
template <class T = std::monostate, class E = QString>
class Result
{
public:
    Result(T value)
        : m_value(std::move(value))
    {
    }

    static Result failure(E error)
    {
        Result result;
        result.m_error = std::move(error);
        return result;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    T valueOr(T fallback) const { return m_value.value_or(std::move(fallback)); }
    const T *operator->() const { return &*m_value; }
    const T &operator*() const { return *m_value; }

    // Empty when the operation succeeded.
    const E &error() const { return m_error; }

private:
    Result() = default;

    std::optional<T> m_value;
    E m_error;
};

using Status = Result<std::monostate>;

inline Status success()
{
    return Status(std::monostate{});
}

// The outcome without its value: success, or the same message.
template <class T>
Status statusOf(const Result<T> &result)
{
    return result ? success() : Status::failure(result.error());
}
