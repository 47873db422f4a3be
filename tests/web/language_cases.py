# SPDX-License-Identifier: MIT
# The web page in the visitor's language: English for a browser that prefers
# it, every text whole in its control, a find, a kept name and its page by
# real keys and clicks in English; the switch remembered in local storage;
# a link's ?lang= read with care. Run once per browser engine by
# browser_test.py, with every tests/web/*_cases.py.
from page_case import LONG_WAIT, PageCase, pager_pages, role

CUT_OFF = (
    "return [...document.querySelectorAll(arguments[0])]"
    # The import's label holds the file input, hidden beyond its edge.
    ".filter(e => e.offsetParent !== null && getComputedStyle(e).display !== 'inline'"
    " && !e.querySelector('input[type=file]')"
    " && (e.scrollWidth > e.clientWidth + 1"
    " || e.scrollHeight > e.clientHeight + 1))"
    ".map(e => e.id || e.dataset.role || e.dataset.find || e.dataset.action || e.textContent)")
TEXTS = ("button, label, legend, select, #find-title, #shortlist-title, .about p, "
         "#shortlist-table th")


def load(case, url):
    """Opens URL as a new load of the page: open() waits for the page to be
    ready, so the page left is first made not ready."""
    case.js("delete document.documentElement.dataset.ready")
    case.open(url)


class English(PageCase):
    lang = "en"

    def text_of(self, selector):
        return self.js("return document.querySelector(arguments[0]).textContent", selector)

    def ready_in(self, lang):
        """Whether the page shown is ready and in LANG; False while it
        reloads, when there may be no document to ask."""
        try:
            return self.js("const e = document.documentElement;"
                           "return !!e && e.lang === arguments[0] && e.dataset.ready === 'true'",
                           lang)
        except Exception:  # the document went away under the question
            return False

    def test_a_browser_preferring_english_gets_english(self):
        self.open("#female/12")
        self.assertEqual(self.js("return document.documentElement.lang"), "en")
        self.assertEqual(self.js("return document.title"), "Ludrin 2")
        self.assertEqual([self.text_of(role(r)) for r in
                          ("PageLabel", "ShowTypedPageButton", "RandomPageButton")],
                         ["Page", "← Go", "Randomize"])
        self.assertEqual(self.js("return [...document.querySelectorAll('input[name=gender]')]"
                                 ".map(r => r.nextElementSibling.textContent)"),
                         ["Male", "Female", "None"])
        self.assertEqual(self.js("return document.querySelector('link[rel=manifest]').href"),
                         self.base + "manifest.en.webmanifest")
        self.assertEqual(self.js("return document.getElementById('language').value"), "en")
        # The names and the link are the same in every language; in English
        # the grid shows them in Latin letters.
        self.assert_page(12, "female", readings=True)
        self.assertEqual(self.fragment(), "#female/12")

    def test_every_text_fits_its_control(self):
        self.open("#female/12")
        self.assertEqual(self.js(CUT_OFF, TEXTS), [])
        self.press("Control+f")
        self.browser.press("Escape")
        self.js("document.querySelector('#names td').focus()")
        self.press("Control+f")
        self.assertEqual(self.js(CUT_OFF, "#find " + TEXTS.replace(", ", ", #find ")), [])
        self.browser.press("Escape")
        self.press("Control+l")
        self.assertEqual(self.js(CUT_OFF, "#shortlist " + TEXTS.replace(", ", ", #shortlist ")),
                         [])

    def test_a_visitor_finds_keeps_and_opens_a_name_in_english(self):
        self.open("#female/105")
        self.press("Control+f")
        self.assertEqual(self.text_of("#find-title"), "Find")
        self.browser.fill("#find-text", "sa")
        self.press("Enter")
        self.browser.wait(lambda: self.text_of("#find-line") == "3 matches", LONG_WAIT,
                          "no match was found")
        self.assertTrue(self.fragment().startswith("#female/109?"), self.fragment())
        marked = self.js("return [...document.querySelectorAll('#names td')]"
                         ".findIndex(td => td.classList.contains('match'))")
        self.press("Escape")
        self.click_cell(marked % 4, marked // 4)
        self.press("Control+k")
        self.press("Control+l")
        self.assertEqual(self.text_of("#shortlist-title"), "Shortlist")
        self.assertEqual(self.js("return [...document.querySelectorAll('#shortlist-table th')]"
                                 ".map(th => th.textContent)")[:4],
                         ["Name", "Reading", "Gender", "Address"])
        name = pager_pages("female", 109, 1)[0][marked]
        rows = self.shortlist_rows()
        self.assertEqual(len(rows), 1)
        self.assertEqual([rows[0][0], rows[0][2]], [name, "Female"])
        # Another page, then the kept name's page again from the list.
        self.type_page("7")
        self.click_role("ShowTypedPageButton")
        self.assert_page(7, "female", readings=True)
        self.click("#shortlist-table tbody tr td")
        self.assertEqual(self.text_of('[data-action="OpenPage"]'), "Open Page")
        self.click('[data-action="OpenPage"]')
        self.assert_page(109, "female", readings=True)

    def test_the_switch_is_remembered_for_later_visits(self):
        self.open("#male/3")
        self.js("const s = document.getElementById('language');"
                "s.value = 'ja'; s.dispatchEvent(new Event('change'))")
        self.browser.wait(lambda: self.ready_in("ja"), LONG_WAIT,
                          "the page never came back in Japanese")
        self.assertEqual(self.text_of(role("PageLabel")), "ページ")
        self.assertEqual(self.js("return localStorage.getItem('ludrin2.language')"), "ja")
        self.assert_page(3, "male")
        self.open("#none/4")
        self.assertEqual(self.text_of(role("RandomPageButton")), "ランダマイズ")

    def test_a_links_language_is_read_with_care(self):
        cases = [
            ("#female/12?lang=ja", "ja"),
            ("#female/12?find=sa*&lang=ja", "ja"),
            ("#female/12?lang=xx", "en"),
            ("#female/12?lang=JA", "en"),
            ("#female/12?lang=ja&lang=ja", "en"),  # twice: which one was meant?
            ("#female/12?lang=ja-JP", "en"),
            ("#female/12?lang=<b>ja</b>", "en"),
        ]
        for i, (fragment, lang) in enumerate(cases):
            with self.subTest(fragment):
                load(self, f"?{i}{fragment}")  # a new load, as a link followed is
                self.assertEqual(self.js("return document.documentElement.lang"), lang)
                self.assert_page(12, "female", readings=lang == "en")
        # The language a link asked for stays in it as the page moves.
        load(self, "?again#female/12?lang=ja")
        self.click_role("NextPageButton")
        self.assertEqual(self.fragment(), "#female/13?lang=ja")


class JapaneseLink(PageCase):
    def test_a_link_in_english_shows_a_japanese_browser_english(self):
        load(self, "?1#male/5?lang=en")
        self.assertEqual(self.js("return document.documentElement.lang"), "en")
        self.assertEqual(self.js("return document.getElementById('caption').textContent"),
                         "Ludrin 2")
        load(self, "?2#male/5")
        self.assertEqual(self.js("return document.documentElement.lang"), "ja")
