#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The help page when the pointer has rested on "Hilfe" before the click, which lets the
# program start its browser early: from the click to the page's window in sight, after a
# rest of 0, 0.2 and 0.4 s, and for a second "Hilfe" of the same run, against a bare
# launch of the same browser on the same file (its profile and --app alone), timed the
# same way. Also what an early browser that is never used costs: its memory (PSS) five
# seconds after the rest, the CPU time its processes used in all, when it ended, and
# whether any window came into sight meanwhile. Runs share one cache folder, as a user's
# runs do, so each finds the profile the last one left; the bare launch keeps its own
# profile likewise. Rounds are interleaved, their order turning each round; the ratios
# are taken within each round. Prints figures and asserts nothing.
#   bench/page_intent_bench.sh [RUNS (5)] [BUILD (build-release)] [RESTS ("0 0.2 0.4")]
# RESTS, the rests in seconds, each a run of every round.
#
# Windows are timed on X events (bench/window_wait.py), not by polling: a poll every few
# milliseconds would compete with the browser for the same cores.
set -euo pipefail
RUNS=${1:-5}
BUILD=$(realpath "${2:-build-release}")
read -r -a RESTS <<<"${3:-0 0.2 0.4}"
BENCH=$(dirname "$(realpath "$0")")
BROWSER=${BNR_BROWSER:-/usr/bin/chromium}
export BNR_BROWSER=$BROWSER
# What the unused browser's figures are read under; the program's default is 30 s.
UNUSED_MS=8000
CALC="Tovrik's Brutto-Netto-Rechner"
HELP="Tovrik's Netto-Brutto-Rechner"
WORK=$(mktemp -d)
chmod 700 "$WORK"
PIDS=()
browser_pids() { pgrep -f -- "--user-data-dir=$WORK/" || true; }
finish() {
    local p
    p=$(browser_pids)
    [ -z "$p" ] || kill -9 $p 2>/dev/null || true
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap finish EXIT

# A home, runtime folder and cache of our own: nothing of the user's desktop reaches the
# program or the browsers, and nothing they write stays behind.
mkdir "$WORK/home" "$WORK/prog"
export HOME=$WORK/home XDG_RUNTIME_DIR=$WORK LANG=C.UTF-8
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY \
    XDG_CURRENT_DESKTOP
CACHE=$WORK/cache
export XDG_CACHE_HOME=$CACHE

Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp -noreset 8>"$WORK/display" 2>/dev/null &
PIDS+=($!)
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$WORK/display")" QT_QPA_PLATFORM=xcb

# A copy of the program in a folder of its own, so that its help page is written there
# and not into the build; the bare launch shows that same file.
PROG=$WORK/prog/brutto-netto-rechner
cp "$BUILD/brutto-netto-rechner" "$PROG"
PAGE=$WORK/prog/hilfe.htm
URL=$(python3 -c 'import pathlib,sys; print(pathlib.Path(sys.argv[1]).as_uri())' "$PAGE")
BARE=("$BROWSER" "--user-data-dir=$WORK/bare")
[ "$(id -u)" -ne 0 ] || BARE+=(--no-sandbox)
BARE+=("--app=$URL")

# "Hilfe" and "OK" where the program itself says they are (AT-SPI, on an X server and a
# session bus of their own), as the end-to-end scripts find them.
env -u DISPLAY timeout 90 dbus-run-session -- /usr/bin/python3 \
    "$BENCH/../tests/e2e/atspi_view.py" --places "$PROG" brutto-netto-rechner >"$WORK/places" 2>/dev/null
centre() {
    awk -F'|' -v name="$1" '$1 == "push button" && $2 == name {
        split($3, b, " "); print int(b[1] + b[3] / 2), int(b[2] + b[4] / 2); found = 1 }
        END { exit !found }' "$WORK/places"
}
# The calculator is moved to the screen's right edge, clear of the browser's windows,
# which start at the top-left corner.
LEFT=1000
read -r x y < <(centre "Hilfe anzeigen") || { echo "no Hilfe in the program's window" >&2; exit 1; }
HILFE=("$((LEFT + x))" "$y")
read -r x y < <(centre "OK, Programm beenden") || { echo "no OK in the program's window" >&2; exit 1; }
OK=("$((LEFT + x))" "$y")
# Where the pointer waits: on no window of the program's or the browser's.
AWAY=(900 600)

