# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader sees through AT-SPI: every control of both windows with its
# German name and role, the labels' relations, and the amounts in the fields; the
# contact lines as links whose press action opens the web site; the description of a
# field that cannot be read and of one left over from earlier input; text written into
# a field through AT-SPI recalculates, except behind the information window, where the
# calculator takes no action and no text.
# Its own session bus, which starts the accessibility bus on demand and ends it after.
source "$(dirname "$0")/own_session_bus.sh"
own_session_bus "$0" "$@"
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/show_page_lib.sh"
VIEW="/usr/bin/python3 $(dirname "$E2E_LIB")/atspi_view.py"
start_x
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=de_DE.UTF-8 start_app
WID=$(wait_window "$TITLE") || fail "the window did not appear"
# Listening from the start: the program learns of a listener through the accessibility
# bus, and must have done so before the information window comes.
$VIEW --events brutto-netto-rechner 60 >"$WORK/events" 2>&1 &
EVENTS=$!
PIDS+=($EVENTS)
wait_until 10 grep -qx watching "$WORK/events" || fail "no AT-SPI event listener: $(cat "$WORK/events")"
focus_window "$WID"
xdotool type --delay 30 "119"

cat >"$WORK/expected" <<'VIEW'
frame | Tovrik's Brutto-Netto-Rechner |  | 
  push button | Wer macht so etwas? Informationen zum Hersteller |  | 
  push button | Hilfe anzeigen |  | 
  label | Netto |  | 
  text | Netto | 100,00 | Netto
  push button | Netto kopieren und beenden |  | 
  label | Steuer |  | 
  text | Steuer | 19,00 | Steuer
  push button | Steuer kopieren und beenden |  | 
  label | Brutto |  | 
  text | Brutto | 119 | Brutto
  push button | Brutto kopieren und beenden |  | 
  label | Steuersatz |  | 
  combo box | 19 |  | Steuersatz
    list |  |  | 
      list item | 19 |  | 
      list item | 7 |  | 
      list item | 0 |  | 
      list item | 16 |  | 
    text | Steuersatz in Prozent | 19 | 
  label | Prozent |  | 
  push button | OK, Programm beenden |  | 
VIEW
# Compares the view with $WORK/expected, giving late events a moment.
check_view() {
    for _ in $(seq 10); do
        $VIEW brutto-netto-rechner 10 >"$WORK/view" 2>"$WORK/view.err" || true
        cmp -s "$WORK/view" "$WORK/expected" && return 0
        sleep 0.5
    done
    diff -u "$WORK/expected" "$WORK/view" >&2 || fail "the accessible view differs: $(cat "$WORK/view.err")"
}
# Waits until the view of the text field NAME (atspi_view.py --object) has a line
# that matches PATTERN from its start.
shows() {
    for _ in $(seq 10); do
        $VIEW --object brutto-netto-rechner text "$1" >"$WORK/object" 2>&1 || true
        grep -q "^$2" "$WORK/object" && return 0
        sleep 0.5
    done
    fail "$1 does not show \"$2\": $(cat "$WORK/object")"
}
check_view
pass "AT-SPI lists every control of the calculator by German name and role, with the amounts"

# The information window adds a dialog; its lines are separators, not frames. A screen
# reader hears that the calculator's controls became unavailable behind it.
press "$WID" Command4
wait_window "$INFO_TITLE" >/dev/null || fail "the information window did not appear"
cat >>"$WORK/expected" <<'VIEW'
dialog | Informationen |  | 
  link | Tovrik Haberland |  | 
  link | Am Mühlbach 7 |  | 
  link | 99999 Musterhausen |  | 
  separator |  |  | 
  label | Tel: |  | 
  link | 030 23125 471 |  | 
  link | Leere Faxzeile |  | 
  label | e-Mail: |  | 
  label | Internet: |  | 
  link | www.tovrik.example |  | 
  separator |  |  | 
  label | Version: |  | 
  label | 1.0ß (Rev.: 0000) |  | 
  push button | Zurück |  | 
  label | post@tovrik.example |  | 
VIEW
check_view
pass "AT-SPI lists the information window's texts, contact lines as links, lines as separators"

