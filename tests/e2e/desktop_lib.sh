# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts that try the program on a desktop's own compositor, nested in
# Xvfb (after lib.sh and show_page_lib.sh): the compositor, the program started as that
# desktop starts it, and what the user must get on every desktop.
# Each script runs on a session bus of its own, for the accessibility bus and the
# compositors, which look for one.
VIEW="/usr/bin/python3 $E2E_DIR/atspi_view.py"
SOCKET=wayland-e2e
# The Xvfb the compositor's window lives in; input goes there.
HOST_DISPLAY=
# The compositor's Xwayland and its cookie, for X clients inside it.
XWAYLAND_DISPLAY=
XWAYLAND_AUTH=/dev/null
OUTPUT_WIDTH=1024
OUTPUT_HEIGHT=768

# The compositor's window in Xvfb, the one of the output's size, into COMPOSITOR_WINDOW.
compositor_window_shown() {
    COMPOSITOR_WINDOW=$(xwininfo -root -children |
        awk -v size="${OUTPUT_WIDTH}x$OUTPUT_HEIGHT" '$0 ~ " " size "\\+" { print $1; exit }')
    [ -n "$COMPOSITOR_WINDOW" ]
}

# Runs "$@" as an X client of the compositor's Xwayland.
inside() { DISPLAY=$XWAYLAND_DISPLAY XAUTHORITY=$XWAYLAND_AUTH "$@"; }

# GNOME's compositor. It picks its Xwayland display itself and says which in its log.
start_mutter() {
    HOST_DISPLAY=$DISPLAY
    MUTTER_DEBUG_DUMMY_MODE_SPECS=${OUTPUT_WIDTH}x$OUTPUT_HEIGHT mutter --nested --wayland \
        --wayland-display="$SOCKET" >"$WORK/compositor.log" 2>&1 &
    PIDS+=($!)
    wait_until 20 grep -q 'Using public X11 display' "$WORK/compositor.log" ||
        fail "mutter did not start: $(tail -n 5 "$WORK/compositor.log")"
    XWAYLAND_DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$WORK/compositor.log")
    XWAYLAND_AUTH=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.*)
    wait_until 10 compositor_window_shown || fail "mutter shows no window"
    DESKTOP=GNOME
}

# KDE's compositor. The binary bears a file capability that a container refuses to
# grant; a copy does without it. It tells the programs it starts its Xwayland display.
start_kwin() {
    HOST_DISPLAY=$DISPLAY
    cp "$(command -v kwin_wayland)" "$WORK/kwin_wayland"
    printf '#!/bin/sh\nprintf %%s "$DISPLAY" >"%s/xwayland.tmp" && mv "%s/xwayland.tmp" "%s/xwayland"\n' \
        "$WORK" "$WORK" "$WORK" >"$WORK/tell_display"
    chmod +x "$WORK/tell_display"
    "$WORK/kwin_wayland" --xwayland --x11-display "$HOST_DISPLAY" --socket "$SOCKET" \
        --width "$OUTPUT_WIDTH" --height "$OUTPUT_HEIGHT" --no-lockscreen \
        "$WORK/tell_display" >"$WORK/compositor.log" 2>&1 &
    PIDS+=($!)
    wait_until 20 test -s "$WORK/xwayland" ||
        fail "kwin_wayland did not start: $(grep -v i18n "$WORK/compositor.log" | tail -n 5)"
    XWAYLAND_DISPLAY=$(cat "$WORK/xwayland")
    wait_until 10 compositor_window_shown || fail "kwin_wayland shows no window"
    DESKTOP=KDE
}

# Runs the JavaScript $2 in KWin under the name $1, which no other script may have had
# (KWin loads a name once); what it prints goes to KWin's log. windows() lists the
# windows: KWin 6 calls that workspace.windowList(), KWin 5 workspace.clientList().
kwin_script() {
    printf '%s\n%s' 'function windows() { return workspace.windowList ? workspace.windowList() : workspace.clientList(); }' \
        "$2" >"$WORK/$1.js"
    gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.loadScript "$WORK/$1.js" "$1" >/dev/null &&
        gdbus call --session --dest org.kde.KWin --object-path /Scripting \
            --method org.kde.kwin.Scripting.start >/dev/null
}

