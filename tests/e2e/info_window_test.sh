#!/usr/bin/env bash
# The information window on the real program: "Wer macht so etwas?" opens it centred
# on the screen and modal over the calculator; Alt+Z and "Zurück" hide it again.
source "$E2E_LIB"
start_x
start_app
calc=$(wait_window "$TITLE") || fail "calculator did not appear"

# Returns the window's client position and size as X, Y, WIDTH, HEIGHT.
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }

press "$calc" Command4 # "Wer macht so etwas?"
win=$(wait_window "$INFO_TITLE") || fail "information window did not appear"
geometry "$win"
[ "$WIDTH" = 205 ] && [ "$HEIGHT" = 200 ] || fail "window is ${WIDTH}x$HEIGHT, not 205x200"
# The 1280x800 screen's centre, to a pixel.
dx=$((X - (1280 - 205) / 2)) dy=$((Y - (800 - 200) / 2))
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] || fail "window at $X,$Y is not centred"
first="$X,$Y"
pass "window appears centred"

# "OK" would end the program if the calculator took the click. Events are handled
# in order, so once Alt+Z has hidden the window, the click has been dealt with too.
press "$calc" Command1 # "OK"
focus_window "$win"
xdotool key alt+z
wait_window_gone "$INFO_TITLE" || fail "Alt+Z did not hide the window"
kill -0 "$APP_PID" 2>/dev/null || fail "the calculator took a click while the window showed"
wait_window "$TITLE" >/dev/null || fail "calculator is gone"
pass "calculator blocked while the window shows; Alt+Z hides it"

press "$calc" Command4
win=$(wait_window "$INFO_TITLE") || fail "information window did not come back"
geometry "$win"
[ "$X,$Y" = "$first" ] || fail "window came back at $X,$Y, not $first"
press "$win" zu # "Zurück"
wait_window_gone "$INFO_TITLE" || fail "Zurück did not hide the window"
pass "window comes back as it was; Zurück hides it"

press "$calc" Command1 # "OK" works again
wait_exit "$APP_PID" || fail "the calculator takes no input after the window has gone"
pass "calculator takes input again"
