// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdlib>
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
    Result(T value) : held(std::move(value)) {}
    Result(Failure failure) : failureReason(std::move(failure.reason)) {}

    bool ok() const { return held.has_value(); }
    explicit operator bool() const { return ok(); }
    // As std::optional's, for a caller that has asked ok(); a caller that has not ends the
    // program here rather than read what is not there.
    const T& value() const {
        if (!held)
            std::abort();
        return *held;
    }
    const T& operator*() const { return value(); }
    const T* operator->() const { return &value(); }
    // Empty when ok().
    const QString& reason() const { return failureReason; }

private:
    std::optional<T> held;
    QString failureReason;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed(true), failureReason(std::move(failure.reason)) {}

    bool ok() const { return !failed; }
    explicit operator bool() const { return ok(); }
    const QString& reason() const { return failureReason; }

private:
    bool failed = false;
    QString failureReason;
};
