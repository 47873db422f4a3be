# SPDX-License-Identifier: MIT
"""What the web page's browser cases share: the served site, the native
pager to compare with, and PageCase, a fixture with one browser of the
engine under test and the page's own helpers.

A case module is any tests/web/*_cases.py (and browser_test.py itself);
scripts/test-web.sh runs every one of its EngineCase classes once per engine
(Chromium, Firefox, WebKit), with `engine` set. For example:

    from page_case import PageCase, pager_pages

    class Find(PageCase):
        def test_next_page(self):
            self.open("#female/12")
            self.click_role("NextPageButton")
            self.press("Control+c")          # self.browser: tools/browser_driver.py
            self.assertEqual(self.cells(), pager_pages("female", 13, 1)[0])

Something an engine's driver cannot do raises browser_driver.Unsupported,
which skips the case in that engine with the reason.
"""
import csv
import io
import json
import shutil
import subprocess
import tempfile
import unittest

# tools/, on PYTHONPATH (scripts/test-web.sh).
from browser_driver import PATIENCE, launch, serve

SITE = PAGER = PIECES = None  # set by browser_test.py
GENDERS = ["male", "female", "none"]
CELLS = "#names td"


# How long a case waits for what the page does in the background (a search,
# a reload, another tab's change, a file) before it calls the page broken: the
# driver's one patience, a guard for a slow machine, never a verdict on speed.
LONG_WAIT = PATIENCE


def pager(*args):
    return subprocess.run([PAGER, *map(str, args)], check=True, capture_output=True, text=True)


def pager_pages(gender, first, count):
    """Each page as its 32 names, row by row."""
    text = pager("-g", gender, "-n", count, "--", first).stdout
    return [block.replace("\n", "\t").split("\t") for block in text.strip("\n").split("\n\n")]


def pager_readings(gender, page):
    """A page's 32 names in Latin letters, row by row, as the grid shows them
    in that view."""
    rows = csv.DictReader(io.StringIO(pager("-g", gender, "-f", "csv", "--", page).stdout))
    return [row["romaji"] for row in rows]


def role(name):
    """The selector of the control with the form's role NAME."""
    return f'[data-role="{name}"]'


class EngineCase(unittest.TestCase):
    """A case run once per engine; the runner sets `engine`."""
    engine = "chromium"


class PageCase(EngineCase):
    """One browser and one server for the class; each case starts on a
    fresh load of the page with empty local storage, and ends with no
    error in the page's console and no dialog shown."""
    server = browser = base = None
    lang = "ja"  # the browser's preferred language: the behaviour cases read Japanese
    dark = False  # the system's dark mode

    @classmethod
    def setUpClass(cls):
        cls.server, cls.base = serve(SITE)
        cls.downloads = tempfile.mkdtemp(prefix="ludrin-web-")
        try:
            cls.browser = launch(cls.engine, dark=cls.dark, downloads=cls.downloads, lang=cls.lang)
            cls.first_tab = cls.browser.tab()
        except BaseException:
            cls.server.terminate()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.terminate()
        cls.server.wait()
        cls.server.stdout.close()
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def setUp(self):
        # Only the first tab, with the focus: a tab a failed case left open
        # would answer this case's changes of storage.
        for tab in self.browser.tabs():
            if tab != self.first_tab:
                self.browser.switch_to(tab)
                self.browser.close_tab()
        self.browser.switch_to(self.first_tab)
        self.browser.focus()
        self.open("")
        self.js("localStorage.clear()")
        self.browser.console_errors()

    def tearDown(self):
        errors = [e for e in self.browser.console_errors() if "favicon" not in e]
        self.assertEqual(errors, [])
        self.assertEqual(self.browser.dialogs(), [])

    # --- the browser ---

    def open(self, fragment):
        self.browser.open(self.base + fragment)

    def js(self, script, *args):
        return self.browser.js(script, *args)

    def js_async(self, script, *args):
        return self.browser.js_async(script, *args)

    def click(self, selector, index=0):
        self.browser.click(selector, index)

    def click_role(self, name):
        self.browser.click(role(name))

    def press(self, *keys):
        self.browser.press(*keys)

    # --- the page ---

    def cells(self):
        return self.js("return [...document.querySelectorAll('#names td')].map(td => td.textContent)")

    @staticmethod
    def cell(column, row):
        """The grid cell's index among CELLS."""
        return row * 4 + column

    def click_cell(self, column, row):
        self.browser.click(CELLS, self.cell(column, row))

    def box(self):
        return self.js("return document.querySelector(arguments[0]).value", role("PageBox"))

    def gender(self):
        return self.js("return document.querySelector('input[name=gender]:checked').value")

    def fragment(self):
        return self.js("return location.hash")

    def type_page(self, text):
        self.browser.fill(role("PageBox"), text)

    def assert_page(self, page, gender, readings=False):
        """The grid shows PAGE of GENDER, in Latin letters with READINGS."""
        expected = pager_readings(gender, page) if readings else pager_pages(gender, page, 1)[0]
        self.assertEqual(self.cells(), expected, f"{gender} {page}")

    def settled(self):
        """Waits for the shortlist changes the page has asked for so far:
        the list's lock is granted in the order it is asked for."""
        self.js_async("navigator.locks.request('ludrin2.shortlist', () => {}).then(() => arguments[0]())")

    def stored(self):
        self.settled()
        text = self.js("return localStorage.getItem('ludrin2.shortlist')")
        return json.loads(text) if text else None

    def shortlist_rows(self):
        self.settled()
        return self.js("return [...document.querySelectorAll('#shortlist-table tbody tr')]"
                       ".map(tr => [...tr.cells].slice(0, 4).map(td => td.textContent))")
