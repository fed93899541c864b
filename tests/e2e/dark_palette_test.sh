# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Both windows on a light and on a dark desktop palette (qt6ct's "darker" colour scheme,
# as a user of a dark theme outside KDE would have it): the information window keeps
# its blue web address and navy version where they are readable and otherwise takes
# the palette's colours, and a field that cannot be read shows red, readable text.
source "$E2E_LIB"
start_x
places >/dev/null
SCHEME=/usr/share/qt6ct/colors/darker.conf
[ -f "$SCHEME" ] || fail "qt6ct is not installed (scripts/setup.sh --test)"
mkdir -p "$WORK/config/qt6ct"
cat >"$WORK/config/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=$SCHEME
custom_palette=true
style=Fusion
CONF

# The text colour in a box of screenshot $1 ("WxH+X+Y" $2): of the colours there, the one
# that stands out most from the most common one (the background). Echoes
# "TEXT BACKGROUND CONTRAST" with the colours as #rrggbb.
ink() {
    convert "$1" -crop "$2" +repage -depth 8 txt:- | python3 -c '
import collections, re, sys
counts = collections.Counter(re.findall(r"#([0-9A-F]{6})", sys.stdin.read()))
def lum(h):
    c = [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    c = [x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4 for x in c]
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]
def contrast(a, b):
    la, lb = sorted((lum(a), lum(b)))
    return (lb + 0.05) / (la + 0.05)
bg = counts.most_common(1)[0][0]
text = max(counts, key=lambda c: contrast(c, bg))
print(f"#{text.lower()} #{bg.lower()} {contrast(text, bg):.2f}")'
}

# Whether the gross field of window $1, in a screenshot, shows a readable red: the error
# colour, readable on the field. WHY says what it shows.
gross_in_readable_red() {
    local text bg ratio x y w h
    import -window "$1" "$WORK/$name-calculator.png"
    # Inside the field's frame, one line of text high.
    read -r _ _ _ x y w h < <(grep '^Form1 brutto ' "$WORK/places")
    read -r text bg ratio < <(ink "$WORK/$name-calculator.png" "$((w - 5))x17+$((x + 2))+$((y + 4))")
    WHY="$name: unreadable gross is $text on $bg (contrast $ratio), not a readable red"
    python3 -c "import sys; sys.exit(not (int('${text:1:2}', 16) > int('${text:3:2}', 16) + 60 and $ratio >= 4.5))"
}

# Whether the information window $1, in a screenshot, shows the web address in colour
# $2 and the version in $3 ("readable": any colour with a contrast of at least 4.5, or 3
# for the palette's link). WHY says what it shows.
info_in_colours() {
    local text bg ratio
    import -window "$1" "$WORK/$name-info.png"
    read -r text bg ratio < <(ink "$WORK/$name-info.png" 110x14+64+120)
    WHY="$name: web address is $text on $bg (contrast $ratio), not $2"
    if [ "$2" = readable ]; then
        python3 -c "import sys; sys.exit(not $ratio >= 3)" || return 1
    else
        [ "$text" = "$2" ] || return 1
    fi
    read -r text bg ratio < <(ink "$WORK/$name-info.png" 110x14+64+144)
    WHY="$name: version is $text on $bg (contrast $ratio), not $3"
    if [ "$3" = readable ]; then
        python3 -c "import sys; sys.exit(not $ratio >= 4.5)"
    else
        [ "$text" = "$3" ]
    fi
}

# Shows both windows with the gross field holding "119a" and checks the colours;
# $1 names the run, $2 and $3 the web address's and the version's expected colour
# ("readable": any colour with a contrast of at least 4.5, or 3 for the palette's link).
# Each check waits until the window shows what it must, or fails at the deadline.
run() {
    local name=$1 web=$2 version=$3
    LC_ALL=de_DE.UTF-8 start_app
    local wid
    wid=$(wait_window "$TITLE") || fail "$name: the calculator did not appear"
    focus_window "$wid"
    xdotool type --delay 30 "119a"
    xdotool key Tab # the cursor would be the field's strongest ink
    wait_until 10 gross_in_readable_red "$wid" || fail "$WHY"
    press "$wid" Command4
    local iw
    iw=$(wait_window "$INFO_TITLE") || fail "$name: the information window did not appear"
    wait_until 10 info_in_colours "$iw" "$web" "$version" || fail "$WHY"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    pass "$name palette: web address and version readable, unreadable amount in readable red"
}

run light "#0000c0" "#000080"
XDG_CONFIG_HOME="$WORK/config" QT_QPA_PLATFORMTHEME=qt6ct run dark readable readable
# Keep the screenshots for a look: PALETTE_SHOTS=dir
[ -z "${PALETTE_SHOTS:-}" ] || cp "$WORK"/*-calculator.png "$WORK"/*-info.png "$PALETTE_SHOTS"/
