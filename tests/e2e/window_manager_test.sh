# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Under an X11 window manager (openbox) the title bar's close button ends the program
# like "OK": no window left, exit status 0, the clipboard untouched. So does the window
# manager's Alt+F4. A minimised information window leaves no blocked calculator behind.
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

# openbox offers to minimise the information window although it asks for no such
# button. Minimised, it goes as "Zurück" makes it go, and the calculator takes clicks.
start_framed
press "$WID" Command4
IW=$(wait_window "$INFO_TITLE") || fail "the information window did not appear"
xdotool windowminimize "$IW"
wait_window_gone "$INFO_TITLE" 5 || fail "the minimised information window is still mapped"
wait_until 5 window_shown "$TITLE" || fail "the calculator went with it"
press "$WID" Command1
wait_exit "$APP_PID" 5 || fail "behind the minimised information window the calculator takes no click"
pass "the information window minimised by openbox returns to a calculator that takes clicks"
