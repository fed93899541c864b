#pragma once

#include <QString>

#include <optional>
#include <utility>

// The one way code below app/ says that something failed: a Result holds the value, or
// the German reason the user reads. Where a failure has no reason worth telling (a
// lookup that finds nothing), std::optional says so instead. Nothing below app/ shows
// a box or ends the program; app/ decides what a failure means.
struct Failure {
    QString reason;
};

template <typename T = void> class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_reason(std::move(failure.reason)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *m_value; }
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return &*m_value; }
    // Empty when ok().
    const QString& reason() const { return m_reason; }

private:
    std::optional<T> m_value;
    QString m_reason;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_failed(true), m_reason(std::move(failure.reason)) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString& reason() const { return m_reason; }

private:
    bool m_failed = false;
    QString m_reason;
};
