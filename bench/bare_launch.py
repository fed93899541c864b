#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The references for the page benchmark: a browser started with a fresh profile on an
application window for URL, timed from the start to the page's load event; prints
milliseconds and the CPU milliseconds its processes have used by then, and ends the
browser.

    bare_launch.py same|bare BROWSER URL PROFILE_DIR

"same" starts it with the flags the program gives its browser; "bare" with nothing but
the profile and --app (and the DevTools pipe the timing needs, which the browser answers
without changing what it does).
"""
import json
import os
import select
import signal
import subprocess
import sys
import time

mode, browser, url, profile = sys.argv[1:5]
args = [browser, f"--user-data-dir={profile}", "--remote-debugging-pipe"]
if mode == "same":
    args += ["--window-position=0,0", "--no-first-run", "--no-default-browser-check",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-default-apps", "--password-store=basic"]
args.append(f"--app={url}")
if os.geteuid() == 0:
    args.insert(-1, "--no-sandbox")
to_browser, theirs_in = os.pipe()
theirs_out, from_browser = os.pipe()


def wire():
    os.dup2(to_browser, 3)
    os.dup2(from_browser, 4)


start = time.monotonic()
proc = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=wire, start_new_session=True,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(to_browser)
os.close(from_browser)
buf = b""
next_id = 0


def send(method, params=None, session=None):
    global next_id
    next_id += 1
    message = {"id": next_id, "method": method, "params": params or {}}
    if session:
        message["sessionId"] = session
    os.write(theirs_in, json.dumps(message).encode() + b"\0")
    return next_id


def messages():
    global buf
    while True:
        while b"\0" in buf:
            message, buf = buf.split(b"\0", 1)
            yield json.loads(message)
        if not select.select([theirs_out], [], [], 60)[0]:
            raise SystemExit("no answer")
        chunk = os.read(theirs_out, 65536)
        if not chunk:
            raise SystemExit("browser ended")
        buf += chunk


send("Target.setDiscoverTargets", {"discover": True})
attach = probe = None
session = None
for m in messages():
    if m.get("method") == "Target.targetCreated" and attach is None \
            and m["params"]["targetInfo"]["type"] == "page":
        attach = send("Target.attachToTarget",
                      {"targetId": m["params"]["targetInfo"]["targetId"], "flatten": True})
    elif attach is not None and m.get("id") == attach:
        session = m["result"]["sessionId"]
        send("Page.enable", None, session)
        probe = send("Runtime.evaluate", {"expression": "[document.readyState, location.href]",
                                          "returnByValue": True}, session)
    elif probe is not None and m.get("id") == probe:
        state, href = m["result"]["result"]["value"]
        if state == "complete" and href != "about:blank":
            break
    elif m.get("method") == "Page.loadEventFired" and m.get("sessionId") == session:
        break
wall = round((time.monotonic() - start) * 1000)
print(wall, subprocess.run([os.path.join(os.path.dirname(__file__), "browser_cpu.sh"), profile],
                           capture_output=True, text=True).stdout.strip())
os.killpg(proc.pid, signal.SIGKILL)
proc.wait()
