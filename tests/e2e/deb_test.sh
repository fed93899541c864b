# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The .deb built by CPack: lintian finds nothing to warn about, the dependencies are
# right, it holds the files the help page's picture of them lists, and, installed with
# dpkg and run from /usr/bin by an unprivileged user, the window opens, a copy reaches
# the clipboard, and "Hilfe" shows the page although /usr/bin is not writable. Run by
# root, the page goes to root's cache, not beside the program, so that `apt-get remove`
# leaves nothing in /usr. Installing needs root; the package is removed again.
# The system's package database is one per machine: two runs of the suite at once take
# turns here. flock holds the lock itself (-o), so a browser the test leaves running
# never does.
if [ -z "${DEB_TEST_LOCKED:-}" ]; then
    exec env DEB_TEST_LOCKED=1 flock -o /run/lock/brutto-netto-rechner-deb-test bash "$0" "$@"
fi
source "$E2E_LIB"
BUILD=$(dirname "$APP")
PKG=brutto-netto-rechner

cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$WORK/cpack.log")"
deb=$(ls "$WORK"/pkg/${PKG}_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
suggests=$(dpkg-deb -f "$deb" Suggests)
for lib in libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation qt6-translations-l10n; do
    [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
# A whole browser for an optional nicety would be installed by apt's default with
# Recommends; the default browser shows the pages without it.
[[ "$depends$recommends" != *chromium* ]] || fail "Chromium is more than suggested: $depends; $recommends"
[[ "$suggests" == *chromium* ]] || fail "Chromium is not suggested: $suggests"
pass "package dependencies: $depends; recommends: $recommends; suggests: $suggests"

# Informational tags are listed too, so that the hardening ones can be refused:
# lintian reports a missing hardening flag only as information. Overridden tags
# ("O:") carry their reason in the package's override file.
lintian --fail-on error,warning --display-info --show-overrides "$deb" >"$WORK/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$WORK/lintian.log")"
if grep -qE '^[EW]: |^I: .*hardening-' "$WORK/lintian.log"; then
    fail "lintian: $(cat "$WORK/lintian.log")"
fi
grep -E '^[EWIO]: ' "$WORK/lintian.log" | sed 's/^/  /' || true
pass "lintian: no error, warning or hardening tag"

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing a .deb needs root"
    exit 0
fi
if dpkg-query -W -f='${Status}' "$PKG" 2>/dev/null | grep -q installed; then
    echo "skipped: $PKG is installed on this machine already; this test would remove it"
    exit 0
fi

# Runs dpkg with arguments "$@", waiting up to a minute while another dpkg or apt
# holds the lock.
dpkg_waiting() {
    for _ in $(seq 60); do
        dpkg "$@" >"$WORK/dpkg.log" 2>&1 && return 0
        grep -q 'lock' "$WORK/dpkg.log" || return 1
        sleep 1
    done
    return 1
}
# cleanup reads the script's status from $?; set -e must not end the trap early.
trap 'st=$?; set +e; dpkg_waiting -r "$PKG"; (exit $st); cleanup' EXIT
dpkg_waiting -i "$deb" || fail "dpkg -i: $(cat "$WORK/dpkg.log")"
[ "$(command -v brutto-netto-rechner)" = /usr/bin/brutto-netto-rechner ] ||
    fail "the program is not on PATH as /usr/bin/brutto-netto-rechner"
pass "dpkg -i installed the package"

# The picture of the installed files (dateiliste.gif) is drawn from the build's list.
dpkg -L "$PKG" | while read -r f; do [ -d "$f" ] || echo "$f"; done | sort >"$WORK/packaged"
sed 's|^|/usr/|' "$BUILD/installed_files.txt" | sort >"$WORK/listed"
diff "$WORK/listed" "$WORK/packaged" >"$WORK/list.diff" ||
    fail "the help page's list of installed files is not the package's: $(cat "$WORK/list.diff")"
pass "the package holds the files its help page shows, the page's pictures among them"

# A user without a home of its own: everything it may write lives under $USERDIR.
USERDIR=$WORK/nobody
mkdir -p "$USERDIR"/{home,run,tmp}
chmod 700 "$USERDIR"/run
chown -R nobody:nogroup "$USERDIR"
chmod 711 "$WORK"
# No session bus: an address that leads nowhere keeps the browser from autolaunching
# one that would outlive the test.
start_installed() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env HOME="$USERDIR/home" XDG_RUNTIME_DIR="$USERDIR/run" TMPDIR="$USERDIR/tmp" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$USERDIR/run/no-bus" LC_ALL=de_DE.UTF-8 \
        /usr/bin/brutto-netto-rechner >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    PIDS+=($APP_PID)
}
TITLE="Tovrik's Brutto-Netto-Rechner"
start_x

