#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Page benchmark: how long the help page takes to show as the first, second and third
# page of a run, against two launches of the same browser on a fresh profile, to their
# load event: one with the flags the program gives it, one bare (--app alone); and the
# memory (PSS) of the browser's processes after 1, 3 and 5 pages of a run. Runs share one
# cache folder, as a user's runs do, so each run finds the profile the last one left.
# Rounds are interleaved, their order turning each round; the ratios are taken within
# each round. Besides the wall-clock time, the CPU time the browser's processes used
# until the page had loaded (bench/browser_cpu.sh), which the machine's load moves less.
# Prints figures and asserts nothing.
#   bench/page_bench.sh [RUNS (8)] [BUILD (build-release)] [EARLIER_DRIVER]
# EARLIER_DRIVER, a show_page_driver of an earlier version that opens one page per run,
# adds its first page to the rounds and the PSS of five such runs for comparison.
#
# While a page loads, this script only waits: on the driver's output with `read`, on the
# reference launches with `wait`. Anything it ran then would compete with the browser
# for the same cores.
set -euo pipefail
RUNS=${1:-8}
BUILD=$(realpath "${2:-build-release}")
EARLIER=${3:-}
BENCH=$(dirname "$(realpath "$0")")
BROWSER=${BNR_BROWSER:-/usr/bin/chromium}
export BNR_BROWSER=$BROWSER
WORK=$(mktemp -d)
PIDS=()
browser_pids() { pgrep -f -- "--user-data-dir=$WORK/" || true; }
finish() {
    local p
    p=$(browser_pids); [ -n "$p" ] && kill -9 $p 2>/dev/null
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap finish EXIT

Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp -noreset 8>"$WORK/display" 2>/dev/null &
PIDS+=($!)
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$WORK/display")" QT_QPA_PLATFORM=xcb

# The real help page, written by the program itself beside a copy of it.
cp "$BUILD/brutto-netto-rechner" "$WORK/"
BNR_BROWSER="$BENCH/../tests/e2e/stand_in_browser.py" XDG_CACHE_HOME=$WORK/c0 \
    "$WORK/brutto-netto-rechner" x >/dev/null 2>&1 &
app=$!
for _ in $(seq 200); do [ -s "$WORK/hilfe.htm" ] && break; sleep 0.05; done
sleep 0.5
kill "$app"; wait "$app" 2>/dev/null || true
PAGE=$WORK/hilfe.htm
[ -s "$PAGE" ] || { echo "no help page written" >&2; exit 1; }
URL=$(python3 -c 'import pathlib,sys; print(pathlib.Path(sys.argv[1]).as_uri())' "$PAGE")

# Total PSS in KiB of every process of the browsers started under $WORK.
pss() {
    local total=0 p v
    for p in $(browser_pids); do
        v=$(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup" 2>/dev/null || true)
        total=$((total + ${v:-0}))
    done
    echo "$total"
}
# Ends the browsers as closing their windows would: the main process asked to quit (its
# helpers, which name their --type, follow), so that the profile is left as a user
# leaves it. Killed if it dawdles.
end_browsers() {
    local p
    p=$(pgrep -f -- "--user-data-dir=$WORK/" | while read -r q; do
        grep -qz -- '--type=' "/proc/$q/cmdline" 2>/dev/null || echo "$q"
    done || true)
    [ -n "$p" ] && kill -TERM $p 2>/dev/null
    for _ in $(seq 200); do [ -z "$(browser_pids)" ] && return 0; sleep 0.05; done
    p=$(browser_pids); [ -n "$p" ] && kill -9 $p 2>/dev/null
    for _ in $(seq 100); do [ -z "$(browser_pids)" ] && return 0; sleep 0.05; done
}

CACHE=$WORK/cache
# One run of five help pages; notes the time of pages 1 to 3, and PSS after 1, 3 and 5,
# read a second after the page, when the browser has settled.
run_pages() {
    local n line
    coproc DRIVER { XDG_CACHE_HOME=$CACHE exec "$BUILD/show_page_driver" --step \
        "$PAGE" 0 "$PAGE" 0 "$PAGE" 0 "$PAGE" 0 "$PAGE" 0 2>/dev/null; }
    local driver=$DRIVER_PID out=${DRIVER[0]} in=${DRIVER[1]}
    for n in 1 2 3 4 5; do
        IFS= read -r line <&"$out" || break
        [[ $line =~ ^page\ ([123]):\ ([0-9]+)\ ms$ ]] &&
            echo "page${BASH_REMATCH[1]} ${BASH_REMATCH[2]}" >>"$WORK/figures"
        [ "$n" -gt 1 ] || echo "cpu_page1 $("$BENCH/browser_cpu.sh" "$CACHE/")" >>"$WORK/figures"
        case $n in 1 | 3 | 5) sleep 1; echo "pss$n $(pss)" >>"$WORK/figures" ;; esac
        [ "$n" -eq 5 ] || echo >&"$in"
    done
    exec {in}>&-
    wait "$driver" || true
    end_browsers
}

# Five runs of the earlier driver, one page each, all browsers left open: its first page,
# and the PSS of five pages as they were before.
run_earlier() {
    local n out
    for n in 1 2 3 4 5; do
        out=$(XDG_CACHE_HOME=$WORK/e$1 "$EARLIER" "$PAGE" 0 2>/dev/null) || true
        if [ "$n" -eq 1 ] && [[ $out =~ ^page\ 1:\ ([0-9]+)\ ms ]]; then
            echo "earlier1 ${BASH_REMATCH[1]}" >>"$WORK/figures"
            echo "cpu_earlier1 $("$BENCH/browser_cpu.sh" "$WORK/e$1/")" >>"$WORK/figures"
        fi
    done
    sleep 1
    echo "earlier5 $(pss)" >>"$WORK/figures"
    end_browsers
}

# A launch of the browser on a fresh profile; a failed one costs its figure, not the run.
run_launch() {
    local ms cpu
    read -r ms cpu < <("$BENCH/bare_launch.py" "$1" "$BROWSER" "$URL" "$WORK/$1$2" 2>/dev/null) ||
        return 0
    echo "$1 $ms" >>"$WORK/figures"
    echo "cpu_$1 $cpu" >>"$WORK/figures"
    rm -rf "$WORK/$1$2"
}

# A first run, not counted: the cache then holds a profile, as after any earlier run.
run_pages && sed -i '/^\(page\|pss\|cpu\)/d' "$WORK/figures"

jobs=(run_pages "run_launch same" "run_launch bare")
[ -z "$EARLIER" ] || jobs+=(run_earlier)
for round in $(seq "$RUNS"); do
    echo "round $round" >>"$WORK/figures"
    # Each round starts with another of them, so that none always runs on a warmer machine.
    for i in "${!jobs[@]}"; do
        ${jobs[(i + round) % ${#jobs[@]}]} "$round"
    done
    # The raw figures of the round, on standard error.
    echo "round $round: $(sed -n "/^round $round\$/,\$p" "$WORK/figures" | tail -n +2 | tr '\n' ' ')" >&2
done

python3 - "$WORK/figures" <<'PY'
import statistics, sys
rounds, figures = [], {}
for line in open(sys.argv[1]):
    key, value = line.split()
    if key == "round":
        rounds.append({})
        continue
    figures.setdefault(key, []).append(int(value))
    if rounds:
        rounds[-1].setdefault(key, int(value))
def summary(values):
    return (f"median {statistics.median(values):7.0f}  min {min(values):7.0f}  "
            f"max {max(values):7.0f}  (n={len(values)})")
def ratios(top, bottom):
    return [r[top] / r[bottom] for r in rounds if top in r and bottom in r and r[bottom]]
print("Help page until loaded, ms")
for key, name in [("same", "launch, same flags"), ("bare", "launch, bare --app"),
                  ("page1", "first page of a run"), ("page2", "second page"),
                  ("page3", "third page"), ("earlier1", "first page, earlier"),
                  ("cpu_same", "CPU, same flags"), ("cpu_bare", "CPU, bare --app"),
                  ("cpu_page1", "CPU, first page"), ("cpu_earlier1", "CPU, first, earlier")]:
    if key in figures:
        print(f"  {name:22} {summary(figures[key])}")
print("Ratios within each round: median [min .. max] (n)")
for top, bottom, name in [("page1", "same", "first page / same flags"),
                          ("page1", "bare", "first page / bare --app"),
                          ("page2", "same", "second page / same flags"),
                          ("page3", "same", "third page / same flags"),
                          ("page1", "earlier1", "first page / earlier"),
                          ("earlier1", "same", "earlier / same flags"),
                          ("cpu_page1", "cpu_same", "CPU, first page / same"),
                          ("cpu_page1", "cpu_bare", "CPU, first page / bare"),
                          ("cpu_page1", "cpu_earlier1", "CPU, first page / earlier")]:
    values = ratios(top, bottom)
    if values:
        print(f"  {name:26} {statistics.median(values):5.2f}  "
              f"[{min(values):.2f} .. {max(values):.2f}]  ({len(values)})")
    if top == "page1" and bottom == "bare" and values:
        print("  per round, first page / same flags, / bare --app:")
        print("    " + "  ".join(f"{r['page1'] / r['same']:.2f}/{r['page1'] / r['bare']:.2f}"
                                 for r in rounds if {"page1", "same", "bare"} <= r.keys()))
print("Browser PSS, MiB")
for key, name in [("pss1", "after 1 page"), ("pss3", "after 3 pages"), ("pss5", "after 5 pages"),
                  ("earlier5", "5 pages, earlier")]:
    if key in figures:
        print(f"  {name:22} {summary([v / 1024 for v in figures[key]])}")
if "pss1" in figures and "pss5" in figures:
    added = (statistics.median(figures["pss5"]) - statistics.median(figures["pss1"])) / 4 / 1024
    print(f"  added per later window {added:7.0f}")
if "earlier5" in figures:
    share = statistics.median(figures["pss5"]) / statistics.median(figures["earlier5"])
    print(f"  five pages now / earlier: {share:.0%}")
PY
