#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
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
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from devtools_pipe import DevToolsPipe  # noqa: E402

mode, browser, url, profile = sys.argv[1:5]
args = [browser, f"--user-data-dir={profile}", "--remote-debugging-pipe"]
if mode == "same":
    args += ["--window-position=0,0", "--no-first-run", "--no-default-browser-check",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-default-apps", "--password-store=basic"]
args.append(f"--app={url}")
if os.geteuid() == 0:
    args.insert(-1, "--no-sandbox")

start = time.monotonic()
pipe = DevToolsPipe(args, own_session=True)
send = pipe.send
send("Target.setDiscoverTargets", {"discover": True})
attach = probe = None
session = None
for m in pipe.messages():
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
pipe.end()