# Starts the program as the desktop starts it: no platform chosen, both displays there.
start_on_desktop() {
    env -u QT_QPA_PLATFORM DISPLAY="$XWAYLAND_DISPLAY" XAUTHORITY="$XWAYLAND_AUTH" \
        WAYLAND_DISPLAY="$SOCKET" XDG_CURRENT_DESKTOP="$DESKTOP" XDG_SESSION_TYPE=wayland \
        WAYLAND_DEBUG=client QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=de_DE.UTF-8 \
        "$APP" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    PIDS+=($APP_PID)
}

# The calculator's Brutto field has the focus once the window is up; keys typed into
# the compositor's window reach it.
type_keys() {
    DISPLAY=$HOST_DISPLAY xdotool windowfocus --sync "$COMPOSITOR_WINDOW" 2>/dev/null || true
    DISPLAY=$HOST_DISPLAY xdotool "$@"
}

# The net and tax fields as a screen reader reads them, as "net/tax".
amounts_read() {
    $VIEW brutto-netto-rechner 5 2>/dev/null | awk -F'|' '
        $1 == "  text " && ($2 == " Netto " || $2 == " Steuer ") { gsub(/ /, "", $3); v[$2] = $3 }
        END { print v[" Netto "] "/" v[" Steuer "] }'
}
amounts_are() { [ "$(amounts_read)" = "$1" ]; }

# How many applications screen readers are shown for pid $1.
applications_of() {
    /usr/bin/python3 -c '
import sys, pyatspi
print(sum(1 for a in pyatspi.Registry.getDesktop(0) if a is not None and a.get_process_id() == int(sys.argv[1])))' "$1"
}

no_application_of() { [ "$(applications_of "$1")" = 0 ]; }

# The typing, the keyboard copy, the clipboard after the window has gone, its holder
# unseen by screen readers and ending when another program copies, and one application
# for screen readers while the window shows.
check_calculator() {
    wait_until 10 amounts_are / || fail "screen readers do not see the calculator: $($VIEW brutto-netto-rechner 1 2>&1 | head -n 3)"
    [ "$(applications_of "$APP_PID")" = 1 ] ||
        fail "screen readers see $(applications_of "$APP_PID") applications of the program"
    pass "screen readers see the program once"
    type_keys type --delay 50 119
    wait_until 10 amounts_are 100,00/19,00 || fail "119 gave '$(amounts_read)', expected 100,00 19,00"
    pass "119 in Brutto gives 100,00 and 19,00"
    type_keys key --delay 50 Tab Tab Tab Tab Tab space
    wait_until 5 calculator_gone || fail "the window stayed after Tab x5, Space"
    local got
    got=$(WAYLAND_DISPLAY=$SOCKET timeout 5 wl-paste --no-newline) || fail "wl-paste read nothing"
    [ "$got" = "100,00" ] || fail "wl-paste read '$got', expected 100,00"
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended before anyone else took the clipboard"
    pass "Tab x5, Space: the window went, wl-paste reads 100,00"
    wait_until 5 no_application_of "$APP_PID" ||
        fail "screen readers still see $(applications_of "$APP_PID") application(s) of the clipboard's holder"
    pass "the clipboard's holder is no application for screen readers"
    printf 'other' | WAYLAND_DISPLAY=$SOCKET wl-copy --foreground &
    PIDS+=($!)
    wait_exit "$APP_PID" 5 || fail "the program still holds the clipboard after wl-copy"
    pass "wl-copy by another program ends the holder"
}
has_logged() { grep -q "$1" "$WORK/app.log"; }
# A Wayland client's window has gone once it destroyed it, an X client's once Xwayland
# shows it no more.
calculator_gone() {
    if has_logged 'xdg_toplevel[@#][0-9]*\.set_title'; then
        has_logged 'xdg_toplevel[@#][0-9]*\.destroy()'
    else
        inside search_windows --name "^$TITLE\$" && [ -z "$FOUND_WINDOWS" ]
    fi
}

