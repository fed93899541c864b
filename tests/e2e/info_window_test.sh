#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The information window on the real program: "Wer macht so etwas?" opens it centred
# on the screen and modal over the calculator; Alt+Z and "Zurück" hide it again.
source "$E2E_LIB"
start_x
# The web site goes to a stand-in browser, which notes each page it is asked for.
LOGS=$WORK/logs
mkdir -p "$WORK/bin" "$LOGS" "$WORK/home"
install -m 755 "$E2E_DIR/stand_in_browser.py" "$WORK/bin/browser"
export HOME=$WORK/home XDG_CACHE_HOME=$WORK/home/.cache BNR_BROWSER=$WORK/bin/browser
export STAND_IN_LOG=$LOGS/browser.log
# A stand-in is no child of ours: found by its profile folder.
end_stand_ins() {
    local pid
    for pid in $(pgrep -f -- "--user-data-dir=$WORK/"); do kill -9 "$pid" 2>/dev/null || true; done
}
trap 'status=$?; set +e; end_stand_ins; (exit $status); cleanup' EXIT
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

# By keyboard alone: Tab from "Zurück" goes to the maker's name, and Enter there opens
# the web site; Escape then returns.
press "$calc" Command4
win=$(wait_window "$INFO_TITLE") || fail "information window did not come back"
focus_window "$win"
xdotool key Tab Return
wait_until 10 grep -q 'tovrik' "$LOGS/browser.log" ||
    fail "Tab, Enter opened no web site: $(cat "$LOGS/browser.log" 2>/dev/null)"
focus_window "$win"
xdotool key Escape
wait_window_gone "$INFO_TITLE" || fail "Escape did not hide the window"
pass "Tab, Enter on a contact line opens the web site; Escape returns"

press "$calc" Command1 # "OK" works again
wait_exit "$APP_PID" || fail "the calculator takes no input after the window has gone"
pass "calculator takes input again"
