# The real calculator under Xvfb: typing, copying, and the clipboard after the
# window has gone, read by another program.
source "$E2E_LIB"
start_x

TITLE="Tovrik's Brutto-Netto-Rechner"
# Centres of the controls, in pixels inside the window.
COPY_NET="220 44"; COPY_TAX="220 76"; COPY_GROSS="220 108"; OK="220 148"
NET_FIELD="120 44"; GROSS_FIELD="120 108"

# Starts the program with the locale $1 and focuses its window; WID holds the window.
open_calculator() {
    LC_ALL=$1 start_app
    WID=$(wait_window "$TITLE") || fail "the calculator window did not appear"
    focus_window "$WID"
}

# Clicks control $2 of window $1 and checks that the window goes and the clipboard
# then reads $3, while another program holds nothing of ours.
copy_and_check() {
    click_at "$1" $2
    wait_window_gone "$TITLE" || fail "the window stayed after Kopieren"
    local got
    got=$(clipboard) || fail "nobody serves the clipboard after the window has gone"
    [ "$got" = "$3" ] || fail "clipboard holds '$got', expected '$3'"
}

# German settings: the gross typed, the net copied.
set_clipboard "stale"
open_calculator de_DE.UTF-8
xdotool type --delay 30 "119"
copy_and_check "$WID" "$COPY_NET" "100,00"
pass "German: net 100,00 copied from gross 119"
kill -0 "$APP_PID" 2>/dev/null || fail "the clipboard's owner ended before anyone took over"
# Another program copies: the invisible owner steps down and ends.
set_clipboard "someone else"
wait_exit "$APP_PID" 5 || fail "the program did not end after losing the clipboard"
pass "the program ends once another program copies"

# English settings: decimal point.
open_calculator en_US.UTF-8
xdotool type --delay 30 "119"
copy_and_check "$WID" "$COPY_TAX" "19.00"
pass "English: tax 19.00 copied"
# A clipboard manager takes the text over; it must survive our end.
clipboard | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
PIDS+=($!)
wait_exit "$APP_PID" 5 || fail "the program did not end after a manager took the clipboard"
[ "$(clipboard)" = "19.00" ] || fail "the text did not survive the handover"
pass "a clipboard manager's takeover keeps the text and ends the program"

# An empty field copies an empty text, and the program still ends.
set_clipboard "stale"
open_calculator de_DE.UTF-8
copy_and_check "$WID" "$COPY_GROSS" ""
pass "an empty field copies an empty text"
set_clipboard "done"
wait_exit "$APP_PID" 5 || fail "the program did not end"

# A paste through the context menu recalculates without any key in the field.
set_clipboard "119"
open_calculator de_DE.UTF-8
xdotool mousemove --window "$WID" $GROSS_FIELD click 3
sleep 0.5
xdotool key p
sleep 0.3
copy_and_check "$WID" "$COPY_NET" "100,00"
pass "a context-menu paste updates the other fields"
set_clipboard "done"
wait_exit "$APP_PID" 5 || fail "the program did not end"

# A tie is decided on the exact amount: net 42,50 at 19 % is a tax of exactly 8,075.
open_calculator de_DE.UTF-8
click_at "$WID" $NET_FIELD
xdotool type --delay 30 "42,50"
copy_and_check "$WID" "$COPY_TAX" "8,08"
pass "German: net 42,50 gives tax 8,08, the exact half cent to even"
set_clipboard "done"
wait_exit "$APP_PID" 5 || fail "the program did not end"

# Egyptian Arabic writes its own digits and decimal mark, and reads them back: the
# tax is computed from the net the window has just written.
open_calculator ar_EG.UTF-8
xdotool type --delay 30 "١١٩"
copy_and_check "$WID" "$COPY_TAX" "١٩٫٠٠"
pass "Arabic digits: gross ١١٩ gives tax ١٩٫٠٠"
set_clipboard "done"
wait_exit "$APP_PID" 5 || fail "the program did not end"

# OK ends the program at once, leaving the clipboard alone.
open_calculator de_DE.UTF-8
xdotool type --delay 30 "50"
click_at "$WID" $OK
wait_exit "$APP_PID" 5 || fail "OK did not end the program"
[ "$(clipboard)" = "done" ] || fail "OK changed the clipboard"
pass "OK ends the program"
