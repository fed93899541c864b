# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry says StartupNotify=true, so a launcher shows a busy cursor until
# the program says it has started: once its window is shown, it must send "remove"
# with the id the launcher gave it in DESKTOP_STARTUP_ID (Qt's X11 plugin does).
source "$E2E_LIB"
TITLE="Tovrik's Brutto-Netto-Rechner"
start_x
python3 "$(dirname "$E2E_LIB")/startup_notify.py" 20 >"$WORK/messages" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do grep -q ready "$WORK/messages" && break; sleep 0.05; done
grep -q ready "$WORK/messages" || fail "the listener did not start: $(cat "$WORK/messages")"

id="launcher-$$_TIME0"
DESKTOP_STARTUP_ID=$id start_app
wait_window "$TITLE" >/dev/null || fail "the window did not appear"
for _ in $(seq 100); do grep -qx "remove: ID=$id" "$WORK/messages" && break; sleep 0.05; done
grep -qx "remove: ID=$id" "$WORK/messages" ||
    fail "no startup-notification remove for $id; heard: $(cat "$WORK/messages")"
pass "startup notification ended once the window was shown"
