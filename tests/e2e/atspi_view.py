# SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints what a screen reader sees of a running application through AT-SPI: one
line per accessible object below the application, indented by depth, as
role | name | text (for objects with a text interface) | labelled by.

    atspi_view.py APPLICATION_NAME [SECONDS]

With --object, prints one object's description, its text and its action names, one
line each as "description | ...", "text | ...", "focused | yes/no" and
"actions | name,name", and then does ACTION if given, as a screen reader user would:

    atspi_view.py --object APPLICATION_NAME ROLE NAME [ACTION]

With --events, prints "watching" once it listens, then for SECONDS one line per
state change of "enabled" in the application as "role | name | 1/0", as a screen
reader hears of them:

    atspi_view.py --events APPLICATION_NAME SECONDS

With --write, sets an object's whole text through its editable text, as a screen
reader or an automation tool writes into a field, and prints "written | yes/no" as
AT-SPI answers:

    atspi_view.py --write APPLICATION_NAME ROLE NAME TEXT

With --presses, does the press action of each object in turn, SECONDS apart, as a
screen reader user who presses again while the first one is still at work:

    atspi_view.py --presses APPLICATION_NAME SECONDS ROLE NAME [ROLE NAME ...]

With --places, starts PROGRAM on an X server of its own with its accessibility on,
and prints the place of each control of its window, one line each as
"role|name|left top width height" in pixels inside the window; with BUTTON (an
accessible name) it then presses that button and prints the controls of the window
that opens. Run it on a session bus of its own (dbus-run-session):

    atspi_view.py --places PROGRAM APPLICATION_NAME [BUTTON]

With --menus, prints the names of the items of each popup menu one of whose items
takes the focus, one a line and the menu closed by a line "--", until COUNT menus or
SECONDS have passed. Qt leaves open menus out of the application's windows, so they
are found by their events. It writes "ready" to READY_FILE once it listens; start it
before the application, which learns at its start which events anyone listens to:

    atspi_view.py --menus SECONDS COUNT READY_FILE
