# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Faults from outside the program, one row each, against the real program under Xvfb
# with a throwaway home: a full disk, links where the program writes or deletes, a
# folder name that is not UTF-8, Qt's own options as arguments, no display at all.
# A row is a name and a command (a function here, with its arguments):
#     row "what the row checks" function [args...]
# Every row starts from an empty home and a fresh copy of the program. Rows whose names
# match the pattern in $FAULT_ROWS run alone (handy while working on one).
# Its own session bus: error messages are read the way a screen reader reads them.
source "$(dirname "$0")/own_session_bus.sh"
own_session_bus "$0" "$@"
source "$E2E_LIB"
start_x
export LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
VIEW="/usr/bin/python3 $(dirname "$E2E_LIB")/atspi_view.py"

OUTSIDE=$WORK/outside # what no fault may touch
LOGS=$WORK/logs

# Mounts made by rows go before lib.sh removes $WORK. (set +e: under -e the "(exit
# $status)" that hands the status on to cleanup would end the trap itself.)
MOUNTS=()
unmount_all() { for m in "${MOUNTS[@]}"; do umount -l "$m" 2>/dev/null; done; }
trap 'status=$?; set +e; unmount_all; (exit $status); cleanup' EXIT

# The stand-in browser notes each page it is asked for in $LOGS/browser.log, as
# "<name>|<file>|<CR LF lines>|<calculator showing>"; its faulty modes are rows below.
mkdir -p "$WORK/bin" "$LOGS"
STAND_IN=$WORK/bin/browser
install -m 755 "$(dirname "${BASH_SOURCE[0]}")/stand_in_browser.py" "$STAND_IN"
export STAND_IN_LOG=$LOGS/browser.log

# The program copied into folder $1: that folder is "the program's folder". Sets BIN.
install_program() {
    mkdir -p "$1"
    cp "$APP" "$1/"
    BIN=$1/$(basename "$APP")
}

# Runs the program with arguments $@ in the background; APP_PID holds it.
run_program() {
    "$BIN" "$@" >"$LOGS/app.log" 2>&1 &
    APP_PID=$!
    PIDS+=($APP_PID)
}

calls() { [ -f "$LOGS/browser.log" ] && wc -l <"$LOGS/browser.log" || echo 0; }
# Whether the browser has been asked for at least $1 pages.
asked() { [ "$(calls)" -ge "$1" ]; }
# Waits for the browser's first call and checks that it was asked for file $1.
browser_asked_for() {
    wait_until 10 asked 1 || fail "the browser was not called"
    local asked
    asked=$(head -n1 "$LOGS/browser.log" | cut -d'|' -f2)
    [ "$asked" = "$1" ] || fail "the browser was asked for '$asked', not '$1'"
}

# Waits for the calculator and ends it with "OK" (a click that also shows the layout is
# not mirrored: mirrored, "OK" would sit at the left edge).
end_calculator() {
    local wid
    wid=$(wait_window "$TITLE" 20) || fail "the calculator window did not appear: $(cat "$LOGS/app.log")"
    press "$wid" Command1
    wait_exit "$APP_PID" 5 || fail "OK did not end the program"
}

# Waits until the fatal-error message box is up, as AT-SPI shows it (it bears the
# calculator's title); leaves what AT-SPI shows in $LOGS/view.
error_box_up() {
    wait_window "$TITLE" 20 >/dev/null || fail "no error message: $(cat "$LOGS/app.log")"
    for _ in $(seq 50); do
        $VIEW brutto-netto-rechner 10 >"$LOGS/view" 2>&1 || true
        grep -q "Laufzeitfehler" "$LOGS/view" && return 0
        sleep 0.2
    done
    fail "no error message: $(cat "$LOGS/view" "$LOGS/app.log")"
}

