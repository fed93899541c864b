"""Prints what a screen reader sees of a running application through AT-SPI: one
line per accessible object below the application, indented by depth, as
role | name | text (for objects with a text interface) | labelled by.

    atspi_view.py APPLICATION_NAME [SECONDS]
"""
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


def labels(acc):
    names = []
    for rel in acc.getRelationSet():
        if rel.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [rel.getTarget(i).name for i in range(rel.getNTargets())]
    return ",".join(names)


def show(acc, depth):
    try:
        text = acc.queryText().getText(0, -1)
    except NotImplementedError:
        text = ""
    print(f"{'  ' * depth}{acc.getRoleName()} | {acc.name} | {text} | {labels(acc)}")
    for child in acc:
        if child is not None:
            show(child, depth + 1)


app = find_application(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 10)
if app is None:
    sys.exit(f"no application {sys.argv[1]!r} on the accessibility bus")
for window in app:
    show(window, 0)
