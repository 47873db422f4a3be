# SPDX-License-Identifier: MIT
# The command bar and touch: every feature reached without a right click or
# a key, by the mouse in each engine and by a finger in Chromium's touch
# emulation; and every control a finger's size on a phone.
from page_case import CELLS, PageCase

PHONE = (390, 844)
BAR = "#commands button[data-command=%s]"
# What a finger lands on: a radio or box is its label, everything else itself.
TARGETS = """
    const seen = new Set();
    return [...document.querySelectorAll(
        'button, select, input, [role=gridcell], [role^=menuitem]')].flatMap((e) => {
      const target = e.matches('input[type=radio], input[type=checkbox], input[type=file]')
          && e.closest('label') || e;
      const box = target.getBoundingClientRect();
      if (seen.has(target) || !target.checkVisibility({ visibilityProperty: true })
          || !box.width) return [];
      seen.add(target);
      return [[target.id || target.dataset.command || target.dataset.role || target.textContent
               || target.outerHTML.slice(0, 60), Math.round(box.width), Math.round(box.height)]];
    });"""


class CommandBar(PageCase):
    def test_bar_opens_find_shortlist_menu_and_help(self):
        self.open("#female/12")
        self.click(BAR % "Find")
        self.assertFalse(self.js("return document.getElementById('find').hidden"))
        self.assertEqual(self.js("return document.activeElement.id"), "find-text")
        self.click(BAR % "OpenShortlist")
        self.assertFalse(self.js("return document.getElementById('shortlist').hidden"))
        # The menu acts on the selection as it is: D3 kept from the bar's menu.
        self.click_cell(3, 2)
        self.click(BAR % "menu")
        self.assertFalse(self.js("return document.getElementById('grid-menu').hidden"))
        self.assertEqual(self.js("return document.querySelector(arguments[0]).ariaExpanded",
                                 BAR % "menu"), "true")
        # ⋯ again takes the menu away, and a third time brings it back.
        self.click(BAR % "menu")
        self.assertTrue(self.js("return document.getElementById('grid-menu').hidden"))
        self.click(BAR % "menu")
        self.assertFalse(self.js("return document.getElementById('grid-menu').hidden"))
        self.click("#grid-menu [data-action=Keep]")
        self.assertTrue(self.js("return document.getElementById('grid-menu').hidden"))
        name = self.cells()[self.cell(3, 2)]
        self.assertEqual([row[0] for row in self.shortlist_rows()], [name])
        # The help names each of the menu's actions with its key.
        self.click(BAR % "help")
        help_text = self.text("#help")
        items = self.js("return [...document.querySelectorAll('#grid-menu [data-action]')]"
                        ".map((i) => [i.firstChild.textContent, i.lastChild.textContent])")
        for label, key in items:
            self.assertIn(f"{label}: {key}", help_text)
        self.assertIn("Shift+Enter", help_text)
        self.click(BAR % "help")
        self.assertTrue(self.js("return document.getElementById('help').hidden"))

    def test_right_click_acts_on_the_cell_clicked(self):
        # The mouse's own road to a cell's menu, as the long press's below.
        self.open("#female/12")
        self.click_cell(0, 0)
        self.browser.context_click(CELLS, self.cell(2, 5))
        self.click("#grid-menu [data-action=Keep]")
        self.assertEqual([row[0] for row in self.shortlist_rows()],
                         [self.cells()[self.cell(2, 5)]])

    def text(self, selector):
        return self.browser.text(selector)


class Phone(PageCase):
    def setUp(self):
        super().setUp()
        self.browser.viewport(*PHONE, mobile=True)

    def tearDown(self):
        self.browser.viewport(None, None)
        super().tearDown()

    def test_every_control_is_a_fingers_size(self):
        self.open("#female/12")
        # The find panel, the shortlist with a name, the help and the menu open.
        self.click(CELLS, 5)
        self.press("Control+k")
        self.click(BAR % "OpenShortlist")
        self.click(BAR % "Find")
        self.click(BAR % "help")
        self.click(BAR % "menu")
        small = [t for t in self.js(TARGETS) if t[1] < 44 or t[2] < 44]
        self.assertEqual(small, [])

    def test_bar_is_at_the_thumb_and_hides_nothing(self):
        self.open("#female/12")
        bar, height, scroll = self.js("""
            const r = document.getElementById('commands').getBoundingClientRect();
            return [[r.top, r.bottom], innerHeight, document.documentElement.scrollHeight];""")
        self.assertEqual(round(bar[1]), height)
        # Scrolled to the end, the form's last control is above the bar.
        self.js("scrollTo(0, document.documentElement.scrollHeight)")
        last = self.js("return document.getElementById('language').getBoundingClientRect().bottom")
        top = self.js("return document.getElementById('commands').getBoundingClientRect().top")
        self.assertLessEqual(last, top)
        self.assertGreater(scroll, height)

    def test_long_press_acts_on_the_cell_pressed(self):
        # A finger, by Chromium's touch events: a tap selects, a press held
        # until the menu opens acts on the cell pressed, selected or not.
        self.open("#female/12")
        self.browser.tap(CELLS, self.cell(0, 0))
        self.assertEqual(self.js("return [...document.querySelectorAll('#names td')]"
                                 ".findIndex((td) => td.ariaSelected === 'true')"), 0)
        self.browser.long_press(CELLS, self.cell(3, 6),
                                lambda: not self.js("return document.getElementById('grid-menu').hidden"))
        self.assertFalse(self.js("return document.getElementById('grid-menu').hidden"))
        self.browser.tap("#grid-menu [data-action=Keep]")
        self.assertEqual([row[0] for row in self.shortlist_rows()],
                         [self.cells()[self.cell(3, 6)]])
        # The bar by touch too.
        self.browser.tap(BAR % "Find")
        self.assertFalse(self.js("return document.getElementById('find').hidden"))
        # ⋯ opens the menu and a second tap on it takes the menu away.
        self.browser.tap(BAR % "menu")
        self.assertFalse(self.js("return document.getElementById('grid-menu').hidden"))
        self.browser.tap(BAR % "menu")
        self.assertTrue(self.js("return document.getElementById('grid-menu').hidden"))