# Reads the fatal-error message box through AT-SPI, closes it, and checks that it said
# "Laufzeitfehler '$1'" (and $2, when given) and that the program then ended with status 1.
expect_error() {
    local box status=0
    error_box_up
    box=$(wait_window "$TITLE" 20) || fail "no error message: $(cat "$LOGS/app.log")"
    focus_window "$box"
    xdotool key Return
    wait_exit "$APP_PID" 10 || status=$?
    grep -q "Laufzeitfehler '$1'" "$LOGS/view" && grep -qF "${2:-}" "$LOGS/view" ||
        fail "expected error $1 ${2:-}, the box said: $(cat "$LOGS/view")"
    [ "$status" -eq 1 ] || fail "exit status $status after the error message"
}

# A stale profile as the program leaves it behind: marker, a browser's files, old.
stale_profile() {
    mkdir -p "$1/Default"
    : >"$1/.brutto-netto-rechner-profile"
    echo keep >"$1/Default/Preferences"
    touch -d '2 hours ago' "$1"
}
# Checks that the stale profile at $1, outside our reach, came through whole.
untouched_profile() {
    [ -f "$1/.brutto-netto-rechner-profile" ] && [ "$(cat "$1/Default/Preferences")" = keep ] ||
        fail "$1 was touched"
}

# --- rows -------------------------------------------------------------------------

# The program's folder and the cache on one tmpfs that has a single free page left: the
# new page breaks off after 4096 bytes in both. The complete old page stays, no
# cut-off file or temporary file is left, and error 75 ends the program.
full_disk() {
    local disk=$WORK/disk
    [ "$(id -u)" -eq 0 ] || { SKIPPED="mounting a tmpfs needs root"; return 0; }
    mkdir "$disk"
    mount -t tmpfs -o size=8m,mode=755 bnr-fault-test "$disk" || fail "cannot mount a tmpfs"
    MOUNTS+=("$disk")
    install_program "$disk/prog"
    export XDG_CACHE_HOME=$disk/cache
    run_program x
    end_calculator
    cp "$disk/prog/hilfe.htm" "$WORK/old.htm"
    rm -f "$LOGS/browser.log"

    dd if=/dev/zero of="$disk/filler" bs=64k 2>/dev/null || true
    truncate -s -4096 "$disk/filler"
    run_program x
    expect_error 75
    cmp -s "$WORK/old.htm" "$disk/prog/hilfe.htm" || fail "the old page did not survive"
    [ "$(ls -A "$disk/prog")" = "$(basename "$BIN")"$'\n'hilfe.htm ] ||
        fail "left behind in the program's folder: $(ls -A "$disk/prog")"
    ! ls -A "$disk/cache/brutto-netto-rechner" | grep -q hilfe || fail "left behind in the cache"
    [ "$(calls)" = 0 ] || fail "the browser was called for a page that was not written"
    umount "$disk"
}

# A link named hilfe.htm in the program's folder: replaced by the page, its target as it was.
link_at_help_file() {
    install_program "$WORK/prog"
    mkdir -p "$OUTSIDE"
    echo precious >"$OUTSIDE/victim"
    ln -s "$OUTSIDE/victim" "$WORK/prog/hilfe.htm"
    run_program x
    end_calculator
    [ ! -L "$WORK/prog/hilfe.htm" ] && grep -q $'st\xe4ndig' "$WORK/prog/hilfe.htm" ||
        fail "the link was not replaced by the page"
    [ "$(cat "$OUTSIDE/victim")" = precious ] || fail "the link's target was written"
    browser_asked_for "$WORK/prog/hilfe.htm"
}

# A program folder and a cache folder named in Latin-1: the page lands in the one and
# the browser's profile in the other under those very names, and the browser is asked
# for the page there, not for a look-alike with U+FFFD.
folders_not_utf8() {
    local prog=$WORK/$'\xdc'bung
    export XDG_CACHE_HOME=$WORK/home/$'\xdc'cache
    install_program "$prog"
    run_program x
    end_calculator
    [ -f "$prog/hilfe.htm" ] || fail "no page in the Latin-1 folder"
    [ ! -e "$WORK/"$'\xef\xbf\xbd'bung ] || fail "a look-alike program folder was created"
    browser_asked_for "$prog/hilfe.htm"
    compgen -G "$XDG_CACHE_HOME/brutto-netto-rechner/browser/profile-*" >/dev/null ||
        fail "no browser profile in the Latin-1 cache folder"
    [ ! -e "$WORK/home/"$'\xef\xbf\xbd'cache ] || fail "a look-alike cache folder was created"
}

