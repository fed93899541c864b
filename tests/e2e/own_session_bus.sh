# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs an end-to-end script under a session bus of its own, with an XDG_RUNTIME_DIR of
# its own already set when the bus starts. The accessibility bus launcher, which that
# bus starts, puts its socket under XDG_RUNTIME_DIR, and without one under
# ~/.cache/at-spi/, which every session of the user shares: two scripts (or two runs of
# the suite) would replace each other's socket there.
# Usage, at the top of a script: own_session_bus "$0" "$@"
own_session_bus() {
    [ -z "${A11Y_SESSION:-}" ] || return 0
    local runtime status=0
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    env A11Y_SESSION=1 XDG_RUNTIME_DIR="$runtime" dbus-run-session -- bash "$@" || status=$?
    rm -rf "$runtime"
    exit "$status"
}