"""
import os
import subprocess
import sys
import time

import pyatspi


def find_application(name, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


# The role's name as these tests write it: at-spi2-core 2.56 (Debian 13) calls a push
# button "button", 2.46 (Debian 12) "push button"; the role itself is the same.
def role_of(acc):
    role = acc.getRoleName()
    return "push button" if role == "button" else role


def labels(acc):
    names = []
    for rel in acc.getRelationSet():
        if rel.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [rel.getTarget(i).name for i in range(rel.getNTargets())]
    return ",".join(names)


def text_of(acc):
    try:
        return acc.queryText().getText(0, -1)
    except NotImplementedError:
        return ""


def show(acc, depth):
    text = text_of(acc)
    print(f"{'  ' * depth}{role_of(acc)} | {acc.name} | {text} | {labels(acc)}")
    for child in acc:
        if child is not None:
            show(child, depth + 1)


def find_object(acc, role, name):
    if role_of(acc) == role and acc.name == name:
        return acc
    for child in acc:
        found = find_object(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


def act(app, role, name, action=None):
    obj = find_object(app, role, name)
    if obj is None:
        sys.exit(f"no {role} {name!r}")
    print(f"description | {obj.description}")
    print(f"text | {text_of(obj)}")
    state = obj.getState()
    focused = state.contains(pyatspi.STATE_FOCUSED)
    print(f"focused | {'yes' if focused else 'no'}")
    # What a screen reader calls unavailable (greyed): neither enabled nor sensitive.
    available = state.contains(pyatspi.STATE_ENABLED) and state.contains(pyatspi.STATE_SENSITIVE)
    print(f"available | {'yes' if available else 'no'}")
    try:
        actions = obj.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
    except NotImplementedError:
        actions, names = None, []
    print(f"actions | {','.join(names)}")
    if action is not None:
        # Qt names its actions capitalised ("Press"), other toolkits do not.
        lower = [n.lower() for n in names]
        if action.lower() not in lower:
            sys.exit(f"{role} {name!r} has no action {action!r}")
        if not actions.doAction(lower.index(action.lower())):
            sys.exit(f"the action {action!r} of {role} {name!r} failed")


def watch_enabled(app_name, seconds):
    from gi.repository import GLib

    def on_event(event):
        try:
            if event.host_application.name != app_name:
                return
            print(f"{role_of(event.source)} | {event.source.name} | {event.detail1}",
                  flush=True)
        except Exception:  # an object gone meanwhile
            pass

    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:enabled")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("watching", flush=True)
    pyatspi.Registry.start()


def write(app, role, name, text):
    obj = find_object(app, role, name)
    if obj is None:
        sys.exit(f"no {role} {name!r}")
    written = obj.queryEditableText().setTextContents(text)
    print(f"written | {'yes' if written else 'no'}")


def press(app, role, name):
    obj = find_object(app, role, name)
    if obj is None:
        sys.exit(f"no {role} {name!r}")
    actions = obj.queryAction()
    names = [actions.getName(i).lower() for i in range(actions.nActions)]
    if "press" not in names or not actions.doAction(names.index("press")):
        sys.exit(f"pressing {role} {name!r} failed")



def print_places(window):
    # In screen coordinates, less the window's own place: Qt 6.4 adds the window's
    # place to the width and height it gives in window coordinates.
    origin = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    for child in window:
        if child is None:
            continue
        box = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(f"{role_of(child)}|{child.name}|"
              f"{box.x - origin.x} {box.y - origin.y} {box.width} {box.height}")


def windows_with_controls(app):
    return [w for w in app if w is not None and w.childCount > 0]


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = condition()
        if found:
            return found
        time.sleep(0.1)
    return None


def places(program, name, button=None):
    ready, ready_w = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(ready_w), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
         "-noreset"], pass_fds=[ready_w], stderr=subprocess.DEVNULL)
    os.close(ready_w)
    program_run = None
    try:
        display = os.read(ready, 64).decode().strip()
        if not display:
            sys.exit("Xvfb did not start")
        env = dict(os.environ, DISPLAY=":" + display, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        program_run = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        app = find_application(name, 30)
        if app is None:
            sys.exit(f"no application {name!r} on the accessibility bus")
        first = wait_for(lambda: windows_with_controls(app), 30)
        if not first:
            sys.exit(f"{name!r} shows no window with controls")
        print_places(first[0])
        if button is None:
            return
        pressed = find_object(first[0], "push button", button)
        if pressed is None:
            sys.exit(f"no push button {button!r}")
        pressed.queryAction().doAction(0)
        known = {w.name for w in first}
        opened = wait_for(lambda: [w for w in windows_with_controls(app) if w.name not in known],
                          30)
        if not opened:
            sys.exit(f"pressing {button!r} opened no window")
        print_places(opened[0])
    finally:
        for process in (program_run, xvfb):
            if process is not None:
                process.kill()
                process.wait()


def menu_items(seconds, count, ready_file):
    seen = []

    def on_focus(event):
        source = event.source
        if event.detail1 != 1 or source is None or role_of(source) != "menu item":
            return
        menu = source.parent
        if any(menu == earlier for earlier in seen):
            return
        seen.append(menu)
        for child in menu:
            if child is not None and role_of(child) == "menu item":
                print(child.name)
        print("--", flush=True)
        if len(seen) == int(count):
            pyatspi.Registry.stop()

    from gi.repository import GLib
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(int(float(seconds) * 1000), pyatspi.Registry.stop)
    with open(ready_file, "w") as ready:
        ready.write("ready\n")
    pyatspi.Registry.start()
    if len(seen) < int(count):
        sys.exit(f"{len(seen)} of {count} menus took the focus within {seconds} seconds")


args = sys.argv[1:]
if args[0] == "--menus":
    menu_items(*args[1:])
elif args[0] == "--presses":
    app = find_application(args[1], 10)
    if app is None:
        sys.exit(f"no application {args[1]!r} on the accessibility bus")
    objects = list(zip(args[3::2], args[4::2]))
    for i, (role, name) in enumerate(objects):
        if i:
            time.sleep(float(args[2]))
        press(app, role, name)
elif args[0] == "--events":
    if find_application(args[1], 10) is None:
        sys.exit(f"no application {args[1]!r} on the accessibility bus")
    watch_enabled(args[1], float(args[2]))
elif args[0] == "--write":
    app = find_application(args[1], 10)
    if app is None:
        sys.exit(f"no application {args[1]!r} on the accessibility bus")
    write(app, *args[2:])
elif args[0] == "--places":
    places(*args[1:])
elif args[0] == "--object":
    app = find_application(args[1], 10)
    if app is None:
        sys.exit(f"no application {args[1]!r} on the accessibility bus")
    act(app, *args[2:])
else:
    app = find_application(args[0], float(args[1]) if len(args) > 1 else 10)
    if app is None:
        sys.exit(f"no application {args[0]!r} on the accessibility bus")
    for window in app:
        show(window, 0)