start_installed
WID=$(wait_window "$TITLE" 30) || fail "the installed program's window did not appear"
focus_window "$WID"
set_clipboard "stale"
xdotool type --delay 30 "119"
click_at "$WID" 220 44
wait_window_gone "$TITLE" || fail "the window stayed after Kopieren"
[ "$(clipboard)" = "100,00" ] || fail "clipboard holds '$(clipboard)', expected 100,00"
set_clipboard "done"
wait_exit "$APP_PID" 5 || fail "the program did not end after losing the clipboard"
pass "installed program: window, copy of the net amount"

# The browser outlives the program; it and its helpers carry $USERDIR in their
# arguments (profile under TMPDIR), which is how they are ended afterwards.
end_browser() { pkill -KILL -u nobody -f "$USERDIR" 2>/dev/null || true; }
trap 'st=$?; set +e; end_browser; dpkg_waiting -r "$PKG"; (exit $st); cleanup' EXIT
start_installed
WID=$(wait_window "$TITLE" 30) || fail "the installed program's window did not appear"
click_at "$WID" 220 8
for _ in $(seq 600); do
    [ -n "$(visible_windows --class chromium)" ] && break
    sleep 0.05
done
[ -n "$(visible_windows --class chromium)" ] || fail "no browser window after Hilfe"
page=$(find "$USERDIR" -name hilfe.htm -print -quit)
[ -n "$page" ] || fail "hilfe.htm was not written anywhere the user may write"
[ ! -e /usr/bin/hilfe.htm ] || fail "hilfe.htm appeared in /usr/bin"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after Hilfe: $(cat "$WORK/app.log")"
[ -n "$(visible_windows --name "^$TITLE\$")" ] || fail "the calculator window is gone"
pass "Hilfe as nobody: page written to ${page#"$USERDIR"/}, browser window open"

# Root runs the installed program with an argument: the page goes to root's cache, beside
# links to the installed pictures, and nothing into /usr/bin.
[ "$(readlink "$(dirname "$page")/prg.jpg")" = /usr/share/brutto-netto-rechner/prg.jpg ] ||
    fail "no link to the installed pictures beside nobody's page"
# The browser's window may lie over the calculator: the program is ended by signal.
kill "$APP_PID"
wait_exit "$APP_PID" 5 || true
end_browser
install -D -m 755 "$E2E_DIR/stand_in_browser.py" "$WORK/fakebin/chromium"
ROOT_CACHE=$WORK/root-cache
BNR_BROWSER=$WORK/fakebin/chromium STAND_IN_LOG=$WORK/browser.log XDG_CACHE_HOME=$ROOT_CACHE \
    /usr/bin/brutto-netto-rechner x >"$WORK/app.log" 2>&1 &
APP_PID=$!
PIDS+=($APP_PID)
WID=$(wait_window "$TITLE" 30) || fail "the installed program's window did not appear after the help"
press "$WID" Command1
wait_exit "$APP_PID" 5 || fail "OK did not end the program"
IFS='|' read -r _ page _ <"$WORK/browser.log"
[ "$page" = "$ROOT_CACHE/brutto-netto-rechner/hilfe.htm" ] || fail "root's page went to '$page'"
for p in prg.jpg dateiliste.gif symbol.gif; do
    [ "$(readlink "$ROOT_CACHE/brutto-netto-rechner/$p")" = "/usr/share/brutto-netto-rechner/$p" ] ||
        fail "no link to the installed $p beside root's page"
done
pass "root: page in root's cache, its pictures linked from /usr/share/brutto-netto-rechner"

apt-get -o DPkg::Lock::Timeout=60 remove -y "$PKG" >"$WORK/remove.log" 2>&1 ||
    fail "apt-get remove: $(cat "$WORK/remove.log")"
left=$(find /usr -path /usr/local -prune -o \( -name hilfe.htm -o -path '*brutto-netto-rechner*' \) -print 2>/dev/null | head)
[ -z "$left" ] || fail "apt-get remove left behind: $left"
pass "apt-get remove leaves nothing of the program in /usr"
