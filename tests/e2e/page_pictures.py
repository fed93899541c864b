#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Loads a page in the real browser and prints the natural size of each of its pictures
as the browser decoded them, one "WIDTHxHEIGHT" a line; a picture that did not load is
0x0. Usage: page_pictures.py BROWSER PROFILE_DIR URL

The browser runs headless on a profile of the caller's and is driven over its DevTools
pipe (descriptors 3 and 4, messages ended by NUL), as the program drives it."""
import os
import sys
import time

from devtools_pipe import DevToolsPipe

browser, profile, url = sys.argv[1:4]
args = [browser, "--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + profile,
        "--no-first-run", "--no-default-browser-check", "--disable-gpu", "about:blank"]
if os.geteuid() == 0:
    args.append("--no-sandbox")
pipe = DevToolsPipe(args)
send, reply = pipe.send, pipe.reply

try:
    target = reply(send("Target.createTarget", {"url": url}))["targetId"]
    session = reply(send("Target.attachToTarget", {"targetId": target, "flatten": True}))["sessionId"]
    # Every picture settled, loaded or broken; the page is local, so this is quick.
    expression = ("document.readyState === 'complete' && location.href !== 'about:blank' ? "
                  "Array.from(document.images, i => i.naturalWidth + 'x' + i.naturalHeight) : null")
    deadline = time.monotonic() + 30
    while True:
        value = reply(send("Runtime.evaluate", {"expression": expression, "returnByValue": True},
                           session))["result"].get("value")
        if value is not None:
            print("\n".join(value))
            break
        if time.monotonic() > deadline:
            sys.exit("page_pictures: the page did not load within 30 s")
        time.sleep(0.05)
finally:
    pipe.end()
