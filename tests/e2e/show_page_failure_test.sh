# showPage with the real browser when the page does not come: a server that never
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
for _ in $(seq 100); do [ -s "$WORK/port" ] && break; sleep 0.05; done
port=$(cat "$WORK/port")
BNR_PAGE_TIMEOUT_MS=3000 show_page "http://127.0.0.1:$port/" 0
driver_returns 30
[ -n "$(browser_instances)" ] || fail "browser gone after the deadline"
pass "hung server: returns at the deadline, window stays"
end_browsers

# Closing the window while it waits for that server ends the wait at once.
BNR_PAGE_TIMEOUT_MS=120000 show_page "http://127.0.0.1:$port/" 0
wid=""
for _ in $(seq 300); do
    wid=$(visible_windows --class Chromium | head -n1)
    [ -n "$wid" ] && break
    sleep 0.1
done
[ -n "$wid" ] || fail "no browser window for the hung server"
sleep 1
focus_window "$wid"
xdotool key ctrl+w
driver_returns 20
pass "window closed while loading: returns"
