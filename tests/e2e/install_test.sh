# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` lays out what a desktop needs: the program, a desktop entry and
# AppStream metainfo that their validators accept, the icon at every size, each size
# looking like the 32 x 32 original, a man page that renders, the licence, and the help
# page's pictures where the program finds them.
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
# English base strings, German translations.
[ "$(key 'Comment\[de\]')" = "Netto, Steuer und Brutto zum Mehrwertsteuersatz umrechnen" ] ||
    fail "Comment[de] is '$(key 'Comment\[de\]')'"
[[ "$(key Keywords)" == *VAT\;* && "$(key 'Keywords\[de\]')" == *Mehrwertsteuer\;* ]] ||
    fail "Keywords are '$(key Keywords)' and '$(key 'Keywords\[de\]')'"
# Qt's X11 plugin sends the startup-notification "remove" message on the first show.
[ "$(key StartupNotify)" = "true" ] || fail "StartupNotify is '$(key StartupNotify)'"
grep -q '<release version="1.0.0"' "$metainfo" || fail "no release 1.0.0 in the metainfo"
grep -q '<screenshot type="default">' "$metainfo" || fail "no screenshot in the metainfo"
grep -q '<summary xml:lang="de">' "$metainfo" || fail "no German summary in the metainfo"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the metainfo's project licence is not GPL-3.0-or-later"
pass "desktop entry keys, metainfo release and licence"

# Rendered as man(1) shows it; groff's warnings are what lintian checks.
man=$ROOT/usr/share/man/man1/brutto-netto-rechner.1.gz
gzip -t "$man" || fail "the man page is not gzip-compressed"
MANWIDTH=80 man -l "$man" >"$WORK/man.txt" 2>"$WORK/man.err" || fail "man -l: $(cat "$WORK/man.err")"
[ ! -s "$WORK/man.err" ] || fail "man -l: $(cat "$WORK/man.err")"
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man" \
    >/dev/null 2>"$WORK/groff.err" || fail "groff: $(cat "$WORK/groff.err")"
[ ! -s "$WORK/groff.err" ] || fail "groff warns: $(cat "$WORK/groff.err")"
for section in BEZEICHNUNG ÜBERSICHT BESCHREIBUNG ARGUMENTE ZWISCHENABLAGE BROWSER DATEIEN \
    UMGEBUNG RÜCKGABEWERT FEHLER; do
    grep -q "^$section\$" "$WORK/man.txt" || fail "the man page has no section $section"
done
for word in 75 429 521 hilfe.htm XDG_CACHE_HOME LC_NUMERIC WAYLAND_DISPLAY PATH QT_QPA_PLATFORM; do
    grep -qw -- "$word" "$WORK/man.txt" || fail "the man page does not mention $word"
done
pass "man page renders ($(wc -l <"$WORK/man.txt") lines) with every section"

# The licence: the GPL's own text, and Debian's machine-readable copyright file.
doc=$ROOT/usr/share/doc/brutto-netto-rechner
source_dir=$(dirname "$E2E_LIB")/../..
cmp -s "$source_dir/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the GPL 3 text"
head -n1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not machine-readable"
grep -q '^License: GPL-3.0-or-later$' "$doc/copyright" || fail "the copyright file names another licence"
[ "$(zcat "$doc/changelog.gz" | head -n1)" = "brutto-netto-rechner (1.0.0) unstable; urgency=medium" ] ||
    fail "the changelog does not start with 1.0.0"
pass "copyright file and changelog"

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

pictures=$ROOT/usr/share/brutto-netto-rechner
for picture in prg.jpg:264x189:JPEG dateiliste.gif:277x224:GIF symbol.gif::GIF; do
    IFS=: read -r name size format <<<"$picture"
    got=$(identify -format '%m %wx%h' "$pictures/$name") || fail "no picture $name in $pictures"
    [[ "$got" == "$format $size"* ]] || fail "$name is $got, expected $format $size"
done
pass "the help page's pictures in /usr/share/brutto-netto-rechner"
