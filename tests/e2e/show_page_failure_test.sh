# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The page shower with the real browser when the page does not come: a server that never
# answers, the window closed while loading. Faulty browsers are rows of fault_test.sh.
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/show_page_lib.sh"
start_x

printf '<html><head><title>Seite</title></head><body>x</body></html>' >"$WORK/seite.htm"

# A local server that accepts connections and never answers: the wait ends at the
# deadline and the window stays open.
python3 - "$WORK/port" <<'PY' &
import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
open(sys.argv[1] + ".tmp", "w").write(str(s.getsockname()[1]))
__import__("os").rename(sys.argv[1] + ".tmp", sys.argv[1])
held = []
while True:
    held.append(s.accept()[0])
PY
PIDS+=($!)
wait_until 5 test -s "$WORK/port" || fail "the hung server did not start"
port=$(cat "$WORK/port")
# The deadline must leave a busy machine's browser time to show its window: one that
# has shown none by then is ended as faulty, and the row would test that instead.
BNR_PAGE_TIMEOUT_MS=15000 show_page "http://127.0.0.1:$port/" 0
driver_returns 45
[ -n "$(browser_instances)" ] || fail "browser gone after the deadline"
pass "hung server: returns at the deadline, window stays"
end_browsers

# Closing the window while it waits for that server ends the wait at once.
BNR_PAGE_TIMEOUT_MS=120000 show_page "http://127.0.0.1:$port/" 0
browser_window_shown() {
    BROWSER_WINDOW=$(visible_windows --class Chromium | head -n1)
    [ -n "$BROWSER_WINDOW" ]
}
browser_window_gone() { ! browser_window_shown; }
wait_until 30 browser_window_shown || fail "no browser window for the hung server"
python3 "$(dirname "$E2E_LIB")/close_window.py" "$BROWSER_WINDOW" || fail "could not ask the window to close"
wait_until 20 browser_window_gone || fail "the browser window did not close"
driver_returns 20
pass "window closed while loading: returns"
