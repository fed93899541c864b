# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The real calculator under Xvfb: typing, copying, and the clipboard after the
# window has gone, read by another program.
source "$E2E_LIB"
start_x

# Starts the program with the locale $1 and focuses its window; WID holds the window.
open_calculator() {
    LC_ALL=$1 start_app
    WID=$(wait_window "$TITLE") || fail "the calculator window did not appear"
    focus_window "$WID"
}

# Clicks the control named $2 in window $1 and checks that the window goes and the clipboard
# then reads $3, while another program holds nothing of ours.
copy_and_check() {
    press "$1" "$2"
    wait_window_gone "$TITLE" || fail "the window stayed after Kopieren"
    local got
    got=$(clipboard) || fail "nobody serves the clipboard after the window has gone"
    [ "$got" = "$3" ] || fail "clipboard holds '$got', expected '$3'"
}

# German settings: the gross typed, the net copied.
set_clipboard "stale"
open_calculator de_DE.UTF-8
xdotool type --delay 30 "119"
copy_and_check "$WID" Command2 "100,00"
pass "German: net 100,00 copied from gross 119"
kill -0 "$APP_PID" 2>/dev/null || fail "the clipboard's owner ended before anyone took over"
# Another program copies: the invisible owner steps down and ends.
set_clipboard "someone else"
wait_exit "$APP_PID" 5 || fail "the program did not end after losing the clipboard"
pass "the program ends once another program copies"

# English settings: decimal point.
open_calculator en_US.UTF-8
xdotool type --delay 30 "119"
copy_and_check "$WID" Command5 "19.00"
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
copy_and_check "$WID" Command3 ""
pass "an empty field copies an empty text"
set_clipboard "done"
wait_exit "$APP_PID" 5 || fail "the program did not end"

# A paste through the context menu recalculates without any key in the field.
set_clipboard "119"
open_calculator de_DE.UTF-8
press "$WID" brutto 3
wait_window_count "$APP_PID" 2 || fail "the context menu did not open"
# In an empty field with text on the clipboard, "Einfügen" is the one item the menu
# enables, so the first Down selects it.
xdotool key Down Return
wait_window_count "$APP_PID" 1 || fail "the context menu stayed open"
copy_and_check "$WID" Command2 "100,00"
pass "a context-menu paste updates the other fields"
set_clipboard "done"
wait_exit "$APP_PID" 5 || fail "the program did not end"

# An amount pasted from an invoice, grouped and with the euro, is read: Ctrl+V into the
# net gives the tax, and in a second run the gross.
for copied in "Command5 234,57" "Command3 1469,13"; do
    read -r button expected <<<"$copied"
    set_clipboard "1.234,56 €"
    open_calculator de_DE.UTF-8
    press "$WID" netto
    xdotool key ctrl+v
    copy_and_check "$WID" "$button" "$expected"
    set_clipboard "done"
    wait_exit "$APP_PID" 5 || fail "the program did not end"
done
pass "German: 1.234,56 € pasted into the net gives tax 234,57 and gross 1469,13"

# A tie is decided on the exact amount: net 42,50 at 19 % is a tax of exactly 8,075.
open_calculator de_DE.UTF-8
press "$WID" netto
xdotool type --delay 30 "42,50"
copy_and_check "$WID" Command5 "8,08"
pass "German: net 42,50 gives tax 8,08, the exact half cent to even"
set_clipboard "done"
wait_exit "$APP_PID" 5 || fail "the program did not end"

# Egyptian Arabic writes its own digits and decimal mark, and reads them back: the
# tax is computed from the net the window has just written. Xvfb's keymap has no
# Arabic digits: xdotool would bind each to a spare key as it types it, and a key that
# comes before the program has read the changed keymap goes missing (seen: the first
# of "١١٩"). Bound to keys of their own before the program starts, they are typed as
# any other key.
# (awk reads all of xmodmap's list: leaving early would end xmodmap with SIGPIPE, and
# the pipeline would fail.)
for digit in U0661 U0669; do
    spare=$(xmodmap -pke | awk 'NF == 3 && !found { print $2; found = 1 }')
    [ -n "$spare" ] || fail "no spare key for $digit"
    xmodmap -e "keycode $spare = $digit"
done
open_calculator ar_EG.UTF-8
xdotool type --delay 30 "١١٩"
copy_and_check "$WID" Command5 "١٩٫٠٠"
pass "Arabic digits: gross ١١٩ gives tax ١٩٫٠٠"
set_clipboard "done"
wait_exit "$APP_PID" 5 || fail "the program did not end"

# OK ends the program at once, leaving the clipboard alone.
open_calculator de_DE.UTF-8
xdotool type --delay 30 "50"
press "$WID" Command1
wait_exit "$APP_PID" 5 || fail "OK did not end the program"
[ "$(clipboard)" = "done" ] || fail "OK changed the clipboard"
pass "OK ends the program"

# The keyboard copies the mouse's cents: Tab passes the computed fields on its way to
# net's "Kopieren" and must not recalculate from their rounded texts. The text is read
# after the program has ended, from a clipboard manager that took it over.

# A clipboard manager takes the text over from the program, which then ends.
hand_over() {
    clipboard | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
    PIDS+=($!)
    wait_exit "$APP_PID" 5 || fail "the program did not end after a manager took the clipboard"
}
open_calculator de_DE.UTF-8
xdotool type --delay 30 "100"
press "$WID" Command2
wait_window_gone "$TITLE" || fail "the window stayed after Kopieren"
hand_over
by_mouse=$(clipboard)
open_calculator de_DE.UTF-8
xdotool type --delay 30 "100"
xdotool key --delay 30 Tab Tab Tab Tab Tab space
wait_window_gone "$TITLE" || fail "the window stayed after Space on Kopieren"
hand_over
by_keys=$(clipboard)
[ "$by_mouse" = "84,03" ] || fail "the mouse copied '$by_mouse', expected 84,03"
[ "$by_keys" = "$by_mouse" ] || fail "the keyboard copied '$by_keys', the mouse '$by_mouse'"
pass "Tab x5 and Space copy the net 84,03 the mouse copies"
