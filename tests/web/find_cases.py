# SPDX-License-Identifier: MIT
# The web page's find panel through real keys and clicks, against the native
# pager's own find and where: Ctrl+F and the grid's menu, patterns forward
# and back, morae, a whole name's count and its list, a long search that
# shows its progress and stops on Esc, 消去, links that keep a find, and
# hostile ones. Run once per browser engine by browser_test.py, with every
# tests/web/*_cases.py.
import json

from browser_driver import Timeout, Unsupported
from page_case import LONG_WAIT, PageCase, pager

COLUMNS = "ABCD"
RARE = "クァクァクァタイガー"  # 242 male names over all pages, the first on 36474559
NOWHERE = "クァクァクァクァ"  # passes every quick refusal, matches no male name
SA = "%E3%82%B5"  # サ in a link


def cell_index(cell):
    """'C2' as its place in the page, row by row."""
    return (int(cell[1:]) - 1) * 4 + COLUMNS.index(cell[0])


def names(*args):
    return pager(*args).stdout


def found(gender, *pattern, page, backward=False):
    """The pager's next page with a match after PAGE (before it when
    BACKWARD), and that page's matching cells."""
    args = ["find", "-g", gender, *pattern, "--from", page + (-1 if backward else 1), "--limit", 33]
    if backward:
        args.append("--backward")
    rows = [line.split("\t")[0].split(":") for line in names(*args).splitlines()
            if not line.startswith("count\t")]
    first = rows[0][0]
    return int(first), sorted(cell_index(cell) for p, cell in rows if p == first)


def marks_of(gender, *pattern, page):
    rows = [line.split("\t")[0].split(":") for line in
            names("find", "-g", gender, *pattern, "--from", page, "--limit", 33).splitlines()
            if not line.startswith("count\t")]
    return sorted(cell_index(cell) for p, cell in rows if int(p) == page)


