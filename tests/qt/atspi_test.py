#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The window as a screen reader sees it over AT-SPI: every control named,
a page confirmed through the accessible actions, all 32 cells read back.

    atspi_test.py LUDRIN2 PAGER

Runs inside an X server and a D-Bus session with the accessibility bus
(see atspi_test.sh). PAGER is ludrin2-names, which gives the expected names.
"""
import os
import signal
import subprocess
import sys
import time

import pyatspi

PAGE = "12"
# The controls a user reaches, by role and name.
EXPECTED = [
    ("text", "ページ"),
    ("push button", "←確定"),
    ("push button", "ランダマイズ"),
    ("push button", "↑"),
    ("push button", "↓"),
    ("radio button", "男性"),
    ("radio button", "女性"),
    ("radio button", "無性別"),
    ("table", None),  # any non-empty name
]


def find_app(pid, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.2)
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(app, role, name=None, timeout=5.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for node in walk(app):
            if node.getRoleName() == role and (name is None or node.name == name):
                return node
        time.sleep(0.1)
    return None


def main():
    window, pager = sys.argv[1], sys.argv[2]
    expected = subprocess.run([pager, PAGE], check=True, capture_output=True,
                              text=True).stdout.splitlines()
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    app_process = subprocess.Popen([window], env=env)
    failures = []
    try:
        app = find_app(app_process.pid)
        if app is None:
            sys.exit("FAIL: the window never appeared on the accessibility bus")

        for role, name in EXPECTED:
            node = find(app, role, name)
            if node is None or not node.name:
                failures.append("no %s named %r" % (role, name or "(anything)"))

        # Type the page and press the confirm button, as assistive tools do.
        box = find(app, "text", "ページ")
        box.queryEditableText().setTextContents(PAGE)
        button = find(app, "push button", "←確定")
        action = button.queryAction()
        action.doAction(next(i for i in range(action.nActions)
                             if action.getName(i) in ("Press", "press", "click")))

        table = find(app, "table").queryTable()
        if (table.nRows, table.nColumns) != (8, 4):
            failures.append("table is %d x %d" % (table.nRows, table.nColumns))
        cells = []
        end = time.monotonic() + 5.0
        while time.monotonic() < end:
            cells = ["\t".join(table.getAccessibleAt(r, c).name for c in range(table.nColumns))
                     for r in range(table.nRows)]
            if cells == expected:
                break
            time.sleep(0.1)
        if cells != expected:
            failures.append("cells read %r, expected %r" % (cells, expected))
    finally:
        app_process.send_signal(signal.SIGTERM)
        app_process.wait(timeout=10)

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("PASS: all controls named, page %s read from all 32 cells" % PAGE)


if __name__ == "__main__":
    main()
