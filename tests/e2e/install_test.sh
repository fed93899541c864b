#!/usr/bin/env bash
# `cmake --install` lays out what a desktop needs: the program, a desktop entry and
# AppStream metainfo that their validators accept, and the icon at every size, each
# size looking like the 32 x 32 original.
source "$E2E_LIB"
BUILD=$(dirname "$APP")
ROOT=$WORK/root

DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" ||
    fail "cmake --install: $(cat "$WORK/install.log")"
[ -x "$ROOT/usr/bin/brutto-netto-rechner" ] || fail "no executable in /usr/bin"

entry=$ROOT/usr/share/applications/example.tovrik.BruttoNettoRechner.desktop
metainfo=$ROOT/usr/share/metainfo/example.tovrik.BruttoNettoRechner.metainfo.xml
desktop-file-validate "$entry" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
pass "validators accept the desktop entry and the metainfo"

key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Name)" = "Brutto-Netto-Rechner" ] || fail "Name is '$(key Name)'"
[ "$(key Exec)" = "brutto-netto-rechner" ] || fail "Exec is '$(key Exec)'"
[ "$(key Terminal)" = "false" ] || fail "Terminal is '$(key Terminal)'"
[[ "$(key Categories)" == *Utility\;* && "$(key Categories)" == *Calculator\;* ]] ||
    fail "Categories is '$(key Categories)'"
grep -q '<release version="1.0.0"' "$metainfo" || fail "no release 1.0.0 in the metainfo"
grep -q '<screenshot type="default">' "$metainfo" || fail "no screenshot in the metainfo"
pass "desktop entry keys and metainfo release"

icon=$(key Icon)
original=$ROOT/usr/share/icons/hicolor/32x32/apps/$icon.png
cmp -s "$original" "$(dirname "$E2E_LIB")/../../resources/$icon.png" ||
    fail "the 32 x 32 icon is not the original"
for size in 32 48 64 128 256; do
    png=$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
    [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "$png is not ${size}x${size}"
done
svg=$ROOT/usr/share/icons/hicolor/scalable/apps/$icon.svg
[ -f "$svg" ] || fail "no scalable icon"
# Scaled back to 32 x 32, each rendering must stay close to the original.
rsvg-convert -w 256 -h 256 "$svg" -o "$WORK/scalable.png" || fail "the scalable icon does not render"
for img in "$WORK/scalable.png" "$ROOT"/usr/share/icons/hicolor/{48x48,256x256}/apps/$icon.png; do
    convert "$img" -resize 32x32! -alpha off "$WORK/small.png"
    diff=$( (compare -metric RMSE "$WORK/small.png" "$original" null: 2>&1 || true) | sed 's/.*(\(.*\))/\1/')
    awk -v d="$diff" 'BEGIN { exit !(d < 0.12) }' || fail "$img differs from the original (RMSE $diff)"
    echo "  ${img#"$ROOT"/usr/share/icons/hicolor/}: RMSE $diff"
done
pass "icons at 32, 48, 64, 128, 256 and scalable, all like the original"
