// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unistd.h>

#include <utility>

// Owns a file descriptor: closes it when it goes, unless release() handed it on.
class Fd {
public:
    explicit Fd(int descriptor = -1) : descriptor(descriptor) {}
    ~Fd() { close(); }
    Fd(Fd&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            close();
            descriptor = std::exchange(other.descriptor, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return descriptor; }
    bool isOpen() const { return descriptor >= 0; }
    int release() { return std::exchange(descriptor, -1); }
    // Closes now, for a caller that needs close()'s answer (a file written to reports
    // some write errors only there): 0, or -1 with errno set. Closed already is 0.
    int close() { return descriptor >= 0 ? ::close(std::exchange(descriptor, -1)) : 0; }

private:
    int descriptor;
};
