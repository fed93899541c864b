#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The CPU milliseconds the browser processes on profiles under $1 have used so far, those
# they have reaped included. On a shared machine this moves less with the load than the
# wall-clock time does.
#   bench/browser_cpu.sh PROFILE_PREFIX
ticks=0
for p in $(pgrep -f -- "--user-data-dir=$1" || true); do
    read -r -a f < <(sed 's/.*) //' "/proc/$p/stat" 2>/dev/null) || continue
    # After the name: state is field 0, utime 11, stime 12, cutime 13, cstime 14.
    ticks=$((ticks + f[11] + f[12] + f[13] + f[14]))
done
echo $((ticks * 1000 / $(getconf CLK_TCK)))
