#!/usr/bin/env bash
# Counts the instructions each program executes from exec until its window has been
# mapped and painted (callgrind), for the calculator and the minimal Qt window. Unlike
# wall-clock time this does not move with the machine's load.
#   bench/instructions.sh [--gnome]
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${1:-}" = "--gnome" ] && export XDG_CURRENT_DESKTOP=GNOME || unset XDG_CURRENT_DESKTOP
command -v valgrind >/dev/null || { echo "needs valgrind" >&2; exit 1; }

tmp=$(mktemp -d); chmod 700 "$tmp"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$tmp/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$tmp/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$tmp"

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