class FindPanel(PageCase):
    # --- helpers ---

    def page(self):
        """The page the grid shows, from the address the page keeps."""
        return int(self.js("return document.documentElement.dataset.page")
                   .split("?")[0].split("/")[1])

    def marks(self):
        return self.js("return [...document.querySelectorAll('#names td')]"
                       ".flatMap((td, i) => td.classList.contains('match') ? [i] : [])")

    def line(self):
        return self.js("return document.getElementById('find-line').textContent")

    def focused(self):
        return self.js("return document.activeElement.id || document.activeElement.tagName")

    def panel_open(self):
        return not self.js("return document.getElementById('find').hidden")

    def busy(self):
        return self.js("return document.getElementById('find').getAttribute('aria-busy')") == "true"

    def settled(self):
        """Waits until no search runs (the panel is no longer busy, as
        screen readers are told)."""
        self.browser.wait(lambda: not self.busy(), LONG_WAIT, f"still searching: {self.line()}")

    def scan_searches(self):
        """Makes the page's searches seek page by page, as one that many
        names match is sought, even when few names match: a search that
        takes its time, as a test of its progress and of stopping it
        needs. The worker is made on the first search."""
        self.js("const Real = window.Worker;"
                "window.Worker = class extends Real {"
                "  postMessage(job) { super.postMessage({...job, scan: true}); } };")

    def hear_the_worker(self):
        """Keeps what the page's find worker says (window.workerSaid, its
        answers' text as the engine wrote it) and whether the page ended
        it (window.workerEnded). The worker is made on the first search."""
        self.js("window.workerSaid = []; window.workerEnded = false;"
                "const Heard = window.Worker;"
                "window.Worker = class extends Heard {"
                "  constructor(...args) { super(...args);"
                "    this.addEventListener('message', (e) => workerSaid.push(e.data)); }"
                "  terminate() { window.workerEnded = true; super.terminate(); } };")

    def worker_said(self):
        return self.js("return window.workerSaid")

    def type_find(self, text):
        """Types TEXT into the panel's text box. WebKit's driver sometimes
        drops kana typed after other keys: typed once more, then given up
        on as something this engine's driver cannot do."""
        box = "return document.getElementById('find-text').value"
        for attempt in range(3):
            if attempt:
                self.browser.click("#find-text")
            self.browser.fill("#find-text", text)
            try:
                self.browser.wait(lambda: self.js(box) == text, 5)
                return
            except Timeout:
                pass
        raise Unsupported(f"{self.browser.engine}: the driver did not type {text!r}")

    def ask(self, text, kind=0, morae=(0, 0), key="Enter"):
        """Opens the panel with Ctrl+F, types TEXT, picks the kind (its
        place among the radios) and the morae, and presses KEY in the text
        box."""
        self.browser.press("Control+f")
        self.browser.click("input[name=find-kind]", kind)
        self.js("document.getElementById('find-morae-min').value = arguments[0];"
                "document.getElementById('find-morae-max').value = arguments[1];", *morae)
        self.type_find(text)
        self.browser.press(key)
        self.settled()

    # --- cases ---

    def test_ctrl_f_and_the_grid_menu_open_the_panel_at_its_text_box(self):
        self.open("#female/12")
        self.assertFalse(self.panel_open())
        self.browser.press("Control+f")
        self.assertTrue(self.panel_open())
        self.assertEqual(self.focused(), "find-text")
        self.assertEqual(self.js("return document.getElementById('find-title').textContent"),
                         "検索")
        kinds = self.js("return [...document.querySelectorAll('#find-kinds label')]"
                        ".map(l => [l.textContent, l.firstChild.checked])")
        self.assertEqual(kinds, [["前方一致", True], ["後方一致", False], ["含む", False],
                                 ["完全一致", False]])
        self.type_find("サ")
        self.browser.press("Escape")
        self.assertFalse(self.panel_open())
        self.assertEqual(self.js("return document.activeElement.getAttribute('role')"),
                         "gridcell")
        # Opened again, the text is selected, ready to be typed over.
        self.browser.press("Control+f")
        self.assertEqual(self.focused(), "find-text")
        self.assertEqual(self.js("const t = document.getElementById('find-text');"
                                 "return [t.selectionStart, t.selectionEnd]"), [0, 1])
        self.browser.press("Escape")
        # From the grid, by its menu.
        self.browser.context_click("#names td", 5)
        self.browser.click('#grid-menu [data-action="Find"]')
        self.assertTrue(self.panel_open())
        self.assertEqual(self.focused(), "find-text")

    def test_a_pattern_moves_forward_and_back_and_marks_its_matches(self):
        self.open("#female/12")
        self.ask("サ")
        page, cells = found("female", "--starts", "サ", page=12)
        self.assertEqual(self.page(), page)
        self.assertEqual(self.marks(), cells)
        self.assertRegex(self.line(), f"^{len(cells)} 件一致$")
        # Each marked cell says so to a screen reader; the line is announced.
        labels = self.js("return [...document.querySelectorAll('#names td.match')]"
                         ".map(td => [td.textContent, td.getAttribute('aria-label')])")
        self.assertEqual([label for _, label in labels], [f"{name} 一致" for name, _ in labels])
        self.assertEqual(self.js("return document.getElementById('find-line')"
                                 ".getAttribute('aria-live')"), "polite")
        self.assertIn(f"find={SA}*", self.js("return location.hash"))

        self.browser.press("Shift+Enter")
        self.settled()
        back, cells = found("female", "--starts", "サ", page=page, backward=True)
        self.assertEqual((self.page(), self.marks()), (back, cells))

        # F3 from the grid, once a question is asked; the marks follow the
        # page whatever moves it.
        self.browser.click("#names td", 0)
        self.browser.press("F3")
        self.settled()
        self.assertEqual(self.page(), page)
        self.browser.click('[data-role="NextPageButton"]')
        self.assertEqual(self.marks(), marks_of("female", "--starts", "サ", page=page + 1))

    def test_the_morae_range_is_kept(self):
        self.open("#female/12")
        self.ask("サ", morae=(3, 3))
        page, cells = found("female", "--starts", "サ", "--morae", "3-3", page=12)
        self.assertEqual((self.page(), self.marks()), (page, cells),
                         self.js("return [location.hash, document.getElementById('find-line').textContent]"))
        self.assertIn("&morae=3-3", self.js("return location.hash"))
        # Only three-mora names are marked, though others start with サ.
        wider = marks_of("female", "--starts", "サ", page=page)
        self.assertLess(len(cells), len(wider))

    def test_a_whole_name_is_counted_and_its_list_opens_a_cell_to_keep(self):
        self.open("#none/3")
        name = self.js("return document.querySelectorAll('#names td')[5].textContent")
        self.ask(name, kind=3)
        self.assertTrue(self.js("return document.querySelector('[data-find=next]').disabled"))
        self.assertTrue(self.js("return document.getElementById('find-morae-min').disabled"))
        count = int(names("where", "-g", "none", "--limit", 0, name).splitlines()[0].split()[-1])
        self.assertTrue(self.line().startswith(f"全ページで {count:,} 件 — "), self.line())
        items = self.js("return [...document.getElementById('find-list').options]"
                        ".map(o => o.text)")
        self.assertIn("3:B2", items)
        last = items[-1]
        self.js("const list = document.getElementById('find-list');"
                "list.selectedIndex = list.options.length - 1; list.focus()")
        self.browser.press("Enter")
        page, cell = last.split(":")
        self.assertEqual(self.page(), int(page))
        selected = self.js("return [...document.querySelectorAll('#names td')]"
                           ".flatMap((td, i) => td.getAttribute('aria-selected') === 'true'"
                           " ? [i] : [])")
        self.assertEqual(selected, [cell_index(cell)])
        self.assertEqual(self.js("return document.activeElement.textContent"), name)
        # Ctrl+K keeps it like any cell.
        self.browser.press("Control+k")
        self.settled()
        self.assertIn(name, self.js("return localStorage.getItem('ludrin2.shortlist')"))

    def test_a_rare_pattern_or_one_on_no_page_is_solved_not_scanned(self):
        for text, page, line in [
                (RARE, 36474559, "全ページで 242 件 — 1 件一致"),
                (NOWHERE, 0, "一致するページはありません — このページに一致はありません")]:
            with self.subTest(text=text):
                self.open("#male/0")
                self.hear_the_worker()
                self.browser.press("Control+f")
                self.type_find(text)
                # Every text the line takes, as a screen reader would hear it.
                self.js("window.heard = [];"
                        "new MutationObserver(() => heard.push("
                        "  document.getElementById('find-line').textContent))"
                        ".observe(document.getElementById('find-line'),"
                        "  {childList: true, characterData: true, subtree: true});")
                self.browser.press("Enter")
                self.settled()
                self.assertEqual(self.line(), line)
                self.assertEqual(self.page(), page)
                # No page holds the pattern nowhere: the page shown has no mark.
                self.assertEqual(self.marks(),
                                 marks_of("male", "--starts", text, page=page) if page else [])
                # The search's own account: the next 1 024 pages built, then
                # solved, with no pages said to be searched that were not,
                # however long it took.
                said = self.worker_said()
                self.assertEqual([m for m in said if "answer" not in m], [])
                self.assertEqual(len(said), 1, said)
                answer = json.loads(said[0]["answer"])
                self.assertEqual((answer["built"], answer["solved"]), (1024, True))
                heard = self.js("return heard")
                self.assertFalse([h for h in heard if h.startswith("探しています")], heard)

    def test_a_long_search_shows_progress_leaves_the_page_working_and_stops_on_esc(self):
        self.open("#male/100")
        self.scan_searches()
        self.hear_the_worker()
        self.browser.press("Control+f")
        # On no page and sought page by page: it runs until stopped, however
        # quick the machine.
        self.type_find(NOWHERE)
        self.browser.press("Enter")
        self.browser.wait(lambda: self.line().startswith("探しています"), LONG_WAIT, self.line())
        # The page answers while the worker searches.
        self.browser.click('[data-role="NextPageButton"]')
        self.assertEqual(self.page(), 101)
        self.assertTrue(self.line().startswith("探しています"))
        # Each step told the pages built so far, and every one was built.
        said = self.worker_said()
        searched = [m["searched"] for m in said if "searched" in m]
        self.assertTrue(searched, said)
        self.assertEqual(searched, sorted(searched))
        self.browser.click("#find-text")
        self.browser.press("Escape")
        self.assertEqual(self.line(), "中止しました — このページに一致はありません")
        self.assertTrue(self.panel_open())
        # The worker is ended, so nothing on its way moves the page later
        # (an answer to a stopped question is dropped by the engine anyway).
        self.assertTrue(self.js("return window.workerEnded"))
        self.assertEqual(self.page(), 101)
        # Esc again closes the panel; the question stays for F3.
        self.browser.press("Escape")
        self.assertFalse(self.panel_open())

    def test_clear_takes_the_marks_the_line_and_the_find_in_the_link(self):
        self.open("#female/12")
        self.ask("ン", kind=1)
        self.assertTrue(self.marks())
        self.browser.click("[data-find=clear]")
        self.assertEqual((self.marks(), self.line()), ([], ""))
        self.assertNotIn("?", self.js("return location.hash"))
        self.browser.click('[data-role="NextPageButton"]')
        self.assertEqual(self.marks(), [])
        # Closing keeps them: ask again, close, step.
        self.ask("ン", kind=1)
        self.browser.click("[data-find=close]")
        self.browser.click('[data-role="NextPageButton"]')
        self.assertEqual(self.marks(), marks_of("female", "--ends", "ン", page=self.page()))

    def test_a_link_keeps_its_find(self):
        # A pattern: the panel opens with it, marks on the linked page, no jump.
        self.open("#female/12?find=*%E3%83%B3&morae=2-3")
        self.assertEqual(self.page(), 12)
        self.assertTrue(self.panel_open())
        self.assertEqual(self.js("return [document.getElementById('find-text').value,"
                                 " document.querySelector('input[name=find-kind]:checked').value,"
                                 " document.getElementById('find-morae-min').value,"
                                 " document.getElementById('find-morae-max').value]"),
                         ["ン", "ends", "2", "3"])
        self.assertEqual(self.marks(), marks_of("female", "--ends", "ン", "--morae", "2-3",
                                                page=12))
        # A whole name: its count and list.
        self.open("#male/0?find=%E3%82%B5%E3%83%A6%E3%83%A2%E3%82%BD%E3%83%B3")
        self.settled()
        self.assertEqual(self.page(), 0)
        self.assertEqual(self.marks(), [1])
        self.assertTrue(self.line().startswith("全ページで "), self.line())

    def test_a_hostile_find_in_a_link_is_ignored(self):
        for fragment in ("#female/12?find=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E*",
                         "#female/12?find=<script>alert(1)</script>",
                         "#female/12?find=" + SA * 60 + "*",
                         "#female/12?find=%E3%82*&morae=9-2",
                         "#female/12?find=" + SA + "*&find=*x"):
            with self.subTest(fragment=fragment[:60]):
                self.open(fragment)
                self.assertEqual(self.page(), 12)
                self.assertEqual(self.js("return location.hash"), "#female/12")
                self.assertFalse(self.panel_open())
                self.assertEqual(self.marks(), [])
                self.assertEqual(self.js("return document.querySelectorAll('img, script:not([src])')"
                                         ".length"), 0)

