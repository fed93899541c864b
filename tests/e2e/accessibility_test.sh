# What a screen reader sees through AT-SPI: every control with its German name and
# role, the labels' relations, and the amounts in the fields.
# Its own session bus, which starts the accessibility bus on demand and ends it after.
if [ -z "${A11Y_SESSION:-}" ]; then
    exec env A11Y_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi
source "$E2E_LIB"
VIEW="/usr/bin/python3 $(dirname "$E2E_LIB")/atspi_view.py"
start_x
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=de_DE.UTF-8 start_app
WID=$(wait_window "Tovrik's Brutto-Netto-Rechner") || fail "the window did not appear"
xdotool windowfocus --sync "$WID"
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
# The last key's recalculation may still be on its way.
for _ in $(seq 10); do
    $VIEW brutto-netto-rechner 10 >"$WORK/view" 2>"$WORK/view.err" || true
    cmp -s "$WORK/view" "$WORK/expected" && break
    sleep 0.5
done
diff -u "$WORK/expected" "$WORK/view" >&2 || fail "the accessible view differs: $(cat "$WORK/view.err")"
pass "AT-SPI lists every control by German name and role, with the amounts"
