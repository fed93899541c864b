# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the show_page_*_test.sh scripts, after lib.sh: the test-only driver that
# asks the page shower for one page, and the browsers it leaves behind.
DRIVER="$(dirname "$APP")/show_page_driver"
[ -x "$DRIVER" ] || fail "no show_page_driver next to $APP"
[ -x /usr/bin/chromium ] || fail "chromium is not installed (scripts/setup.sh --test)"

# Profiles, and so every browser these tests start, live under $WORK.
export XDG_CACHE_HOME="$WORK/cache"
PROFILES="$XDG_CACHE_HOME/brutto-netto-rechner/browser"

# The browsers are detached from us on purpose; end them by their profile path.
browser_pids() { pgrep -f -- "--user-data-dir=$PROFILES/" || true; }
browsers_ended() { [ -z "$(browser_pids)" ]; }
# The X server takes their windows away only once it has noticed their connections
# close, which on a loaded machine can come after the processes are gone: a step that
# looks for the next browser's window must not find one of these. Without an X server
# (the script's end) there is nothing to wait for. A search cut short by a window going
# away while it looked says nothing.
browser_windows_gone() { search_windows --class Chromium && [ -z "$FOUND_WINDOWS" ]; }
end_browsers() {
    local pids
    pids=$(browser_pids)
    # Any of them may be gone by the time it is signalled.
    [ -z "$pids" ] || kill $pids 2>/dev/null || true
    if ! wait_until 5 browsers_ended; then
        pids=$(browser_pids)
        [ -z "$pids" ] || kill -9 $pids 2>/dev/null || true
    fi
    wait_until 5 browser_windows_gone || true
}
# cleanup reads the script's status from $?; set -e must not end the trap early, or a
# failing script would leave its X server and program running.
trap 'status=$?; set +e; end_browsers; (exit $status); cleanup' EXIT

# Runs a copy of the program in a folder of its own from here on, so that its help page
# lands there and not in the build.
copy_program() {
    mkdir -p "$WORK/prog"
    cp "$APP" "$WORK/prog/"
    APP="$WORK/prog/$(basename "$APP")"
}
# Runs the driver with target $1 and bars $2 (0/1) in the background; DRIVER_PID holds it.
show_page() {
    "$DRIVER" "$1" "$2" >>"$WORK/driver.log" 2>&1 &
    DRIVER_PID=$!
    PIDS+=($DRIVER_PID)
}

# Waits up to $1 seconds for the driver to return; fails unless it exits with status 0.
driver_returns() {
    local status=0
    wait_exit "$DRIVER_PID" "${1:-30}" || status=$?
    [ "$status" -eq 0 ] || { cat "$WORK/driver.log" >&2; fail "the driver did not return cleanly (status $status)"; }
}

# The main browser processes (not their helpers), one per window we opened.
browser_instances() {
    local pids p
    pids=$(browser_pids)
    for p in $pids; do
        [ -e "/proc/$p" ] || continue
        grep -qa -- '--type=' "/proc/$p/cmdline" 2>/dev/null && continue
        # A helper the browser has forked but not yet started still bears its command
        # line for a moment; it is no instance of its own.
        grep -qxF -- "$(ps -o ppid= -p "$p" | tr -d ' ')" <<<"$pids" && continue
        echo "$p"
    done
}

# Checks that window $1 sits at the screen's top-left corner.
at_top_left() {
    local geo
    # Without an id xwininfo would wait for a click on a window.
    [ -n "$1" ] || fail "no window to check"
    geo=$(xwininfo -id "$1")
    grep -q 'Absolute upper-left X:  0$' <<<"$geo" && grep -q 'Absolute upper-left Y:  0$' <<<"$geo" \
        || { echo "$geo" >&2; fail "window $1 is not at 0,0"; }
}

# Application windows (no toolbar, no address bar) take their class name from the page's
# address; ordinary browser windows are classed "chromium (<profile>)".
is_app_window() { ! xprop -id "$1" WM_CLASS | grep -q '= "chromium'; }