wait_for() {
    local n
    for n in $(seq "$(($1 * 20))"); do "${@:2}" && return 0; sleep 0.05; done
    return 1
}
calculator_shown() { xdotool search --onlyvisible --name "^$CALC\$" >/dev/null 2>&1; }
program_ended() { ! kill -0 "$APP" 2>/dev/null; }
browsers_ended() { [ -z "$(browser_pids)" ]; }
a_browser() { [ "$(instances)" -gt 0 ]; }
# The main browser processes on the program's profiles (not their helpers).
instances() {
    local p n=0
    for p in $(pgrep -f -- "--user-data-dir=$CACHE/" || true); do
        grep -qa -- '--type=' "/proc/$p/cmdline" 2>/dev/null || n=$((n + 1))
    done
    echo "$n"
}

# Ends the browsers as closing their windows would: the main processes asked to quit (the
# helpers, which name their --type, follow), so that each profile is left as a user
# leaves it. Killed if they dawdle.
end_browsers() {
    local p
    p=$(browser_pids | while read -r q; do
        grep -qaz -- '--type=' "/proc/$q/cmdline" 2>/dev/null || echo "$q"
    done || true)
    [ -z "$p" ] || kill -TERM $p 2>/dev/null || true
    wait_for 10 browsers_ended && return 0
    p=$(browser_pids)
    [ -z "$p" ] || kill -9 $p 2>/dev/null || true
    wait_for 5 browsers_ended || true
}

# Starts the program with the pointer away from it and moves its window to the right
# edge; APP holds its pid.
start_program() {
    xdotool mousemove "${AWAY[@]}"
    "$@" "$PROG" >>"$WORK/app.log" 2>&1 &
    APP=$!
    wait_for 30 calculator_shown || { echo "the calculator did not show" >&2; exit 1; }
    xdotool search --onlyvisible --name "^$CALC\$" windowmove --sync "$LEFT" 0
}
end_program() {
    xdotool mousemove "${OK[@]}" click 1
    wait_for 10 program_ended || kill -9 "$APP" 2>/dev/null || true
    wait "$APP" 2>/dev/null || true
    end_browsers
}

# A figure from window_wait.py, or none when no window came.
note() { [ "$2" = none ] || echo "$1 $2" >>"$WORK/figures"; }

# The bare launch: its own profile, kept from one round to the next.
run_bare() {
    note bare "$("$BENCH/window_wait.py" "$HELP" run "${BARE[@]}" || true)"
    end_browsers
}

# The pointer onto "Hilfe", a rest of $1 seconds, the click; then, a second later when
# the browser has settled, a second click on "Hilfe".
run_rest() {
    start_program
    note "rest$1" "$("$BENCH/window_wait.py" "$HELP" move "${HILFE[@]}" rest "$1" click || true)"
    sleep 1
    note later "$("$BENCH/window_wait.py" "$HELP" click || true)"
    echo "instances$1 $(instances)" >>"$WORK/figures"
    end_program
}

