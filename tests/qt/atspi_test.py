#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The window as a screen reader sees it over AT-SPI: every control named,
a page confirmed through the accessible actions, all 32 cells read back with
their hints as descriptions; a
find whose status line is announced and whose marked cell is read as
matching; a name kept from the grid's context menu and read back from the
shortlist window.

    atspi_test.py LUDRIN2 PAGER

Runs inside an X server and a D-Bus session with the accessibility bus
(see atspi_test.sh). PAGER is ludrin2-names, which gives the expected names.
"""
import csv
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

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
SHORTLIST = "候補リスト"
SHORTLIST_COLUMNS = ["名前", "ローマ字", "性別", "番地", "メモ", "使用済み"]
SHORTLIST_BUTTONS = ["削除(D)", "ページを開く(O)", "エクスポート(E)..."]
# How long anything that must come is waited for: only a guard against a hang,
# far longer than any machine takes, so no verdict depends on its speed.
PATIENCE = 120.0


def wait_until(check, timeout=PATIENCE, poll=0.1):
    """check()'s first true value, or its last false one past the timeout."""
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value or time.monotonic() > end:
            return value
        time.sleep(poll)


def find_app(pid):
    return wait_until(lambda: next((app for app in pyatspi.Registry.getDesktop(0)
                                    if app is not None and app.get_process_id() == pid), None),
                      poll=0.2)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(app, role, name=None):
    return wait_until(lambda: next((node for node in walk(app) if node.getRoleName() == role
                                    and (name is None or node.name == name)), None))


def visible_windows(pid):
    """The program's mapped X windows: a popup menu is one of them while up."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True).stdout.split()
    return set(found)


def press(node, names=("Press", "press", "click")):
    action = node.queryAction()
    action.doAction(next(i for i in range(action.nActions) if action.getName(i) in names))


def center(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def check_find(app, pager, failures):
    """Ctrl+F over the grid, サ and Enter: the grid moves to the next page
    with a name starting with サ, the panel's status line is announced as it
    changes, and the marked cell reads its name with 一致."""
    after = next(csv.DictReader(subprocess.run(
        [pager, "find", "--format", "csv", "--starts", "サ", "--from", str(int(PAGE) + 1),
         "--limit", "1"], check=True, capture_output=True, text=True).stdout.splitlines()))
    heard = []

    def on_name(event):
        if event.source is not None and event.source.getRoleName() == "label":
            heard.append(event.source.name)  # read now: the label's latest

    def keys():
        # No window manager: the window is given the focus by hand (the
        # panel takes it itself when it opens).
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "ルドリン２"],
                                check=True, capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "ctrl+f"], check=True)
        box = find(app, "text", "名前(N):")
        if box is None:
            return False
        # Typed as assistive tools type, then Enter on the keyboard.
        box.queryEditableText().setTextContents("サ")
        subprocess.run(["xdotool", "key", "Return"], check=True)
        return False

    def announced():
        return any(name.endswith("件一致") for name in heard)

    def on_heard(event):
        on_name(event)
        if announced():
            pyatspi.Registry.stop()

    # Listened to until the status is heard, however long that takes.
    pyatspi.Registry.registerEventListener(on_heard, "object:property-change:accessible-name")
    GLib.timeout_add(100, keys)
    GLib.timeout_add(int(PATIENCE * 1000), lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_heard, "object:property-change:accessible-name")

    if not announced():
        failures.append("the find's status was not announced; heard %r" % heard)
    box = find(app, "text", "ページ")
    if not wait_until(lambda: box.queryText().getText(0, -1) == after["page"]):
        failures.append("the find did not show page %s" % after["page"])
    column = "ABCD".index(after["cell"][0])
    row = int(after["cell"][1:]) - 1
    table = find(app, "table").queryTable()
    wait_until(lambda: table.getAccessibleAt(row, column).name == after["name"] + " 一致")
    cell = table.getAccessibleAt(row, column).name
    if cell != after["name"] + " 一致":
        failures.append("the marked cell reads %r" % cell)
    # Esc closes the panel, and the page asked for is shown again.
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    find(app, "text", "ページ").queryEditableText().setTextContents(PAGE)
    press(find(app, "push button", "←確定"))


def check_shortlist(app, pid, pager, data_home, failures):
    """Keeps the grid's first cell from its context menu, opens the shortlist
    from the same menu and reads the kept name's row."""
    row = next(csv.DictReader(subprocess.run(
        [pager, "--format", "csv", PAGE + ":A1"], check=True, capture_output=True,
        text=True).stdout.splitlines()))
    expected = [row["name"], row["romaji"], "男性", PAGE + ":A1", "", ""]

    # The first cell clicked, then the grid's menu opened from the keyboard
    # and the item's access key pressed once it is up: Qt lists no popup menu
    # among a program's windows, so its items are not there to be found over
    # the bus (the window test reads their names), but its X window is seen.
    # (A right click's release may still be on its way to a menu that opens
    # on the press, and the next click is then lost.)
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "ルドリン２"],
                            check=True, capture_output=True, text=True).stdout.split()[0]
    x, y = center(find(app, "table").queryTable().getAccessibleAt(0, 0))
    subprocess.run(["xdotool", "windowfocus", "--sync", window, "mousemove", str(x), str(y),
                    "click", "1"], check=True)
    path = os.path.join(data_home, "ludrin2", "shortlist.json")
    for access_key in ("k", "l"):  # 候補リストに追加(K), 候補リストを開く(L)
        before = visible_windows(pid)
        subprocess.run(["xdotool", "key", "Menu"], check=True)
        menu = wait_until(lambda: visible_windows(pid) - before)
        if not menu:
            failures.append("the grid's menu did not come up")
            return
        subprocess.run(["xdotool", "key", access_key], check=True)
        wait_until(lambda: not (visible_windows(pid) & menu))
        if access_key == "k":
            wait_until(lambda: os.path.exists(path))

    node = find(app, "table", SHORTLIST)
    if node is None:
        failures.append("no table named %r after opening the shortlist" % SHORTLIST)
        return
    table = node.queryTable()
    def first_row():
        return ([table.getAccessibleAt(0, c).name for c in range(table.nColumns)]
                if table.nRows == 1 else [])
    wait_until(lambda: first_row() == expected)
    cells = first_row()
    if cells != expected:
        failures.append("shortlist row read %r, expected %r" % (cells, expected))
    headers = [table.getColumnHeader(c).name for c in range(table.nColumns)]
    if headers != SHORTLIST_COLUMNS:
        failures.append("shortlist columns read %r" % headers)
    for name in SHORTLIST_BUTTONS:
        if find(app, "push button", name) is None:
            failures.append("no shortlist button named %r" % name)

    # Kept in the user's data folder, where the window was told to look.
    try:
        with open(path, encoding="utf-8") as f:
            entries = json.load(f)["entries"]
        if [e["name"] for e in entries] != [row["name"]]:
            failures.append("shortlist file holds %r" % entries)
    except (OSError, ValueError, KeyError) as error:
        failures.append("shortlist file %s: %s" % (path, error))


