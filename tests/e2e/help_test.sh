# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The help page from the real program under Xvfb: written before the calculator shows
# when there is an argument, written again on each "Hilfe", into the user's cache
# when the program's folder is read-only or not the user's, and a fatal error when
# nothing takes it.
# The browser is a stand-in that notes each page, so the test needs no real one.
source "$E2E_LIB"
start_x

# Everything here is also used by an unprivileged user in the read-only cases.
chmod 755 "$WORK"
LOGS=$WORK/logs
FAKE=$WORK/fakebin
mkdir -m 777 "$LOGS"
mkdir "$FAKE"
# The stand-in notes each page it is asked for: its own name | the file | CR LF lines in
# that file then | whether the calculator window was showing then.
install -m 755 "$(dirname "${BASH_SOURCE[0]}")/stand_in_browser.py" "$FAKE/chromium"
export BNR_BROWSER=$FAKE/chromium STAND_IN_LOG=$LOGS/browser.log STAND_IN_WATCH_TITLE=$TITLE

# A copy of the program in a folder of its own: that folder is "the program's folder",
# and it belongs to the user who runs the copy.
PROG=$WORK/prog
mkdir "$PROG"
cp "$APP" "$PROG/"
BIN=$PROG/$(basename "$APP")
[ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$PROG"
export HOME=$WORK/home XDG_CACHE_HOME=$WORK/home/cache
mkdir -m 777 "$HOME"

# Runs the copy, as an unprivileged user when we are root (root ignores permissions).
run_copy() {
    local as=()
    [ "$(id -u)" -eq 0 ] && as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    "${as[@]}" "$BIN" "$@" >"$LOGS/app.log" 2>&1 &
    APP_PID=$!
    PIDS+=($APP_PID)
}

calls() { [ -f "$LOGS/browser.log" ] && wc -l <"$LOGS/browser.log" || echo 0; }
called() { [ "$(calls)" -ge "$1" ]; }
# Waits for browser call number $1 and echoes its record.
call() {
    wait_until 10 called "$1" || fail "the browser was not called a $1. time"
    sed -n "$1p" "$LOGS/browser.log"
}
# Checks a record: the page $2 was complete when the browser was asked for it, and with
# before-window, the browser was asked before the calculator showed.
check_call() {
    local path crlf shown
    IFS='|' read -r _ path crlf shown <<<"$1"
    [ "$path" = "$2" ] || fail "browser asked for '$path', expected '$2'"
    [ "$crlf" = 151 ] || fail "the page had $crlf complete lines when the browser was asked"
    if [ "${3:-}" = before-window ] && [ "$shown" != no ]; then
        fail "the calculator showed before the help page was opened"
    fi
}
page_ok() {
    [ "$(wc -c <"$1")" -gt 5000 ] && [ "$(grep -c $'\r$' "$1")" = 151 ] &&
        grep -q $'st\xe4ndig' "$1"
}
end_copy() {
    local wid=$1
    press "$wid" Command1
    wait_exit "$APP_PID" 5 || fail "OK did not end the program"
}

# No argument: nothing is written until "Hilfe"; each press writes and opens it anew.
chmod 777 "$PROG"
run_copy
WID=$(wait_window "$TITLE") || fail "the calculator window did not appear"
# Nothing may happen here: a bounded wait for what must not come.
help_asked() { [ -e "$PROG/hilfe.htm" ] || [ "$(calls)" != 0 ]; }
wait_until 0.3 help_asked && fail "help written without an argument"
pass "no argument: no help page"
press "$WID" Command6
check_call "$(call 1)" "$PROG/hilfe.htm"
page_ok "$PROG/hilfe.htm" || fail "the written page is not the help page"
rm "$PROG/hilfe.htm"
press "$WID" Command6
check_call "$(call 2)" "$PROG/hilfe.htm"
[ ! -e "$XDG_CACHE_HOME/brutto-netto-rechner/hilfe.htm" ] || fail "the cache was used needlessly"
pass "each Hilfe writes the page beside the program and opens it"
end_copy "$WID"

# Any argument: the page is there before the calculator window maps.
rm -f "$PROG/hilfe.htm" "$LOGS/browser.log"
run_copy x
WID=$(wait_window "$TITLE" 30) || fail "the calculator window did not appear after the help"
[ -f "$PROG/hilfe.htm" ] || fail "the window showed before the help page was written"
check_call "$(call 1)" "$PROG/hilfe.htm" before-window
pass "an argument writes and opens the page before the calculator shows"
end_copy "$WID"

# Someone else's program folder, even one the user may write: the page goes to the
# user's cache, and nothing into that folder.
if [ "$(id -u)" -eq 0 ]; then
    rm -f "$PROG/hilfe.htm" "$LOGS/browser.log"
    chown root:root "$PROG"
    run_copy --hilfe
    WID=$(wait_window "$TITLE" 30) || fail "the calculator window did not appear (folder not the user's)"
    check_call "$(call 1)" "$XDG_CACHE_HOME/brutto-netto-rechner/hilfe.htm" before-window
    [ ! -e "$PROG/hilfe.htm" ] || fail "wrote into a folder of another user's"
    pass "a writable folder of another user's: the page goes to the cache"
    end_copy "$WID"
    chown nobody:nogroup "$PROG"
fi

# A read-only program folder: the page goes to the user's cache instead.
rm -f "$PROG/hilfe.htm" "$LOGS/browser.log"
chmod 555 "$PROG"
run_copy --hilfe
WID=$(wait_window "$TITLE" 30) || fail "the calculator window did not appear (read-only folder)"
check_call "$(call 1)" "$XDG_CACHE_HOME/brutto-netto-rechner/hilfe.htm" before-window
page_ok "$XDG_CACHE_HOME/brutto-netto-rechner/hilfe.htm" || fail "the cached page is wrong"
[ ! -e "$PROG/hilfe.htm" ] || fail "wrote into the read-only folder"
pass "a read-only program folder falls back to the cache"
end_copy "$WID"

# Neither folder writable: the error message, no calculator, a failing exit.
rm -rf "$XDG_CACHE_HOME" "$LOGS/browser.log"
mkdir -m 555 "$XDG_CACHE_HOME"
run_copy x
WID=$(wait_window "$TITLE") || fail "no error message"
focus_window "$WID"
xdotool key Return
status=0
wait_exit "$APP_PID" 5 || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "the program went on (status $status)"
[ "$(calls)" = 0 ] || fail "the browser was called without a page"
pass "no writable folder: error message, then the program ends with status $status"
