# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Two copies at the same moment: whichever program holds the clipboard afterwards,
# the other one ends, and once a third program copies no calculator is left. Only the
# programs this script started are looked at.
source "$E2E_LIB"
start_x

# Starts a calculator at x = $2 with the amount $1 in its gross field; leaves its pid
# in STARTED_PID and its window in STARTED_WINDOW.
start_typed() {
    LC_ALL=de_DE.UTF-8 start_app
    STARTED_PID=$APP_PID
    wait_until 10 calculator_shown || fail "the calculator window did not appear"
    STARTED_WINDOW=$FOUND_WINDOW
    xdotool windowmove --sync "$STARTED_WINDOW" "${2:-0}" 0
    focus_window "$STARTED_WINDOW"
    xdotool type --delay 20 "$1"
}

# Whether the calculator last started shows its window; FOUND_WINDOW holds it.
calculator_shown() {
    FOUND_WINDOW=$(visible_windows --all --pid "$APP_PID" --name "^$TITLE\$" | head -n1)
    [ -n "$FOUND_WINDOW" ]
}

# How many of the pids $@ still run.
running() {
    local p n=0
    for p in "$@"; do kill -0 "$p" 2>/dev/null && n=$((n + 1)); done
    echo "$n"
}

none_running() { [ "$(running "$@")" -eq 0 ]; }
at_most_one_running() { [ "$(running "$@")" -le 1 ]; }

# Waits up to 5 seconds until none of the pids $@ runs.
expect_ended() {
    wait_until 5 none_running "$@" || fail "still running: $(running "$@") of $*"
}

# Another client takes the clipboard stamped with the same time as the program's copy,
# as a second copy within the same millisecond does. The X server hands it over; Qt
# alone takes such a takeover for an old one and would hold on for good.
start_typed 119
pid=$STARTED_PID
press "$STARTED_WINDOW" Command3
wait_window_gone "$TITLE" || fail "the window stayed after Kopieren"
[ "$(clipboard)" = "119" ] || fail "the program did not copy"
"$(dirname "$APP")/clipboard_taker" >"$WORK/taker.out" 2>&1 &
PIDS+=($!)
wait_until 5 grep -qs taken "$WORK/taker.out" || fail "the other client did not take the clipboard"
expect_ended "$pid"
pass "a program that lost the clipboard within its own millisecond ends"

# Two programs copy within a few milliseconds, several times.
# Afterwards at most one of them holds the clipboard, and none once a third copies.
for round in 1 2 3 4 5; do
    start_typed 119
    a=$STARTED_PID wa=$STARTED_WINDOW
    start_typed 238 400
    b=$STARTED_PID wb=$STARTED_WINDOW
    # One xdotool for both clicks: two would fight over the one pointer.
    read -r x y < <(centre Command3)
    xdotool mousemove --window "$wa" "$x" "$y" click 1 mousemove --window "$wb" "$x" "$y" click 1
    wait_window_gone "$TITLE" || fail "a window stayed after Kopieren"
    got=$(clipboard) || fail "nobody serves the clipboard"
    case "$got" in 119|238) ;; *) fail "the clipboard holds '$got'" ;; esac
    # The one that lost may still be finding out and ending.
    wait_until 5 at_most_one_running "$a" "$b" || fail "round $round: both programs still hold the clipboard"
    set_clipboard "third $round"
    expect_ended "$a" "$b"
done
pass "two copies at once leave no program behind once another copies"
