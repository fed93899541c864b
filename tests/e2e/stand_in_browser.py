#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in for a Chromium-family browser, for the end-to-end tests.

Started like the real one (--user-data-dir=..., --remote-debugging-pipe, the address last
as --app=URL or after --new-window), it speaks enough of the DevTools protocol over fds 3
and 4 for the program to open and wait for pages: target discovery and listing,
attaching, the load probe, new windows through Target.createTarget or a popup plus
Page.navigate, and window bounds. Started with --silent-launch and no address, it has no
window until one is asked for, as the real one. Run again on the same --user-data-dir without the
pipe, it sends its address through a socket in that folder to the running one, which
takes it over, and ends, as the real browser does. Like the real one it holds the profile with a SingletonLock
link to "<host>-<pid>", removed when it ends by itself and left behind when killed.
Started without either (as a browser of another family, or by the desktop's opener), it
notes its arguments and stays, as a freshly started browser does, until it is ended.

Its behaviour comes from the environment:
  STAND_IN_MODE   page (default): every page loads at once
                  exit: ends before reading anything
                  hang: reads and answers nothing
                  garbage: sends messages that are not the protocol's, then behaves
                  flood: sends bytes without any message end, forever
                  close-after-attach: lets go of the pipe when attached to, lives on
                  die-after-attach: ends when attached to
                  window-closed: the page goes away when attached to, the browser lives on
                  slow: every page takes STAND_IN_LOAD_SECONDS (default 3) to load
                  flood-after-attach: shows the page, and once attached to sends bytes
                  without any message end until the program lets go of the pipe
  STAND_IN_LOG    a file that gets one line per page asked for:
                  <name it was run as>|<file path>|<CR LF lines in it>|<yes/no: a window
                  titled STAND_IN_WATCH_TITLE was showing>
  STAND_IN_NOTES  a file that gets one line for each of these events:
                  started|<pid>|<name it was run as>|<argument>|...   (a start without pipe
                  and profile)
                  asked while loading|<address>   (a page asked for before the one before
                  it had loaded: two conversations at once)
                  let go   (the program closed its end of the pipe, or ended; a browser
                  it killed notes nothing)
                  run again|<argument>|...   (a start on a profile without the pipe)
Like the real browser, a browser started on a profile ends at once when the display of
its platform is not there: an X server unless it is told --ozone-platform=wayland. Run
again, the real one looks for the browser on its profile first and needs no display to
hand its address over; with none running there it starts as a browser of its own, with
that display.
Like the real browser it keeps its copies of the program's ends of the pipe (fds 5 and
6) open, so it never reads an end of file when the program lets go; it looks for the
program among the holders of the pipe instead, and, unlike the real browser, ends once
none is left.
"""
import json
import os
import select
import socket
import subprocess
import sys
import time
import urllib.parse

MODE = os.environ.get("STAND_IN_MODE", "page")


def note(url):
    log = os.environ.get("STAND_IN_LOG")
    if not log:
        return
    # File names are bytes, in whatever encoding their folder was named.
    path = urllib.parse.unquote_to_bytes(url[len("file://"):]) if url.startswith("file://") \
        else url.encode()
    try:
        with open(path, "rb") as f:
            crlf = f.read().count(b"\r\n")
    except OSError:
        crlf = 0
    shown = "no"
    title = os.environ.get("STAND_IN_WATCH_TITLE")
    if title:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shown = "yes" if found.returncode == 0 else "no"
    with open(log, "ab") as f:
        f.write(os.path.basename(sys.argv[0]).encode() + b"|" + path +
                f"|{crlf}|{shown}\n".encode())


def notes(*fields):
    path = os.environ.get("STAND_IN_NOTES")
    if path:
        with open(path, "ab") as f:
            f.write(b"|".join(x if isinstance(x, bytes) else str(x).encode() for x in fields) +
                    b"\n")


def holds(pid, pipe):
    try:
        entries = os.listdir(f"/proc/{pid}/fd")
    except OSError:
        return False
    for entry in entries:
        # A descriptor the process closes meanwhile says nothing about the others: the
        # program opens and closes files while the browser it started looks.
        try:
            if os.readlink(f"/proc/{pid}/fd/{entry}") == pipe:
                return True
        except OSError:
            pass
    return False


class PipeHolders:
    """The processes other than this one that have the pipe at `fd` open. They are looked
    for among all processes once, at the start, while the program still holds its ends
    for sure (a look through all of /proc takes milliseconds, and there is one every
    LET_GO_CHECK); later looks go to them alone. Nothing new can join them: the program
    hands its ends to no one."""

    def __init__(self, fd):
        self.pipe = os.readlink(f"/proc/self/fd/{fd}")
        me = str(os.getpid())
        self.pids = {pid for pid in os.listdir("/proc")
                     if pid.isdigit() and pid != me and holds(pid, self.pipe)}

    def any_left(self):
        self.pids = {pid for pid in self.pids if holds(pid, self.pipe)}
        return bool(self.pids)


LET_GO_CHECK = 0.2  # seconds between looks for the program among the pipe's holders


def address(argv):
    for i, arg in enumerate(argv):
        if arg.startswith("--app="):
            return arg[len("--app="):]
    return argv[-1] if argv and not argv[-1].startswith("--") else None


def profile(argv):
    for arg in argv:
        if arg.startswith("--user-data-dir="):
            return arg[len("--user-data-dir="):]
    return None


class Browser:
    def __init__(self, url):
        self.out = 4
        self.program_in = PipeHolders(3)
        self.program_out = PipeHolders(4)
        self.buf = b""
        self.pages = {}  # target id -> url
        self.sessions = {}  # session id -> target id
        self.discover = False
        self.count = 0
        self.due = {}  # target id -> when its page has loaded (slow mode)
        if url:  # started without one (--silent-launch): no window until one is asked for
            self.new_page(url)

    def send(self, message):
        os.write(self.out, json.dumps(message).encode() + b"\0")

    def event(self, method, params, session=None):
        message = {"method": method, "params": params}
        if session:
            message["sessionId"] = session
        self.send(message)

    def info(self, target):
        return {"targetId": target, "type": "page", "url": self.pages[target], "attached": False}

    def asked(self, target, url):
        self.pages[target] = url
        if not url or url == "about:blank":
            return
        if self.due:
            notes("asked while loading", url)
        note(url)
        if MODE == "slow":
            self.due[target] = time.monotonic() + float(os.environ.get("STAND_IN_LOAD_SECONDS", "3"))

    def new_page(self, url):
        self.count += 1
        target = f"T{self.count}"
        self.asked(target, url)
        if self.discover:
            self.event("Target.targetCreated", {"targetInfo": self.info(target)})
        return target

    def loaded(self, target):
        if target in self.due:
            return  # its load event comes when it is due
        for session, t in self.sessions.items():
            if t == target:
                self.event("Page.frameNavigated",
                           {"frame": {"id": target, "url": self.pages[target]}}, session)
                self.event("Page.loadEventFired", {"timestamp": time.time()}, session)

    def handle(self, m):
        method, params = m.get("method"), m.get("params", {})
        session = m.get("sessionId")
        result = {}
        if method == "Target.setDiscoverTargets":
            self.discover = params.get("discover", False)
            if self.discover:
                for target in self.pages:
                    self.event("Target.targetCreated", {"targetInfo": self.info(target)})
        elif method == "Target.getTargets":
            result = {"targetInfos": [self.info(t) for t in self.pages]}
        elif method == "Target.createTarget":
            result = {"targetId": self.new_page(params["url"])}
        elif method == "Target.attachToTarget":
            if MODE == "die-after-attach":
                os._exit(0)
            if MODE == "close-after-attach":
                for fd in (3, 4, 5, 6):
                    os.close(fd)
                while True:
                    time.sleep(60)
            target = params["targetId"]
            session = f"S{len(self.sessions) + 1}"
            self.sessions[session] = target
            result = {"sessionId": session}
            if MODE == "flood-after-attach":
                self.send({"id": m["id"], "result": result})
                os.set_blocking(4, False)
                while True:
                    try:
                        os.write(4, b"x" * 65536)
                    except BlockingIOError:
                        _, writable, _ = select.select([], [4], [], LET_GO_CHECK)
                        if not writable and not self.program_out.any_left():
                            notes("let go")
                            sys.exit(0)
            if MODE == "window-closed":
                self.send({"id": m["id"], "result": result})
                del self.pages[target]
                self.event("Target.targetDestroyed", {"targetId": target})
                return
        elif method == "Target.detachFromTarget":
            self.sessions.pop(params.get("sessionId"), None)
        elif method == "Runtime.evaluate":
            expression = params.get("expression", "")
            if "window.open" in expression:
                self.new_page("about:blank")
                result = {"result": {"type": "object", "className": "Window"}}
            else:
                target = self.sessions.get(session)
                url = self.pages.get(target, "about:blank")
                state = "loading" if target in self.due else "complete"
                result = {"result": {"type": "object", "value": [state, url]}}
        elif method == "Page.navigate":
            target = self.sessions[session]
            self.asked(target, params["url"])
            self.send({"id": m["id"], "result": {"frameId": target}, "sessionId": session})
            self.loaded(target)
            return
        elif method == "Browser.getWindowForTarget":
            result = {"windowId": 1, "bounds": {"left": 0, "top": 0}}
        reply = {"id": m["id"], "result": result}
        if session:
            reply["sessionId"] = session
        self.send(reply)

    def take_over(self, url):
        target = self.new_page(url)
        self.loaded(target)

    def load_due(self):
        for target, due in list(self.due.items()):
            if due <= time.monotonic():
                del self.due[target]
                self.loaded(target)

    def run(self, listener):
        while True:
            wait = max(0, min(self.due.values()) - time.monotonic()) if self.due else None
            wait = LET_GO_CHECK if wait is None else min(wait, LET_GO_CHECK)
            ready, _, _ = select.select([3, listener], [], [], wait)
            self.load_due()
            if not ready and not self.program_in.any_left():
                notes("let go")
                return  # the program has ended; unlike the real browser, so do we
            if listener in ready:
                conn, _ = listener.accept()
                url = conn.recv(65536).decode()
                conn.close()
                self.take_over(url)
            if 3 in ready:
                chunk = os.read(3, 65536)
                if not chunk:
                    notes("let go")
                    return  # the program has ended; unlike the real browser, so do we
                self.buf += chunk
                while b"\0" in self.buf:
                    message, self.buf = self.buf.split(b"\0", 1)
                    self.handle(json.loads(message))


def lock_profile(folder):
    lock = os.path.join(folder, "SingletonLock")
    try:
        os.unlink(lock)  # stale: the program hands out only idle profiles
    except FileNotFoundError:
        pass
    os.symlink(f"{socket.gethostname()}-{os.getpid()}", lock)
    return lock


def display_missing(argv):
    """Why the real browser would end as it starts: it is an X client unless told
    --ozone-platform=wayland, and the display of its platform is not there."""
    platform = "x11"
    for arg in argv:
        if arg.startswith("--ozone-platform="):
            platform = arg[len("--ozone-platform="):]
    if platform == "wayland":
        return None if os.environ.get("WAYLAND_DISPLAY") else "Failed to connect to Wayland display"
    return None if os.environ.get("DISPLAY") else "Missing X server or $DISPLAY"


def main():
    argv = sys.argv[1:]
    url = address(argv)
    folder = profile(argv)
    sock = os.path.join(folder, "stand-in.sock") if folder else None
    try:
        os.fstat(3)
    except OSError:
        if not folder:
            notes("started", os.getpid(), os.path.basename(sys.argv[0]), *argv)
            if url:
                note(url)
            while True:
                time.sleep(60)
        # No pipe: run again on the same profile, it sends its address to the running one.
        # With none running there, the real browser would start as a browser of its own,
        # and it gets as far as its display only with the right platform.
        notes("run again", *argv)
        conn = socket.socket(socket.AF_UNIX)
        try:
            conn.connect(sock)
        except OSError:
            sys.exit(display_missing(argv) or "no browser runs on this profile")
        conn.sendall(url.encode())
        conn.close()
        return
    if folder and display_missing(argv):
        sys.exit(display_missing(argv))
    lock = lock_profile(folder) if folder else None
    try:
        serve(url, sock)
    finally:
        if lock:
            os.unlink(lock)


def serve(url, sock):
    if MODE == "exit":
        return
    if MODE == "hang":
        while True:
            time.sleep(60)
    if MODE == "flood":
        while True:
            os.write(4, b"x" * 65536)
    listener = socket.socket(socket.AF_UNIX)
    if os.path.exists(sock):
        os.unlink(sock)
    listener.bind(sock)
    listener.listen(4)
    browser = Browser(url)
    if MODE == "garbage":
        for junk in [b"not json", b"[1,2]", b'{"id":"1"}', b'{"method":5}',
                     b'{"method":"Target.targetCreated","params":"T1"}', b"\xff\xfe{"]:
            os.write(4, junk + b"\0")
    browser.run(listener)


if __name__ == "__main__":
    main()