# A rest on "Hilfe" and the pointer taken away: the browser's memory five seconds after
# the rest, its CPU time until it ends (read every 0.2 s, the last reading before it
# ended), when it ended, and whether any window came into sight until then.
run_unused() {
    local ready=$WORK/ready start cpu=0 reading now=0 watcher
    rm -f "$ready"
    start_program env BNR_UNUSED_BROWSER_MS=$UNUSED_MS
    "$BENCH/window_wait.py" --ready "$ready" --timeout $((UNUSED_MS / 1000 + 20)) "" >"$WORK/shown" &
    watcher=$!
    wait_for 10 test -e "$ready"
    xdotool mousemove "${HILFE[@]}"
    start=${EPOCHREALTIME//[.,]/}
    sleep 0.4
    xdotool mousemove "${AWAY[@]}"
    if wait_for 10 a_browser; then
        sleep "$(awk -v s="$start" -v n="${EPOCHREALTIME//[.,]/}" 'BEGIN { t = 5.4 - (n - s) / 1e6; print (t > 0 ? t : 0) }')"
        echo "pss_unused $(pss)" >>"$WORK/figures"
        while a_browser && [ "$now" -lt $(((UNUSED_MS + 30000) * 1000)) ]; do
            # A reading taken while the processes are being ended misses those gone.
            reading=$("$BENCH/browser_cpu.sh" "$CACHE/")
            [ "$reading" -le "$cpu" ] || cpu=$reading
            sleep 0.2
            now=$((${EPOCHREALTIME//[.,]/} - start))
        done
        echo "cpu_unused $cpu" >>"$WORK/figures"
        a_browser || echo "ended_unused $((now / 1000))" >>"$WORK/figures"
    else
        echo "started_unused 0" >>"$WORK/figures"
    fi
    kill "$watcher" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
    # Any window in sight since the rest began counts, whenever it came.
    [ -s "$WORK/shown" ] && [ "$(cat "$WORK/shown")" != none ] &&
        echo "shown_unused 1" >>"$WORK/figures" || echo "shown_unused 0" >>"$WORK/figures"
    end_program
}

# Total PSS in KiB of every process of the browsers on the program's profiles.
pss() {
    local total=0 p v
    for p in $(pgrep -f -- "--user-data-dir=$CACHE/" || true); do
        v=$(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup" 2>/dev/null || true)
        total=$((total + ${v:-0}))
    done
    echo "$total"
}

# A first run of each, not counted: the program writes the help page, and both profiles
# exist afterwards, as after any earlier run.
run_rest 0
run_bare
: >"$WORK/figures"

jobs=(run_bare run_unused)
for rest in "${RESTS[@]}"; do jobs+=("run_rest $rest"); done
for round in $(seq "$RUNS"); do
    echo "round $round" >>"$WORK/figures"
    # Each round starts with another of them, so that none always runs on a warmer machine.
    for i in "${!jobs[@]}"; do
        ${jobs[(i + round) % ${#jobs[@]}]}
    done
    echo "round $round: $(sed -n "/^round $round\$/,\$p" "$WORK/figures" | tail -n +2 | tr '\n' ' ')" >&2
done

python3 - "$WORK/figures" "$UNUSED_MS" "${RESTS[@]}" <<'PY'
import statistics, sys
rounds = []
for line in open(sys.argv[1]):
    key, value = line.split()
    if key == "round":
        rounds.append({})
    else:
        rounds[-1].setdefault(key, []).append(float(value))
def values(key):
    return [v for r in rounds for v in r.get(key, [])]
def summary(v):
    return (f"median {statistics.median(v):7.0f}  min {min(v):7.0f}  max {max(v):7.0f}  "
            f"(n={len(v)})")
def ratios(top, bottom):
    # Each round's own figures; a round with more than one of a kind gives its median.
    return [statistics.median(r[top]) / statistics.median(r[bottom])
            for r in rounds if r.get(top) and r.get(bottom)]
print("Click (bare: start) to the help page's window in sight, ms")
rests = sys.argv[3:]
names = ([("bare", "bare launch")] + [(f"rest{r}", f"first page, rest {r} s") for r in rests]
         + [("later", "later page")])
for key, name in names:
    if values(key):
        print(f"  {name:24} {summary(values(key))}")
print("Ratios to the bare launch within each round: median [min .. max] (n)")
for key, name in names[1:]:
    v = ratios(key, "bare")
    if v:
        print(f"  {name:24} {statistics.median(v):5.2f}  [{min(v):.2f} .. {max(v):.2f}]  ({len(v)})")
for r in rests[1:]:
    key, name = f"rest{r}", f"rest {r} s / rest {rests[0]} s"
    v = ratios(key, f"rest{rests[0]}")
    if v:
        print(f"  {name:24} {statistics.median(v):5.2f}  [{min(v):.2f} .. {max(v):.2f}]  ({len(v)})")
instances = [int(v) for r in rests for v in values(f"instances{r}")]
if instances:
    print(f"Browsers on the program's profiles after two pages: {sorted(set(instances))}")
print(f"A rest on Hilfe without a click (BNR_UNUSED_BROWSER_MS={sys.argv[2]})")
if values("started_unused"):
    print(f"  no browser started in {len(values('started_unused'))} of {len(rounds)} rounds")
if values("pss_unused"):
    print(f"  PSS 5 s after, MiB     {summary([v / 1024 for v in values('pss_unused')])}")
if values("cpu_unused"):
    print(f"  browser CPU in all, ms {summary(values('cpu_unused'))}")
if values("ended_unused"):
    print(f"  ended, ms after rest  {summary(values('ended_unused'))}")
ended, tried = len(values("ended_unused")), len(values("cpu_unused"))
print(f"  ended by itself in {ended} of {tried}; a window in sight meanwhile in "
      f"{int(sum(values('shown_unused')))} of {len(values('shown_unused'))}")
PY
