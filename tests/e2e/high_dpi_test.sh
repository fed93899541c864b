# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Scaled screens: at QT_SCALE_FACTOR 2 (and a fractional 1.5) the window grows by the
# factor and every control's text stays inside its control. A text is clipped when its
# ink reaches the edge of the control's inner area.
source "$E2E_LIB"
start_x
places >/dev/null
# Takes a screenshot of window $1 at scale $2 and checks that the ink of every
# calculator control (lib.sh's places, at scale 1) keeps off the edges: all four for
# framed controls (inside their frame), right and bottom for labels. WHY says what
# failed.
shows_unclipped() {
    local wid=$1 scale=$2 shot=$WORK/scale-$2.png window name kind x y w h
    import -window "$wid" "$shot"
    while read -r window name kind x y w h; do
        [ "$window" = Form1 ] || continue
        read -r x y w h < <(awk -v s="$scale" -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v k="$kind" \
            'BEGIN { i = (k == "L") ? 0 : int(3 * s); printf "%d %d %d %d\n", x*s+i, y*s+i, w*s-2*i, h*s-2*i }')
        # Ink is what is darker than mid-grey; a white border makes edge contact visible.
        read -r iw ih ix iy < <(convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage \
            -colorspace gray -threshold 45% -bordercolor white -border 1 -format '%@\n' info: |
            tr 'x+' '  ')
        WHY="$name shows no text at scale $scale"
        [ "$iw" -gt 0 ] && [ "$ih" -gt 0 ] || return 1
        WHY="$name is clipped at the right or bottom at scale $scale"
        [ $((ix + iw)) -le "$w" ] && [ $((iy + ih)) -le "$h" ] || return 1
        WHY="$name is clipped at the left or top at scale $scale"
        [ "$kind" = L ] || { [ "$ix" -ge 2 ] && [ "$iy" -ge 2 ]; } || return 1
    done <"$WORK/places"
}

for scale in 2 1.5; do
    QT_SCALE_FACTOR=$scale LC_ALL=de_DE.UTF-8 start_app
    WID=$(wait_window "$TITLE") || fail "the window did not appear at scale $scale"
    focus_window "$WID"
    xdotool type --delay 30 "119"
    want=$(awk -v s="$scale" 'BEGIN { printf "%dx%d", int(256*s + 0.5), int(162*s + 0.5) }')
    size=$(xwininfo -id "$WID" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    [ "$size" = "$want" ] || fail "window is $size at scale $scale, expected $want"
    # Until the typed amount and its results are drawn, some field shows no text.
    wait_until 10 shows_unclipped "$WID" "$scale" || fail "$WHY"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    pass "scale $scale: window $size, no text clipped"
done
# Keep the screenshots for a look: HIGH_DPI_SHOTS=dir
[ -z "${HIGH_DPI_SHOTS:-}" ] || cp "$WORK"/scale-*.png "$HIGH_DPI_SHOTS"/
