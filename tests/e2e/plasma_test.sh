# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The program on KDE's compositor, kwin_wayland, nested in Xvfb, started as Plasma
# starts it: a native Wayland client whose title bar, with the program's icon, KWin draws.
source "$(dirname "$0")/own_session_bus.sh"
own_session_bus "$0" "$@"
source "$E2E_LIB"
source "$E2E_DIR/show_page_lib.sh"
source "$E2E_DIR/desktop_lib.sh"
start_x
start_kwin

start_on_desktop
# Mode 2 is server-side: KWin draws the title bar.
wait_until 10 has_logged 'zxdg_toplevel_decoration_v1@[0-9]*\.configure(2)' ||
    fail "KWin does not draw the title bar: $(grep -c 'xdg_toplevel@' "$WORK/app.log") xdg_toplevel lines"
pass "the program is a Wayland client and KWin draws its title bar"
# Run from the build folder, KWin still finds the program's icon (navy) for the title bar;
# without it, it shows nothing of that colour.
navy_pixels() {
    import -window root "$WORK/shot.png" &&
        convert "$WORK/shot.png" -fuzz 10% -fill white +opaque '#000080' -fill black \
            -opaque '#000080' -format '%[fx:int(w*h*(1-mean))]' info:
}
icon_shown() { [ "$(navy_pixels)" -gt 100 ]; }
wait_until 5 icon_shown || fail "KWin shows no icon in the title bar ($(navy_pixels) navy pixels)"
pass "KWin shows the program's icon"

# KWin draws a minimise button on the information window, which no Wayland client can
# take away. Minimised as that button does it, the window comes back at once, and
# Alt+Z then returns to a calculator that takes keys (check_calculator types into it).
# The information window's states as KWin sees them ("shown", "minimised"), one a line.
info_states() {
    local id=s${EPOCHREALTIME/[.,]/}
    kwin_script "$id" "workspace.clientList().forEach(function (c) {
        if (c.caption == '$INFO_TITLE') print('[$id:' + (c.minimized ? 'minimised' : 'shown') + ']'); });
        print('[$id:end]');" || return 1
    wait_until 5 grep -q "\[$id:end\]" "$WORK/compositor.log" || return 1
    grep -o "\[$id:[a-z]*\]" "$WORK/compositor.log" | grep -v end | sed 's/.*:\(.*\)]/\1/'
}
info_states_are() { [ "$(info_states | paste -sd' ')" = "$1" ]; }
$VIEW --object brutto-netto-rechner "push button" "Wer macht so etwas? Informationen zum Hersteller" press >/dev/null ||
    fail "could not press Wer macht so etwas?"
wait_until 10 info_states_are shown || fail "the information window did not appear: $(info_states)"
kwin_script minimise "workspace.clientList().forEach(function (c) { if (c.caption == '$INFO_TITLE') c.minimized = true; });" ||
    fail "KWin ran no script"
wait_until 10 info_states_are shown || fail "the minimised information window stays away: $(info_states)"
type_keys key alt+z
wait_until 10 info_states_are "" || fail "Alt+Z left the information window: $(info_states)"
pass "the information window minimised by KWin comes back; Alt+Z returns to the calculator"

check_calculator
check_help
