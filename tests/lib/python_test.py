#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The Python package: the conformance file through it, its refusals as
ludrin2.Error, where and find.

    python_test.py CONFORMANCE_FILE     with ludrin2 importable (a venv, or
                                        PYTHONPATH and LUDRIN2_LIBRARY)
"""
import pydoc
import sys
import unittest

import ludrin2

CONFORMANCE = sys.argv.pop(1) if len(sys.argv) > 1 else None


class Conformance(unittest.TestCase):
    def test_conformance_file(self):
        with open(CONFORMANCE, encoding="utf-8") as f:
            lines = [line.rstrip("\n") for line in f]
        checks, i = 0, 0
        while i < len(lines):
            line = lines[i]
            i += 1
            if not line or line.startswith("#"):
                continue
            kind, gender, text, *rest = line.split(" ")
            with self.subTest(line=line):
                if kind == "page":
                    rows = ["\t".join(row) for row in
                            zip(*[iter(ludrin2.page(int(text), gender))] * 4)]
                    self.assertEqual(rows, lines[i:i + 8])
                    i += 8
                elif kind == "reading":
                    name, reading = rest
                    address = ludrin2.Address.parse(text)
                    self.assertEqual(str(address), text)
                    self.assertEqual(ludrin2.name(address.page, address.cell, gender), name)
                    self.assertEqual(ludrin2.reading(name), reading)
                elif kind == "where":
                    total, *addresses = rest
                    self.assertEqual(ludrin2.count(text, gender), int(total))
                    found = ludrin2.where(text, gender, limit=len(addresses))
                    self.assertEqual([str(a) for a in found], addresses)
                else:
                    self.fail(line)
                checks += 1
        self.assertGreater(checks, 500)


class Calls(unittest.TestCase):
    def test_versions(self):
        self.assertTrue(ludrin2.library_version().startswith("2."))
        self.assertEqual(ludrin2.names_version(), 2)

    def test_names_by_cell_text_and_number(self):
        self.assertEqual(ludrin2.name(0, "B1"), ludrin2.name(0, 1))
        self.assertEqual(ludrin2.name(12, "c4", "female"), ludrin2.page(12, "female")[14])

    def test_refusals(self):
        cases = [
            (lambda: ludrin2.page(0, "Male"), ludrin2.E_GENDER),
            (lambda: ludrin2.name(0, 32), ludrin2.E_CELL),
            (lambda: ludrin2.name(0, "E1"), ludrin2.E_ADDRESS),
            (lambda: ludrin2.reading("Sayumoson"), ludrin2.E_NOT_KATAKANA),
            (lambda: ludrin2.reading("\ud800"), ludrin2.E_UTF8),
            (lambda: ludrin2.where("1", "male"), ludrin2.E_NOT_KANA),
            (lambda: ludrin2.Finder("male"), ludrin2.E_PATTERN),
            (lambda: ludrin2.Finder("male", starts="ア", morae=(5, 3)), ludrin2.E_PATTERN),
        ]
        for call, status in cases:
            with self.assertRaises(ludrin2.Error) as caught:
                call()
            self.assertEqual(caught.exception.status, status)
            self.assertTrue(str(caught.exception))  # the C library's words
        with self.assertRaises(ValueError):
            ludrin2.page(2 ** 31)

    def test_where_goes_round_and_prints(self):
        addresses = ludrin2.where("ヴァヴァヴァヴァ", "none", start=1500000000)
        self.assertEqual([str(a) for a in addresses],
                         ["1924236877:B1", "866760880:C1", "1236693865:A1"])
        self.assertEqual(ludrin2.where("ア"), [])

    def test_find_pages_once_each(self):
        finder = ludrin2.Finder("male", starts="クァクァクァタイガー")
        self.assertEqual(finder.count(), 242)
        pages = list(finder.pages())
        self.assertEqual(pages[0], 36474559)
        self.assertEqual(len(pages), len(set(pages)))
        self.assertEqual(sum(len(finder.cells(p)) for p in pages), 242)
        self.assertEqual([str(a) for a in finder.cells(36474559)], ["36474559:D8"])
        back = list(ludrin2.find("male", starts="クァクァクァタイガー", start=36474559, backward=True))
        self.assertEqual(sorted(back), sorted(pages))
        self.assertEqual(list(ludrin2.find("male", starts="クァクァクァクァ")), [])
        common = ludrin2.find("female", starts="sa", morae=3)
        first = next(common)
        self.assertTrue(all(ludrin2.reading(ludrin2.name(first, a.cell, "female")).startswith("Sa")
                            for a in ludrin2.Finder("female", starts="sa", morae=3).cells(first)))
        self.assertIsNone(ludrin2.Finder("female", starts="sa").count())

    def test_help_shows_the_docstrings(self):
        text = pydoc.render_doc(ludrin2, renderer=pydoc.plaintext)
        self.assertIn("the same for a page in every 2.x", text)
        self.assertIn("The addresses of the whole name", text)  # where's own


if __name__ == "__main__":
    unittest.main()