# Behind the information window the calculator takes nothing from a screen reader,
# as it takes nothing from the mouse: no action offered, no text written.
$VIEW --object brutto-netto-rechner "push button" "Hilfe anzeigen" >"$WORK/blocked" 2>&1 ||
    fail "Hilfe is not found: $(cat "$WORK/blocked")"
grep -qx 'actions | ' "$WORK/blocked" ||
    fail "behind the information window Hilfe offers actions: $(cat "$WORK/blocked")"
grep -qx 'available | no' "$WORK/blocked" ||
    fail "behind the information window Hilfe says it is available: $(cat "$WORK/blocked")"
$VIEW --object brutto-netto-rechner text Netto >"$WORK/blocked" 2>&1 ||
    fail "Netto is not found: $(cat "$WORK/blocked")"
grep -qx 'available | no' "$WORK/blocked" ||
    fail "behind the information window Netto says it is available: $(cat "$WORK/blocked")"
for control in "push button | Hilfe anzeigen" "text | Netto" "combo box | 19"; do
    wait_until 5 grep -qx "$control | 0" "$WORK/events" ||
        fail "no word that $control became unavailable: $(cat "$WORK/events")"
done
$VIEW --write brutto-netto-rechner text Netto "5" >"$WORK/write" 2>&1 ||
    fail "writing into Netto failed: $(cat "$WORK/write")"
shows Netto "text | 100,00$"
pass "behind the information window the calculator's controls are unavailable to a screen reader and refuse its actions and text"

# The press action clicks the line: the web site opens in the browser. The address is
# unreachable here, so the browser's error page loads.
$VIEW --object brutto-netto-rechner link "www.tovrik.example" press >"$WORK/link" \
    || fail "pressing the link failed: $(cat "$WORK/link")"
grep -qx 'actions | Press' "$WORK/link" || fail "the link's actions: $(cat "$WORK/link")"
wait_window "www.tovrik.example - Chromium" 60 >/dev/null || fail "the press action opened no browser window"
pass "a contact line's press action opens the web site"

# Back in the calculator: a grouping mark where none belongs makes the gross unreadable,
# its description says what is read, and the net and tax computed from "119" are left
# over.
IW=$(wait_window "$INFO_TITLE") || fail "the information window went away"
focus_window "$IW"
xdotool key alt+z
wait_window_gone "$INFO_TITLE" || fail "Alt+Z did not hide the information window"
wait_until 5 grep -qx "push button | Hilfe anzeigen | 1" "$WORK/events" ||
    fail "no word that Hilfe became available again: $(cat "$WORK/events")"
kill "$EVENTS" 2>/dev/null
$VIEW --object brutto-netto-rechner "push button" "Hilfe anzeigen" >"$WORK/object" 2>&1
grep -qx 'available | yes' "$WORK/object" || fail "Hilfe stays unavailable: $(cat "$WORK/object")"
pass "with the information window gone, its controls are available again, and a screen reader hears so"
# Without a window manager the browser window stacks over the calculator.
xdotool windowraise "$WID"
focus_window "$WID"
press "$WID" brutto
xdotool key End
xdotool type --delay 30 ".5"
shows Brutto "description | Nicht als Zahl lesbar. Gelesen werden Zahlen wie 1234567,89 und 1.234.567,89, Tausendertrennzeichen nur vor je drei Ziffern, auch mit Minus und mit € oder EUR davor oder dahinter.$"
shows Netto "description | Nicht aktuell: Der Wert stammt aus einer früheren Eingabe."
shows Steuer "description | Nicht aktuell"
xdotool key BackSpace BackSpace
shows Brutto "description | $"
shows Netto "description | $"
pass "an unreadable field and the ones left over are described, until the text reads again"

# Text a screen reader or an automation tool writes into a field recalculates the
# others, as typed text does.
$VIEW --write brutto-netto-rechner text Netto "42,50" >"$WORK/write" 2>&1 ||
    fail "writing into Netto failed: $(cat "$WORK/write")"
shows Netto "text | 42,50$"
shows Steuer "text | 8,08$"
shows Brutto "text | 50,58$"
pass "42,50 written into Netto through AT-SPI gives the tax 8,08 and the gross 50,58"
