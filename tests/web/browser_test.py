#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The web page in Chromium, Firefox and WebKit, served from 127.0.0.1: real
# clicks and keys, its grid against the native pager, links, hostile
# fragments, copying, the shortlist in local storage, dark mode and a phone's
# width; with no connection after one visit, and a new build replacing the
# old. The cases here and in every tests/web/*_cases.py run once per engine,
# one engine after the other, each ending with one line: passed, failed or
# skipped with the reason it cannot start here. Exits 1 when an engine
# failed, 77 when none could run.
#
#   browser_test.py SITE_FOLDER NATIVE_PAGER [--engine NAME]... [-k PATTERN]... [-q]
#                   [--results FILE]
import argparse
import csv
import importlib
import inspect
import io
import json
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import page_case  # noqa: E402
from browser_driver import ENGINES, launch, missing, serve  # noqa: E402  (tools/, on PYTHONPATH)
from page_case import (  # noqa: E402
    CELLS, GENDERS, LONG_WAIT, EngineCase, PageCase, pager, pager_pages, role)

ROOT = HERE.parents[1]
NEW_VERSION = "新しい版があります。再読み込みすると使えます。"
MENU_ITEMS = "#grid-menu [role=menuitem]"
NOTE = "#shortlist-table input[type=text]"
USED = "#shortlist-table input[type=checkbox]"


