#!/usr/bin/env bash
# Interleaved start-up runs of the calculator and of a minimal Qt window under a
# private Xvfb: median milliseconds from exec to window mapped, median peak RSS,
# and their ratios. Prints figures only.
#   bench/run.sh [RUNS] [--gnome]     (build first: ./test or scripts/setup.sh --test)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
[ "${2:-}" = "--gnome" ] && export XDG_CURRENT_DESKTOP=GNOME || unset XDG_CURRENT_DESKTOP
timer=build-release/bench/launch_timer
prog=build-release/brutto-netto-rechner
base=build-release/bench/minimal_window
for f in "$timer" "$prog" "$base"; do [ -x "$f" ] || { echo "missing $f: build first" >&2; exit 1; }; done

tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$tmp/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$tmp/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$tmp"
chmod 700 "$tmp"

# One warm-up each, so both start from the same page cache.
"$timer" "$prog" >/dev/null; "$timer" "$base" >/dev/null
for _ in $(seq "$runs"); do
    "$timer" "$prog" >>"$tmp/prog"
    "$timer" "$base" >>"$tmp/base"
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
pm=$(cut -d' ' -f1 "$tmp/prog" | median); bm=$(cut -d' ' -f1 "$tmp/base" | median)
pr=$(cut -d' ' -f2 "$tmp/prog" | median); br=$(cut -d' ' -f2 "$tmp/base" | median)
echo "setting:            ${XDG_CURRENT_DESKTOP:-plain X11}, $runs runs each, interleaved"
awk -v pm="$pm" -v bm="$bm" -v pr="$pr" -v br="$br" 'BEGIN {
    printf "start-up (ms):      calculator %.1f   minimal window %.1f   ratio %.2f\n", pm, bm, pm / bm
    printf "peak RSS (MiB):     calculator %.1f   minimal window %.1f   ratio %.2f\n", pr / 1024, br / 1024, pr / br
}'
printf 'executable (KiB):   %d\n' "$(( $(stat -c %s "$prog") / 1024 ))"