# "Hilfe" pressed as a screen reader does; the help page's window on Xwayland into
# PAGE_WINDOW.
press_hilfe() {
    $VIEW --object brutto-netto-rechner "push button" "Hilfe anzeigen" press >/dev/null ||
        fail "could not press Hilfe"
    wait_until 60 help_window_shown || fail "no window shows the help page on Xwayland"
}
# A browser started ahead of a page, without a window, that has taken its profile: the
# press then opens the page's window in it (a younger one gives way to a fresh start).
started_ahead() {
    local pid lock
    pid=$(pgrep -o -f -- "--user-data-dir=$PROFILES/.*--silent-launch") || return 1
    for lock in "$PROFILES"/*/SingletonLock; do
        [[ "$(readlink "$lock")" == *-"$pid" ]] && return 0
    done
    return 1
}
# A help page's window that is not one of PAGE_WINDOWS_BEFORE.
help_window_shown() {
    inside search_windows --name "^Tovrik's Netto-Brutto-Rechner" || return 1
    PAGE_WINDOW=$(grep -vxF "${PAGE_WINDOWS_BEFORE:-}" <<<"$FOUND_WINDOWS" | head -n1)
    [ -n "$PAGE_WINDOW" ]
}
# The frame the user sees around X client window $1, as "X Y WIDTH HEIGHT": the window
# manager's own frame window may reach further out, with borders one cannot see.
frame_of() {
    local geo left=0 right=0 top=0 bottom=0
    # Without an id xwininfo would wait for a click on a window.
    [ -n "$1" ] || return 1
    geo=$(inside xwininfo -id "$1")
    if [[ "$(inside xprop -id "$1" _NET_FRAME_EXTENTS)" =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+) ]]; then
        left=${BASH_REMATCH[1]} right=${BASH_REMATCH[2]} top=${BASH_REMATCH[3]} bottom=${BASH_REMATCH[4]}
    fi
    echo "$(($(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geo") - left))" \
        "$(($(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geo") - top))" \
        "$(($(sed -n 's/.*Width: *//p' <<<"$geo") + left + right))" \
        "$(($(sed -n 's/.*Height: *//p' <<<"$geo") + top + bottom))"
}
# The top-left corner of that frame, as "X Y".
visible_frame() { frame_of "$1" | cut -d' ' -f1,2; }
# The calculator's frame as the compositor has it, as "X Y WIDTH HEIGHT". On Plasma the
# calculator is a Wayland client, which only KWin knows where it put.
calculator_frame() {
    if [ "$DESKTOP" = KDE ]; then
        local id=f${EPOCHREALTIME/[.,]/}
        kwin_script "$id" "windows().forEach(function (c) {
            if (c.caption == \"$TITLE\") { var g = c.frameGeometry;
                print('[$id:' + g.x + ' ' + g.y + ' ' + g.width + ' ' + g.height + ']'); } });
            print('[$id:end]');" || return 1
        wait_until 5 grep -q "\[$id:end\]" "$WORK/compositor.log" || return 1
        grep -o "\[$id:[0-9 ]*\]" "$WORK/compositor.log" | sed 's/.*:\(.*\)]/\1/'
    else
        frame_of "$(inside visible_windows --name "^$TITLE\$" | head -n1)"
    fi
}
# True if the rectangles $1 and $2 ("X Y WIDTH HEIGHT") share no pixel.
apart() {
    local ax ay aw ah bx by bw bh
    read -r ax ay aw ah <<<"$1"
    read -r bx by bw bh <<<"$2"
    ((ax + aw <= bx || bx + bw <= ax || ay + ah <= by || by + bh <= ay))
}
# Checks that the frame the user sees around window $1 has its top-left corner at the
# output's.
at_output_corner() {
    [ "$(visible_frame "$1")" = "0 0" ] ||
        fail "the help window's frame is at $(visible_frame "$1"), not at the top-left corner"
}
# True if the frame of window $1 is a step of 32 down and right of FIRST_FRAME.
cascaded_from() {
    local x y
    read -r x y <<<"$FIRST_FRAME"
    [ "$(visible_frame "$1")" = "$((x + 32)) $((y + 32))" ]
}

# Fails if the compositor has maximised window $1 (the $2 help window) in any direction.
# A window is maximised as it appears, before the browser has the page, so the state
# read once the page is there is the one the user gets.
check_not_maximised() {
    local state
    state=$(inside xprop -id "$1" _NET_WM_STATE)
    ! grep -q MAXIMIZED <<<"$state" || fail "the $2 help window is maximised: $state"
}

