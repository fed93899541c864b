#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times a window coming into sight, on X events rather than by polling: listens to the
X server's top-level windows, then does STEPs in order, and waits until a top-level
window made after it started listening is mapped with a title that starts with PREFIX
(any mapped window when PREFIX is empty). Prints the milliseconds from the last `click`
or `run` to then, or "none" when TIMEOUT seconds have passed first (exit status 1).

    window_wait.py [--timeout SECONDS (60)] [--ready FILE] PREFIX [STEP ...] [run COMMAND ...]

STEPs: `move X Y` puts the pointer there, as a mouse does (XTest); `rest SECONDS`
waits; `click` presses and releases the first button where the pointer is; `run` starts
COMMAND, which is not waited for, in a session of its own. With --ready, FILE is made
once it listens, for a caller that does the steps itself.

Without a window manager every top-level window is a child of the root, which is what
this watches. Polling with `xdotool search` instead costs a process and a walk over
every window of the server each time, on the cores the browser it waits for needs.
"""
import ctypes
import ctypes.util
import os
import select
import subprocess
import sys
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_void_p)]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

# A window may be gone by the time it is asked about; Xlib's own handler would end us.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
x11.XSetErrorHandler(ERROR_HANDLER)

CREATE_NOTIFY, UNMAP_NOTIFY, MAP_NOTIFY, PROPERTY_NOTIFY = 16, 18, 19, 28
SUBSTRUCTURE_NOTIFY_MASK, PROPERTY_CHANGE_MASK = 1 << 19, 1 << 22

args = sys.argv[1:]
timeout, ready = 60.0, None
while args[:1] in (["--timeout"], ["--ready"]):
    if args[0] == "--timeout":
        timeout = float(args[1])
    else:
        ready = args[1]
    args = args[2:]
prefix, steps = args[0], args[1:]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("window_wait.py: cannot open the display")
root = x11.XDefaultRootWindow(display)
names = [x11.XInternAtom(display, n, 0) for n in (b"_NET_WM_NAME", b"WM_NAME")]
x11.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
x11.XSync(display, 0)
if ready:
    open(ready, "w").close()


def title(window):
    for atom in names:
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if x11.XGetWindowProperty(display, window, atom, 0, 1024, 0, 0, ctypes.byref(kind),
                                  ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after),
                                  ctypes.byref(data)) != 0 or not data.value:
            continue
        text = ctypes.string_at(data.value, count.value).decode("utf-8", "replace")
        x11.XFree(data)
        if text:
            return text
    return None


start = time.monotonic()
while steps:
    step = steps.pop(0)
    if step == "move":
        xtst.XTestFakeMotionEvent(display, -1, int(steps[0]), int(steps[1]), 0)
        steps = steps[2:]
        x11.XSync(display, 0)
    elif step == "rest":
        time.sleep(float(steps.pop(0)))
    elif step == "click":
        start = time.monotonic()
        xtst.XTestFakeButtonEvent(display, 1, 1, 0)
        xtst.XTestFakeButtonEvent(display, 1, 0, 0)
        x11.XFlush(display)
    elif step == "run":
        start = time.monotonic()
        subprocess.Popen(steps, start_new_session=True, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        steps = []
    else:
        sys.exit(f"window_wait.py: unknown step {step}")

# The windows made since we listen, and which of them are mapped.
made, mapped = set(), set()
event = ctypes.create_string_buffer(192)
deadline = start + timeout
fd = x11.XConnectionNumber(display)


def shown(window):
    return window in mapped and (prefix == "" or (title(window) or "").startswith(prefix))


while True:
    while x11.XPending(display):
        x11.XNextEvent(display, event)
        kind = ctypes.c_int.from_buffer(event, 0).value
        # XCreateWindowEvent, XMapEvent, XUnmapEvent: the window at offset 40;
        # XPropertyEvent: the window at 32.
        window = ctypes.c_ulong.from_buffer(event, 32 if kind == PROPERTY_NOTIFY else 40).value
        if kind == CREATE_NOTIFY:
            made.add(window)
            # Its title may have been set before this takes effect: asked at the map.
            x11.XSelectInput(display, window, PROPERTY_CHANGE_MASK)
        elif kind == MAP_NOTIFY and window in made:
            mapped.add(window)
        elif kind == UNMAP_NOTIFY:
            mapped.discard(window)
        elif kind != PROPERTY_NOTIFY or ctypes.c_ulong.from_buffer(event, 40).value not in names:
            continue
        if shown(window):
            print(round((time.monotonic() - start) * 1000))
            sys.exit(0)
    left = deadline - time.monotonic()
    if left <= 0:
        print("none")
        sys.exit(1)
    select.select([fd], [], [], left)
