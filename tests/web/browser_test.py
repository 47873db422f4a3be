#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The web page in headless Chromium, served from 127.0.0.1: real clicks and
# keys, its grid against the native pager, links, hostile fragments,
# copying, the shortlist in local storage, dark mode and a phone's width;
# with no connection after one visit, and a new build replacing the old.
#
#   browser_test.py SITE_FOLDER NATIVE_PAGER [unittest options]
import csv
import io
import json
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

# tools/, on PYTHONPATH (scripts/test-web.sh).
from headless_chromium import chromium, open_fresh, serve

SITE = PAGER = None
ROOT = pathlib.Path(__file__).resolve().parents[2]
NEW_VERSION = "新しい版があります。再読み込みすると使えます。"
GENDERS = ["male", "female", "none"]


def settled(driver):
    """Waits for the shortlist changes the page has asked for so far: the
    list's lock is granted in the order it is asked for."""
    driver.execute_async_script(
        "navigator.locks.request('ludrin2.shortlist', () => {}).then(() => arguments[0]())")


def pager(*args):
    out = subprocess.run([PAGER, *map(str, args)], check=True, capture_output=True, text=True)
    return out


def pager_pages(gender, first, count):
    """Each page as its 32 names, row by row."""
    text = pager("-g", gender, "-n", count, "--", first).stdout
    return [block.replace("\n", "\t").split("\t") for block in text.strip("\n").split("\n\n")]