class Page(PageCase):
    def capture_copies(self):
        # Listens after the page's own copy handler, so it sees what it set.
        self.js("window.copied = []; document.addEventListener('copy', e => "
                "window.copied.push(e.clipboardData.getData('text/plain')))")

    def copies(self):
        return self.js("return window.copied")

    def title_of(self, selector, index=0):
        return self.js("return document.querySelectorAll(arguments[0])[arguments[1]].getAttribute('title')",
                       selector, index)

    # --- tests ---

    def test_starts_as_the_window_does(self):
        self.assertEqual(self.cells(), [""] * 32)
        self.assertEqual(self.box(), "0")
        self.assertEqual(self.gender(), "0")
        self.assertEqual(self.js("return document.activeElement.dataset.role"), "PageBox")
        self.assertEqual(self.fragment(), "")
        texts = {r: self.browser.text(role(r)) for r in
                 ("ShowTypedPageButton", "RandomPageButton", "NextPageButton",
                  "PreviousPageButton", "PageLabel", "VersionLabel")}
        self.assertEqual(texts, {"ShowTypedPageButton": "←確定", "RandomPageButton": "ランダマイズ",
                                 "NextPageButton": "↑", "PreviousPageButton": "↓",
                                 "PageLabel": "ページ", "VersionLabel": "ルドリン v2.1"})
        self.assertEqual(self.title_of(role("NextPageButton")), "ページ番号を１つ上げます")
        self.assertEqual(self.browser.title(), "ルドリン２")

    def test_clicks_and_keys_run_the_commands(self):
        steps = [  # what to do, then the page box, gender and page shown
            (lambda: (self.type_page("12"), self.click_role("ShowTypedPageButton")),
             "12", "male", 12),
            (lambda: self.click_role("NextPageButton"), "13", "male", 13),
            (lambda: self.click_role("PreviousPageButton"), "12", "male", 12),
            (lambda: self.click_role("FemaleRadio"), "12", "female", 12),
            (lambda: (self.type_page("$FFFFFFFF"), self.press("Enter")),
             "$FFFFFFFF", "female", -1),
            (lambda: (self.type_page("2147483647"), self.click_role("NextPageButton")),
             "-2147483648", "female", -2147483648),
            (lambda: self.click_role("PreviousPageButton"), "2147483647", "female", 2147483647),
            (lambda: (self.type_page("not a page"), self.click_role("ShowTypedPageButton")),
             "0", "female", 0),
            (lambda: self.click_role("NoGenderRadio"), "0", "none", 0),
            (lambda: (self.type_page("x10"), self.click_role("ShowTypedPageButton")),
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
        form = self.js_async("""
            const done = arguments[0];
            createLudrinEngine().then((m) => done(JSON.parse(m.UTF8ToString(m._ludrin_form()))));
        """)
        checked = "MaleRadio"
        form_chain = [r for r in form["tabChain"] if r == checked or r not in form["genderRadios"]]
        start = form_chain.index("PageBox")
        expected = form_chain[start + 1:] + form_chain[:start]
        chain = []
        for _ in expected:
            self.press("Tab")
            # The page's own language switch and command bar, after the
            # form's controls, are no controls of the window's.
            while self.js("return document.activeElement.matches('#language, #commands *')"):
                self.press("Tab")
            chain.append(self.js("return document.activeElement.closest('[data-role]').dataset.role"))
        self.assertEqual(chain, expected)
        # Space on a button and arrows in the gender group run commands.
        self.open("")
        self.press("Tab", "Tab", "Tab", " ")
        self.assertEqual(self.box(), "1")
        self.assert_page(1, "male")
        self.press("Tab", "Tab", "ArrowRight")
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
            self.click_role("NextPageButton")
            self.assertEqual(self.box(), "-2147483647")
            self.assert_page(-2147483647, gender)

    def test_random_page_uses_the_local_time_of_day(self):
        # A fixed clock for the page, from now on: 13:45:30.250 local time.
        self.js("const RealDate = Date; const fixed = new RealDate(2026, 0, 2, 13, 45, 30, 250);"
                "window.Date = class extends RealDate { constructor(...a) {"
                " super(...(a.length ? a : [fixed.getTime()])); }"
                " static now() { return fixed.getTime(); } };")
        self.click_role("RandomPageButton")
        expected = pager("--at", "13:45:30.250")
        page = int(expected.stderr.split()[-1])
        self.assertEqual(self.box(), str(page))
        self.assertEqual(self.cells(), expected.stdout.strip("\n").replace("\n", "\t").split("\t"))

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
            self.assertEqual(self.browser.dialogs(), [], fragment)

    def test_copy_gives_tab_separated_text(self):
        self.open("#male/0")
        page0 = pager_pages("male", 0, 1)[0]
        self.capture_copies()
        # Drag from A1 to B2.
        self.browser.drag(CELLS, self.cell(0, 0), CELLS, self.cell(1, 1))
        self.press("Control+c")
        # Shift+arrows from C1.
        self.click_cell(2, 0)
        self.press("Shift+ArrowRight", "Shift+ArrowDown", "Control+c")
        # Everything.
        self.press("Control+a", "Control+c")
        rows = [page0[i:i + 4] for i in range(0, 32, 4)]
        self.assertEqual(self.copies(), [
            f"{rows[0][0]}\t{rows[0][1]}\n{rows[1][0]}\t{rows[1][1]}",
            f"{rows[0][2]}\t{rows[0][3]}\n{rows[1][2]}\t{rows[1][3]}",
            "\n".join("\t".join(r) for r in rows),
        ])
        self.assertEqual(self.js("return document.querySelectorAll('#names td[aria-selected=true]').length"), 32)

    def test_hint_and_menu_give_readings(self):
        self.open("#male/0")
        self.assertEqual(self.title_of(CELLS, self.cell(1, 0)), "Sayumoson — 0:B1")
        self.capture_copies()
        self.browser.context_click(CELLS, self.cell(1, 0))
        items = self.js("return [...document.querySelectorAll(arguments[0])]"
                        ".map((i) => i.innerText.split('\\n')[0])", MENU_ITEMS)
        self.assertEqual(items, ["コピー(C)", "ローマ字付きでコピー(R)", "すべて選択(A)",
                                 "候補リストに追加(K)", "候補リストを開く(L)", "検索(F)"])
        self.click(MENU_ITEMS, 1)
        self.assertEqual(self.copies(), ["サユモソン (Sayumoson)"])
        self.assertTrue(self.js("return document.getElementById('grid-menu').hidden"))
        # From the keyboard: Shift+F10, then the access key.
        self.press("Shift+F10", "a")
        self.assertEqual(self.js("return document.querySelectorAll('#names td[aria-selected=true]').length"), 32)

    def test_shortlist_keeps_in_local_storage(self):
        self.open("#female/12")
        self.click_cell(2, 3)
        self.press("Control+k", "Control+k", "Control+l")
        name = self.browser.text(CELLS, self.cell(2, 3))
        self.assertTrue(self.js("return !document.getElementById('shortlist').hidden"))
        self.assertEqual(self.shortlist_rows(), [[name, self.title_of(CELLS, self.cell(2, 3)).split(" — ")[0],
                                                 "女性", "12:C4"]])
        stored = self.stored()
        self.assertEqual(len(stored["entries"]), 1)  # kept once
        # A note and the used mark are stored; a reload shows them.
        self.click(NOTE)
        self.browser.type("主人公の妹")
        self.press("Tab")
        self.click(USED)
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
        self.click("#shortlist-table tbody tr td")
        self.assertEqual(self.js(enabled), [True, True, True])
        self.click("#shortlist [data-action=OpenPage]")
        self.assertEqual((self.box(), self.gender(), self.fragment()), ("12", "1", "#female/12"))
        # Removing it.
        self.click("#shortlist-table tbody tr td")
        self.click("#shortlist [data-action=Remove]")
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
        first = self.browser.tab()
        second = self.browser.new_tab()
        self.open("#none/2")
        self.browser.switch_to(first)
        self.click_cell(0, 0)
        self.press("Control+k")
        self.browser.switch_to(second)
        self.click_cell(3, 7)
        self.press("Control+k")
        cells = sorted(e["cell"] + e["gender"] for e in self.stored()["entries"])
        self.assertEqual(cells, ["A1male", "D8none"])
        self.browser.close_tab()
        self.browser.switch_to(first)
        self.browser.wait(lambda: len(self.shortlist_rows()) == 2, LONG_WAIT,
                          "the other tab's name never came")

    def test_two_tabs_keeping_at_the_same_moment_lose_nothing(self):
        # Each tab keeps every name of its page through the grid's Ctrl+K,
        # one after another; both start at the same moment, so their reads
        # and writes of storage cross. Two windows side by side, so that
        # neither runs its timers as slowly as a tab in the background.
        tabs = []
        for fragment in ("#male/1", "#none/2"):
            tabs.append(self.browser.new_window() if tabs else self.browser.tab())
            self.open(fragment)
        start = self.js("return Date.now() + 500")
        for tab in tabs:
            self.browser.switch_to(tab)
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
            self.browser.switch_to(tab)
            self.js_async("window.keeping.then(() => arguments[0]())")
        kept = sorted(e["gender"] + e["cell"] for e in self.stored()["entries"])
        self.assertEqual(kept, sorted(g + c + str(r) for g in ("male", "none") for c in "ABCD" for r in range(1, 9)))
        self.browser.close_tab()
        self.browser.switch_to(tabs[0])

    def test_another_tabs_change_keeps_a_note_being_typed(self):
        self.open("#male/1")
        self.click_cell(0, 0)
        self.press("Control+k", "Control+l")
        self.settled()
        self.click(NOTE)
        self.browser.type("書きかけ")
        # Another tab ticks the name as used while this one is typing.
        self.js("""const key = 'ludrin2.shortlist', list = JSON.parse(localStorage.getItem(key));
                   list.entries[0].used = true;
                   localStorage.setItem(key, JSON.stringify(list));
                   dispatchEvent(new StorageEvent('storage', { key }));""")
        self.settled()
        self.assertEqual(self.js("const note = document.querySelector(arguments[0]);"
                                 "return [note.value, document.activeElement === note, note.selectionStart]",
                                 NOTE), ["書きかけ", True, 4])
        self.assertTrue(self.js("return document.querySelector(arguments[0]).checked", USED))
        self.browser.type("の名前")
        self.press("Tab")
        entry = self.stored()["entries"][0]
        self.assertEqual((entry["note"], entry["used"]), ("書きかけの名前", True))

    def test_storage_full_keeps_the_change_on_the_page(self):
        self.open("#male/3")
        self.js("Storage.prototype.realSet = Storage.prototype.setItem;"
                "Storage.prototype.setItem = function () {"
                " throw new DOMException('full', 'QuotaExceededError'); }")
        self.click_cell(0, 0)
        self.press("Control+k", "Control+l")
        self.assertEqual(len(self.shortlist_rows()), 1)
        self.assertIn("保存できませんでした", self.js("return document.getElementById('shortlist-message').textContent"))
        self.assertIsNone(self.stored())
        self.js("Storage.prototype.setItem = Storage.prototype.realSet")
        self.click_cell(1, 0)
        self.press("Control+k")
        self.assertEqual(len(self.stored()["entries"]), 2)

    def test_import_a_desktop_file_and_export(self):
        self.open("#female/5")
        self.browser.context_click(CELLS, self.cell(0, 0))
        self.click("#grid-menu [data-action=Keep]")
        self.settled()
        desktop = self.js("return localStorage.getItem('ludrin2.shortlist')")
        self.js("localStorage.clear()")
        self.open("")
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False, encoding="utf-8") as f:
            f.write(desktop)
        try:
            self.browser.upload("#import-file", f.name)
            self.browser.wait(lambda: len(self.shortlist_rows()) == 1, LONG_WAIT,
                              "the file was never taken in")
        finally:
            os.unlink(f.name)
        self.assertEqual(self.shortlist_rows()[0][3], "5:A1")
        # CSV export, read back with Python's csv: what the page hands the
        # browser to save, and the saved file where the driver can save one.
        self.js("document.getElementById('shortlist').hidden = false;"
                "window.exported = [];"
                "const blobUrl = URL.createObjectURL, click = HTMLAnchorElement.prototype.click;"
                "URL.createObjectURL = (blob) => { window.exported.push(blob); return blobUrl(blob); };"
                "HTMLAnchorElement.prototype.click = function () {"
                " window.exported.push(this.download); click.call(this); };")
        self.js("const select = document.getElementById('export-format');"
                "select.value = [...select.options].find((o) => o.text === 'CSV').value;"
                "select.dispatchEvent(new Event('change', { bubbles: true }))")
        self.click("#shortlist [data-action=Export]")
        blob, name = self.js_async("const [blob, name] = window.exported;"
                                   "blob.text().then((text) => arguments[0]([text, name]))")
        self.assertEqual(name, "候補リスト.csv")  # the name every window offers
        if self.browser.downloads:
            path = pathlib.Path(self.browser.downloads) / name
            self.browser.wait(lambda: path.exists() and path.read_bytes().decode() == blob,
                              LONG_WAIT, f"{path} never came")
        rows = list(csv.DictReader(io.StringIO(blob)))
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

    def test_dark_mode(self):
        browser = launch(self.engine, dark=True)
        try:
            browser.open(self.base + "#female/12")
            background = browser.js("return getComputedStyle(document.body).backgroundColor")
        finally:
            browser.quit()
        channels = [int(c) for c in background[background.index("(") + 1:-1].split(",")[:3]]
        self.assertLess(max(channels), 80, background)

    def test_a_phone(self):
        try:
            width = self.browser.viewport(360, 740, mobile=True)
            self.assertLess(width, 480)  # the phone's layout
            self.open("#female/12")
            self.assertLessEqual(self.js("return document.documentElement.scrollWidth"), width)
            # Every cell in view across, in its order, and no name cut off.
            boxes = self.js("return [...document.querySelectorAll('#names td')].map(td => {"
                            " const r = td.getBoundingClientRect();"
                            " return [r.left, r.top, r.right, td.scrollWidth <= td.clientWidth]; })")
            self.assertTrue(all(b[0] >= 0 and b[2] <= width for b in boxes))
            self.assertTrue(all(b[3] for b in boxes), "a name is cut off")
            for fragment in self.LONGEST:
                self.open(fragment)
                self.assertEqual(self.names_cut_off(), [], fragment)
            for i in range(1, 32):
                prev, cur = boxes[i - 1], boxes[i]
                self.assertTrue(cur[1] > prev[1] or (cur[1] == prev[1] and cur[0] > prev[0]))
        finally:
            self.browser.viewport(None, None)

    def test_can_be_added_to_a_home_screen(self):
        # The manifest as the browser reads it and the installability check
        # are Chromium's DevTools: in the other engines this case is skipped.
        self.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())")
        self.open("")
        got = self.browser.cdp("Page.getAppManifest")
        self.assertEqual(got["errors"], [])
        manifest = got["manifest"]
        self.assertEqual((manifest["name"], manifest["display"], manifest["startUrl"]),
                         ("ルドリン２", "kStandalone", self.base))
        self.assertEqual(self.browser.cdp("Page.getInstallabilityErrors"),
                         {"installabilityErrors": []})
        # Each icon is the size it says it is.
        for icon in manifest["icons"]:
            png = (pathlib.Path(page_case.SITE) / icon["url"].rsplit("/", 1)[1]).read_bytes()
            self.assertEqual("%dx%d" % struct.unpack(">II", png[16:24]), icon["sizes"], icon["url"])
        self.assertEqual(sorted(i["sizes"] for i in manifest["icons"]), ["192x192", "512x512"])
        # The browser's bar and the installed window take the page's
        # background, light and dark.
        backgrounds = {}
        try:
            for scheme in ("light", "dark"):
                self.browser.cdp("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                bar = self.js("const m = [...document.querySelectorAll('meta[name=theme-color]')]"
                              ".find((m) => matchMedia(m.media).matches);"
                              "const e = document.createElement('i'); e.style.color = m.content;"
                              "document.body.append(e); const c = getComputedStyle(e).color;"
                              "e.remove(); return c")
                backgrounds[scheme] = self.js("return getComputedStyle(document.body).backgroundColor")
                self.assertEqual(bar, backgrounds[scheme], scheme)
        finally:
            self.browser.cdp("Emulation.setEmulatedMedia", {"features": []})
        light = backgrounds["light"].replace(" ", "").replace("rgb(", "rgba(").replace(")", ",1)")
        self.assertEqual((manifest["themeColor"], manifest["backgroundColor"]), (light, light))


