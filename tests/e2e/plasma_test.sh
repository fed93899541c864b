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
wait_until 10 has_logged 'zxdg_toplevel_decoration_v1[@#][0-9]*\.configure(2)' ||
    fail "KWin does not draw the title bar: $(grep -c 'xdg_toplevel[@#]' "$WORK/app.log") xdg_toplevel lines"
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
# take away. KWin 5 (Debian 12) minimises the window alone: it comes back at once. KWin 6
# (Debian 13) knows it as the calculator's modal dialog (Qt 6.8 says so through the
# xdg-dialog protocol) and minimises both, as it does with any program's modal dialog;
# the calculator's entry in the task manager brings both back, the information window in
# front. Either way nothing is left blocked behind a window no one sees, and Alt+Z then
# returns to a calculator that takes keys (check_calculator types into it).
# The states of the windows captioned $1 as KWin sees them ("shown", "minimised"), one
# a line.
states_of() {
    local id=s${EPOCHREALTIME/[.,]/}
    kwin_script "$id" "windows().forEach(function (c) {
        if (c.caption == \"$1\") print('[$id:' + (c.minimized ? 'minimised' : 'shown') + ']'); });
        print('[$id:end]');" || return 1
    wait_until 5 grep -q "\[$id:end\]" "$WORK/compositor.log" || return 1
    grep -o "\[$id:[a-z]*\]" "$WORK/compositor.log" | grep -v end | sed 's/.*:\(.*\)]/\1/'
}
info_states_are() { [ "$(states_of "$INFO_TITLE" | paste -sd' ')" = "$1" ]; }
calculator_states_are() { [ "$(states_of "$TITLE" | paste -sd' ')" = "$1" ]; }
# The caption of the active window.
active_window_is() {
    local id=a${EPOCHREALTIME/[.,]/}
    kwin_script "$id" "var w = workspace.activeWindow || workspace.activeClient;
        print('[$id:' + (w ? w.caption : '') + ']'); print('[$id:end]');" || return 1
    wait_until 5 grep -q "\[$id:end\]" "$WORK/compositor.log" || return 1
    [ "$(grep -o "\[$id:[^]]*\]" "$WORK/compositor.log" | grep -v ":end]" | sed 's/^[^:]*:\(.*\)]$/\1/')" = "$1" ]
}
$VIEW --object brutto-netto-rechner "push button" "Wer macht so etwas? Informationen zum Hersteller" press >/dev/null ||
    fail "could not press Wer macht so etwas?"
wait_until 10 info_states_are shown || fail "the information window did not appear: $(states_of "$INFO_TITLE")"
kwin_script minimise "windows().forEach(function (c) { if (c.caption == '$INFO_TITLE') c.minimized = true; });" ||
    fail "KWin ran no script"
# KWin's version from its package: KWin 5's binary asks for a display even for --version.
kwin_version=$(dpkg-query -W -f='${Version}' kwin-wayland)
kwin_version=${kwin_version#*:}
if [ "${kwin_version%%.*}" -ge 6 ]; then
    wait_until 10 calculator_states_are minimised ||
        fail "KWin 6 left the calculator $(states_of "$TITLE") beside its minimised dialog"
    info_states_are minimised || fail "the information window is $(states_of "$INFO_TITLE")"
    # What a click on the task manager's entry does.
    kwin_script restore "windows().forEach(function (c) { if (c.caption == \"$TITLE\") {
        c.minimized = false; workspace.activeWindow = c; } });" || fail "KWin ran no script"
    wait_until 10 calculator_states_are shown || fail "the calculator stays $(states_of "$TITLE")"
    wait_until 10 info_states_are shown || fail "the information window stays $(states_of "$INFO_TITLE")"
    wait_until 10 active_window_is "$INFO_TITLE" || fail "the information window is not in front"
    pass "KWin 6 minimises both windows; the task manager's entry brings both back, the information window in front"
else
    wait_until 10 info_states_are shown || fail "the minimised information window stays away: $(states_of "$INFO_TITLE")"
    pass "the information window minimised by KWin comes back"
fi
type_keys key alt+z
wait_until 10 info_states_are "" || fail "Alt+Z left the information window: $(states_of "$INFO_TITLE")"
pass "Alt+Z returns to the calculator"

check_calculator
check_help