# "Hilfe": the page's window has its top-left corner at the output's top-left, the
# browser keeps its own accessibility bridge, and a second page's window cascades.
check_help() {
    start_on_desktop
    wait_until 10 amounts_are / || fail "the calculator did not come up again"
    # The keyboard focus rests on Hilfe first, as before a press of Enter: the browser
    # starts ahead of the press, without a window, and the press only opens the page's
    # window in it, which must come where a browser started with the page puts it.
    $VIEW --object brutto-netto-rechner "push button" "Hilfe anzeigen" SetFocus >/dev/null ||
        fail "could not put the focus on Hilfe"
    wait_until 10 started_ahead || fail "the focus resting on Hilfe started no browser"
    ! help_window_shown || fail "a browser window came before the press"
    press_hilfe
    at_output_corner "$PAGE_WINDOW"
    check_not_maximised "$PAGE_WINDOW" first
    pass "Hilfe shows the page at the output's top-left corner, not maximised"
    local browser
    browser=$(inside xprop -id "$PAGE_WINDOW" _NET_WM_PID | awk '{ print $3 }')
    [ -r "/proc/$browser/environ" ] || fail "no browser process for the page's window"
    ! tr '\0' '\n' <"/proc/$browser/environ" | grep -q '^NO_AT_BRIDGE=' ||
        fail "the browser inherited NO_AT_BRIDGE"
    pass "the browser keeps its accessibility bridge"

    # A second "Hilfe" while the first page is open: a window of that browser, its frame a
    # step down and right of the first one's, not maximised. It comes where the desktop
    # puts new windows and is moved there as soon as the browser has it.
    local first=$PAGE_WINDOW
    PAGE_WINDOWS_BEFORE=$first press_hilfe
    FIRST_FRAME=$(visible_frame "$first")
    wait_until 10 cascaded_from "$PAGE_WINDOW" ||
        fail "the second help window's frame is at $(visible_frame "$PAGE_WINDOW"), the first's at $FIRST_FRAME"
    check_not_maximised "$PAGE_WINDOW" second
    pass "a second Hilfe shows the page a step down and right of the first: frames $(frame_of "$first"), $(frame_of "$PAGE_WINDOW")"
}

# True once a screenshot shows the help page's ground (#FFFFCC) over a third of the area
# of the frame $1 ("X Y WIDTH HEIGHT"): the compositor has stopped fading it in.
page_ground_shown() {
    local width height
    read -r _ _ width height <<<"$1"
    screenshot "$WORK/page.png" &&
        [ "$(convert "$WORK/page.png" -fill black +opaque '#FFFFCC' -fill white -opaque '#FFFFCC' \
            -format '%[fx:int(w*h*mean)]' info:)" -gt $((width * height / 3)) ]
}

# The first help page on a large output (set OUTPUT_WIDTH and OUTPUT_HEIGHT before the
# compositor starts, and SCREEN_SIZE for a screenshot of all of it): at the top-left
# corner and not maximised. The browser's own size is nearly the output's height there,
# which KWin maximised vertically. With "beside" (where the compositor puts the
# calculator further from the corner than the page is wide) the page leaves the
# calculator in sight: five sixths of the output's width hid the one KWin puts in the
# middle.
check_first_page() {
    start_on_desktop
    wait_until 10 amounts_are / || fail "screen readers do not see the calculator"
    press_hilfe
    at_output_corner "$PAGE_WINDOW"
    check_not_maximised "$PAGE_WINDOW" first
    pass "on ${OUTPUT_WIDTH}x$OUTPUT_HEIGHT the first help page is at the top-left corner, not maximised"
    local calculator page
    calculator=$(calculator_frame) page=$(frame_of "$PAGE_WINDOW")
    [ -n "$calculator" ] || fail "the compositor has no frame for the calculator"
    # Keep a screenshot for a look: FIRST_PAGE_SHOTS=dir
    if [ -n "${FIRST_PAGE_SHOTS:-}" ]; then
        wait_until 10 page_ground_shown "$page" || fail "the help page is not painted at $page"
        cp "$WORK/page.png" "$FIRST_PAGE_SHOTS/first-page-$DESKTOP-${OUTPUT_WIDTH}x$OUTPUT_HEIGHT.png"
    fi
    if [ "${1:-}" = beside ]; then
        apart "$calculator" "$page" ||
            fail "the first help page's frame ($page) lies over the calculator's ($calculator)"
        pass "the first help page's frame ($page) leaves the calculator's ($calculator) in sight"
    else
        pass "the calculator's frame is at $calculator, the first help page's at $page"
    fi
}
