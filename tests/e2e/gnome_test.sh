# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The program on GNOME's compositor, mutter, nested in Xvfb, started as GNOME starts it.
# mutter draws title bars only for X clients, so the program is one through Xwayland:
# mutter's title bar shows the whole title and the close button alone, and Alt+F4 ends
# the program like OK.
source "$(dirname "$0")/own_session_bus.sh"
own_session_bus "$0" "$@"
source "$E2E_LIB"
source "$E2E_DIR/show_page_lib.sh"
source "$E2E_DIR/desktop_lib.sh"
start_x
start_mutter

start_on_desktop
calculator_shown() { inside search_windows --name "^$TITLE\$" && WID=$(head -n1 <<<"$FOUND_WINDOWS") && [ -n "$WID" ]; }
wait_until 10 calculator_shown || fail "the calculator is no X client of mutter's Xwayland"
extents=$(inside xprop -id "$WID" _NET_FRAME_EXTENTS)
[[ "$extents" =~ =\ [0-9]+,\ [0-9]+,\ ([0-9]+), ]] && [ "${BASH_REMATCH[1]}" -gt 10 ] ||
    fail "mutter drew no title bar: $extents"
actions=$(inside xprop -id "$WID" _NET_WM_ALLOWED_ACTIONS)
! grep -qE 'MAXIMIZE|MINIMIZE' <<<"$actions" || fail "mutter offers to maximise or minimise the window: $actions"
grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || fail "mutter does not let the window be closed: $actions"
inside xprop -id "$WID" _NET_WM_NAME | grep -qF "= \"$TITLE\"" || fail "the window's title is not whole"
pass "mutter draws the title bar, with the whole title, a close button and no minimise or maximise"

# Alt+F4, held as a person holds it (mutter ignores a fast one from any client), ends the
# program like OK.
type_keys keydown Alt_L
sleep 0.2
type_keys key F4
sleep 0.2
type_keys keyup Alt_L
status=0
wait_exit "$APP_PID" 10 || status=$?
[ "$status" = 0 ] || fail "after Alt+F4 the program ended with status $status (124: it still runs)"
pass "Alt+F4 ends the program with status 0"

start_on_desktop
check_calculator
check_help