# The sweep of idle profiles meets a profile swapped for a link to another idle profile,
# and links inside idle profiles: the program takes one of its own idle profiles over,
# removes the other, and nothing behind a link.
sweep_meets_links() {
    local profiles=$XDG_CACHE_HOME/brutto-netto-rechner/browser p
    install_program "$WORK/prog"
    stale_profile "$OUTSIDE/profile-old"
    mkdir -p "$OUTSIDE/folder" "$profiles"
    echo keep >"$OUTSIDE/folder/file"
    for p in profile-idle1 profile-idle2; do
        stale_profile "$profiles/$p"
        ln -s "$OUTSIDE/folder" "$profiles/$p/Default/link"
    done
    ln -s "$OUTSIDE/profile-old" "$profiles/profile-swapped"
    run_program x
    end_calculator
    [ "$(ls -A "$profiles" | grep -c '^profile-idle')" -eq 1 ] ||
        fail "not one idle profile taken over and the other removed: $(ls -A "$profiles" | xargs)"
    [ -L "$profiles/profile-swapped" ] || fail "the link was not left alone"
    untouched_profile "$OUTSIDE/profile-old"
    [ "$(cat "$OUTSIDE/folder/file")" = keep ] || fail "a link inside a profile was followed"
}

# The profiles' base folder is itself a link: nothing in its target is removed, no
# profile is made there, and the browser is not started (error 429).
sweep_linked_base() {
    local cache=$XDG_CACHE_HOME/brutto-netto-rechner
    install_program "$WORK/prog"
    stale_profile "$OUTSIDE/base/profile-old"
    mkdir -p "$cache"
    ln -s "$OUTSIDE/base" "$cache/browser"
    run_program x
    expect_error 429
    untouched_profile "$OUTSIDE/base/profile-old"
    [ "$(ls -A "$OUTSIDE/base")" = profile-old ] || fail "a profile was made behind the link"
    [ "$(calls)" = 0 ] || fail "the browser was started"
}

# Arguments Qt would take as its own options ask for the help page like any other, and
# change nothing else: the title stays, the layout is not mirrored, the window is on X.
qt_option_as_argument() {
    install_program "$WORK/prog"
    run_program "$@"
    end_calculator
    browser_asked_for "$WORK/prog/hilfe.htm"
}

# Without a display: one line on standard error and status 1, not Qt's abort. A display
# that is named but not there ends the same way, after Qt has said which one it tried.
no_display() {
    local status=0 dead=4242
    install_program "$WORK/prog"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$BIN" x >"$LOGS/out" 2>"$LOGS/err" ||
        status=$?
    [ "$status" -eq 1 ] || fail "status $status without a display"
    [ ! -s "$LOGS/out" ] && [ "$(wc -l <"$LOGS/err")" -eq 1 ] && grep -q Anzeige "$LOGS/err" ||
        fail "not one line on standard error: $(cat "$LOGS/out" "$LOGS/err")"
    [ ! -e "$WORK/prog/hilfe.htm" ] || fail "the help page was written without a display"

    while [ -e "/tmp/.X11-unix/X$dead" ]; do dead=$((dead + 1)); done
    status=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$dead" "$BIN" >/dev/null 2>"$LOGS/err" ||
        status=$?
    [ "$status" -eq 1 ] && tail -n1 "$LOGS/err" | grep -q Anzeige ||
        fail "status $status with a display that is not there: $(cat "$LOGS/err")"
}

