# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints each startup-notification message sent on the X display, one a line.

A launcher that reads StartupNotify=true in a desktop entry shows a busy cursor
until the program sends "remove: ID=<its DESKTOP_STARTUP_ID>"; the messages go to
the root window as client messages, 20 bytes each. Prints "ready" once listening;
ends after $1 seconds.
"""
import ctypes
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]

PROPERTY_CHANGE_MASK = 1 << 22
CLIENT_MESSAGE = 33

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
x11.XSelectInput(display, x11.XDefaultRootWindow(display), PROPERTY_CHANGE_MASK)
begin = x11.XInternAtom(display, b"_NET_STARTUP_INFO_BEGIN", 0)
more = x11.XInternAtom(display, b"_NET_STARTUP_INFO", 0)
x11.XFlush(display)
print("ready", flush=True)

# XClientMessageEvent on LP64: message_type at byte 40, the 20 data bytes at 56.
event = ctypes.create_string_buffer(192)
message = b""
deadline = time.monotonic() + float(sys.argv[1])
while time.monotonic() < deadline:
    if not x11.XPending(display):
        time.sleep(0.02)
        continue
    x11.XNextEvent(display, event)
    if int.from_bytes(event.raw[0:4], "little") != CLIENT_MESSAGE:
        continue
    kind = int.from_bytes(event.raw[40:48], "little")
    if kind == begin:
        message = b""
    elif kind != more:
        continue
    data = event.raw[56:76]
    message += data.split(b"\0")[0]
    if b"\0" in data:
        print(message.decode("utf-8", "replace"), flush=True)
