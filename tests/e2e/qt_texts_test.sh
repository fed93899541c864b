# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Qt's own texts in German under an English locale too: the context menus that a right
# click opens on an amount and on the rate box, read as a screen reader reads them.
source "$(dirname "$0")/own_session_bus.sh"
own_session_bus "$0" "$@"
source "$E2E_LIB"
VIEW="/usr/bin/python3 $E2E_DIR/atspi_view.py"
start_x
# Qt's open menus are no windows of the application for AT-SPI: they are read from
# their items' taking the focus, as a screen reader meets them. The reader listens
# before the program starts, which asks at its start who listens to what.
$VIEW --menus 60 2 "$WORK/listening" >"$WORK/menus" 2>"$WORK/menus.err" &
READER=$!
PIDS+=($READER)
wait_until 20 test -s "$WORK/listening" || fail "the menu reader did not start: $(cat "$WORK/menus.err")"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=en_US.UTF-8 start_app
WID=$(wait_window "$TITLE") || fail "the window did not appear"
focus_window "$WID"
xdotool type --delay 30 "119"

# Each name with its keys, as Qt names them in German.
expected=$(printf '%s\n' 'Rückgängig	Strg+Z' 'Wiederherstellen	Strg+Umschalt+Z' \
    'Ausschneiden	Strg+X' 'Kopieren	Strg+C' 'Einfügen	Strg+V' 'Löschen' 'Alles auswählen	Strg+A')
menus_read() { [ "$(grep -c '^--$' "$WORK/menus")" -ge "$1" ]; }
n=0
for field in netto steuersatz; do
    n=$((n + 1))
    press "$WID" "$field" 3
    wait_window_count "$APP_PID" 2 || fail "a right click on $field opened no menu"
    xdotool key Down
    wait_until 10 menus_read "$n" || fail "no item of the menu of $field took the focus: $(cat "$WORK/menus.err")"
    menu=$(awk -v n="$n" '$0 == "--" { ++i; next } i == n - 1' "$WORK/menus")
    [ "$menu" = "$expected" ] || fail "the menu of $field reads: $(paste -sd, <<<"$menu")"
    [ -z "${QT_TEXTS_SHOTS:-}" ] || screenshot "$QT_TEXTS_SHOTS/menu_$field.png"
    xdotool key Escape
    wait_window_count "$APP_PID" 1 || fail "Escape left the menu of $field open"
    pass "the context menu of $field reads $(tr '\t' ' ' <<<"$expected" | paste -sd,)"
done
