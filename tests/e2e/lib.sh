# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end scripts: a private Xvfb, the program under test, and
# small helpers to find windows and read the clipboard.
# Usage: source "$E2E_LIB"; then start_x; start_app [args...]
set -euo pipefail

APP=${1:?path to the program}
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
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
# A home of its own: the program, the browsers it starts and the desktops' compositors
# write there (the help page's cache, browser profiles, settings), and two scripts must
# not share any of it. A script that looks into the home sets its own.
mkdir "$WORK/user"
export HOME="$WORK/user"
unset XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME
PIDS=()

cleanup() {
    local status=$?
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    # Whatever ignores the polite request within a second is ended for good, so the
    # wait below cannot hang.
    wait_until 1 all_ended "${PIDS[@]}" || true
    for p in "${PIDS[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$WORK"
    exit $status
}
trap cleanup EXIT
all_ended() {
    local p
    for p in "$@"; do kill -0 "$p" 2>/dev/null && return 1; done
    return 0
}

fail() {
    echo "FAIL: $*" >&2
    describe_app >&2
    exit 1
}
pass() { echo "ok: $*"; }

# Runs the command "$2" ... until it succeeds, every 50 ms, for at most $1 seconds
# (fractions allowed); returns 1 if it never did. The command runs once more at the
# deadline, so a slow one gets its last chance.
wait_until() {
    local limit=$1 whole fraction now end
    shift
    whole=${limit%%.*}
    fraction=000000
    [[ "$limit" == *.* ]] && fraction=${limit#*.}000000
    now=${EPOCHREALTIME//[.,]/}
    end=$((now + ${whole:-0} * 1000000 + 10#${fraction:0:6}))
    while true; do
        "$@" && return 0
        [ "${EPOCHREALTIME//[.,]/}" -lt "$end" ] || return 1
        sleep 0.05
    done
}

# What a failure report needs to know of the program last started: whether it still
# runs (and where it is then), or how it ended, and what it printed.
describe_app() {
    # A compositor the program ran in (desktop_lib.sh) may be why it could not show up.
    if [ -s "$WORK/compositor.log" ]; then
        echo "-- the compositor's last words:"
        tail -n 20 "$WORK/compositor.log"
    fi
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
    Xvfb -displayfd 8 -screen 0 "${SCREEN_SIZE:-1280x800}x24" -nolisten tcp -noreset 8>"$WORK/display" 2>"$WORK/xvfb.log" &
    PIDS+=($!)
    wait_until 5 test -s "$WORK/display" || fail "Xvfb did not start"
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
    wait_until 1 search_windows "$@" ||
        fail "xdotool search $* kept failing: $(cat "$WORK/xdotool.err")"
    [ -z "$FOUND_WINDOWS" ] || echo "$FOUND_WINDOWS"
}
# One search for visible_windows, into FOUND_WINDOWS; false when an X error cut it short.
# mutter 48 (Debian 13) draws an X client's title bar in a client of its own,
# mutter-x11-frames, whose frame window carries the client's title: it is left out.
search_windows() {
    local found window
    found=$(xdotool search --onlyvisible "$@" 2>"$WORK/xdotool.err") || true
    FOUND_WINDOWS=
    for window in $found; do
        [[ "$(xprop -id "$window" WM_CLASS 2>/dev/null)" == *'"mutter-x11-frames"'* ]] ||
            FOUND_WINDOWS+=${FOUND_WINDOWS:+$'\n'}$window
    done
    ! grep -q "X Error" "$WORK/xdotool.err"
}

# Whether a visible window is named $1; FOUND_WINDOW holds its id.
window_shown() {
    FOUND_WINDOW=$(visible_windows --name "^$1\$" | head -n1)
    [ -n "$FOUND_WINDOW" ]
}
window_gone() { ! window_shown "$1"; }
process_ended() { ! kill -0 "$1" 2>/dev/null; }

# Waits up to $2 seconds (default 10) for a visible window named $1; echoes its id.
wait_window() {
    wait_until "${2:-10}" window_shown "$1" && echo "$FOUND_WINDOW"
}

# Waits up to $2 seconds (default 10) until no visible window is named $1.
wait_window_gone() {
    wait_until "${2:-10}" window_gone "$1"
}

# Waits up to $2 seconds (default 10) for process $1 to end; returns its status.
wait_exit() {
    wait_until "${2:-10}" process_ended "$1" || return 124
    wait "$1" 2>/dev/null
}

# Gives window $1 the keyboard focus. Without a window manager nothing else does; the
# bound matters because --sync waits for as long as the focus does not arrive.
focus_window() {
    timeout 10 xdotool windowfocus --sync "$1" || fail "window $1 did not take the focus"
}

# Moves the pointer to (x, y) pixels inside window $1; true once it is over that window
# there. A click goes to whatever window is under the pointer: a window just mapped, or
# one that another has been stacked over, would let it go elsewhere.
pointer_over() {
    xdotool mousemove --window "$1" "$2" "$3" || return 1
    local under
    under=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
    [ "$under" = "$1" ] || [ "$under" = "$(top_level_of "$1")" ]
}

# The root's child that holds window $1: $1 itself, or the frame a window manager put
# around it, which is what the pointer is reported over there.
top_level_of() {
    local window=$1 parent root
    root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
    while parent=$(xwininfo -tree -id "$window" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
        [ -n "$parent" ] && [ "$((parent))" != "$((root))" ]; do
        window=$parent
    done
    echo "$((window))"
}

# Clicks button $4 (default 1) at (x, y) pixels inside window $1.
click_at() {
    wait_until 5 pointer_over "$1" "$2" "$3" || fail "the pointer does not get over window $1 at $2,$3"
    xdotool click "${4:-1}"
}

# The windows' titles, and the controls the scripts use: window (Form1 the calculator,
# info the information window), object name, kind (B button, E field, C combo box,
# L label) and the accessible name that finds it (the combo box goes by its text, so
# by its kind alone). Their places come from the program itself: see places.
TITLE="Tovrik's Brutto-Netto-Rechner"
INFO_TITLE=Informationen
CONTROLS="Form1 Command4 B Wer macht so etwas? Informationen zum Hersteller
Form1 Command6 B Hilfe anzeigen
Form1 Label1_0 L Netto
Form1 netto E Netto
Form1 Command2 B Netto kopieren und beenden
Form1 Label1_2 L Steuer
Form1 steuer E Steuer
Form1 Command5 B Steuer kopieren und beenden
Form1 Label1_1 L Brutto
Form1 brutto E Brutto
Form1 Command3 B Brutto kopieren und beenden
Form1 Label1_3 L Steuersatz
Form1 steuersatz C
Form1 Label2 L Prozent
Form1 Command1 B OK, Programm beenden
info zu B Zurück"

# Each control of CONTROLS where the program shows it, one line each as "window
# object-name kind left top width height" in pixels inside its window. Read once a
# script, through AT-SPI, from a run of the program on an X server and session bus of
# its own, so that nothing of that run reaches the test (without DISPLAY, the reader
# cannot find an accessibility bus through the test's X server either).
places() {
    if [ ! -s "$WORK/places" ]; then
        timeout 90 env -u DISPLAY dbus-run-session -- /usr/bin/python3 "$E2E_DIR/atspi_view.py" --places "$APP" \
            brutto-netto-rechner "Wer macht so etwas? Informationen zum Hersteller" \
            >"$WORK/seen" 2>"$WORK/places.err" ||
            fail "could not read the controls' places: $(grep -v dbus-daemon "$WORK/places.err" | tail -n 5)"
        awk -F'|' -v controls="$CONTROLS" '
            BEGIN { kinds["push button"] = "B"; kinds["label"] = "L"; kinds["text"] = "E"
                    kinds["combo box"] = "C" }
            $1 in kinds { k = kinds[$1]; place[k "|" ($1 == "combo box" ? "" : $2)] = $3 }
            END {
                n = split(controls, rows, "\n")
                for (i = 1; i <= n; ++i) {
                    split(rows[i], f, " ")
                    name = substr(rows[i], length(f[1]) + length(f[2]) + length(f[3]) + 4)
                    key = f[3] "|" name
                    if (!(key in place)) { print "no " f[3] " named \"" name "\"" > "/dev/stderr"; bad = 1 }
                    else print f[1], f[2], f[3], place[key]
                }
                exit bad
            }' "$WORK/seen" >"$WORK/places.tmp" 2>>"$WORK/places.err" ||
            fail "the program shows a control of CONTROLS under another name: $(tail -n 3 "$WORK/places.err")"
        mv "$WORK/places.tmp" "$WORK/places"
    fi
    cat "$WORK/places"
}

# Echoes the centre of the control named $1 as "x y", in pixels inside its window.
centre() {
    places >/dev/null
    awk -v name="$1" '$2 == name { print int($4 + $6 / 2), int($5 + $7 / 2); found = 1 }
        END { exit !found }' "$WORK/places" || fail "no control named $1"
}

# Clicks button $3 (default 1) on the control named $2 in window $1.
press() {
    local x y
    places >/dev/null
    read -r x y < <(centre "$2")
    click_at "$1" "$x" "$y" "${3:-1}"
}

# Waits up to $3 seconds (default 10) until process $1 shows exactly $2 windows, e.g.
# 2 while a context menu is open over its window and 1 once the menu has gone.
wait_window_count() {
    wait_until "${3:-10}" shows_windows "$1" "$2"
}
shows_windows() { [ "$(visible_windows --pid "$1" | wc -l)" = "$2" ]; }

clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
clipboard_holds() { [ "$(clipboard || true)" = "$1" ]; }
# Puts $1 on the clipboard, held by an xclip in the background.
set_clipboard() {
    printf '%s' "$1" | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
    PIDS+=($!)
    wait_until 5 clipboard_holds "$1" || fail "could not set the clipboard"
}

screenshot() { import -window root "$1"; }