class Offline(EngineCase):
    """Each case with its own copy of the site, server and browser profile,
    so each starts with no service worker and can change the files served."""

    def setUp(self):
        self.site = pathlib.Path(tempfile.mkdtemp(prefix="ludrin-site-"))
        shutil.copytree(page_case.SITE, self.site, dirs_exist_ok=True)
        self.server, self.base = serve(self.site)
        try:
            self.browser = launch(self.engine)
        except BaseException:
            self.stop_server()
            raise

    def tearDown(self):
        self.browser.quit()
        self.stop_server()
        shutil.rmtree(self.site, ignore_errors=True)

    def stop_server(self):
        if self.server.poll() is None:
            self.server.terminate()
            self.server.wait()
            self.server.stdout.close()

    def js(self, script, *args):
        return self.browser.js(script, *args)

    def open(self, fragment=""):
        self.browser.open(self.base + fragment)

    def wait_js(self, script, timeout=LONG_WAIT):
        """Waits until SCRIPT (an async function's body) gives a true value."""
        def check():
            return self.browser.js_async(
                f"const done = arguments[arguments.length - 1];"
                f" (async () => {{ {script} }})().then(done, () => done(null));")
        return self.browser.wait(check, timeout, f"never true: {script}", poll=0.2)

    def caches(self):
        return self.browser.js_async("caches.keys().then(arguments[0])")

    def visit(self, fragment=""):
        """Opens the page and waits until its service worker keeps the site."""
        self.open(fragment)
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
        self.browser.new_tab()
        self.open("#female/12")
        self.assertEqual(self.cells(), pager_pages("female", 12, 1)[0])
        self.assertEqual(self.js("return location.hash"), "#female/12")
        # The page's commands and the shortlist.
        self.browser.click(role("NextPageButton"))
        self.assertEqual(self.cells(), pager_pages("female", 13, 1)[0])
        self.browser.click(CELLS, 5)
        self.browser.press("Control+k", "Control+l")
        self.browser.js_async("navigator.locks.request('ludrin2.shortlist', () => {}).then(() => arguments[0]())")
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
        self.open("#male/3")
        self.assertEqual(self.builds(), [None, None])
        self.browser.wait(self.new_version_line, LONG_WAIT, "the new build was never announced")
        self.assertEqual(self.new_version_line(), NEW_VERSION)
        self.js("document.querySelector('[data-role=NextPageButton]').click()")
        self.assertEqual(self.new_version_line(), NEW_VERSION)
        # The new build takes over and the old cache is gone.
        self.wait_js("const keys = await caches.keys();"
                     "return keys.length === 1 && keys[0] !== arguments[0];".replace(
                         "arguments[0]", json.dumps(old_caches[0])))
        # The next load is the new build, page and script; nothing more to say.
        self.open("#male/3")
        self.assertEqual(self.builds(), ["2", "2"])
        self.assertEqual(self.cells(), pager_pages("male", 3, 1)[0])
        self.assertIsNone(self.new_version_line())
        # And with no connection.
        self.stop_server()
        self.open("#none/4")
        self.assertEqual(self.builds(), ["2", "2"])
        self.assertEqual(self.cells(), pager_pages("none", 4, 1)[0])

    def test_a_file_that_differs_from_the_new_worker_keeps_the_old_build(self):
        self.visit()
        old_caches = self.caches()
        # A new worker is served, but the script is not the one it was sealed with.
        self.change_site()
        with open(self.site / "ludrin2.js", "a", encoding="utf-8") as f:
            f.write("// half copied\n")
        state = self.browser.js_async("""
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
        self.open("#female/12")
        self.assertEqual(self.builds(), [None, None])
        self.assertEqual(self.cells(), pager_pages("female", 12, 1)[0])


def case_modules():
    """This file's cases and every tests/web/*_cases.py."""
    modules = [sys.modules[__name__]]
    for path in sorted(HERE.glob("*_cases.py")):
        modules.append(importlib.import_module(path.stem))
    return modules


def suite_for(engine, modules, patterns):
    """Every EngineCase class of MODULES, as run in ENGINE."""
    loader = unittest.TestLoader()
    loader.testNamePatterns = [p if "*" in p else f"*{p}*" for p in patterns] or None
    suite = unittest.TestSuite()
    for module in modules:
        for name, cls in inspect.getmembers(module, inspect.isclass):
            if issubclass(cls, EngineCase) and cls.__module__ == module.__name__ and \
                    any(n.startswith("test") for n in dir(cls)):
                engine_cls = type(f"{name}[{engine}]", (cls,), {"engine": engine,
                                                                "__module__": cls.__module__})
                suite.addTests(loader.loadTestsFromTestCase(engine_cls))
    return suite


def main():
    parser = argparse.ArgumentParser(description="The web page's cases in each browser engine.")
    parser.add_argument("site")
    parser.add_argument("pager")
    parser.add_argument("--pieces", metavar="PROGRAM",
                        help="tests/web/reading_pieces, for the fit of every reading")
    parser.add_argument("--engine", action="append", choices=ENGINES,
                        help="one engine (repeatable); all three by default")
    parser.add_argument("-k", dest="patterns", action="append", default=[],
                        help="only the cases whose name has PATTERN (repeatable)")
    parser.add_argument("-q", "--quiet", action="store_true", help="no line per case")
    parser.add_argument("--results", metavar="FILE",
                        help="also write each engine's outcome there, a line each: "
                             "ENGINE passed|failed|skipped SECONDS DETAIL")
    args = parser.parse_args()
    page_case.SITE, page_case.PAGER, page_case.PIECES = args.site, args.pager, args.pieces
    modules = case_modules()
    outcomes = []
    for engine in args.engine or ENGINES:
        reason = missing(engine)
        if reason:
            outcomes.append((engine, "skipped", 0, reason))
            continue
        print(f"--- {engine}", flush=True)
        start = time.monotonic()
        result = unittest.TextTestRunner(verbosity=1 if args.quiet else 2).run(
            suite_for(engine, modules, args.patterns))
        seconds = round(time.monotonic() - start)
        skips = len(result.skipped)
        counts = f"{result.testsRun - skips} run, {skips} skipped"
        if result.wasSuccessful() and result.testsRun > skips:
            outcomes.append((engine, "passed", seconds, counts))
        elif result.wasSuccessful():
            outcomes.append((engine, "skipped", seconds, f"no case ran ({counts})"))
        else:
            failed = len(result.failures) + len(result.errors) + len(result.unexpectedSuccesses)
            outcomes.append((engine, "failed", seconds, f"{failed} of {result.testsRun - skips} failed, {counts}"))
    print()
    for engine, outcome, seconds, detail in outcomes:
        if outcome == "skipped":  # why, on a line of its own, as ./test shows it
            print(f"SKIP {engine}: {detail}")
        else:
            print(f"{engine}: {outcome if outcome == 'passed' else 'FAILED'} ({detail}, {seconds} s)")
    if args.results:
        with open(args.results, "a", encoding="utf-8") as f:
            for outcome in outcomes:
                f.write("%s %s %d %s\n" % outcome)
    if any(o[1] == "failed" for o in outcomes):
        return 1
    return 77 if all(o[1] == "skipped" for o in outcomes) else 0


if __name__ == "__main__":
    sys.exit(main())
