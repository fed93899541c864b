#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Loads a page in the real browser and prints the natural size of each of its pictures
as the browser decoded them, one "WIDTHxHEIGHT" a line; a picture that did not load is
0x0. Usage: page_pictures.py BROWSER PROFILE_DIR URL

The browser runs headless on a profile of the caller's and is driven over its DevTools
pipe (descriptors 3 and 4, messages ended by NUL), as the program drives it."""
import fcntl
import json
import os
import subprocess
import sys
import time

browser, profile, url = sys.argv[1:4]
to_browser_r, to_browser_w = os.pipe()
from_browser_r, from_browser_w = os.pipe()


def browser_ends():
    # The browser reads on 3 and writes on 4; raised above 4 first, so that neither
    # dup2 overwrites the other end.
    reading = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
    writing = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)
    os.dup2(reading, 3)
    os.dup2(writing, 4)


args = [browser, "--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + profile,
        "--no-first-run", "--no-default-browser-check", "--disable-gpu", "about:blank"]
if os.geteuid() == 0:
    args.append("--no-sandbox")
proc = subprocess.Popen(args, preexec_fn=browser_ends, pass_fds=(3, 4),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(to_browser_r)
os.close(from_browser_w)

buffer = b""
last_id = 0


def send(method, params=None, session=None):
    global last_id
    last_id += 1
    message = {"id": last_id, "method": method, "params": params or {}}
    if session:
        message["sessionId"] = session
    os.write(to_browser_w, json.dumps(message).encode() + b"\0")
    return last_id


def reply(wanted):
    global buffer
    while True:
        while b"\0" in buffer:
            raw, buffer = buffer.split(b"\0", 1)
            message = json.loads(raw)
            if message.get("id") == wanted:
                if "error" in message:
                    sys.exit("page_pictures: %s" % message["error"])
                return message["result"]
        chunk = os.read(from_browser_r, 65536)
        if not chunk:
            sys.exit("page_pictures: the browser ended")
        buffer += chunk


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
    proc.kill()
    proc.wait()
