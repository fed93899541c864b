# Shared by the end-to-end scripts: a private Xvfb, the program under test, and
# small helpers to find windows and read the clipboard.
# Usage: source "$E2E_LIB"; then start_x; start_app [args...]
set -euo pipefail

APP=${1:?path to the program}
# The same environment wherever the tests run: the tools read and type UTF-8, the
# program reaches no session bus of the desktop's (a test that needs one brings its
# own), and no theme or scaling of the user's applies. A test sets what it varies.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_CTYPE LC_NUMERIC LC_MESSAGES LC_COLLATE LC_TIME LC_MONETARY
[ -n "${A11Y_SESSION:-}" ] || unset DBUS_SESSION_BUS_ADDRESS
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING AT_SPI_BUS_ADDRESS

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

fail() {
    echo "FAIL: $*" >&2
    describe_app >&2
    exit 1
}
pass() { echo "ok: $*"; }

# What a failure report needs to know of the program last started: whether it still
# runs (and where it is then), or how it ended, and what it printed.
describe_app() {
    [ -n "${APP_PID:-}" ] || return 0
    if kill -0 "$APP_PID" 2>/dev/null; then
        echo "-- the program (pid $APP_PID) still runs; its threads:"
        timeout 30 gdb -p "$APP_PID" -batch -ex "thread apply all bt 12" 2>/dev/null |
            grep -E '^(Thread|#)' | head -n 60 || true
    else
        local status=0
        wait "$APP_PID" 2>/dev/null || status=$?
        echo "-- the program (pid $APP_PID) has ended with status $status"
    fi
    if [ -s "$WORK/app.log" ]; then
        echo "-- what it printed:"
        tail -n 30 "$WORK/app.log"
    fi
}

# A private X server on a free display number. It must not reset when its last client
# leaves: a program started just after another one ended would find no display.
start_x() {
    Xvfb -displayfd 8 -screen 0 1280x800x24 -nolisten tcp -noreset 8>"$WORK/display" 2>"$WORK/xvfb.log" &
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

# The visible windows that `xdotool search` finds with arguments $@, one id a line. A
# window that goes away while xdotool looks at it ends xdotool with an X error (browsers
# make and drop windows as they start); then it looks again.
visible_windows() {
    local out
    for _ in $(seq 20); do
        out=$(xdotool search --onlyvisible "$@" 2>"$WORK/xdotool.err") || true
        grep -q "X Error" "$WORK/xdotool.err" || { [ -z "$out" ] || echo "$out"; return 0; }
        sleep 0.05
    done
    fail "xdotool search $* kept failing: $(cat "$WORK/xdotool.err")"
}

# Waits up to $2 seconds (default 10) for a visible window named $1; echoes its id.
wait_window() {
    local name=$1 limit=${2:-10} id
    for _ in $(seq $((limit * 20))); do
        id=$(visible_windows --name "^$name\$" | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}

# Waits up to $2 seconds (default 10) until no visible window is named $1.
wait_window_gone() {
    local name=$1 limit=${2:-10}
    for _ in $(seq $((limit * 20))); do
        [ -z "$(visible_windows --name "^$name\$")" ] && return 0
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

# The windows' titles, and their controls by object name: kind (B button, E field,
# C combo box, L label), left, top, width, height, in pixels inside the window: the
# twips of calculator_window.cpp and info_dialog.cpp divided by 15.
TITLE="Tovrik's Brutto-Netto-Rechner"
INFO_TITLE=Informationen
CALCULATOR_CONTROLS="Command4 B 72 0 113 17
Command6 B 192 0 57 17
Label1_0 L 8 32 41 17
netto E 72 32 105 25
Command2 B 192 32 57 25
Label1_2 L 8 64 41 17
steuer E 72 64 105 25
Command5 B 192 64 57 25
Label1_1 L 8 96 41 17
brutto E 72 96 105 25
Command3 B 192 96 57 25
Label1_3 L 8 136 57 17
steuersatz C 72 136 89 21
Label2 L 160 136 17 25
Command1 B 192 136 57 25"
INFO_CONTROLS="zu B 8 168 185 25"

# Echoes the centre of the control named $1 as "x y", in pixels inside its window.
centre() {
    awk -v name="$1" '$1 == name { print int($3 + $5 / 2), int($4 + $6 / 2); found = 1 }
        END { exit !found }' <<<"$CALCULATOR_CONTROLS
$INFO_CONTROLS" || fail "no control named $1"
}

# Clicks button $3 (default 1) on the control named $2 in window $1.
press() {
    local x y
    read -r x y < <(centre "$2")
    xdotool mousemove --window "$1" "$x" "$y" click "${3:-1}"
}

# Waits up to $3 seconds (default 10) until process $1 shows exactly $2 windows, e.g.
# 2 while a context menu is open over its window and 1 once the menu has gone.
wait_window_count() {
    local pid=$1 count=$2 limit=${3:-10}
    for _ in $(seq $((limit * 20))); do
        [ "$(visible_windows --pid "$pid" | wc -l)" = "$count" ] && return 0
        sleep 0.05
    done
    return 1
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
