# Scaled screens: at QT_SCALE_FACTOR 2 (and a fractional 1.5) the window grows by the
# factor and every control's text stays inside its control. A text is clipped when its
# ink reaches the edge of the control's inner area.
source "$E2E_LIB"
start_x
# Fails unless the ink of every calculator control (lib.sh) in screenshot $1, taken at
# scale $2, keeps off the edges: all four for framed controls (inside their frame),
# right and bottom for labels.
check_unclipped() {
    local shot=$1 scale=$2 name kind x y w h
    while read -r name kind x y w h; do
        read -r x y w h < <(awk -v s="$scale" -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v k="$kind" \
            'BEGIN { i = (k == "L") ? 0 : int(3 * s); printf "%d %d %d %d\n", x*s+i, y*s+i, w*s-2*i, h*s-2*i }')
        # Ink is what is darker than mid-grey; a white border makes edge contact visible.
        read -r iw ih ix iy < <(convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage \
            -colorspace gray -threshold 45% -bordercolor white -border 1 -format '%@\n' info: |
            tr 'x+' '  ')
        [ "$iw" -gt 0 ] && [ "$ih" -gt 0 ] || fail "$name shows no text at scale $scale"
        [ $((ix + iw)) -le "$w" ] && [ $((iy + ih)) -le "$h" ] ||
            fail "$name is clipped at the right or bottom at scale $scale"
        if [ "$kind" != L ]; then
            [ "$ix" -ge 2 ] && [ "$iy" -ge 2 ] || fail "$name is clipped at the left or top at scale $scale"
        fi
    done <<<"$CALCULATOR_CONTROLS"
}

for scale in 2 1.5; do
    QT_SCALE_FACTOR=$scale LC_ALL=de_DE.UTF-8 start_app
    WID=$(wait_window "$TITLE") || fail "the window did not appear at scale $scale"
    focus_window "$WID"
    xdotool type --delay 30 "119"
    sleep 0.3
    want=$(awk -v s="$scale" 'BEGIN { printf "%dx%d", int(256*s + 0.5), int(162*s + 0.5) }')
    size=$(xwininfo -id "$WID" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    [ "$size" = "$want" ] || fail "window is $size at scale $scale, expected $want"
    import -window "$WID" "$WORK/scale-$scale.png"
    check_unclipped "$WORK/scale-$scale.png" "$scale"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    pass "scale $scale: window $size, no text clipped"
done
# Keep the screenshots for a look: HIGH_DPI_SHOTS=dir
[ -z "${HIGH_DPI_SHOTS:-}" ] || cp "$WORK"/scale-*.png "$HIGH_DPI_SHOTS"/
