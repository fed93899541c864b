# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program with a real browser, started early while the pointer rests on
# "Hilfe": no window until the click, which then shows the help page in that browser;
# ended by itself when no click comes, and at once with the program; and nothing
# started by a pointer that only passes over the button.
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/show_page_lib.sh"
start_x
copy_program

read -r HILFE_X HILFE_Y < <(centre Command6)
browser_windows() { visible_windows --class Chromium; }
# Whether the help page's window is in sight; FOUND_WINDOW holds it.
help_shown() {
    FOUND_WINDOW=$(visible_windows --name "^Tovrik's Netto-Brutto-Rechner" | head -n1)
    [ -n "$FOUND_WINDOW" ]
}
# The main browser processes started to wait unseen for a page.
early_browsers() {
    local p
    for p in $(browser_instances); do
        grep -qa -- '--silent-launch' "/proc/$p/cmdline" 2>/dev/null && echo "$p"
    done
}
an_early_browser() { [ -n "$(early_browsers)" ]; }
browser_started() { [ -n "$(browser_pids)" ]; }
one_browser() { [ "$(browser_instances | wc -l)" -eq 1 ]; }

# Starts the program with the variables $@ set, the pointer away from it, and moves its
# window to the screen's right edge, out of the way of the browser's windows at the
# top-left corner; WID holds the window.
start_calculator() {
    local program=$APP
    xdotool mousemove 900 600
    APP="env" start_app "$@" "$program"
    WID=$(wait_window "$TITLE" 30) || fail "the calculator window did not appear"
    xdotool windowmove --sync "$WID" 1000 0
}
# Ends the program with OK; it must go, as it does without a browser.
end_calculator() {
    press "$WID" Command1
    wait_exit "$APP_PID" 10 || fail "OK did not end the program"
    end_browsers
}
# The pointer comes to rest on "Hilfe" until a browser has been started early.
rest_on_hilfe() {
    wait_until 5 pointer_over "$WID" "$HILFE_X" "$HILFE_Y" || fail "the pointer does not get onto Hilfe"
    wait_until 10 an_early_browser ||
        fail "a rest on Hilfe started no browser: $(browser_pids | xargs -r ps -o pid,args -p)"
}

rest_then_click() {
    start_calculator
    rest_on_hilfe
    local early profile
    early=$(early_browsers)
    [ "$(browser_instances)" = "$early" ] ||
        fail "a rest started more than one browser: $(browser_pids | xargs -r ps -o pid,args -p)"
    # Clicked once the browser holds its profile: one that does not yet is replaced by a
    # browser started with the page (see click_at_once).
    profile=$(tr '\0' '\n' <"/proc/$early/cmdline" | sed -n 's/^--user-data-dir=//p')
    wait_until 10 test -L "$profile/SingletonLock" || fail "the early browser did not take its profile"
    [ -z "$(browser_windows)" ] || fail "a browser window came before the click: $(browser_windows)"
    xdotool click 1
    wait_until 30 help_shown || fail "the click did not show the help page"
    [ "$(browser_windows | wc -l)" -eq 1 ] || fail "besides the help page: $(browser_windows)"
    at_top_left "$FOUND_WINDOW"
    is_app_window "$FOUND_WINDOW" || fail "the help window has a toolbar"
    # A browser run again to hand the page over ends at once, but may still be on its way out.
    wait_until 5 one_browser ||
        fail "more than one browser: $(browser_pids | xargs -r ps -o pid,ppid,args -p)"
    [ "$(browser_instances)" = "$early" ] || fail "the page came from another browser than the early one"
    pass "a rest on Hilfe starts one browser unseen; the click shows the help page in it, top left"
    end_calculator
}

# Any browser window in sight fails; true once no browser runs on the profiles.
ended_unseen() {
    search_windows --class Chromium || return 1
    [ -z "$FOUND_WINDOWS" ] || fail "a browser window came into sight without a click: $FOUND_WINDOWS"
    browsers_ended
}

unused_browser_ends() {
    start_calculator BNR_UNUSED_BROWSER_MS=3000
    local rest=${EPOCHREALTIME//[.,]/} lived
    rest_on_hilfe
    xdotool mousemove 900 600
    wait_until 30 ended_unseen || fail "the unused browser did not end: $(browser_pids | xargs -r ps -o pid,args -p)"
    # From before the rest, so no earlier than the program's own clock started; well
    # short of its 3 s, something else ended the browser (the pointer leaving, say).
    lived=$(((${EPOCHREALTIME//[.,]/} - rest) / 1000))
    [ "$lived" -ge 2000 ] || fail "the unused browser ended $lived ms after the rest began, not after 3000"
    click_at "$WID" "$HILFE_X" "$HILFE_Y"
    wait_until 30 help_shown || fail "Hilfe after the unused browser ended showed no page"
    pass "an unused early browser ends after its time ($lived ms), never seen; Hilfe then still works"
    end_calculator
}

# Clicked as soon as the browser has been started, as after the shortest rest: either it
# holds its profile already and shows the page, or it is ended and a browser started with
# the page shows it. Either way the page comes, at the top-left corner, and one browser
# runs.
click_at_once() {
    start_calculator
    rest_on_hilfe
    xdotool click 1
    wait_until 30 help_shown || fail "a click right after the rest showed no help page"
    at_top_left "$FOUND_WINDOW"
    wait_until 5 one_browser ||
        fail "more than one browser: $(browser_pids | xargs -r ps -o pid,ppid,args -p)"
    pass "a click right after the rest shows the help page, top left, from one browser"
    end_calculator
}

pass_over_hilfe() {
    start_calculator
    local left width moves=() x
    read -r left width < <(places | awk '$2 == "Command6" { print $4, $6 }')
    # From just left of the button to just right of it, in one go.
    for x in $((left - 3)) $((left + width / 4)) $((left + width / 2)) $((left + width * 3 / 4)) \
        $((left + width + 3)); do
        moves+=(mousemove --window "$WID" "$x" "$HILFE_Y")
    done
    xdotool "${moves[@]}"
    # Nothing may start here: a bounded wait for what must not come.
    wait_until 1 browser_started &&
        fail "a pass over Hilfe started a browser: $(browser_pids | xargs -r ps -o pid,args -p)"
    pass "a pointer passing over Hilfe starts no browser"
    end_calculator
}

ok_while_early_browser_waits() {
    start_calculator
    rest_on_hilfe
    press "$WID" Command1
    local status=0
    wait_exit "$APP_PID" 5 || status=$?
    [ "$status" -eq 0 ] || fail "OK with an early browser waiting: status $status"
    wait_until 2 browsers_ended || fail "the early browser outlived the program: $(browser_pids | xargs -r ps -o pid,args -p)"
    pass "OK while the early browser waits ends the program and the browser at once"
}

rest_then_click
click_at_once
unused_browser_ends
pass_over_hilfe
ok_while_early_browser_waits
