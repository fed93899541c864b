# The real program with a real browser: the help page at start-up and from "Hilfe",
# the maker's web site from the information window, and browser windows that outlive
# the program.
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/show_page_lib.sh"
start_x

# A copy of the program in a folder of its own, so its help page lands there.
mkdir -p "$WORK/prog"
cp "$APP" "$WORK/prog/"
APP="$WORK/prog/$(basename "$APP")"

CALC="Tovrik's Brutto-Netto-Rechner"
HELP_TITLE="^Tovrik's Netto-Brutto-Rechner"
help_windows() { xdotool search --onlyvisible --name "$HELP_TITLE" 2>/dev/null | wc -l; }

# Started with an argument: the help page is written and loaded before the calculator.
start_app hilfe
WID=$(wait_window "$CALC" 60) || fail "the calculator window did not appear"
[ -f "$WORK/prog/hilfe.htm" ] || fail "hilfe.htm was not written beside the program"
[ "$(help_windows)" -eq 1 ] || fail "the help page had not loaded when the calculator appeared"
help=$(xdotool search --onlyvisible --name "$HELP_TITLE" | head -n1)
at_top_left "$help"
is_app_window "$help" || fail "the help window has a toolbar"
pass "an argument shows the help page, loaded, before the calculator"

# "Hilfe" opens another window.
# Without a window manager browser windows stack over the calculator at 0,0.
xdotool windowraise "$WID"
click_at "$WID" 220 8
for _ in $(seq 600); do [ "$(help_windows)" -eq 2 ] && break; sleep 0.05; done
[ "$(help_windows)" -eq 2 ] || fail "Hilfe did not open a second help window"
pass "Hilfe opens a new help window"

# The maker's name in the information window opens the web site with a toolbar. The
# address is unreachable here, so the browser's error page loads.
xdotool windowraise "$WID"
click_at "$WID" 128 8
IW=$(wait_window "Informationen") || fail "the information window did not appear"
click_at "$IW" 20 12
site=$(wait_window "www.tovrik.example - Chromium" 60) || fail "no browser window for the web site"
at_top_left "$site"
is_app_window "$site" && fail "the web site's window has no toolbar"
pass "a contact line opens the web site in a window with toolbar"

focus_window "$IW"
xdotool key alt+z
wait_window_gone "Informationen" || fail "Alt+Z did not hide the information window"
xdotool windowraise "$WID"
click_at "$WID" 220 148
wait_exit "$APP_PID" 10 || fail "OK did not end the program"
sleep 1
[ "$(help_windows)" -eq 2 ] || fail "the help windows closed with the program"
xdotool search --onlyvisible --name "www.tovrik.example - Chromium" >/dev/null || fail "the web site's window closed with the program"
pass "browser windows outlive the program"
