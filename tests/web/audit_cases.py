# SPDX-License-Identifier: MIT
# The web page by its audits: axe-core (WCAG 2.2 AA and best practice) in
# each engine, in both languages, light and dark, on a phone and at desktop
# width, with each panel and menu open (the command bar's too); nothing
# moving as the page fills; and Lighthouse's phone audit in Chromium. Run once per browser engine by
# browser_test.py, with every tests/web/*_cases.py.
import json
import pathlib
import subprocess
import sys

from browser_driver import Unsupported
from headless_chromium import FLAGS, serve
from page_case import CELLS, EngineCase, PageCase

HERE = pathlib.Path(__file__).resolve().parent
AXE = HERE / "node_modules/axe-core/axe.min.js"
AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]
# The page as a phone shows it, and as the browser's own window does.
WIDTHS = {"phone": (390, 844), "desktop": None}
LANGUAGES = ("ja", "en")
# Each link asks for its language, whatever the browser prefers.
LINK = "#female/12?lang=%s"


class Axe(PageCase):
    """axe-core's rules on every view of the page. The page's CSP refuses
    injected scripts, so axe goes in through the driver's own evaluation,
    as the driver's scripts do."""

    @classmethod
    def setUpClass(cls):
        if not AXE.exists():
            raise Unsupported(f"{AXE} is missing (npm ci in tests/web)")
        cls.axe = AXE.read_text(encoding="utf-8")
        super().setUpClass()

    def violations(self):
        """What axe finds on the document as it is now: 'rule: element' lines."""
        if not self.js("return typeof axe === 'object'"):
            self.js(self.axe)
        found = self.js_async("""
            const [tags, done] = arguments;
            axe.run(document, { runOnly: { type: 'tag', values: tags }, resultTypes: ['violations'] })
              .then((r) => done(r.violations.flatMap((v) =>
                       v.nodes.map((n) => `${v.id}: ${n.target.join(' ')}`))),
                    (e) => done([`axe failed: ${e}`]));""", AXE_TAGS)
        return found

    def views(self):
        """Opens each view of the page in turn, by the user's own keys and
        clicks, and yields its name once it shows."""
        yield "form"
        # The find panel after a find, its marks on the grid and its line said.
        self.press("Control+f")
        self.browser.fill("#find-text", "sa" if self.js("return document.documentElement.lang") == "en"
                          else "サ")
        self.press("Enter")
        self.browser.wait(lambda: self.js("return document.querySelectorAll('#names td.match').length"),
                          10, "the find marked nothing")
        yield "find panel"
        self.press("Escape")
        self.browser.context_click(CELLS, 5)
        self.assertFalse(self.js("return document.getElementById('grid-menu').hidden"))
        yield "grid menu"
        self.press("Escape")
        # The command bar's menu and the help.
        self.click("#commands [data-command=menu]")
        self.assertFalse(self.js("return document.getElementById('grid-menu').hidden"))
        yield "command bar's menu"
        self.press("Escape")
        self.click("#commands [data-command=help]")
        self.assertFalse(self.js("return document.getElementById('help').hidden"))
        yield "help"
        # The shortlist holding a name, its note and used mark.
        self.click(CELLS, 5)
        self.press("Control+k", "Control+l")
        self.assertEqual(len(self.shortlist_rows()), 1)
        yield "shortlist"

    def test_axe_finds_nothing_on_any_view(self):
        found = {}
        count = 0
        for width, size in WIDTHS.items():
            try:
                if size:
                    self.browser.viewport(*size, mobile=True)
                for lang in LANGUAGES:
                    self.js("localStorage.clear()")
                    self.open(LINK % lang)
                    self.assertEqual(self.js("return document.documentElement.lang"), lang)
                    for view in self.views():
                        count += 1
                        violations = self.violations()
                        if violations:
                            found[f"{lang}, {width}, {view}"] = violations
            finally:
                self.browser.viewport(None, None)
        scheme = "dark" if self.dark else "light"
        print(f"axe, {scheme}: {count} views, {sum(map(len, found.values()))} violations",
              end=" ... ", file=sys.stderr, flush=True)
        self.assertEqual(found, {})


class AxeDark(Axe):
    dark = True


class Layout(PageCase):
    def test_nothing_moves_as_the_page_fills(self):
        # The grid's box keeps its size with no names in it, and the controls
        # under it show only once it is filled, in each width.
        probe = """
            const grid = document.getElementById('names'), body = grid.tBodies[0];
            const box = document.querySelector('[data-role=PageBox]');
            const filled = [grid.offsetHeight, getComputedStyle(box).visibility];
            const rows = [...body.rows];
            body.replaceChildren();
            const empty = [grid.offsetHeight, getComputedStyle(box).visibility];
            body.append(...rows);
            return [filled, empty];"""
        # The shifts since the load began, as the browser kept them.
        shifts = """
            const observer = new PerformanceObserver(() => {});
            observer.observe({ type: 'layout-shift', buffered: true });
            const shifts = observer.takeRecords().map((e) => e.value);
            observer.disconnect();
            return shifts;"""
        supported = self.js("return PerformanceObserver.supportedEntryTypes.includes('layout-shift')")
        for width, size in WIDTHS.items():
            try:
                if size:
                    self.browser.viewport(*size, mobile=True)
                self.open("#male/10")
                filled, empty = self.js(probe)
                self.assertEqual(empty[0], filled[0], width)
                self.assertEqual((filled[1], empty[1]), ("visible", "hidden"), width)
                # Where the engine measures layout shifts (Chromium), the load had none.
                if supported:
                    self.assertEqual(self.js(shifts), [], width)
            finally:
                self.browser.viewport(None, None)


class Lighthouse(EngineCase):
    """Lighthouse 12's phone audit (tests/web/lighthouse.mjs), in
    Chromium, in each language. What does not hang on this machine's speed
    is held: the layout shift and the accessibility, best-practices and SEO
    categories. The performance score and the largest paint are printed, as
    a benchmark."""

    def test_phone_audit(self):
        if self.engine != "chromium":
            raise Unsupported(f"{self.engine}: Lighthouse runs in Chromium")
        lighthouse = HERE / "node_modules/lighthouse"
        if not lighthouse.exists():
            raise Unsupported(f"{lighthouse} is missing (npm ci in tests/web)")
        import page_case  # the site, set by browser_test.py
        server, base = serve(page_case.SITE)
        try:
            run = subprocess.run(
                ["node", str(HERE / "lighthouse.mjs"), "/usr/bin/chromium", json.dumps(FLAGS),
                 *(base + LINK % lang for lang in LANGUAGES)],
                capture_output=True, text=True, timeout=240, cwd=HERE)
        finally:
            server.terminate()
            server.wait()
            server.stdout.close()
        self.assertEqual(run.returncode, 0, run.stderr)
        reports = [json.loads(line) for line in run.stdout.splitlines()]
        self.assertEqual(len(reports), len(LANGUAGES), run.stdout)
        figures = []
        for lang, report in zip(LANGUAGES, reports):
            with self.subTest(lang=lang):
                self.assertIsNone(report["error"])
                held = {name: (report["scores"][name], report["failing"][name])
                        for name in ("accessibility", "best-practices", "seo")}
                self.assertEqual(held, {name: (1, []) for name in held})
                self.assertLessEqual(report["cls"], 0.01)
            figures.append(f"{lang}: performance {report['scores']['performance']}, "
                           f"LCP {report['lcp'] / 1000:.2f} s, CLS {report['cls']:.3f}")
        print("lighthouse (simulated phone), " + "; ".join(figures), end=" ... ",
              file=sys.stderr, flush=True)
