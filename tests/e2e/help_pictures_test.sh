# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The help page shows its three pictures in the real browser, wherever the program writes
# it: beside itself in a build folder, where the build drew them, and, for a program laid
# out as installed in a folder that is not the user's, in the user's cache beside links
# to the installed pictures. The browser the program drives is a stand-in that notes the
# page; the page is then loaded in real Chromium, which reports each picture's size.
source "$E2E_LIB"
BUILD=$(dirname "$APP")
[ -x /usr/bin/chromium ] || fail "chromium is not installed (scripts/setup.sh --test)"
start_x

install -D -m 755 "$E2E_DIR/stand_in_browser.py" "$WORK/fakebin/chromium"
export BNR_BROWSER=$WORK/fakebin/chromium STAND_IN_LOG=$WORK/browser.log
export HOME=$WORK/home XDG_CACHE_HOME=$WORK/home/cache
PICTURES=(prg.jpg dateiliste.gif symbol.gif)

# Runs program $1 with an argument, so it writes and shows the page, and ends it once
# the calculator is up; the page it showed into PAGE.
show_help_of() {
    rm -f "$STAND_IN_LOG"
    "$1" --hilfe >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    PIDS+=($APP_PID)
    local wid
    wid=$(wait_window "$TITLE" 30) || fail "the calculator did not appear after the help page"
    press "$wid" Command1
    wait_exit "$APP_PID" 5 || fail "OK did not end the program"
    IFS='|' read -r _ PAGE _ <"$STAND_IN_LOG"
    [ -f "$PAGE" ] || fail "no page was shown: $(cat "$STAND_IN_LOG")"
}
# The pictures' natural sizes as real Chromium loads page $1, on one line.
sizes_in_browser() {
    /usr/bin/python3 "$E2E_DIR/page_pictures.py" /usr/bin/chromium "$WORK/profile" \
        "file://$1" | tr '\n' ' '
}
# The page and how its pictures were sized; a broken picture is 0x0. The icon's size is
# the drawing's own.
check_pictures() {
    local sizes icon
    sizes=$(sizes_in_browser "$1")
    icon=$(identify -format '%wx%h' "$BUILD/symbol.gif")
    [ "$sizes" = "264x189 277x224 $icon " ] ||
        fail "the browser shows the pictures of $1 as '$sizes', expected 264x189 277x224 $icon"
}

# A build folder of the user's: program and pictures side by side, as the build makes them.
mkdir "$WORK/build"
cp "$APP" "${PICTURES[@]/#/$BUILD/}" "$WORK/build/"
show_help_of "$WORK/build/$(basename "$APP")"
[ "$PAGE" = "$WORK/build/hilfe.htm" ] || fail "the page went to $PAGE, not beside the program"
check_pictures "$PAGE"
pass "build folder: the page beside the program shows its three pictures"

# Laid out as installed (bin/ and share/brutto-netto-rechner/), in a folder that belongs to
# someone else: the page goes to the cache, with links to the installed pictures.
PREFIX=$WORK/prefix
mkdir -p "$PREFIX/bin" "$PREFIX/share/brutto-netto-rechner"
cp "$APP" "$PREFIX/bin/"
cp "${PICTURES[@]/#/$BUILD/}" "$PREFIX/share/brutto-netto-rechner/"
chown nobody "$PREFIX/bin"
show_help_of "$PREFIX/bin/$(basename "$APP")"
CACHED=$XDG_CACHE_HOME/brutto-netto-rechner
[ "$PAGE" = "$CACHED/hilfe.htm" ] || fail "the page went to $PAGE, not to the cache"
[ ! -e "$PREFIX/bin/hilfe.htm" ] || fail "the page was written into another user's folder"
for p in "${PICTURES[@]}"; do
    [ "$(readlink "$CACHED/$p")" = "$PREFIX/share/brutto-netto-rechner/$p" ] ||
        fail "$CACHED/$p is no link to the installed picture: $(ls -l "$CACHED/$p" 2>&1)"
done
check_pictures "$PAGE"
pass "installed: the page in the cache shows the installed pictures through links"
