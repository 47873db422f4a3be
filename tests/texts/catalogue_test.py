#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The catalogues against the program: po/ludrin2.pot is what the sources
say today, each po/*.po translates every text of it and no other, keeps
its placeholders, plural forms and access keys (unique per window), and
gettext's own msgfmt --check finds nothing. The checker itself is held to
small broken catalogues, one fault each."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "texts"))
import texts_codegen  # noqa: E402

PO = os.path.join(ROOT, "po")
CATALOGUES = sorted(os.path.join(PO, f) for f in os.listdir(PO) if f.endswith(".po"))

HEADER = '''msgid ""
msgstr ""
"Language: en\\n"
"Language-Team: English\\n"
"Content-Type: text/plain; charset=UTF-8\\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\\n"

'''
TEMPLATE = HEADER + '''#. access keys: grid menu
msgid "コピー(&C)"
msgstr ""

#. access keys: grid menu
msgid "検索(&F)"
msgstr ""

#. access keys: ui/core/find_session
#, qt-format
msgid "%1 件一致"
msgid_plural "%1 件一致"
msgstr[0] ""
'''
GOOD = {
    "コピー(&C)": 'msgstr "&Copy"',
    "検索(&F)": 'msgstr "&Find"',
    "%1 件一致": 'msgid_plural "%1 件一致"\nmsgstr[0] "%1 match"\nmsgstr[1] "%1 matches"',
}


def catalogue(entries):
    return HEADER + "".join('msgid "%s"\n%s\n\n' % (i, s) for i, s in entries.items())


class Catalogues(unittest.TestCase):
    def test_the_template_is_what_the_sources_say(self):
        with tempfile.TemporaryDirectory() as folder:
            fresh = os.path.join(folder, "ludrin2.pot")
            subprocess.run([sys.executable, os.path.join(ROOT, "texts", "texts_codegen.py"),
                            "extract", fresh], check=True)
            with open(fresh, encoding="utf-8") as a, \
                    open(os.path.join(PO, "ludrin2.pot"), encoding="utf-8") as b:
                self.assertEqual(a.read(), b.read(),
                                 "po/ludrin2.pot is out of date: python3 texts/texts_codegen.py "
                                 "extract, then msgmerge -U po/<tag>.po po/ludrin2.pot")

    def test_every_catalogue_is_whole(self):
        self.assertTrue(CATALOGUES)
        faults = texts_codegen.check(os.path.join(PO, "ludrin2.pot"), CATALOGUES)
        self.assertEqual(faults, [])

    @unittest.skipUnless(shutil.which("msgfmt"), "gettext's msgfmt is not installed")
    def test_msgfmt_finds_nothing(self):
        for path in CATALOGUES:
            run = subprocess.run(["msgfmt", "--check", "-o", os.devnull, path],
                                 capture_output=True, text=True)
            self.assertEqual((run.returncode, run.stderr), (0, ""), path)


class Checker(unittest.TestCase):
    def faults(self, entries):
        with tempfile.TemporaryDirectory() as folder:
            pot = os.path.join(folder, "t.pot")
            po = os.path.join(folder, "en.po")
            with open(pot, "w", encoding="utf-8") as f:
                f.write(TEMPLATE)
            with open(po, "w", encoding="utf-8") as f:
                f.write(catalogue(entries))
            return texts_codegen.check(pot, [po])

    def test_a_whole_catalogue_passes(self):
        self.assertEqual(self.faults(GOOD), [])

    def test_each_fault_is_found(self):
        cases = [
            ("a missing text", {"コピー(&C)": GOOD["コピー(&C)"], "%1 件一致": GOOD["%1 件一致"]},
             "lacks '検索(&F)'"),
            ("a text the program no longer has", {**GOOD, "消去(&E)": 'msgstr "Cl&ear"'},
             "no longer has"),
            ("an empty translation", {**GOOD, "検索(&F)": 'msgstr ""'}, "not translated"),
            ("a fuzzy one", {**GOOD, "検索(&F)": '#, fuzzy\nmsgstr "&Find"'}, "not translated"),
            ("a lost placeholder", {**GOOD, "%1 件一致": GOOD["%1 件一致"].replace(
                '"%1 matches"', '"many matches"')}, "breaks the placeholders"),
            ("a placeholder too many", {**GOOD, "検索(&F)": 'msgstr "&Find %2"'},
             "breaks the placeholders"),
            ("a plural form missing", {**GOOD, "%1 件一致":
                                       'msgid_plural "%1 件一致"\nmsgstr[0] "%1 match"'},
             "not translated"),
            ("no access key", {**GOOD, "検索(&F)": 'msgstr "Find"'}, "needs 1 access key"),
            ("an access key twice in a window", {**GOOD, "検索(&F)": 'msgstr "Fin&d &Copy"'},
             "needs 1 access key"),
            ("another key where the letter fits", {**GOOD, "検索(&F)": 'msgstr "Fin&d"'},
             "can keep the access key F"),
            ("two items on one key", {**GOOD, "コピー(&C)": 'msgstr "Co&py"',
                                      "検索(&F)": 'msgstr "Find &Pages"'}, "access key P"),
        ]
        for what, entries, expected in cases:
            with self.subTest(what):
                faults = self.faults(entries)
                self.assertTrue(any(expected in f for f in faults), faults)


if __name__ == "__main__":
    unittest.main()
