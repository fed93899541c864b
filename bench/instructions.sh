#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Counts the instructions each program executes from exec until its window has been
# mapped and painted (callgrind), for the calculator and the minimal Qt window, and for
# an earlier version of the calculator if given. Unlike wall-clock time this does not
# move with the machine's load.
#   bench/instructions.sh [--gnome] [EARLIER]
set -euo pipefail
cd "$(dirname "$0")/.."
unset XDG_CURRENT_DESKTOP
earlier=
for arg in "$@"; do
    case $arg in
    --gnome) export XDG_CURRENT_DESKTOP=GNOME ;;
    *) earlier=$(realpath "$arg") ;;
    esac
done
command -v valgrind >/dev/null || { echo "needs valgrind" >&2; exit 1; }
timer=build-release/bench/launch_timer
for f in build-release/brutto-netto-rechner build-release/bench/minimal_window "$timer"; do
    [ -x "$f" ] || { echo "missing $f: build first" >&2; exit 1; }
done

tmp=$(mktemp -d); chmod 700 "$tmp"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$tmp/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$tmp/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$tmp"

# One uncounted start first. Under the GTK theme the first GTK client on a fresh X
# server asks it about GLX and leaves the answer on the root window (GDK_VISUALS); that
# costs about 140 M instructions, which would otherwise fall on whichever program is
# counted first. Every later start, as on a desktop, finds the answer there.
"$timer" build-release/bench/minimal_window >/dev/null

count() {
    valgrind --tool=callgrind --callgrind-out-file="$tmp/$2.%p" "$1" 2>/dev/null &
    local pid=$!
    for _ in $(seq 300); do xdotool search --onlyvisible --name . >/dev/null 2>&1 && break; sleep 0.2; done
    sleep 2 # the first paint, under valgrind's slowness
    callgrind_control -d "$pid" >/dev/null 2>&1 || true
    sleep 1
    kill "$pid"; wait "$pid" 2>/dev/null || true
    callgrind_annotate "$(ls "$tmp/$2".*.1 | head -n1)" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
}
p=$(count build-release/brutto-netto-rechner calc)
b=$(count build-release/bench/minimal_window base)
awk -v p="$p" -v b="$b" -v s="${XDG_CURRENT_DESKTOP:-plain X11}" 'BEGIN {
    printf "setting: %s\ninstructions to first paint: calculator %.1f M   minimal window %.1f M   ratio %.2f\n", s, p / 1e6, b / 1e6, p / b
}'
if [ -n "$earlier" ]; then
    e=$(count "$earlier" earlier)
    awk -v e="$e" -v p="$p" -v b="$b" 'BEGIN {
        printf "earlier version: %.1f M   ratio %.2f   this version to it: %+.1f M (%+.1f %%)\n", e / 1e6, e / b, (p - e) / 1e6, (p - e) * 100 / e
    }'
fi
