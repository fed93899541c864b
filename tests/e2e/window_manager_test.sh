# SPDX-License-Identifier: GPL-3.0-or-later
# Under a window manager that draws a close button although the window asks for none
# (openbox does), that button ends the program like "OK": no window left, exit
# status 0, the clipboard untouched. So does the window manager's Alt+F4.
source "$E2E_LIB"
TITLE="Tovrik's Brutto-Netto-Rechner"
start_x
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"

# Starts the program, types an amount and waits until openbox has framed the window;
# WID holds the window.
start_framed() {
    start_app
    WID=$(wait_window "$TITLE") || fail "the window did not appear"
    for _ in $(seq 100); do
        xprop -id "$WID" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
        sleep 0.05
    done
    focus_window "$WID"
    xdotool type --delay 30 "119"
}

# After $1, the program must have ended as "OK" ends it.
ended_like_ok() {
    wait_window_gone "$TITLE" 5 || fail "the window stayed after $1"
    local status=0
    wait_exit "$APP_PID" 5 || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status after $1"
    [ "$(clipboard)" = "stale" ] || fail "$1 changed the clipboard to '$(clipboard)'"
    pass "openbox's $1 ends the program like OK"
}

set_clipboard "stale"
start_framed
# The close button is the title bar's rightmost one: half a title bar in from the
# frame's right edge, in the middle of the title bar. (xdotool's geometry of a framed
# window is off by the frame; xwininfo's absolute corner is the client's.)
x=$(xwininfo -id "$WID" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(xwininfo -id "$WID" | sed -n 's/.*Absolute upper-left Y: *//p')
width=$(xwininfo -id "$WID" | sed -n 's/.*Width: *//p')
top=$(xprop -id "$WID" _NET_FRAME_EXTENTS | sed 's/.*= *//' | cut -d, -f3 | tr -d ' ')
[ "$top" -gt 0 ] || fail "openbox drew no title bar"
xdotool mousemove $((x + width - top / 2)) $((y - top / 2)) click 1
ended_like_ok "close button"

start_framed
xdotool key alt+F4
ended_like_ok "Alt+F4"