class Page(unittest.TestCase):
    server = driver = base = None

    @classmethod
    def setUpClass(cls):
        cls.server, cls.base = serve(SITE)
        cls.downloads = tempfile.mkdtemp(prefix="ludrin-web-")
        cls.driver = chromium("--window-size=1024,768", "--lang=ja",
                              capabilities={"goog:loggingPrefs": {"browser": "ALL"}})
        cls.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": cls.downloads})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.terminate()
        cls.server.wait()
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def setUp(self):
        self.open("")
        self.driver.execute_script("localStorage.clear()")

    def tearDown(self):
        errors = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"
                  and "favicon" not in e["message"]]
        self.assertEqual(errors, [])

    # --- helpers ---

    def open(self, fragment):
        open_fresh(self.driver, self.base + fragment)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def role(self, role):
        return self.driver.find_element(By.CSS_SELECTOR, f'[data-role="{role}"]')

    def cells(self):
        return self.js("return [...document.querySelectorAll('#names td')]"
                       ".map(td => td.textContent)")

    def box(self):
        return self.role("PageBox").get_attribute("value")

    def gender(self):
        return self.js("return document.querySelector('input[name=gender]:checked').value")

    def fragment(self):
        return self.js("return location.hash")

    def type_page(self, text):
        box = self.role("PageBox")
        box.clear()
        box.send_keys(text)

    def cell(self, column, row):
        return self.driver.find_elements(By.CSS_SELECTOR, "#names td")[row * 4 + column]

    def capture_copies(self):
        # Listens after the page's own copy handler, so it sees what it set.
        self.js("window.copied = []; document.addEventListener('copy', e => "
                "window.copied.push(e.clipboardData.getData('text/plain')))")

    def copies(self):
        return self.js("return window.copied")

    def assert_page(self, page, gender):
        self.assertEqual(self.cells(), pager_pages(gender, page, 1)[0], f"{gender} {page}")

    # --- tests ---

    def test_starts_as_the_window_does(self):
        self.assertEqual(self.cells(), [""] * 32)
        self.assertEqual(self.box(), "0")
        self.assertEqual(self.gender(), "0")
        self.assertEqual(self.js("return document.activeElement.dataset.role"), "PageBox")
        self.assertEqual(self.fragment(), "")
        texts = {r: self.role(r).text for r in
                 ("ShowTypedPageButton", "RandomPageButton", "NextPageButton",
                  "PreviousPageButton", "PageLabel", "VersionLabel")}
        self.assertEqual(texts, {"ShowTypedPageButton": "←確定", "RandomPageButton": "ランダマイズ",
                                 "NextPageButton": "↑", "PreviousPageButton": "↓",
                                 "PageLabel": "ページ", "VersionLabel": "ルドリン v2.1"})
        self.assertEqual(self.role("NextPageButton").get_attribute("title"), "ページ番号を１つ上げます")
        self.assertEqual(self.driver.title, "ルドリン２")

    def test_clicks_and_keys_run_the_commands(self):
        steps = [  # what to do, then the page box, gender and page shown
            (lambda: (self.type_page("12"), self.role("ShowTypedPageButton").click()),
             "12", "male", 12),
            (lambda: self.role("NextPageButton").click(), "13", "male", 13),
            (lambda: self.role("PreviousPageButton").click(), "12", "male", 12),
            (lambda: self.role("FemaleRadio").click(), "12", "female", 12),
            (lambda: (self.type_page("$FFFFFFFF"), self.role("PageBox").send_keys(Keys.ENTER)),
             "$FFFFFFFF", "female", -1),
            (lambda: (self.type_page("2147483647"), self.role("NextPageButton").click()),
             "-2147483648", "female", -2147483648),
            (lambda: self.role("PreviousPageButton").click(), "2147483647", "female", 2147483647),
            (lambda: (self.type_page("not a page"), self.role("ShowTypedPageButton").click()),
             "0", "female", 0),
            (lambda: self.role("NoGenderRadio").click(), "0", "none", 0),
            (lambda: (self.type_page("x10"), self.role("ShowTypedPageButton").click()),
             "x10", "none", 16),
        ]
        for action, box, gender, page in steps:
            action()
            self.assertEqual(self.box(), box)
            self.assertEqual(GENDERS[int(self.gender())], gender)
            self.assert_page(page, gender)
            self.assertEqual(self.fragment(), f"#{gender}/{page}")
            self.assertIn(str(page), self.js("return document.getElementById('status').textContent"))

    def test_keyboard_alone_follows_the_windows_tab_chain(self):
        # The windows' chain, as the module's form description gives it,
        # from the page box on, once round; Tab enters the gender group on
        # its checked radio only.
        form = self.driver.execute_async_script("""
            const done = arguments[0];
            createLudrinEngine().then((m) => done(JSON.parse(m.UTF8ToString(m._ludrin_form()))));
        """)
        checked = "MaleRadio"
        form_chain = [role for role in form["tabChain"]
                      if role == checked or role not in form["genderRadios"]]
        start = form_chain.index("PageBox")
        expected = form_chain[start + 1:] + form_chain[:start]
        chain = []
        for _ in expected:
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
            chain.append(self.js("return document.activeElement.closest('[data-role]').dataset.role"))
        self.assertEqual(chain, expected)
        # Space on a button and arrows in the gender group run commands.
        self.open("")
        ActionChains(self.driver).send_keys(Keys.TAB, Keys.TAB, Keys.TAB, " ").perform()
        self.assertEqual(self.box(), "1")
        self.assert_page(1, "male")
        ActionChains(self.driver).send_keys(Keys.TAB, Keys.TAB, Keys.ARROW_RIGHT).perform()
        self.assert_page(1, "female")

    def test_grid_matches_the_native_pager(self):
        first, count = -150, 300
        for gender in GENDERS:
            expected = pager_pages(gender, first, count)
            # Each page through the page box and its button, as typed.
            got = self.js("""
                const [gender, first, count] = arguments, pages = [];
                document.querySelector(`input[name=gender][value="${gender}"]`).click();
                const box = document.querySelector('[data-role=PageBox]');
                const button = document.querySelector('[data-role=ShowTypedPageButton]');
                for (let page = first; page < first + count; ++page) {
                  box.value = String(page);
                  button.click();
                  pages.push([...document.querySelectorAll('#names td')].map(td => td.textContent));
                }
                return pages;""", GENDERS.index(gender), first, count)
            self.assertEqual(len(got), count)
            for offset, (want, have) in enumerate(zip(expected, got)):
                self.assertEqual(have, want, f"{gender} page {first + offset}")
            # The extremes and the wrap through links opened afresh.
            for page in ("2147483647", "-2147483648", "$FFFFFFFF", "$80000000"):
                self.open(f"#{gender}/{page}")
                number = int(self.box())
                self.assertEqual(self.cells(), pager_pages(gender, number, 1)[0], page)
            self.role("NextPageButton").click()
            self.assertEqual(self.box(), "-2147483647")
            self.assert_page(-2147483647, gender)

    def test_random_page_uses_the_local_time_of_day(self):
        # A fixed clock for the page: 13:45:30.250 local time.
        script = ("const RealDate = Date; const fixed = new RealDate(2026, 0, 2, 13, 45, 30, 250);"
                  "Date = class extends RealDate { constructor(...a) {"
                  " super(...(a.length ? a : [fixed.getTime()])); }"
                  " static now() { return fixed.getTime(); } };")
        marker = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                             {"source": script})
        try:
            self.open("")
            self.role("RandomPageButton").click()
            expected = pager("--at", "13:45:30.250")
            page = int(expected.stderr.split()[-1])
            self.assertEqual(self.box(), str(page))
            self.assertEqual(self.cells(), expected.stdout.strip("\n").replace("\n", "\t").split("\t"))
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", marker)

    def test_links_open_their_page_at_once(self):
        for fragment, box, gender, page in (("#female/12", "12", "1", 12),
                                            ("#none/-7", "-7", "2", -7),
                                            ("#male/%2410", "16", "0", 16)):
            self.open(fragment)
            self.assertEqual((self.box(), self.gender()), (box, gender))
            self.assert_page(page, GENDERS[int(gender)])
            self.assertEqual(self.fragment(), f"#{GENDERS[int(gender)]}/{page}")

    def test_hostile_fragments_show_page_zero_and_never_markup(self):
        hostile = [
            "#<img src=x onerror=window.pwned=1>",
            "#%3Cimg%20src%3Dx%20onerror%3Dwindow.pwned%3D1%3E",
            "#female/<script>window.pwned=1</script>",
            "#javascript:window.pwned=1",
            "#\"><svg onload=window.pwned=1>",
            "#male/" + "9" * 5000,
            "#" + "%" * 3000,
            "#female/12%00",
            "#../../etc/passwd",
        ]
        for fragment in hostile:
            self.open(fragment)
            self.assertIsNone(self.js("return window.pwned"), fragment)
            self.assertEqual(self.js("return document.querySelectorAll('img, svg, script:not([src])').length"), 0)
            self.assertEqual(self.box(), "0", fragment)
            gender = GENDERS[int(self.gender())]
            self.assert_page(0, gender)
            self.assertNotIn("<", self.js("return document.body.innerText"))
            with self.assertRaises(NoAlertPresentException):
                self.driver.switch_to.alert.text

    def test_copy_gives_tab_separated_text(self):
        self.open("#male/0")
        page0 = pager_pages("male", 0, 1)[0]
        self.capture_copies()
        # Drag from A1 to B2.
        ActionChains(self.driver).click_and_hold(self.cell(0, 0)).move_to_element(
            self.cell(1, 1)).release().perform()
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
        # Shift+arrows from C1.
        self.cell(2, 0).click()
        ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.ARROW_RIGHT, Keys.ARROW_DOWN) \
            .key_up(Keys.SHIFT).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
        # Everything.
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("a", "c").key_up(Keys.CONTROL).perform()
        rows = [page0[i:i + 4] for i in range(0, 32, 4)]
        self.assertEqual(self.copies(), [
            f"{rows[0][0]}\t{rows[0][1]}\n{rows[1][0]}\t{rows[1][1]}",
            f"{rows[0][2]}\t{rows[0][3]}\n{rows[1][2]}\t{rows[1][3]}",
            "\n".join("\t".join(r) for r in rows),
        ])
        self.assertEqual(self.js("return document.querySelectorAll('#names td[aria-selected=true]').length"), 32)

    def test_hint_and_menu_give_readings(self):
        self.open("#male/0")
        self.assertEqual(self.cell(1, 0).get_attribute("title"), "Sayumoson — 0:B1")
        self.capture_copies()
        ActionChains(self.driver).context_click(self.cell(1, 0)).perform()
        items = self.driver.find_elements(By.CSS_SELECTOR, "#grid-menu [role=menuitem]")
        self.assertEqual([i.text.split("\n")[0] for i in items],
                         ["コピー(C)", "ローマ字付きでコピー(R)", "すべて選択(A)",
                          "候補リストに追加(K)", "候補リストを開く(L)"])
        items[1].click()
        self.assertEqual(self.copies(), ["サユモソン (Sayumoson)"])
        self.assertTrue(self.js("return document.getElementById('grid-menu').hidden"))
        # From the keyboard: Shift+F10, then the access key.
        ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT) \
            .send_keys("a").perform()
        self.assertEqual(self.js("return document.querySelectorAll('#names td[aria-selected=true]').length"), 32)

    def stored(self):
        settled(self.driver)
        text = self.js("return localStorage.getItem('ludrin2.shortlist')")
        return json.loads(text) if text else None

    def shortlist_rows(self):
        settled(self.driver)
        return self.js("return [...document.querySelectorAll('#shortlist-table tbody tr')]"
                       ".map(tr => [...tr.cells].slice(0, 4).map(td => td.textContent))")

    def test_shortlist_keeps_in_local_storage(self):
        self.open("#female/12")
        self.cell(2, 3).click()
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("k", "k", "l").key_up(Keys.CONTROL).perform()
        name = self.cell(2, 3).text
        self.assertTrue(self.js("return !document.getElementById('shortlist').hidden"))
        self.assertEqual(self.shortlist_rows(), [[name, self.cell(2, 3).get_attribute("title").split(" — ")[0],
                                                 "女性", "12:C4"]])
        stored = self.stored()
        self.assertEqual(len(stored["entries"]), 1)  # kept once
        # A note and the used mark are stored; a reload shows them.
        note = self.driver.find_element(By.CSS_SELECTOR, "#shortlist-table input[type=text]")
        note.send_keys("主人公の妹", Keys.TAB)
        self.driver.find_element(By.CSS_SELECTOR, "#shortlist-table input[type=checkbox]").click()
        entry = self.stored()["entries"][0]
        self.assertEqual((entry["note"], entry["used"]), ("主人公の妹", True))
        self.open("")
        self.assertEqual(len(self.shortlist_rows()), 1)
        # Opening its page shows it in the grid. The buttons that act on a
        # row wait for one to be selected, as in the windows.
        self.js("document.getElementById('shortlist').hidden = false")
        enabled = ("return ['Remove', 'OpenPage', 'Export'].map((a) =>"
                   " !document.querySelector(`#shortlist [data-action=${a}]`).disabled)")
        self.assertEqual(self.js(enabled), [False, False, True])
        self.driver.find_element(By.CSS_SELECTOR, "#shortlist-table tbody tr td").click()
        self.assertEqual(self.js(enabled), [True, True, True])
        self.driver.find_element(By.CSS_SELECTOR, "#shortlist [data-action=OpenPage]").click()
        self.assertEqual((self.box(), self.gender(), self.fragment()), ("12", "1", "#female/12"))
        # Removing it.
        self.driver.find_element(By.CSS_SELECTOR, "#shortlist-table tbody tr td").click()
        self.driver.find_element(By.CSS_SELECTOR, "#shortlist [data-action=Remove]").click()
        self.assertEqual(self.shortlist_rows(), [])
        self.assertEqual(self.stored()["entries"], [])
        self.assertEqual(self.js(enabled), [False, False, False])

    def test_unreadable_storage_is_moved_aside(self):
        self.js("localStorage.setItem('ludrin2.shortlist', '{broken')")
        self.open("")
        keys = self.js("return Object.keys(localStorage)")
        aside = [k for k in keys if k.startswith("ludrin2.shortlist.unreadable-")]
        self.assertEqual(len(aside), 1)
        self.assertEqual(self.js("return localStorage.getItem(arguments[0])", aside[0]), "{broken")
        self.assertIn(aside[0], self.js("return document.getElementById('shortlist-message').textContent"))
        self.assertEqual(self.stored()["entries"], [])

    def test_two_tabs_keep_each_others_names(self):
        self.open("#male/1")
        first = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        self.open("#none/2")
        second = self.driver.current_window_handle
        self.driver.switch_to.window(first)
        self.cell(0, 0).click()
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("k").key_up(Keys.CONTROL).perform()
        self.driver.switch_to.window(second)
        self.cell(3, 7).click()
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("k").key_up(Keys.CONTROL).perform()
        cells = sorted(e["cell"] + e["gender"] for e in self.stored()["entries"])
        self.assertEqual(cells, ["A1male", "D8none"])
        self.driver.close()
        self.driver.switch_to.window(first)
        WebDriverWait(self.driver, 5).until(lambda d: len(self.shortlist_rows()) == 2)

    def test_two_tabs_keeping_at_the_same_moment_lose_nothing(self):
        # Each tab keeps every name of its page through the grid's Ctrl+K,
        # one after another; both start at the same moment, so their reads
        # and writes of storage cross.
        tabs = []
        for fragment in ("#male/1", "#none/2"):
            if tabs:
                self.driver.switch_to.new_window("tab")
            self.open(fragment)
            tabs.append(self.driver.current_window_handle)
        start = self.js("return Date.now() + 500")
        for tab in tabs:
            self.driver.switch_to.window(tab)
            self.js("""const start = arguments[0];
                       window.keeping = (async () => {
                         while (Date.now() < start) await new Promise((r) => setTimeout(r));
                         const grid = document.getElementById('names');
                         for (const td of grid.querySelectorAll('td')) {
                           td.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
                           grid.dispatchEvent(new KeyboardEvent('keydown',
                             { bubbles: true, key: 'k', ctrlKey: true }));
                           await new Promise((r) => setTimeout(r));
                         }
                       })();""", start)
        for tab in tabs:
            self.driver.switch_to.window(tab)
            self.driver.execute_async_script("window.keeping.then(() => arguments[0]())")
        kept = sorted(e["gender"] + e["cell"] for e in self.stored()["entries"])
        self.assertEqual(kept, sorted(g + c + str(r) for g in ("male", "none") for c in "ABCD" for r in range(1, 9)))
        self.driver.close()
        self.driver.switch_to.window(tabs[0])

    def test_another_tabs_change_keeps_a_note_being_typed(self):
        self.open("#male/1")
        self.cell(0, 0).click()
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("k", "l").key_up(Keys.CONTROL).perform()
        settled(self.driver)
        note = self.driver.find_element(By.CSS_SELECTOR, "#shortlist-table input[type=text]")
        note.send_keys("書きかけ")
        # Another tab ticks the name as used while this one is typing.
        self.js("""const key = 'ludrin2.shortlist', list = JSON.parse(localStorage.getItem(key));
                   list.entries[0].used = true;
                   localStorage.setItem(key, JSON.stringify(list));
                   dispatchEvent(new StorageEvent('storage', { key }));""")
        settled(self.driver)
        note = self.driver.find_element(By.CSS_SELECTOR, "#shortlist-table input[type=text]")
        self.assertEqual(note.get_attribute("value"), "書きかけ")
        self.assertEqual(self.js("return [document.activeElement === arguments[0], arguments[0].selectionStart]",
                                 note), [True, 4])
        self.assertTrue(self.driver.find_element(
            By.CSS_SELECTOR, "#shortlist-table input[type=checkbox]").is_selected())
        note.send_keys("の名前", Keys.TAB)
        entry = self.stored()["entries"][0]
        self.assertEqual((entry["note"], entry["used"]), ("書きかけの名前", True))

    def test_storage_full_keeps_the_change_on_the_page(self):
        self.open("#male/3")
        self.js("Storage.prototype.realSet = Storage.prototype.setItem;"
                "Storage.prototype.setItem = function () {"
                " throw new DOMException('full', 'QuotaExceededError'); }")
        self.cell(0, 0).click()
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("k", "l").key_up(Keys.CONTROL).perform()
        self.assertEqual(len(self.shortlist_rows()), 1)
        self.assertIn("保存できませんでした", self.js("return document.getElementById('shortlist-message').textContent"))
        self.assertIsNone(self.stored())
        self.js("Storage.prototype.setItem = Storage.prototype.realSet")
        self.cell(1, 0).click()
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("k").key_up(Keys.CONTROL).perform()
        self.assertEqual(len(self.stored()["entries"]), 2)

    def test_import_a_desktop_file_and_export(self):
        self.open("#female/5")
        ActionChains(self.driver).context_click(self.cell(0, 0)).perform()
        self.driver.find_element(By.CSS_SELECTOR, "#grid-menu [data-action=Keep]").click()
        desktop = self.js("return localStorage.getItem('ludrin2.shortlist')")
        self.js("localStorage.clear()")
        self.open("")
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False, encoding="utf-8") as f:
            f.write(desktop)
        try:
            self.driver.find_element(By.ID, "import-file").send_keys(f.name)
            WebDriverWait(self.driver, 5).until(lambda d: len(self.shortlist_rows()) == 1)
        finally:
            os.unlink(f.name)
        self.assertEqual(self.shortlist_rows()[0][3], "5:A1")
        # CSV export, read back with Python's csv.
        self.js("document.getElementById('shortlist').hidden = false")
        from selenium.webdriver.support.select import Select
        Select(self.driver.find_element(By.ID, "export-format")).select_by_visible_text("CSV")
        self.driver.find_element(By.CSS_SELECTOR, "#shortlist [data-action=Export]").click()
        path = pathlib.Path(self.downloads) / "ludrin2-shortlist.csv"
        WebDriverWait(self.driver, 5).until(lambda d: path.exists())
        rows = list(csv.DictReader(io.StringIO(path.read_text(encoding="utf-8"))))
        self.assertEqual(len(rows), 1)
        self.assertEqual((rows[0]["page"], rows[0]["cell"], rows[0]["gender"]), ("5", "A1", "female"))
        self.assertEqual(rows[0]["name"], pager_pages("female", 5, 1)[0][0])

    def test_screen_reader_sees_a_grid_and_hears_the_page(self):
        self.open("#female/12")
        roles = self.js("const g = document.getElementById('names');"
                        "return [g.getAttribute('role'), g.querySelectorAll('[role=row]').length,"
                        " g.querySelectorAll('[role=gridcell]').length]")
        self.assertEqual(roles, ["grid", 8, 32])
        self.assertEqual(self.js("return document.getElementById('status').getAttribute('aria-live')"), "polite")
        self.assertEqual(self.js("return document.getElementById('status').textContent"), "ページ 12、女性")
        self.assertEqual(self.js("return document.querySelector('label[for=page-box]').textContent"), "ページ")

    def names_cut_off(self):
        return self.js("return [...document.querySelectorAll('#names td')]"
                       ".filter(td => td.scrollWidth > td.clientWidth).map(td => td.textContent)")

    # Pages with the longest names of each gender: ten, nine and eight characters.
    LONGEST = ("#male/10", "#female/20", "#none/3")

    def test_longest_names_fit_their_cells(self):
        for fragment in self.LONGEST:
            self.open(fragment)
            self.assertEqual(self.names_cut_off(), [], fragment)

    def test_dark_mode_and_a_phone(self):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                    {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True})
        try:
            self.open("#female/12")
            background = self.js("return getComputedStyle(document.body).backgroundColor")
            channels = [int(c) for c in background[background.index("(") + 1:-1].split(",")[:3]]
            self.assertLess(max(channels), 80, background)
            self.assertLessEqual(self.js("return document.documentElement.scrollWidth"), 360)
            # Every cell in view across, in its order, and no name cut off.
            boxes = self.js("return [...document.querySelectorAll('#names td')].map(td => {"
                            " const r = td.getBoundingClientRect();"
                            " return [r.left, r.top, r.right, td.scrollWidth <= td.clientWidth]; })")
            self.assertTrue(all(b[0] >= 0 and b[2] <= 360 for b in boxes))
            self.assertTrue(all(b[3] for b in boxes), "a name is cut off")
            for fragment in self.LONGEST:
                self.open(fragment)
                self.assertEqual(self.names_cut_off(), [], fragment)
            for i in range(1, 32):
                prev, cur = boxes[i - 1], boxes[i]
                self.assertTrue(cur[1] > prev[1] or (cur[1] == prev[1] and cur[0] > prev[0]))
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_can_be_added_to_a_home_screen(self):
        self.driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
        self.open("")
        got = self.driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(got["errors"], [])
        manifest = got["manifest"]
        self.assertEqual((manifest["name"], manifest["display"], manifest["startUrl"]),
                         ("ルドリン２", "kStandalone", self.base))
        self.assertEqual(self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {}),
                         {"installabilityErrors": []})
        # Each icon is the size it says it is.
        for icon in manifest["icons"]:
            png = (pathlib.Path(SITE) / icon["url"].rsplit("/", 1)[1]).read_bytes()
            self.assertEqual("%dx%d" % struct.unpack(">II", png[16:24]), icon["sizes"], icon["url"])
        self.assertEqual(sorted(i["sizes"] for i in manifest["icons"]), ["192x192", "512x512"])
        # The browser's bar and the installed window take the page's
        # background, light and dark.
        backgrounds = {}
        try:
            for scheme in ("light", "dark"):
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                bar = self.js("const m = [...document.querySelectorAll('meta[name=theme-color]')]"
                              ".find((m) => matchMedia(m.media).matches);"
                              "const e = document.createElement('i'); e.style.color = m.content;"
                              "document.body.append(e); const c = getComputedStyle(e).color;"
                              "e.remove(); return c")
                backgrounds[scheme] = self.js("return getComputedStyle(document.body).backgroundColor")
                self.assertEqual(bar, backgrounds[scheme], scheme)
        finally:
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
        light = backgrounds["light"].replace(" ", "").replace("rgb(", "rgba(").replace(")", ",1)")
        self.assertEqual((manifest["themeColor"], manifest["backgroundColor"]), (light, light))


