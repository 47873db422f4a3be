#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The catalogues against the program: po/ludrin2.pot is what the sources
say today, each po/*.po translates every text of it and no other, keeps
its placeholders, plural forms and access keys (unique per window), and
gettext's own msgfmt --check finds nothing. The checker itself is held to
small broken catalogues, one fault each; the installer's source in another
language to small ones of a few languages."""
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


# The installer's texts and what says its language, as the .wxs has them.
WXS = '''<?xml version="1.0" encoding="utf-8"?>
<Wix>
  <Product Id="*" Name="ルドリン２" Language="1041" Codepage="932" Manufacturer="制作室">
    <Package Languages="1041" SummaryCodepage="932" Manufacturer="制作室"
             Description="ルドリン２ $(var.Version)" Comments="名前を作ります"/>
    <Condition Message="新しい版があります。">NOT NEWER</Condition>
    <Shortcut Id="S" Name="ルドリン２" Description="名前を作ります"/>
  </Product>
</Wix>
'''


class Installer(unittest.TestCase):
    def translate(self, tag, team, words):
        header = HEADER.replace("Language: en", "Language: " + tag).replace("English", team)
        texts = dict(zip(("ルドリン２", "制作室", "ルドリン２ %1", "名前を作ります",
                          "新しい版があります。"), words))
        with tempfile.TemporaryDirectory() as folder:
            paths = [os.path.join(folder, f) for f in ("in.wxs", "out.wxs", tag + ".po")]
            with open(paths[0], "w", encoding="utf-8") as f:
                f.write(WXS)
            with open(paths[2], "w", encoding="utf-8") as f:
                f.write(header + "".join('msgid "%s"\nmsgstr "%s"\n\n' % (i, s)
                                         for i, s in texts.items()))
            run = subprocess.run([sys.executable,
                                  os.path.join(ROOT, "texts", "texts_codegen.py"), "wxs", *paths],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                return None, run.stderr
            with open(paths[1], encoding="utf-8") as f:
                return f.read(), run.stderr

    def test_each_language_gets_its_id_and_code_page(self):
        cases = [
            ("en", "English", ["Ludrin 2", "Studio", "Ludrin 2 %1", "Invents names",
                               "A newer version is installed."], 1033, 1252),
            ("de", "German", ["Ludrin 2", "Studio", "Ludrin 2 %1", "Erfindet Namen für Figuren",
                              "Eine neuere Version ist schon installiert."], 1031, 1252),
            ("ru", "Russian", ["Людрин 2", "Студия", "Людрин 2 %1", "Придумывает имена",
                               "Уже установлена более новая версия."], 1049, 1251),
        ]
        for tag, team, words, language, codepage in cases:
            with self.subTest(tag):
                wxs, errors = self.translate(tag, team, words)
                self.assertIsNotNone(wxs, errors)
                for expected in ('Name="%s" Language="%d" Codepage="%d"' % (words[0], language,
                                                                          codepage),
                                 'Languages="%d" SummaryCodepage="%d"' % (language, codepage),
                                 'Description="%s"' % words[2].replace("%1", "$(var.Version)"),
                                 'Comments="%s"' % words[3], 'Message="%s"' % words[4],
                                 '<Shortcut Id="S" Name="%s" Description="%s"/>' % (words[0],
                                                                                  words[3])):
                    self.assertIn(expected, wxs)
                self.assertNotRegex(wxs, "[ぁ-ヿ]")

    def test_a_text_the_tables_cannot_hold_is_refused(self):
        words = ["Ludrin 2", "Studio", "Ludrin 2 %1", "Invents names", "It's newer."]
        wxs, errors = self.translate("en", "English", words)
        self.assertIsNone(wxs)
        self.assertIn("It's newer.", errors)
        wxs, errors = self.translate("en", "English", words[:4] + [""])
        self.assertIsNone(wxs)
        self.assertIn("no translation", errors)


if __name__ == "__main__":
    unittest.main()
