# What a screen reader sees through AT-SPI: every control of both windows with its
# German name and role, the labels' relations, and the amounts in the fields.
# Its own session bus, which starts the accessibility bus on demand and ends it after.
if [ -z "${A11Y_SESSION:-}" ]; then
    exec env A11Y_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi
source "$E2E_LIB"
VIEW="/usr/bin/python3 $(dirname "$E2E_LIB")/atspi_view.py"
start_x
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=de_DE.UTF-8 start_app
WID=$(wait_window "$TITLE") || fail "the window did not appear"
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
check_view
pass "AT-SPI lists every control of the calculator by German name and role, with the amounts"

# The information window adds a dialog; its lines are separators, not frames.
press "$WID" Command4
wait_window "$INFO_TITLE" >/dev/null || fail "the information window did not appear"
cat >>"$WORK/expected" <<'VIEW'
dialog | Informationen |  | 
  label | Tovrik Haberland |  | 
  label | Am Mühlbach 7 |  | 
  label | 99999 Musterhausen |  | 
  separator |  |  | 
  label | Tel: |  | 
  label | 030 23125 471 |  | 
  label | Fax |  | 
  label | e-Mail: |  | 
  label | Internet: |  | 
  label | www.tovrik.example |  | 
  separator |  |  | 
  label | Version: |  | 
  label | 1.0ß (Rev.: 0000) |  | 
  push button | Zurück |  | 
  label | post@tovrik.example |  | 
VIEW
check_view
pass "AT-SPI lists the information window's texts, lines as separators"
