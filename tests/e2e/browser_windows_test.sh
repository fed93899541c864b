# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program with a real browser: the help page at start-up and from "Hilfe", the
# maker's web site from the information window, all pages of a run in one browser, a
# fresh browser once the user has closed all its windows, and browser windows that
# outlive the program.
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/show_page_lib.sh"
start_x
copy_program

CALC="Tovrik's Brutto-Netto-Rechner"
HELP_TITLE="^Tovrik's Netto-Brutto-Rechner"
SITE_TITLE="www.tovrik.example - Chromium"
help_windows() { visible_windows --name "$HELP_TITLE"; }
# Checks that window $1 sits at $2,$3.
placed_at() {
    local geo
    geo=$(xwininfo -id "$1")
    grep -q "Absolute upper-left X:  $2\$" <<<"$geo" && grep -q "Absolute upper-left Y:  $3\$" <<<"$geo" \
        || { echo "$geo" >&2; fail "window $1 is not at $2,$3"; }
}
help_windows_shown() { [ "$(help_windows | wc -l)" -eq "$1" ]; }
# Clicks "Hilfe" and waits for help window number $1; echoes its id.
hilfe() {
    local before
    before=$(help_windows)
    xdotool windowraise "$WID"
    click_at "$WID" 220 8
    wait_until 30 help_windows_shown "$1" || fail "Hilfe did not open help window number $1"
    help_windows | grep -vxF "$before"
}

# Started with an argument: the help page is written and loaded before the calculator.
start_app hilfe
WID=$(wait_window "$CALC" 60) || fail "the calculator window did not appear"
[ -f "$WORK/prog/hilfe.htm" ] || fail "hilfe.htm was not written beside the program"
[ "$(help_windows | wc -l)" -eq 1 ] || fail "the help page had not loaded when the calculator appeared"
help=$(help_windows)
placed_at "$help" 0 0
is_app_window "$help" || fail "the help window has a toolbar"
pass "an argument shows the help page, loaded, before the calculator"
# The browser windows cascade from the top-left corner over the middle of the screen
# while they appear and are placed, which no wait here sees the end of: a click meant
# for the calculator or the information window must not land in one of them. At the
# right edge none of them ever covers those.
xdotool windowmove --sync "$WID" 1000 0

# The user closes that window, which ends its browser; "Hilfe" then starts a fresh one
# instead of waiting on the dead one, on the profile the first one left.
first=$(browser_instances)
profile=$(ls "$PROFILES")
focus_window "$help"
xdotool key ctrl+w
no_browser() { [ -z "$(browser_instances)" ]; }
wait_until 10 no_browser || fail "the browser did not end with its last window"
w1=$(hilfe 1)
[ -n "$(browser_instances)" ] && [ "$(browser_instances)" != "$first" ] || fail "no fresh browser"
placed_at "$w1" 0 0
[ "$(ls "$PROFILES")" = "$profile" ] || fail "profiles $profile, then $(ls "$PROFILES" | xargs)"
pass "all windows closed: Hilfe starts a fresh browser on the same profile"

# Two more "Hilfe" and the maker's web site: new windows of that same browser, each a
# step further down and right, the help pages without toolbar, the web site with one.
w2=$(hilfe 2)
w3=$(hilfe 3)
xdotool windowraise "$WID"
click_at "$WID" 128 8
IW=$(wait_window "Informationen") || fail "the information window did not appear"
click_at "$IW" 20 12
# The address is unreachable here, so the browser's error page loads.
site=$(wait_window "$SITE_TITLE" 60) || fail "no browser window for the web site"
for w in "$w2" "$w3"; do is_app_window "$w" || fail "help window $w has a toolbar"; done
is_app_window "$site" && fail "the web site's window has no toolbar"
placed_at "$w2" 32 32
placed_at "$w3" 64 64
placed_at "$site" 96 96
# A browser run again to take a page over ends at once, but may still be on its way out.
one_browser() { [ "$(browser_instances | wc -l)" -eq 1 ]; }
wait_until 5 one_browser ||
    fail "more than one browser: $(browser_pids | xargs -r ps -o pid,ppid,sid,args -p)"
sessions=$(browser_pids | xargs -r ps -o sid= -p | sort -u | wc -l)
[ "$sessions" -eq 1 ] || fail "the browser's processes are spread over $sessions sessions"
pass "three help windows and the web site: four windows of one browser, in cascade"

focus_window "$IW"
xdotool key alt+z
wait_window_gone "Informationen" || fail "Alt+Z did not hide the information window"
xdotool windowraise "$WID"
click_at "$WID" 220 148
wait_exit "$APP_PID" 10 || fail "OK did not end the program"
# A bounded wait for what must not come: a window that closes after the program.
a_window_closed() {
    [ "$(help_windows | wc -l)" -ne 3 ] || [ -z "$(visible_windows --name "$SITE_TITLE")" ]
}
wait_until 1 a_window_closed && fail "the help windows or the web site's window closed with the program"
pass "browser windows outlive the program"
