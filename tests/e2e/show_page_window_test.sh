# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The page shower opens a real browser window for a page: at the top-left corner,
# without toolbar for a file, with one for a web address, reporting once the page has
# loaded; every page its own window, all of them outliving the caller.
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/show_page_lib.sh"
start_x

# A file name that needs encoding in a URL.
page="$WORK/Seite mit #1 100% Grüße.htm"
printf '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Prüfseite Äöü</title></head>
<body><h1>Grüße aus der Prüfseite</h1></body></html>' >"$page"

show_page "$page" 0
driver_returns
# Loaded before returning: the title is already the page's own.
wid=$(wait_window "Prüfseite Äöü" 2) || fail "no window titled with the page's title after the page was reported shown"
at_top_left "$wid"
is_app_window "$wid" || fail "window without bars has a toolbar"
xprop -id "$wid" WM_CLASS | grep -q 'Gr%C3%BC%C3%9Fe.htm' || fail "page address not encoded as expected"
pass "file page loaded in a toolbar-less window at 0,0"
screenshot "$WORK/app-window.png"

show_page "$page" 0
driver_returns
[ "$(visible_windows --name '^Prüfseite Äöü$' | wc -l)" -eq 2 ] || fail "second call did not open a second window"
[ "$(browser_instances | wc -l)" -eq 2 ] || fail "expected two independent browser instances"
pass "two calls, two windows"

# Both callers have exited; their windows live on.
# A bounded wait for what must not come: a window that closes after its caller.
a_window_closed() { [ "$(visible_windows --name '^Prüfseite Äöü$' | wc -l)" -ne 2 ]; }
wait_until 1 a_window_closed && fail "windows closed with their caller"
for p in $(browser_instances); do
    [ "$(ps -o ppid= -p "$p" | tr -d ' ')" != "$DRIVER_PID" ] || fail "browser is still the caller's child"
done
pass "windows outlive the caller"

# With bars: an ordinary browser window, also placed at 0,0. The unreachable address gives
# the browser's error page, which ends the wait like any page.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
show_page "http://127.0.0.1:$port/" 1
driver_returns
wid=$(wait_window "127.0.0.1 - Chromium" 5) || fail "no window for the unreachable address"
at_top_left "$wid"
is_app_window "$wid" && fail "window with bars has no toolbar"
pass "unreachable address: error page in a window with toolbar, call returned"
end_browsers

# Three pages in one run: one browser, and each call returns with its page loaded. The
# driver waits for a line on its input before each further page, so every check runs
# between two calls.
page2="$WORK/zwei.htm"
printf '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Zweite Seite</title></head></html>' >"$page2"
mkfifo "$WORK/next"
"$DRIVER" --step "$page2" 0 "$page2" 0 "$page2" 1 <"$WORK/next" >"$WORK/steps.log" 2>&1 &
DRIVER_PID=$!
PIDS+=($DRIVER_PID)
exec 9>"$WORK/next"
for n in 1 2 3; do
    wait_until 30 grep -q "^page $n:" "$WORK/steps.log" ||
        { cat "$WORK/steps.log" >&2; fail "call $n did not return"; }
    titled=$(visible_windows --name '^Zweite Seite' | wc -l)
    [ "$titled" -eq "$n" ] || fail "call $n returned with $titled loaded windows"
    [ "$n" -eq 3 ] || echo >&9
done
exec 9>&-
wait_exit "$DRIVER_PID" 10 || fail "the driver did not end"
[ "$(browser_instances | wc -l)" -eq 1 ] || fail "pages of one run in $(browser_instances | wc -l) browsers"
pass "three pages of one run: one browser, each loaded when its call returned"
