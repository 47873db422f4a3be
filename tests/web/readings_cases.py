# SPDX-License-Identifier: MIT
"""The grid in Latin letters: the checkbox under the grid, the menu's
checked item and its key, what is shown, copied, kept and linked, the
choice kept in local storage, and every reading fitting its cell."""
import json
import re
import subprocess

import page_case
from page_case import CELLS, PageCase, pager

BOX = "#readings-shown"
KEY = "ludrin2.ReadingsShown"
CHECK_ITEM = "#grid-menu [data-action=ShowReadings]"


def pager_readings(gender, page):
    """The page's 32 readings, row by row, as the pager gives them."""
    text = pager("-r", "-g", gender, "--", page).stdout
    return re.findall(r"\(([^)]*)\)", text)


def pager_names(gender, page):
    return pager("-g", gender, "--", page).stdout.replace("\n", "\t").strip("\t").split("\t")


class Readings(PageCase):
    def capture_copies(self):
        self.js("window.copied = []; document.addEventListener('copy', e => "
                "window.copied.push(e.clipboardData.getData('text/plain')))")

    def title_of(self, index):
        return self.js("return document.querySelectorAll(arguments[0])[arguments[1]].title", CELLS, index)

    def checked(self):
        return self.js("return document.querySelector(arguments[0]).checked", BOX)

    def test_checkbox_shows_copies_and_keeps_the_names_as_they_should(self):
        self.open("#male/0")
        self.assertEqual(self.cells(), pager_names("male", 0))  # off by default
        self.assertFalse(self.checked())
        self.assertEqual(self.js("return document.querySelector(arguments[0]).labels[0].innerText",
                                 BOX), "ローマ字で表示(N)")
        self.click(BOX)
        self.assertTrue(self.checked())
        self.assertEqual(self.cells(), pager_readings("male", 0))
        self.assertEqual(self.title_of(self.cell(1, 0)), "サユモソン (Sayumoson) — 0:B1")
        self.assertEqual(self.fragment(), "#male/0")  # the link is the same
        self.assertEqual(self.js("return localStorage.getItem(arguments[0])", KEY), "1")

        # Copy copies what the grid shows; copy with readings both.
        self.capture_copies()
        self.browser.drag(CELLS, self.cell(0, 0), CELLS, self.cell(1, 0))
        self.press("Control+c")
        self.browser.context_click(CELLS, self.cell(1, 0))
        self.click("#grid-menu [data-action=CopyWithReading]")
        self.assertEqual(self.js("return window.copied"),
                         ["Ao\tSayumoson", "アオ (Ao)\tサユモソン (Sayumoson)"])

        # A kept name is the name.
        self.press("Control+k")
        self.assertEqual([(e["name"], e["romaji"]) for e in self.stored()["entries"]],
                         [("アオ", "Ao"), ("サユモソン", "Sayumoson")])

        # Another page comes in Latin letters too.
        self.click_role("NextPageButton")
        self.assertEqual(self.cells(), pager_readings("male", 1))

    def test_menu_item_and_its_key_turn_the_view(self):
        self.open("#female/12")
        katakana, readings = pager_names("female", 12), pager_readings("female", 12)
        self.click_cell(0, 0)
        self.press("Control+r")
        self.assertEqual(self.cells(), readings)
        self.assertTrue(self.checked())
        self.assertEqual(self.fragment(), "#female/12")  # the page was not reloaded
        # The menu's item is checked, for screen readers too, and its access
        # key turns the view back.
        self.press("Shift+F10")
        item = self.js("const i = document.querySelector(arguments[0]);"
                       "return [i.getAttribute('role'), i.getAttribute('aria-checked'),"
                       " getComputedStyle(i.querySelector('span'), '::before').content]", CHECK_ITEM)
        self.assertEqual(item[:2], ["menuitemcheckbox", "true"])
        self.assertIn("✓", item[2])
        self.press("n")
        self.assertEqual(self.cells(), katakana)
        self.assertFalse(self.checked())
        self.assertEqual(self.js("return document.querySelector(arguments[0]).getAttribute('aria-checked')",
                                 CHECK_ITEM), "false")
        # The keyboard reaches the checkbox, and Space turns it.
        self.js("document.querySelector(arguments[0]).focus()", BOX)
        self.press(" ")
        self.assertEqual(self.cells(), readings)

    def test_choice_is_kept_across_a_reload(self):
        self.open("#none/3")
        self.click(BOX)
        self.open("#none/4")  # a new load of the page
        self.assertTrue(self.checked())
        self.assertEqual(self.cells(), pager_readings("none", 4))
        self.click(BOX)
        self.open("#none/5")
        self.assertEqual(self.cells(), pager_names("none", 5))
        self.assertEqual(self.js("return localStorage.getItem(arguments[0])", KEY), "0")

    def test_a_stored_choice_that_does_not_read_is_left_alone(self):
        self.js("localStorage.setItem(arguments[0], 'yes')", KEY)
        self.open("#male/7")
        self.assertFalse(self.checked())
        self.assertEqual(self.cells(), pager_names("male", 7))
        self.click(BOX)
        self.assertEqual(self.cells(), pager_readings("male", 7))
        self.assertEqual(self.js("return localStorage.getItem(arguments[0])", KEY), "yes")

    def test_finds_and_their_marks_are_the_same_in_latin_letters(self):
        self.open("#male/0?find=*son")
        marked = self.js("return [...document.querySelectorAll('#names td.match')].map(td => td.cellIndex + 4 * td.parentElement.rowIndex)")
        self.click(BOX)
        self.assertEqual(
            self.js("return [...document.querySelectorAll('#names td.match')].map(td => td.cellIndex + 4 * td.parentElement.rowIndex)"),
            marked)
        self.assertIn(self.cell(1, 0), marked)
        self.assertEqual(self.fragment(), "#male/0?find=*son")

    # Each gender's widest readings, measured in the cell's font: for each
    # syllable count, each draw's widest entry put together (the bound no
    # reading of that length passes; tests/support/widest_readings.h). Each
    # fits its cell, or is cut with an ellipsis and its hint holds it whole.
    def test_every_reading_fits_its_cell(self):
        if not page_case.PIECES:
            self.skipTest("no --pieces program given")
        pieces = json.loads(subprocess.run([page_case.PIECES], check=True, capture_output=True,
                                           text=True).stdout)
        self.open("#male/0")
        self.click(BOX)
        result = self.js("""
            const [pieces] = arguments, td = document.querySelector('#names td');
            const style = getComputedStyle(td);
            const canvas = document.createElement('canvas').getContext('2d');
            canvas.font = style.font;
            const width = (t) => canvas.measureText(t).width;
            const room = td.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
            const out = [];
            for (const [gender, counts] of Object.entries(pieces)) {
              for (const draws of counts) {
                let bound = '';
                for (const entries of draws) {
                  bound += entries.reduce((a, b) => (width(b[1]) > width(a[1]) ? b : a))[1];
                }
                out.push([gender, bound, width(bound)]);
              }
            }
            return {room, overflow: style.textOverflow, widest: out};
        """, pieces)
        cut = [w for w in result["widest"] if w[2] > result["room"]]
        if cut:
            self.assertEqual(result["overflow"], "ellipsis", cut)
        # The hint holds the whole reading.
        self.assertIn("(Sayumoson)", self.title_of(self.cell(1, 0)))
        print(f"\n  {len(cut)} of {len(result['widest'])} widest readings cut to fit "
              f"{result['room']:.1f} px in {self.engine}", end=" ")
