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

check_calculator
check_help
