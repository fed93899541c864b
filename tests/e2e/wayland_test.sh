# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a native Wayland client of weston, nested in Xvfb through weston's
# X11 backend: typed keys and a click reach it, "Kopieren" makes the window go, and
# wl-paste reads the amount afterwards. Input goes to weston's X11 window, which
# forwards it to the focused Wayland client. Then, in a session without an X server,
# pages: the web site from a contact line, then "Hilfe", pressed through AT-SPI.
# Its own session bus, for the accessibility bus.
source "$(dirname "$0")/own_session_bus.sh"
own_session_bus "$0" "$@"
source "$E2E_LIB"
start_x
SOCKET=wayland-e2e
# kiosk-shell puts the fixed-size window where clicks can be aimed: weston 10 (Debian 12)
# in the middle of its output, weston 14 (Debian 13) at the top-left of an output-sized
# window.
weston --backend=x11-backend.so --use-pixman --shell=kiosk-shell.so --idle-time=0 \
    --socket="$SOCKET" --width=640 --height=400 >"$WORK/weston.log" 2>&1 &
PIDS+=($!)
wait_until 5 test -S "$XDG_RUNTIME_DIR/$SOCKET" || fail "weston did not start: $(cat "$WORK/weston.log")"
WESTON=$(timeout 20 xdotool search --sync --classname weston | head -n1)

WAYLAND_DISPLAY=$SOCKET QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client LC_ALL=de_DE.UTF-8 start_app
pixel() { import -window "$WESTON" "$WORK/out.png" && convert "$WORK/out.png" -format "%[hex:p{$1,$2}]" info:; }
net_field_shown() { [ "$(pixel $NET)" = FFFFFF ]; }
net_field_gone() { ! net_field_shown; }
# Where the window's top-left corner is inside weston's output (X0 Y0, see above): where
# a pixel inside its white net field is white. NET is that pixel, COPY_NET a pixel of
# the net field's "Kopieren".
read -r net_x net_y < <(centre netto)
read -r copy_x copy_y < <(centre Command2)
window_placed() {
    local corner
    for corner in "$(((640 - 256) / 2)) $(((400 - 162) / 2))" "0 0"; do
        read -r X0 Y0 <<<"$corner"
        NET="$((X0 + net_x)) $((Y0 + net_y))"
        COPY_NET="$((X0 + copy_x)) $((Y0 + copy_y))"
        net_field_shown && return 0
    done
    return 1
}
# The key releases the program has been handed, as its Wayland log shows them.
key_releases() { grep -c 'wl_keyboard[@#][0-9]*\.key(.*, 0)$' "$WORK/app.log" || true; }
typed_keys_arrived() { [ "$(key_releases)" -ge "$1" ]; }
has_logged() { grep -q "$1" "$WORK/app.log"; }
wait_until 10 window_placed || fail "the window did not appear on weston"
grep -q 'xdg_toplevel[@#][0-9]*\.set_title' "$WORK/app.log" || fail "the program is not a Wayland client"
pass "the window is shown by weston"

focus_window "$WESTON"
released=$(key_releases)
xdotool type --delay 50 "119"
# The click comes after the keys on the same connection, so it is handled after them.
wait_until 10 typed_keys_arrived $((released + 3)) || fail "the typed keys did not reach the program"
xdotool mousemove --window "$WESTON" $COPY_NET click 1
wait_until 5 has_logged 'xdg_toplevel[@#][0-9]*\.destroy()' || fail "the window stayed after Kopieren"
wait_until 5 net_field_gone || fail "the window is still on the output"
got=$(WAYLAND_DISPLAY=$SOCKET timeout 5 wl-paste --no-newline) || fail "wl-paste read nothing"
[ "$got" = "100,00" ] || fail "wl-paste read '$got', expected 100,00"
pass "Kopieren on Wayland: the window went, wl-paste reads 100,00"

# Without an X server the browser is a Wayland client. The help page wants a window
# without bars while the browser shows only the web site's, so the browser is run
# again with it, as a Wayland client too: with none left to take the page over, only
# so could it start. The stand-in notes how it was run.
mkdir -p "$WORK/bin" "$WORK/logs"
STAND_IN=$WORK/bin/browser
install -m 755 "$(dirname "$E2E_LIB")/stand_in_browser.py" "$STAND_IN"
export STAND_IN_LOG=$WORK/logs/browser.log STAND_IN_NOTES=$WORK/logs/notes
VIEW="/usr/bin/python3 $(dirname "$E2E_LIB")/atspi_view.py"
atspi_press() {
    $VIEW --presses brutto-netto-rechner 0 "$1" "$2" >"$WORK/presses" 2>&1 ||
        fail "the press on $2 failed: $(cat "$WORK/presses")"
}
asked() { [ -f "$STAND_IN_LOG" ] && [ "$(wc -l <"$STAND_IN_LOG")" -ge "$1" ]; }
link_shown() { $VIEW --object brutto-netto-rechner link www.tovrik.example >/dev/null 2>&1; }
# Behind the information window "Hilfe" offers no press; once it has gone, it does.
help_pressable() {
    $VIEW --object brutto-netto-rechner "push button" "Hilfe anzeigen" >"$WORK/view" 2>&1 &&
        grep -q '^actions | Press' "$WORK/view"
}
DISPLAY="" WAYLAND_DISPLAY=$SOCKET QT_QPA_PLATFORM=wayland BNR_BROWSER=$STAND_IN \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=de_DE.UTF-8 start_app
atspi_press "push button" "Wer macht so etwas? Informationen zum Hersteller"
wait_until 10 link_shown || fail "the information window did not show its contact lines"
atspi_press link www.tovrik.example
wait_until 10 asked 1 || fail "the web site was not asked for: $(cat "$WORK/app.log")"
atspi_press "push button" "Zurück"
wait_until 10 help_pressable || fail "Zurück did not close the information window: $(cat "$WORK/view")"
atspi_press "push button" "Hilfe anzeigen"
wait_until 15 asked 2 || fail "the help page was not shown: $(cat "$STAND_IN_NOTES" 2>/dev/null)"
[[ "$(sed -n 2p "$STAND_IN_LOG" | cut -d'|' -f2)" == */hilfe.htm ]] ||
    fail "the second page was not the help page: $(cat "$STAND_IN_LOG")"
grep -q -- "|--ozone-platform=wayland|" "$STAND_IN_NOTES" && grep -q "^run again|.*|--ozone-platform=wayland|" "$STAND_IN_NOTES" ||
    fail "the browser was not run again as a Wayland client: $(cat "$STAND_IN_NOTES")"
atspi_press "push button" "OK, Programm beenden"
status=0
wait_exit "$APP_PID" 10 || status=$?
[ "$status" = 0 ] || fail "OK did not end the program with 0 (status $status)"
pass "without an X server: the web site, then Hilfe, run again as a Wayland client, shows the help page"
