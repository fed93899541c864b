# The program as a native Wayland client of weston, nested in Xvfb through weston's
# X11 backend: typed keys and a click reach it, "Kopieren" makes the window go, and
# wl-paste reads the amount afterwards. Input goes to weston's X11 window, which
# forwards it to the focused Wayland client.
source "$E2E_LIB"
start_x
SOCKET=wayland-e2e
# kiosk-shell centres the fixed-size window on the output, so clicks can be aimed.
weston --backend=x11-backend.so --use-pixman --shell=kiosk-shell.so --idle-time=0 \
    --socket="$SOCKET" --width=640 --height=400 >"$WORK/weston.log" 2>&1 &
PIDS+=($!)
wait_until 5 test -S "$XDG_RUNTIME_DIR/$SOCKET" || fail "weston did not start: $(cat "$WORK/weston.log")"
WESTON=$(timeout 20 xdotool search --sync --classname weston | head -n1)

WAYLAND_DISPLAY=$SOCKET QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client LC_ALL=de_DE.UTF-8 start_app
# The window's top-left corner inside weston's output, a pixel inside its net field
# and the net field's "Kopieren", all inside weston's output.
X0=$(((640 - 256) / 2)); Y0=$(((400 - 162) / 2))
read -r x y < <(centre netto); NET="$((X0 + x)) $((Y0 + y))"
read -r x y < <(centre Command2); COPY_NET="$((X0 + x)) $((Y0 + y))"
pixel() { import -window "$WESTON" "$WORK/out.png" && convert "$WORK/out.png" -format "%[hex:p{$1,$2}]" info:; }
net_field_shown() { [ "$(pixel $NET)" = FFFFFF ]; }
net_field_gone() { ! net_field_shown; }
# The key releases the program has been handed, as its Wayland log shows them.
key_releases() { grep -c 'wl_keyboard@[0-9]*\.key(.*, 0)$' "$WORK/app.log" || true; }
typed_keys_arrived() { [ "$(key_releases)" -ge "$1" ]; }
has_logged() { grep -q "$1" "$WORK/app.log"; }
wait_until 10 net_field_shown || fail "the window did not appear on weston"
grep -q 'xdg_toplevel@[0-9]*\.set_title' "$WORK/app.log" || fail "the program is not a Wayland client"
pass "the window is shown by weston"

focus_window "$WESTON"
released=$(key_releases)
xdotool type --delay 50 "119"
# The click comes after the keys on the same connection, so it is handled after them.
wait_until 10 typed_keys_arrived $((released + 3)) || fail "the typed keys did not reach the program"
xdotool mousemove --window "$WESTON" $COPY_NET click 1
wait_until 5 has_logged 'xdg_toplevel@[0-9]*\.destroy()' || fail "the window stayed after Kopieren"
wait_until 5 net_field_gone || fail "the window is still on the output"
got=$(WAYLAND_DISPLAY=$SOCKET timeout 5 wl-paste --no-newline) || fail "wl-paste read nothing"
[ "$got" = "100,00" ] || fail "wl-paste read '$got', expected 100,00"
pass "Kopieren on Wayland: the window went, wl-paste reads 100,00"