def main():
    window, pager = sys.argv[1], sys.argv[2]
    expected = subprocess.run([pager, PAGE], check=True, capture_output=True,
                              text=True).stdout.splitlines()
    # The shortlist goes to a folder of the test's own, not the user's.
    data_home = tempfile.TemporaryDirectory(prefix="ludrin-atspi-")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               XDG_DATA_HOME=data_home.name)
    # The names screen readers hear are the Japanese ones.
    app_process = subprocess.Popen([window, "--lang", "ja"], env=env)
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
        press(find(app, "push button", "←確定"))

        table = find(app, "table").queryTable()
        if (table.nRows, table.nColumns) != (8, 4):
            failures.append("table is %d x %d" % (table.nRows, table.nColumns))
        def rows():
            return ["\t".join(table.getAccessibleAt(r, c).name for c in range(table.nColumns))
                    for r in range(table.nRows)]
        wait_until(lambda: rows() == expected)
        cells = rows()
        if cells != expected:
            failures.append("cells read %r, expected %r" % (cells, expected))
        # Each cell's description is its hint: the reading and the address.
        for i in range(table.nRows * table.nColumns):
            description = table.getAccessibleAt(i // 4, i % 4).description
            address = "%s:%s%d" % (PAGE, "ABCD"[i % 4], i // 4 + 1)
            if not description.endswith(" \u2014 " + address) or len(description) <= len(address) + 3:
                failures.append("cell %s describes itself as %r" % (address, description))

        check_find(app, pager, failures)
        check_shortlist(app, app_process.pid, pager, data_home.name, failures)
    finally:
        app_process.send_signal(signal.SIGTERM)
        app_process.wait(timeout=10)
        data_home.cleanup()

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("PASS: all controls named, page %s read from all 32 cells, a find announced and "
          "its mark read, a kept name read from the shortlist" % PAGE)


if __name__ == "__main__":
    main()
