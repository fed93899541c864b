#!/usr/bin/env bash
# Page benchmark: how long the help page takes to show as the first, second and third
# page of a run, against a bare browser launch to its load event, and the memory (PSS)
# of the browser's processes after 1, 3 and 5 pages of a run. Rounds are interleaved.
# Prints figures and asserts nothing.
#   bench/page_bench.sh [RUNS (8)] [BUILD (build-release)] [EARLIER_DRIVER]
# EARLIER_DRIVER, a show_page_driver of an earlier version that opens one page per run,
# adds the PSS of five such runs for comparison.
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
end_browsers() {
    local p
    p=$(browser_pids); [ -n "$p" ] && kill -9 $p 2>/dev/null
    for _ in $(seq 100); do [ -z "$(browser_pids)" ] && return 0; sleep 0.05; done
}

# One run of five help pages; notes the time of pages 1 to 3 and PSS after 1, 3 and 5.
# PSS is read a second after the call returned, when the browser has settled.
run_pages() {
    local round=$1 log=$WORK/run.log n
    rm -f "$WORK/next" "$log"
    mkfifo "$WORK/next"
    XDG_CACHE_HOME=$WORK/c$round "$BUILD/show_page_driver" --step \
        "$PAGE" 0 "$PAGE" 0 "$PAGE" 0 "$PAGE" 0 "$PAGE" 0 <"$WORK/next" >"$log" 2>/dev/null &
    local driver=$!
    exec 9>"$WORK/next"
    for n in 1 2 3 4 5; do
        for _ in $(seq 1200); do grep -q "^page $n:" "$log" && break; sleep 0.05; done
        case $n in 1 | 3 | 5) sleep 1; echo "pss$n $(pss)" >>"$WORK/figures" ;; esac
        [ "$n" -eq 5 ] || echo >&9
    done
    exec 9>&-
    wait "$driver" || true
    sed -n 's/^page \([123]\): \([0-9]*\) ms/page\1 \2/p' "$log" >>"$WORK/figures"
    end_browsers
}

# Five runs of the earlier driver, one page each, all browsers left open: the PSS of
# five pages as they were before.
run_earlier() {
    local round=$1 n
    for n in 1 2 3 4 5; do
        XDG_CACHE_HOME=$WORK/e$round "$EARLIER" "$PAGE" 0 >/dev/null 2>&1 || true
    done
    sleep 1
    echo "earlier5 $(pss)" >>"$WORK/figures"
    end_browsers
}

run_bare() {
    local ms
    ms=$("$BENCH/bare_launch.py" "$BROWSER" "$URL" "$WORK/bare$1" 2>/dev/null) || return 0
    echo "bare $ms" >>"$WORK/figures"
}

for round in $(seq "$RUNS"); do
    # Alternate the order, so that neither side always runs on a warmer machine.
    if [ $((round % 2)) -eq 1 ]; then
        run_pages "$round"
        run_bare "$round"
    else
        run_bare "$round"
        run_pages "$round"
    fi
    [ -z "$EARLIER" ] || run_earlier "$round"
    # The raw figures so far, on standard error.
    echo "round $round: $(tr '\n' ' ' <"$WORK/figures")" >&2
done

python3 - "$WORK/figures" <<'PY'
import statistics, sys
figures = {}
for line in open(sys.argv[1]):
    key, value = line.split()
    figures.setdefault(key, []).append(int(value))
def summary(values):
    return (f"median {statistics.median(values):7.0f}  min {min(values):7.0f}  "
            f"max {max(values):7.0f}  (n={len(values)})")
bare = statistics.median(figures["bare"])
print("Help page until loaded, ms")
for key, name in [("bare", "bare browser launch"), ("page1", "first page of a run"),
                  ("page2", "second page"), ("page3", "third page")]:
    ratio = "" if key == "bare" else f"  {statistics.median(figures[key]) / bare:.2f}x bare"
    print(f"  {name:22} {summary(figures[key])}{ratio}")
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
