# Two copies at the same moment: whichever program holds the clipboard afterwards,
# the other one ends, and once a third program copies no calculator is left. Only the
# programs this script started are looked at.
source "$E2E_LIB"
start_x

# Starts a calculator at x = $2 with the amount $1 in its gross field; echoes its pid
# and window.
start_typed() {
    LC_ALL=de_DE.UTF-8 start_app
    local wid
    for _ in $(seq 200); do
        wid=$(visible_windows --all --pid "$APP_PID" --name "^$TITLE\$" | head -n1)
        [ -n "$wid" ] && break
        sleep 0.05
    done
    [ -n "$wid" ] || fail "the calculator window did not appear"
    xdotool windowmove --sync "$wid" "${2:-0}" 0
    focus_window "$wid"
    xdotool type --delay 20 "$1"
    echo "$APP_PID $wid"
}

# Waits up to 5 seconds until none of the pids $@ runs; fails naming those that do.
expect_ended() {
    local p left
    for _ in $(seq 100); do
        left=""
        for p in "$@"; do kill -0 "$p" 2>/dev/null && left="$left $p"; done
        [ -z "$left" ] && return 0
        sleep 0.05
    done
    fail "still running:$left"
}

# Another client takes the clipboard stamped with the same time as the program's copy,
# as a second copy within the same millisecond does. The X server hands it over; Qt
# alone takes such a takeover for an old one and would hold on for good.
read -r pid wid < <(start_typed 119)
press "$wid" Command3
wait_window_gone "$TITLE" || fail "the window stayed after Kopieren"
[ "$(clipboard)" = "119" ] || fail "the program did not copy"
"$(dirname "$APP")/clipboard_taker" >"$WORK/taker.out" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do grep -q taken "$WORK/taker.out" && break; sleep 0.05; done
grep -q taken "$WORK/taker.out" || fail "the other client did not take the clipboard"
expect_ended "$pid"
pass "a program that lost the clipboard within its own millisecond ends"

# Two programs copy within a few milliseconds, several times.
# Afterwards at most one of them holds the clipboard, and none once a third copies.
for round in 1 2 3 4 5; do
    read -r a wa < <(start_typed 119)
    read -r b wb < <(start_typed 238 400)
    press "$wa" Command3 &
    press "$wb" Command3
    wait $!
    wait_window_gone "$TITLE" || fail "a window stayed after Kopieren"
    got=$(clipboard) || fail "nobody serves the clipboard"
    case "$got" in 119|238) ;; *) fail "the clipboard holds '$got'" ;; esac
    # The one that lost may still be finding out and ending.
    for _ in $(seq 100); do
        holders=0
        for p in $a $b; do kill -0 "$p" 2>/dev/null && holders=$((holders + 1)); done
        [ "$holders" -le 1 ] && break
        sleep 0.05
    done
    [ "$holders" -le 1 ] || fail "round $round: both programs still hold the clipboard"
    set_clipboard "third $round"
    expect_ended "$a" "$b"
done
pass "two copies at once leave no program behind once another copies"
