#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Interleaved start-up runs of the calculator and of a minimal Qt window under a
# private Xvfb: median milliseconds from exec to window mapped, median peak RSS,
# and their ratios. Prints figures only.
#   bench/run.sh [RUNS] [--gnome] [EARLIER], in any order   (build first: ./test or scripts/setup.sh --test)
# EARLIER, the executable of an earlier version, joins the interleaved runs.
#
# Each round starts every program twice: in a session bus of its own, as on a
# desktop, and with none. Without one, Qt's accessibility bridge spends milliseconds
# looking for a bus (dbus-launch) the first time a widget changes: the calculator's
# first caption meets it before its window is mapped, the minimal window only after.
set -euo pipefail
cd "$(dirname "$0")/.."
# In any order: --gnome, a number of runs, an earlier executable.
runs=15 earlier=
unset XDG_CURRENT_DESKTOP
for arg in "$@"; do
    case $arg in
    --gnome) export XDG_CURRENT_DESKTOP=GNOME ;;
    '' | *[!0-9]*) earlier=$(realpath "$arg") ;;
    *) runs=$arg ;;
    esac
done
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

bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=4 4>"$tmp/bus.pid")
trap 'kill $xvfb $(cat "$tmp/bus.pid" 2>/dev/null) 2>/dev/null; rm -rf "$tmp"' EXIT
programs=(prog base)
[ -z "$earlier" ] || programs+=(earlier)
declare -A path=([prog]=$prog [base]=$base [earlier]=$earlier)

# One warm-up each, so all start from the same page cache.
for p in "${programs[@]}"; do "$timer" "${path[$p]}" >/dev/null; done
for _ in $(seq "$runs"); do
    for p in "${programs[@]}"; do
        DBUS_SESSION_BUS_ADDRESS=$bus "$timer" "${path[$p]}" >>"$tmp/$p.bus"
        env -u DBUS_SESSION_BUS_ADDRESS "$timer" "${path[$p]}" >>"$tmp/$p.none"
    done
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
# Ratios within each round, where both programs met the same load: median [min .. max].
ratios() {
    paste -d' ' <(cut -d' ' -f"$3" "$1") <(cut -d' ' -f"$3" "$2") | awk '{print $1 / $2}' |
        sort -n | awk '{a[NR]=$1} END {printf "%.2f [%.2f .. %.2f]", (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2), a[1], a[NR]}'
}
echo "setting: ${XDG_CURRENT_DESKTOP:-plain X11}, $runs rounds, medians, ratios to the minimal window within each round"
for setting in bus none; do
    [ $setting = bus ] && echo "in a session bus:" || echo "with no session bus:"
    for p in "${programs[@]}"; do
        case $p in prog) name="calculator" ;; base) name="minimal window" ;; *) name="earlier version" ;; esac
        m=$(cut -d' ' -f1 "$tmp/$p.$setting" | median)
        r=$(cut -d' ' -f2 "$tmp/$p.$setting" | median)
        line=$(printf "  %-16s start-up %5.1f ms   peak RSS %4.1f MiB" "$name" "$m" "$(awk -v r="$r" 'BEGIN {print r / 1024}')")
        [ "$p" = base ] || line+="   ratios: start-up $(ratios "$tmp/$p.$setting" "$tmp/base.$setting" 1), RSS $(ratios "$tmp/$p.$setting" "$tmp/base.$setting" 2)"
        echo "$line"
    done
done
printf 'executable (KiB):   %d\n' "$(( $(stat -c %s "$prog") / 1024 ))"