# A page opened through the test driver (a program that only shows pages) with the
# stand-in browser in mode $1 and a two-second deadline. With $2 the program must end
# with error 429 saying $2, without it the call must return quietly. Either way no
# browser process may be left: we end what cannot show the page, and a stand-in that
# did ends with its caller.
faulty_browser() {
    printf '<html><head><title>Seite</title></head><body>x</body></html>' >"$WORK/seite.htm"
    STAND_IN_MODE=$1 BNR_PAGE_TIMEOUT_MS=2000 "$(dirname "$APP")/show_page_driver" \
        "$WORK/seite.htm" 0 >"$LOGS/app.log" 2>&1 &
    APP_PID=$!
    PIDS+=($APP_PID)
    if [ -n "${2:-}" ]; then
        expect_error 429 "$2"
    else
        local status=0
        wait_exit "$APP_PID" 10 || status=$?
        [ "$status" -eq 0 ] || fail "the call did not return quietly (status $status): $(cat "$LOGS/app.log")"
    fi
    for _ in $(seq 40); do
        pgrep -f -- "--user-data-dir=$WORK/" >/dev/null || return 0
        sleep 0.05
    done
    fail "a browser was left running"
}

browser_missing() {
    BNR_BROWSER="$WORK/no-such-browser" faulty_browser page "kann nicht gestartet werden"
}

# A PATH with what xdg-open needs and no browser: none of its own, and none of the helpers
# (run-mailcap, gio ...) through which it would reach one. Sets TOOLS; the desktop's
# settings name no default browser unless a row writes one into $WORK/desktop.
browserless_desktop() {
    local t found
    TOOLS=$WORK/tools
    mkdir -p "$TOOLS" "$WORK/desktop/applications"
    for t in xdg-open xdg-mime sh sed grep egrep which cat head tr cut printf env basename \
        dirname readlink file mkdir; do
        found=$(type -P "$t") && ln -sf "$found" "$TOOLS/$t"
    done
    # For the stand-in browser; the system's, as the other scripts use it.
    ln -sf /usr/bin/python3 "$TOOLS/python3"
    unset BNR_BROWSER BROWSER
    export XDG_DATA_DIRS=$WORK/desktop XDG_CONFIG_DIRS=$WORK/desktop
}

# Started with an argument and no browser at all: the help page cannot be shown, which
# error 429 says with xdg-open's reason, and the calculator never shows (no window of
# that title but the message's own, hidden or not).
no_browser_at_all() {
    install_program "$WORK/prog"
    browserless_desktop
    PATH=$TOOLS run_program x
    wait_window "$TITLE" 20 >/dev/null || fail "no error message: $(cat "$LOGS/app.log")"
    [ "$(xdotool search --name "^$TITLE\$" | wc -l)" = 1 ] || fail "the calculator showed"
    expect_error 429 "xdg-open findet kein Programm, das die Seite öffnen kann"
}

# No browser, "Hilfe" pressed: error 429. A screen reader's press on "Hilfe" while the
# message is up starts nothing more: no second message. (The button behind the message
# is disabled and offers no press action; that the press fails is fine.)
press_during_error() {
    local wid
    install_program "$WORK/prog"
    browserless_desktop
    PATH=$TOOLS run_program
    wid=$(wait_window "$TITLE" 20) || fail "the calculator window did not appear"
    press "$wid" Command6
    error_box_up
    $VIEW --presses brutto-netto-rechner 0 "push button" "Hilfe anzeigen" >"$LOGS/presses" 2>&1 ||
        true
    for _ in $(seq 30); do
        [ "$(visible_windows --name "^$TITLE\$" | wc -l)" = 1 ] || fail "a second message appeared"
        sleep 0.1
    done
    expect_error 429 "Es konnte kein Browser geöffnet werden"
}

# The desktop's default browser is of the Firefox family and no Chromium-family one is
# installed: it is started with --new-window and the page's address, and the calculator
# goes on without waiting. It stays running after the program has ended.
firefox_default() {
    local pid
    install_program "$WORK/prog"
    browserless_desktop
    install -m 755 "$STAND_IN" "$TOOLS/firefox"
    printf '[Desktop Entry]\nType=Application\nExec=firefox %%u\n' \
        >"$WORK/desktop/applications/firefox.desktop"
    printf '[Default Applications]\nx-scheme-handler/http=firefox.desktop\n' \
        >"$WORK/desktop/mimeapps.list"
    PATH=$TOOLS run_program x
    end_calculator
    for _ in $(seq 100); do [ -s "$LOGS/notes" ] && break; sleep 0.05; done
    pid=$(cut -d'|' -f2 "$LOGS/notes")
    [ -n "$pid" ] && PIDS+=("$pid")
    [ "$(cut -d'|' -f1,3- "$LOGS/notes")" = "started|firefox|--new-window|file://$WORK/prog/hilfe.htm" ] ||
        fail "the browser was not started for a window of its own: $(cat "$LOGS/notes")"
    kill -0 "$pid" 2>/dev/null || fail "the browser did not outlive the program"
}

