# Faults the program must report, or live through, as the user would meet them: one row
# per fault, a name and the function that sets it up and checks what the user sees.
# Error messages are read the way a screen reader reads them, through AT-SPI on a
# session bus of the test's own.
if [ -z "${A11Y_SESSION:-}" ]; then
    exec env A11Y_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/show_page_lib.sh"
start_x

STAND_IN="$(dirname "${BASH_SOURCE[0]}")/stand_in_browser.py"
printf '<html><head><title>Seite</title></head><body>x</body></html>' >"$WORK/seite.htm"

# Expects the fatal-error message of process $1 with number $2 and a description that
# holds $3, then the end of that process with status 1.
expect_error() {
    local pid=$1 number=$2 text=$3 box shown status=0
    box=$(wait_window "Tovrik's Brutto-Netto-Rechner" 30) || fail "no error message"
    shown=$(/usr/bin/python3 "$(dirname "$E2E_LIB")/atspi_view.py" brutto-netto-rechner 10 2>&1 || true)
    grep -qF "Laufzeitfehler '$number'" <<<"$shown" || fail "not error $number: $shown"
    grep -qF "$text" <<<"$shown" || fail "the message does not say '$text': $shown"
    focus_window "$box"
    xdotool key Return
    wait_exit "$pid" 10 || status=$?
    [ "$status" -eq 1 ] || fail "exit status $status after the error message"
}

# The stand-in browser in mode $1 shows the page; short deadline.
stand_in_page() {
    STAND_IN_MODE=$1 BNR_BROWSER=$STAND_IN BNR_PAGE_TIMEOUT_MS=2000 show_page "$WORK/seite.htm" 0
}
no_browser_left() {
    for _ in $(seq 40); do [ -z "$(browser_pids)" ] && return 0; sleep 0.05; done
    fail "the browser was left running: $(browser_pids)"
}

browser_missing() {
    BNR_BROWSER="$WORK/no-such-browser" show_page "$WORK/seite.htm" 0
    expect_error "$DRIVER_PID" 429 "kann nicht gestartet werden"
}
browser_exits_at_once() {
    stand_in_page exit
    expect_error "$DRIVER_PID" 429 "hat sich beendet, bevor er die Seite zeigen konnte"
}
browser_hangs() {
    stand_in_page hang
    expect_error "$DRIVER_PID" 429 "hat nicht geantwortet und wurde beendet"
    no_browser_left
}
browser_sends_garbage_then_the_protocol() {
    stand_in_page garbage
    driver_returns 10
    end_browsers
}
browser_floods_the_pipe() {
    stand_in_page flood
    expect_error "$DRIVER_PID" 429 "unverständliche Daten"
    no_browser_left
}
browser_closes_the_pipe_after_attaching() {
    stand_in_page close-after-attach
    expect_error "$DRIVER_PID" 429 "hat sich beendet, bevor die Seite geladen war"
    no_browser_left
}
browser_dies_after_attaching() {
    stand_in_page die-after-attach
    expect_error "$DRIVER_PID" 429 "hat sich beendet, bevor die Seite geladen war"
}
window_closed_while_the_browser_lives_on() {
    stand_in_page window-closed
    driver_returns 10
    end_browsers
}
default_browser_hand_off_fails() {
    # No Chromium-family browser, no xdg-settings, no x-www-browser and no xdg-open.
    PATH=/nonexistent show_page "$WORK/seite.htm" 0
    expect_error "$DRIVER_PID" 429 "Es konnte kein Browser geöffnet werden"
}

ROWS=(
    "browser that cannot be started: error 429|browser_missing"
    "browser that ends at once: error 429|browser_exits_at_once"
    "browser that hangs: error 429 at the deadline, browser ended|browser_hangs"
    "browser that sends junk messages among its own: page loads|browser_sends_garbage_then_the_protocol"
    "browser that floods the pipe without message ends: error 429, browser ended|browser_floods_the_pipe"
    "browser that closes the pipe after attaching: error 429, browser ended|browser_closes_the_pipe_after_attaching"
    "browser that dies after attaching: error 429|browser_dies_after_attaching"
    "window closed while the browser lives on: silence|window_closed_while_the_browser_lives_on"
    "no browser and a failing default-browser hand-off: error 429|default_browser_hand_off_fails"
)
for row in "${ROWS[@]}"; do
    "${row#*|}"
    pass "${row%%|*}"
done