class Offline(unittest.TestCase):
    """Each case with its own copy of the site, server and browser profile,
    so each starts with no service worker and can change the files served."""

    def setUp(self):
        self.site = pathlib.Path(tempfile.mkdtemp(prefix="ludrin-site-"))
        shutil.copytree(SITE, self.site, dirs_exist_ok=True)
        self.server, self.base = serve(self.site)
        self.driver = chromium("--window-size=1024,768", "--lang=ja")

    def tearDown(self):
        self.driver.quit()
        self.stop_server()
        shutil.rmtree(self.site, ignore_errors=True)

    def stop_server(self):
        self.server.terminate()
        self.server.wait()
        self.server.stdout.close()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_js(self, script, timeout=10):
        """Waits until SCRIPT (an async function's body) gives a true value."""
        def check(driver):
            return driver.execute_async_script(
                f"const done = arguments[0]; (async () => {{ {script} }})().then(done, () => done(null));")
        return WebDriverWait(self.driver, timeout, poll_frequency=0.2).until(check)

    def caches(self):
        return self.driver.execute_async_script("caches.keys().then(arguments[0])")

    def visit(self, fragment=""):
        """Opens the page and waits until its service worker keeps the site."""
        open_fresh(self.driver, self.base + fragment)
        self.wait_js("return (await navigator.serviceWorker.ready).active.state === 'activated';")

    def cells(self):
        return self.js("return [...document.querySelectorAll('#names td')].map(td => td.textContent)")

    def new_version_line(self):
        return self.js("const p = document.getElementById('new-version');"
                       "return p.hidden ? null : p.textContent")

    def change_site(self, seal=True):
        """Edits the served copy as a new build would: the page and its
        script each mark their build, and the worker is sealed again."""
        index = self.site / "index.html"
        index.write_text(index.read_text(encoding="utf-8").replace(
            "<title>", '<meta name="build" content="2"><title>'), encoding="utf-8")
        with open(self.site / "ludrin2.js", "a", encoding="utf-8") as f:
            f.write("\ndocument.documentElement.dataset.build = '2';\n")
        if seal:
            subprocess.run([sys.executable, str(ROOT / "app/web/seal-site.py"),
                            str(ROOT / "app/web/service-worker.js"), str(self.site)], check=True)

    def builds(self):
        """Which build the page and its script came from."""
        return self.js("const meta = document.querySelector('meta[name=build]');"
                       "return [meta && meta.content, document.documentElement.dataset.build || null]")

    def test_works_with_no_connection_after_one_visit(self):
        self.visit()
        self.assertEqual(len(self.caches()), 1)
        self.stop_server()
        with self.assertRaises(urllib.error.URLError):
            urllib.request.urlopen(self.base, timeout=5)
        # A link pasted into a new tab.
        self.driver.switch_to.new_window("tab")
        open_fresh(self.driver, self.base + "#female/12")
        self.assertEqual(self.cells(), pager_pages("female", 12, 1)[0])
        self.assertEqual(self.js("return location.hash"), "#female/12")
        # The page's commands and the shortlist.
        self.driver.find_element(By.CSS_SELECTOR, '[data-role="NextPageButton"]').click()
        self.assertEqual(self.cells(), pager_pages("female", 13, 1)[0])
        self.driver.find_elements(By.CSS_SELECTOR, "#names td")[5].click()
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("k", "l").key_up(Keys.CONTROL).perform()
        settled(self.driver)
        rows = self.js("return [...document.querySelectorAll('#shortlist-table tbody tr')]"
                       ".map(tr => [tr.cells[0].textContent, tr.cells[3].textContent])")
        self.assertEqual(rows, [[pager_pages("female", 13, 1)[0][5], "13:B2"]])
        self.assertEqual(len(json.loads(self.js("return localStorage.getItem('ludrin2.shortlist')"))["entries"]), 1)
        self.assertIsNone(self.new_version_line())

    def test_a_new_build_replaces_the_old_one_whole_and_says_so_once(self):
        self.visit("#male/3")
        self.visit("#male/3")  # now under the worker
        old_caches = self.caches()
        self.change_site()
        # This load still comes whole from the old build; meanwhile the new
        # one installs, and the page says so once.
        open_fresh(self.driver, self.base + "#male/3")
        self.assertEqual(self.builds(), [None, None])
        WebDriverWait(self.driver, 10).until(lambda d: self.new_version_line())
        self.assertEqual(self.new_version_line(), NEW_VERSION)
        self.js("document.querySelector('[data-role=NextPageButton]').click()")
        self.assertEqual(self.new_version_line(), NEW_VERSION)
        # The new build takes over and the old cache is gone.
        self.wait_js("const keys = await caches.keys();"
                     "return keys.length === 1 && keys[0] !== arguments[0];".replace(
                         "arguments[0]", json.dumps(old_caches[0])))
        # The next load is the new build, page and script; nothing more to say.
        open_fresh(self.driver, self.base + "#male/3")
        self.assertEqual(self.builds(), ["2", "2"])
        self.assertEqual(self.cells(), pager_pages("male", 3, 1)[0])
        self.assertIsNone(self.new_version_line())
        # And with no connection.
        self.stop_server()
        open_fresh(self.driver, self.base + "#none/4")
        self.assertEqual(self.builds(), ["2", "2"])
        self.assertEqual(self.cells(), pager_pages("none", 4, 1)[0])

    def test_a_file_that_differs_from_the_new_worker_keeps_the_old_build(self):
        self.visit()
        old_caches = self.caches()
        # A new worker is served, but the script is not the one it was sealed with.
        self.change_site()
        with open(self.site / "ludrin2.js", "a", encoding="utf-8") as f:
            f.write("// half copied\n")
        state = self.driver.execute_async_script("""
            const done = arguments[0];
            navigator.serviceWorker.getRegistration().then((r) => {
              r.addEventListener('updatefound', () => {
                const worker = r.installing;
                worker.addEventListener('statechange', () => {
                  if (worker.state === 'installed' || worker.state === 'redundant') done(worker.state);
                });
              });
              r.update().catch(() => {});
            });""")
        self.assertEqual(state, "redundant")
        self.assertEqual(self.caches(), old_caches)
        self.assertIsNone(self.new_version_line())
        self.stop_server()
        open_fresh(self.driver, self.base + "#female/12")
        self.assertEqual(self.builds(), [None, None])
        self.assertEqual(self.cells(), pager_pages("female", 12, 1)[0])


if __name__ == "__main__":
    SITE, PAGER = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)