# Does the press action of the object with role $1 and name $2 through AT-SPI, as a
# screen reader does; what it said goes to $LOGS/presses.
atspi_press() {
    $VIEW --presses brutto-netto-rechner 0 "$1" "$2" >"$LOGS/presses" 2>&1
}

# Two presses through AT-SPI, $1 then $2 ("help" or "contact"), the second once the
# stand-in has been asked for the first page, which it loads slowly: both pages open,
# the second once the first has loaded, without an error, and the calculator stays until
# OK ends it. Hilfe behind the information window takes no press, as it takes no click,
# and opens no page.
press_twice_while_loading() {
    local wid info="" what expected=() refused=""
    install_program "$WORK/prog"
    export STAND_IN_MODE=slow STAND_IN_LOAD_SECONDS=3
    run_program
    wid=$(wait_window "$TITLE" 20) || fail "the calculator window did not appear"
    if [ "$1" = contact ]; then
        press "$wid" Command4
        info=$(wait_window "$INFO_TITLE") || fail "the information window did not appear"
    fi
    for what in "$@"; do
        if [ "$what" = help ] && [ -n "$info" ]; then
            refused=1
            ! atspi_press "push button" "Hilfe anzeigen" ||
                fail "Hilfe took a press behind the information window"
            grep -q "pressing push button 'Hilfe anzeigen' failed" "$LOGS/presses" ||
                fail "the press on Hilfe failed otherwise: $(cat "$LOGS/presses")"
            continue
        elif [ "$what" = help ]; then
            expected+=("$WORK/prog/hilfe.htm")
            atspi_press "push button" "Hilfe anzeigen" || fail "the press failed: $(cat "$LOGS/presses")"
        else
            expected+=(http://www.tovrik.example/)
            atspi_press link www.tovrik.example || fail "the press failed: $(cat "$LOGS/presses")"
        fi
        # The next press comes while this page loads.
        [ ${#expected[@]} -gt 1 ] || wait_until 10 asked 1 || fail "the first page was not asked for"
    done
    wait_until 15 asked ${#expected[@]} || true
    [ "$(calls)" = ${#expected[@]} ] || fail "$(calls) pages asked for, not ${#expected[@]}"
    ! grep -q "asked while loading" "$LOGS/notes" 2>/dev/null ||
        fail "a page was asked for while the one before still loaded: $(cat "$LOGS/notes")"
    local line=0
    while IFS='|' read -r _ asked _; do
        [ "$asked" = "${expected[line]}" ] || fail "page $((line + 1)) was '$asked', not '${expected[line]}'"
        line=$((line + 1))
    done <"$LOGS/browser.log"
    [ -z "$info" ] || press "$info" zu
    wait_window_gone "$INFO_TITLE" 10 || fail "the information window did not go"
    press "$wid" Command1
    local status=0
    wait_exit "$APP_PID" 15 || status=$?
    [ "$status" = 0 ] || fail "OK did not end the program cleanly (status $status): $(cat "$LOGS/app.log")"
}

# The web site from the information window's contact line, "Zurück", then "Hilfe": the
# help page wants a window without bars, and the running browser shows only the web
# site's, which opens none; so the browser is run again with the page, on the platform
# it runs on, and the running one takes the page over. No error, and the calculator
# stays until OK ends it.
help_after_contact_line() {
    local wid info runs
    install_program "$WORK/prog"
    run_program
    wid=$(wait_window "$TITLE" 20) || fail "the calculator window did not appear"
    press "$wid" Command4
    info=$(wait_window "$INFO_TITLE") || fail "the information window did not appear"
    atspi_press link www.tovrik.example || fail "the press failed: $(cat "$LOGS/presses")"
    wait_until 10 asked 1 || fail "the web site was not asked for: $(cat "$LOGS/app.log")"
    press "$info" zu
    wait_window_gone "$INFO_TITLE" 10 || fail "Zurück did not close the information window"
    press "$wid" Command6
    wait_until 15 asked 2 ||
        fail "the help page was not shown: $(cat "$LOGS/notes" "$LOGS/app.log" 2>/dev/null)"
    [ "$(sed -n 2p "$LOGS/browser.log" | cut -d'|' -f2)" = "$WORK/prog/hilfe.htm" ] ||
        fail "the second page was not the help page: $(cat "$LOGS/browser.log")"
    runs=$(grep -c "^run again|" "$LOGS/notes" || true)
    [ "$runs" = 1 ] || fail "the browser was run again $runs times, not once: $(cat "$LOGS/notes")"
    grep -q "^run again|.*|--ozone-platform=x11|" "$LOGS/notes" ||
        fail "the browser was not run again as an X client: $(cat "$LOGS/notes")"
    end_calculator
}

# A browser that shows its page and then sends bytes that make no message: the
# conversation ends with error 429, but the browser is not killed (the page it shows is
# the user's). The stand-in notes that the program let go of the pipe; a killed one
# would note nothing.
garbles_after_page() {
    faulty_browser flood-after-attach "hat unverständliche Daten gesendet."
    grep -qx "let go" "$LOGS/notes" 2>/dev/null || fail "the browser was killed"
}

# The disk takes its time over the help page and then fails it (fsync, preloaded), while
# the user presses Hilfe and then at once Kopieren: the failure comes after the user's
# last step and is dropped. No window appears, the amount stays on the clipboard, and the
# process that holds it lives on until another program copies.
help_fails_after_copy() {
    local wid release=$WORK/release
    install_program "$WORK/prog"
    mkfifo "$release"
    LC_ALL=de_DE.UTF-8 FAILING_FSYNC_NOTE=$LOGS/fsync FAILING_FSYNC_RELEASE=$release \
        LD_PRELOAD=$(dirname "$APP")/libfailing_fsync.so run_program
    wid=$(wait_window "$TITLE" 20) || fail "the calculator window did not appear"
    focus_window "$wid"
    xdotool type --delay 30 "119"
    press "$wid" Command6
    wait_until 10 grep -qs held "$LOGS/fsync" || fail "the help page was not being written"
    press "$wid" Command2
    wait_window_gone "$TITLE" 10 || fail "Kopieren did not close the calculator"
    wait_until 5 clipboard_holds "100,00" || fail "the clipboard does not hold 100,00"
    echo >"$release"
    # Both folders fail, the program's own and then the cache; then the temporary
    # files are gone, and the failure is on its way to the event loop.
    help_write_failed() {
        [ "$(grep -c failed "$LOGS/fsync")" -ge 2 ] &&
            ! compgen -G "$WORK/prog/.hilfe.htm-*" >/dev/null &&
            ! compgen -G "$XDG_CACHE_HOME/brutto-netto-rechner/.hilfe.htm-*" >/dev/null
    }
    wait_until 10 help_write_failed || fail "the help page's write did not fail: $(cat "$LOGS/fsync")"
    shows_window() { [ -n "$(visible_windows --pid "$APP_PID")" ]; }
    wait_until 2 shows_window && fail "a window appeared after Kopieren: $(visible_windows --pid "$APP_PID" | xargs -r -n1 xdotool getwindowname)"
    kill -0 "$APP_PID" 2>/dev/null || fail "the clipboard's owner ended: $(cat "$LOGS/app.log")"
    clipboard_holds "100,00" || fail "the clipboard lost the amount: '$(clipboard)'"
    [ "$(calls)" = 0 ] || fail "the browser was asked for a page that was not written"
    set_clipboard "someone else"
    local status=0
    wait_exit "$APP_PID" 5 || status=$?
    [ "$status" = 0 ] || fail "the program did not end cleanly after losing the clipboard (status $status)"
}

# --- the table ----------------------------------------------------------------------

ROW_NAMES=()
ROW_COMMANDS=()
row() {
    local name=$1 command
    shift
    printf -v command '%q ' "$@"
    ROW_NAMES+=("$name")
    ROW_COMMANDS+=("$command")
}

row "full disk: the old page survives, error 75" full_disk
row "link at hilfe.htm: the link is replaced, its target untouched" link_at_help_file
row "program and cache folders not UTF-8: the page and the profile land in them" \
    folders_not_utf8
row "sweep meets links: nothing outside is removed" sweep_meets_links
row "profiles' base folder a link: nothing removed behind it, error 429" sweep_linked_base
row "-reverse as argument: help page, no mirrored window" qt_option_as_argument -reverse
row "-title X as argument: help page, the title stays" qt_option_as_argument -title X
row "-platform offscreen as argument: help page, the window on X" \
    qt_option_as_argument -platform offscreen
row "-style as argument: help page" qt_option_as_argument -style fusion
row "no display: one line, status 1" no_display
row "browser that cannot be started: error 429" browser_missing
row "browser that ends at once: error 429" \
    faulty_browser exit "hat sich beendet, bevor er die Seite zeigen konnte"
row "browser that hangs: error 429 at the deadline, browser ended" \
    faulty_browser hang "hat nicht geantwortet und wurde beendet"
row "browser that sends junk among its messages: the page loads" faulty_browser garbage
row "browser that floods the pipe without message ends: error 429, browser ended" \
    faulty_browser flood "unverständliche Daten"
row "browser that closes the pipe after attaching: error 429, browser ended" \
    faulty_browser close-after-attach "hat sich beendet, bevor die Seite geladen war"
row "browser that dies after attaching: error 429" \
    faulty_browser die-after-attach "hat sich beendet, bevor die Seite geladen war"
row "window closed while the browser lives on: the call returns quietly" \
    faulty_browser window-closed
row "browser that garbles once its page shows: error 429, the browser is left alone" \
    garbles_after_page
row "no browser at all, started with an argument: error 429, no calculator" no_browser_at_all
row "no browser, Hilfe: error 429, a press while it is up starts nothing" press_during_error
row "a Firefox-family default: started for a window of its own" firefox_default
row "Hilfe, then Kopieren while the disk fails the help page: nothing shown, the clipboard kept" \
    help_fails_after_copy
row "Hilfe pressed twice while the page loads: one after the other" \
    press_twice_while_loading help help
row "contact line, then Hilfe behind the information window: Hilfe takes no press, one page" \
    press_twice_while_loading contact help
row "contact line pressed twice while the page loads: one after the other" \
    press_twice_while_loading contact contact
row "contact line, Zurück, then Hilfe: the running browser, run again, takes the page over" \
    help_after_contact_line

# Starts a row from nothing: an empty home, no program copy, no notes of earlier rows.
# A row that cannot run here sets SKIPPED to the reason.
fresh_state() {
    SKIPPED=""
    rm -rf "$WORK/home" "$WORK/prog" "$OUTSIDE" "$LOGS"/* "$WORK/disk" "$WORK/"$'\xdc'bung \
        "$WORK/tools" "$WORK/desktop"
    mkdir -p "$WORK/home" "$OUTSIDE"
    export HOME=$WORK/home XDG_CACHE_HOME=$WORK/home/.cache BNR_BROWSER=$STAND_IN
    export STAND_IN_NOTES=$LOGS/notes
    unset BNR_PAGE_TIMEOUT_MS STAND_IN_MODE XDG_DATA_DIRS XDG_CONFIG_DIRS
}

for i in "${!ROW_NAMES[@]}"; do
    [[ -z "${FAULT_ROWS:-}" || "${ROW_NAMES[i]}" == *$FAULT_ROWS* ]] || continue
    fresh_state
    eval "${ROW_COMMANDS[i]}"
    if [ -n "$SKIPPED" ]; then
        echo "skipped: ${ROW_NAMES[i]} ($SKIPPED)"
    else
        pass "${ROW_NAMES[i]}"
    fi
done
