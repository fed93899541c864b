# The program on GNOME's compositor, mutter, nested in Xvfb, started as GNOME starts it.
# mutter draws title bars only for X clients, so the program is one through Xwayland:
# mutter's title bar shows the whole title and no button the fixed-size window lacks.
source "$(dirname "$0")/own_session_bus.sh"
own_session_bus "$0" "$@"
source "$E2E_LIB"
source "$E2E_DIR/show_page_lib.sh"
source "$E2E_DIR/desktop_lib.sh"
start_x
start_mutter

start_on_desktop
calculator_shown() { WID=$(inside xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null | head -n1); [ -n "$WID" ]; }
wait_until 10 calculator_shown || fail "the calculator is no X client of mutter's Xwayland"
extents=$(inside xprop -id "$WID" _NET_FRAME_EXTENTS)
[[ "$extents" =~ =\ [0-9]+,\ [0-9]+,\ ([0-9]+), ]] && [ "${BASH_REMATCH[1]}" -gt 10 ] ||
    fail "mutter drew no title bar: $extents"
actions=$(inside xprop -id "$WID" _NET_WM_ALLOWED_ACTIONS)
! grep -q MAXIMIZE <<<"$actions" || fail "mutter offers to maximise the window: $actions"
inside xprop -id "$WID" _NET_WM_NAME | grep -qF "= \"$TITLE\"" || fail "the window's title is not whole"
pass "mutter draws the title bar, with the whole title and no maximise"

check_calculator
check_help
