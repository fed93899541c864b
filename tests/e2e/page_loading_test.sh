# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The calculator while a page loads, pressed the way a screen reader presses (AT-SPI
# actions, which no modality or input filter holds back): it stays usable, and nothing
# pressed meanwhile ends or stalls anything. The stand-in browser hangs (never shows the
# page) or loads slowly.
source "$(dirname "$0")/own_session_bus.sh"
own_session_bus "$0" "$@"
source "$E2E_LIB"
start_x
export LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
VIEW="/usr/bin/python3 $(dirname "$E2E_LIB")/atspi_view.py"

LOGS=$WORK/logs
mkdir -p "$WORK/bin" "$LOGS" "$WORK/home"
STAND_IN=$WORK/bin/browser
install -m 755 "$(dirname "${BASH_SOURCE[0]}")/stand_in_browser.py" "$STAND_IN"
export HOME=$WORK/home XDG_CACHE_HOME=$WORK/home/.cache BNR_BROWSER=$STAND_IN
export STAND_IN_LOG=$LOGS/browser.log STAND_IN_NOTES=$LOGS/notes
cp "$APP" "$WORK/bin/"
BIN=$WORK/bin/$(basename "$APP")

calls() { [ -f "$LOGS/browser.log" ] && wc -l <"$LOGS/browser.log" || echo 0; }
asked() { [ "$(calls)" -ge "$1" ]; }

# A stand-in left hanging is no child of ours: found by its profile folder.
stand_ins_gone() { ! pgrep -f -- "--user-data-dir=$WORK/" >/dev/null; }
end_stand_ins() {
    local pid
    for pid in $(pgrep -f -- "--user-data-dir=$WORK/"); do kill -9 "$pid" 2>/dev/null || true; done
}
# Starts the calculator with the stand-in in mode $1; WID holds its window.
start_calculator() {
    end_stand_ins
    rm -f "$LOGS"/*
    export STAND_IN_MODE=$1
    LC_ALL=de_DE.UTF-8 "$BIN" >"$LOGS/app.log" 2>&1 &
    APP_PID=$!
    PIDS+=($APP_PID)
    WID=$(wait_window "$TITLE" 20) || fail "the calculator window did not appear"
}

# Does the press action of the object with role $1 and name $2, as a screen reader does.
atspi_press() {
    $VIEW --presses brutto-netto-rechner 0 "$1" "$2" >"$LOGS/presses" 2>&1 ||
        fail "the press on $2 failed: $(cat "$LOGS/presses")"
}

# Presses "Hilfe" and waits until the stand-in has been asked for the page.
press_help() {
    atspi_press "push button" "Hilfe anzeigen"
    wait_until 10 test -e "$WORK/home/.cache/brutto-netto-rechner/browser" ||
        fail "no browser was started"
}

# The browser started has taken its profile: the program is waiting on it.
browser_holds_profile() {
    compgen -G "$WORK/home/.cache/brutto-netto-rechner/browser/profile-*/SingletonLock" >/dev/null
}

trap 'status=$?; set +e; end_stand_ins; (exit $status); cleanup' EXIT

# "OK" while a browser that never shows its window is waited for: the program ends at
# once with status 0 and no error box.
ok_while_hanging() {
    start_calculator hang
    press_help
    wait_until 10 browser_holds_profile || fail "the browser did not start"
    atspi_press "push button" "OK, Programm beenden"
    status=0
    wait_exit "$APP_PID" 1 || status=$?
    [ "$status" = 0 ] || fail "OK during the wait: status $status, not 0 within a second: $(cat "$LOGS/app.log")"
    pass "OK while a page hangs: the program ends at once with status 0, no box"
}

# Typing while the page hangs recalculates; "Kopieren" then copies and ends. The wait's
# deadline passing while the process holds the clipboard brings up no error box.
copy_while_hanging() {
    BNR_PAGE_TIMEOUT_MS=1500 start_calculator hang
    focus_window "$WID"
    press_help
    xdotool type --delay 30 "119"
    atspi_press "push button" "Netto kopieren und beenden"
    wait_window_gone "$TITLE" 5 || fail "the window stayed after Kopieren"
    got=$(clipboard) || fail "nobody serves the clipboard after the window has gone"
    [ "$got" = "100,00" ] || fail "clipboard holds '$got', expected the net 100,00 of 119 typed"
    # At the deadline the program ends the browser that never showed its window.
    wait_until 10 stand_ins_gone || fail "the hanging browser was not ended at the deadline"
    ! wait_window "$TITLE" 1 >/dev/null ||
        fail "a window (an error box?) came up after Kopieren: $(cat "$LOGS/app.log")"
    [ "$(clipboard)" = "100,00" ] || fail "the clipboard was not served past the page's deadline"
    set_clipboard "someone else"
    status=0
    wait_exit "$APP_PID" 5 || status=$?
    [ "$status" = 0 ] || fail "the program did not end with 0 after Kopieren (status $status)"
    pass "typing while a page hangs recalculates; Kopieren copies 100,00 and ends with 0"
}

# "Wer macht so etwas?" while a slow page loads: its window is there at once; a contact
# line pressed in it opens right after the first page has loaded, with the information
# window still up.
info_while_slow() {
    export STAND_IN_LOAD_SECONDS=3
    start_calculator slow
    press_help
    atspi_press "push button" "Wer macht so etwas? Informationen zum Hersteller"
    info=$(wait_window "$INFO_TITLE" 1) || fail "the information window did not appear at once"
    atspi_press link www.tovrik.example
    wait_until 8 asked 2 || true
    [ "$(calls)" = 2 ] || fail "the contact line's page was not asked for while the window was up"
    window_shown "$INFO_TITLE" || fail "the information window went before the contact line's page"
    [ "$(tail -n1 "$LOGS/browser.log" | cut -d'|' -f2)" = http://www.tovrik.example/ ] ||
        fail "the second page was not the web site: $(cat "$LOGS/browser.log")"
    ! grep -q "asked while loading" "$LOGS/notes" 2>/dev/null ||
        fail "the web site was asked for while the help page still loaded"
    pass "Wer macht so etwas? during a slow page: at once; its contact line opens after that page"
    press "$info" zu
    wait_window_gone "$INFO_TITLE" 5 || fail "Zurück did not close the information window"
    press "$WID" Command1
    status=0
    wait_exit "$APP_PID" 5 || status=$?
    [ "$status" = 0 ] || fail "OK did not end the program with 0 (status $status)"
}

ok_while_hanging
copy_while_hanging
info_while_slow
