# Shared by the end-to-end scripts: a private Xvfb, the program under test, and
# small helpers to find windows and read the clipboard.
# Usage: source "$E2E_LIB"; then start_x; start_app [args...]
set -euo pipefail

APP=${1:?path to the program}
WORK=$(mktemp -d)
chmod 700 "$WORK"
export XDG_RUNTIME_DIR="$WORK"
PIDS=()

cleanup() {
    local status=$?
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    # Whatever ignores the polite request within a second is ended for good, so the
    # wait below cannot hang.
    for _ in $(seq 20); do
        local alive=0
        for p in "${PIDS[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
        [ "$alive" -eq 0 ] && break
        sleep 0.05
    done
    for p in "${PIDS[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$WORK"
    exit $status
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

# A private X server on a free display number.
start_x() {
    Xvfb -displayfd 8 -screen 0 1280x800x24 -nolisten tcp 8>"$WORK/display" 2>"$WORK/xvfb.log" &
    PIDS+=($!)
    for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
    [ -s "$WORK/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$WORK/display")"
    unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP
    export QT_QPA_PLATFORM=xcb
}

# Starts the program; APP_PID holds its pid.
start_app() {
    "$APP" "$@" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    PIDS+=($APP_PID)
}

# Waits up to $2 seconds (default 10) for a visible window named $1; echoes its id.
wait_window() {
    local name=$1 limit=${2:-10} id
    for _ in $(seq $((limit * 20))); do
        id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}

# Waits up to $2 seconds (default 10) until no visible window is named $1.
wait_window_gone() {
    local name=$1 limit=${2:-10}
    for _ in $(seq $((limit * 20))); do
        xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    return 1
}

# Waits up to $2 seconds (default 10) for process $1 to end; returns its status.
wait_exit() {
    local pid=$1 limit=${2:-10}
    for _ in $(seq $((limit * 20))); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return $?; }
        sleep 0.05
    done
    return 124
}

# Gives window $1 the keyboard focus. Without a window manager nothing else does; the
# bound matters because --sync waits for as long as the focus does not arrive.
focus_window() {
    timeout 10 xdotool windowfocus --sync "$1" || fail "window $1 did not take the focus"
}

# Clicks at (x, y) pixels inside window $1.
click_at() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
# Puts $1 on the clipboard, held by an xclip in the background.
set_clipboard() {
    printf '%s' "$1" | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
    PIDS+=($!)
    for _ in $(seq 100); do [ "$(clipboard || true)" = "$1" ] && return 0; sleep 0.05; done
    fail "could not set the clipboard"
}

screenshot() { import -window root "$1"; }
