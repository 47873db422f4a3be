#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The program's texts and their catalogues.

  extract [POT]              the template (po/ludrin2.pot): every text of the
                             Designer file and every literal marked N_() or
                             NP_() in the sources, in Japanese, as gettext's
                             tools read it
  table [--web] POT CPP PAGER_CPP HEADER PO...
                             the catalogues (po/<tag>.po) as C++ tables, one
                             for every front end and one of the pager's own
                             texts (its help), with the Language enum;
                             --web: without the texts only the windows show
  manifest IN OUT PO         the web page's manifest (IN, in Japanese) in the
                             catalogue's language: its names and "lang"
  wxs IN OUT PO              the Windows installer's source (IN, in Japanese)
                             in the catalogue's language: its texts, and the
                             language and code page its tables are kept in
  check POT PO...            what the catalogues must keep: every text of
                             the template and none more, the same
                             placeholders, access keys unique per window

The Japanese texts stay where they are written (the Designer file, the C++
sources); the template is made from them and the catalogues translate it.
The .po reader is written here: the format's subset that msgmerge and
translators' tools write is a few dozen lines, and the build then needs no
Python package."""
import os
import re
import sys
import xml.etree.ElementTree as ET

POT_HEADER = """# The texts of ルドリン２, in Japanese, for translation.
# Made by texts/texts_codegen.py extract; edit the sources, not this file.
# A new language: copy this file to po/<tag>.po, fill in its header
# (Language, Language-Team with the language's English name first,
# Plural-Forms) and every msgstr.
msgid ""
msgstr ""
"Project-Id-Version: ludrin2\\n"
"Language: \\n"
"Language-Team: \\n"
"MIME-Version: 1.0\\n"
"Content-Type: text/plain; charset=UTF-8\\n"
"Content-Transfer-Encoding: 8bit\\n"
"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n"
"""

DESKTOP_KEYS = ("Name", "GenericName", "Comment")
METAINFO_ELEMENT = re.compile(r"^(\s*)<(name|summary|p|developer_name)>([^<]+)</\2>$")
FORM_GROUP = "main window"
MENU_GROUP = "grid menu"
MENU_BAR_GROUP = "menu bar"
PLACEHOLDER = re.compile(r"%(\d)")
# "コピー(&C)" and "&Copy" both mark C; "&&" is a literal ampersand.
ACCESS_KEY = re.compile(r"&([^&\s])")
MARK = re.compile(r'\b(NP?_)\(\s*((?:(?:u8|u|L)?"(?:[^"\\\n]|\\.)*"\s*)+)\)')
LITERAL = re.compile(r'(?:u8|u|L)?"((?:[^"\\\n]|\\.)*)"')


# --- reading -----------------------------------------------------------------

def unescape_cpp(body):
    def one(m):
        s = m.group(0)
        c = s[1]
        if c == "u":
            return chr(int(s[2:6], 16))
        if c == "U":
            return chr(int(s[2:10], 16))
        return {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}[c]
    return re.sub(r"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)", one, body)


def has_words(text):
    return any(ch.isalpha() for ch in text)


def ui_texts(ui_path, relative):
    """The form's texts: its title, captions, hints and the grid menu."""
    root = ET.parse(ui_path).getroot()
    form = root.find("widget")
    out = []

    def prop(widget, name):
        for p in widget.findall("property"):
            if p.get("name") == name and p[0].tag == "string":
                return p[0].text or ""
        return ""

    out.append((prop(form, "windowTitle"), None, FORM_GROUP))
    bar = form.find("widget[@class='QMenuBar']")
    in_bar = set(bar.iter("widget")) if bar is not None else set()
    for w in form.iter("widget"):
        if w is form or w in in_bar:
            continue
        for name in ("text", "title", "toolTip"):
            out.append((prop(w, name), None, FORM_GROUP))
    # The grid's menu is one window for access keys; each menu of the menu
    # bar another, and the bar's titles one more.
    menus_of = {}
    for menu in in_bar:
        if menu.get("class") != "QMenu":
            continue
        for item in menu.findall("addaction"):
            menus_of.setdefault(item.get("name"), []).append("menu " + menu.get("name"))
    for top in (bar.findall("addaction") if bar is not None else []):
        menu = bar.find("widget[@name='%s']" % top.get("name"))
        out.append((prop(menu, "title"), None, MENU_BAR_GROUP))
        for sub in menu.findall("widget"):
            for group in menus_of.get(sub.get("name"), []):
                out.append((prop(sub, "title"), None, group))
    for a in form.findall("action"):
        is_grid = any(p.get("name") == "gridAction" for p in a.findall("property"))
        for group in ([MENU_GROUP] if is_grid else []) + menus_of.get(a.get("name"), []):
            out.append((prop(a, "text"), None, group))
    return [(t, p, g, relative) for t, p, g in out if has_words(t)]


# The windows described by Designer files of their own, each its own window
# for access keys.
PANEL_GROUPS = {"find_panel.ui": "find panel", "shortlist_window.ui": "shortlist window"}


def panel_texts(ui_path, relative):
    """A window's texts: its title and its controls' captions, hints and
    column titles, as its Designer file has them (a text marked notr is the
    same in every language)."""
    form = ET.parse(ui_path).getroot().find("widget")
    group = PANEL_GROUPS[os.path.basename(ui_path)]
    out = []

    def add(widget, name):
        for p in widget.findall("property"):
            if p.get("name") == name and p[0].tag == "string" and p[0].get("notr") != "true":
                out.append((p[0].text or "", None, group))

    add(form, "windowTitle")
    for w in form.iter("widget"):
        if w is not form:
            for name in ("text", "placeholderText", "specialValueText", "toolTip"):
                add(w, name)
            for column in w.findall("column"):
                add(column, "text")
    return [(t, p, g, relative) for t, p, g in out if has_words(t)]


def desktop_texts(path, relative):
    """The desktop entry's and the metainfo's texts, as written in Japanese."""
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            key, _, value = line.partition("=")
            m = METAINFO_ELEMENT.match(line)
            if key in DESKTOP_KEYS:
                out.append((value, None, relative, relative))
            elif m:
                out.append((m.group(3), None, relative, relative))
    return out


# The installer's texts, as (element, attribute); "$(var.Version)" stands
# in them as %1.
WXS_TEXTS = (("Product", "Name"), ("Product", "Manufacturer"), ("Package", "Description"),
             ("Package", "Comments"), ("Package", "Manufacturer"), ("Shortcut", "Name"),
             ("Shortcut", "Description"), ("Condition", "Message"))
WXS_VERSION = "$(var.Version)"


def wxs_attribute(element, attribute):
    """The attribute in the source as written: group 2 is its value."""
    return re.compile(r'(<%s\b[^>]*?\s%s=")([^"]*)(")' % (element, attribute))


def wxs_value(source, element, attribute, path):
    """The first such attribute's value, as the installer shows it."""
    import html
    m = wxs_attribute(element, attribute).search(source)
    if not m:
        sys.exit("%s: no %s on <%s>" % (path, attribute, element))
    return html.unescape(m.group(2)).replace(WXS_VERSION, "%1")


def with_wxs_value(source, element, attribute, value):
    """The source with the first such attribute set to `value`, which holds
    nothing XML would need escaped."""
    return wxs_attribute(element, attribute).sub(
        lambda m: m.group(1) + value.replace("%1", WXS_VERSION) + m.group(3), source, count=1)


def wxs_texts(path, relative):
    """The installer's texts, as written in Japanese."""
    with open(path, encoding="utf-8") as f:
        source = f.read()
    out = []
    for element, attribute in WXS_TEXTS:
        text = wxs_value(source, element, attribute, path)
        note = "Translators: %1 is the version, as 2.0.0.0" if "%1" in text else None
        out.append((text, None, relative, relative, note))
    return out


def source_texts(path, relative):
    with open(path, encoding="utf-8") as f:
        code = f.read()
    out = []
    for m in MARK.finditer(code):
        text = "".join(unescape_cpp(b) for b in LITERAL.findall(m.group(2)))
        # A "// Translators: ..." comment on the line before goes with it.
        before = code[:m.start()].rstrip().rsplit("\n", 2)
        note = re.search(r"//\s*(Translators:.*)$", before[-2] if len(before) > 1 else "")
        out.append((text, text if m.group(1) == "NP_" else None, os.path.splitext(relative)[0],
                    relative, note.group(1).strip() if note else None))
    return out


# Where the program's texts are written: the C++ of every front end and the
# web page's own files.
SOURCE_FOLDERS = ("texts", "shortlist", "ui", "pager", "app")
SOURCE_ENDINGS = (".cpp", ".h", ".js", ".html", ".desktop.in", ".metainfo.xml.in", ".wxs")


def program_sources(root):
    found = []
    for folder in SOURCE_FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            found += [os.path.join(base, f) for f in files if f.endswith(SOURCE_ENDINGS)]
    return sorted(found, key=lambda p: os.path.relpath(p, root))


def extract(root, ui, sources):
    """(msgid, msgid_plural, group, reference) in order of first appearance."""
    rel = lambda p: os.path.relpath(p, root).replace(os.sep, "/")
    found = ui_texts(ui, rel(ui))
    for name in PANEL_GROUPS:
        panel = os.path.join(os.path.dirname(ui), name)
        found += panel_texts(panel, rel(panel))
    for s in sources:
        read = desktop_texts if s.endswith(".in") else wxs_texts if s.endswith(".wxs") \
            else source_texts
        found += read(s, rel(s))
    entries = {}
    for text, plural, group, ref, *note in found:
        e = entries.setdefault(text, {"id": text, "plural": plural, "groups": [], "refs": [],
                                      "notes": []})
        if note and note[0] and note[0] not in e["notes"]:
            e["notes"].append(note[0])
        if plural is not None:
            e["plural"] = plural
        if group not in e["groups"]:
            e["groups"].append(group)
        if ref not in e["refs"]:
            e["refs"].append(ref)
    return list(entries.values())


def parse_po(path):
    """The entries of a .po file: header, msgid, msgid_plural, msgstr forms,
    flags and whether msgmerge left it obsolete."""
    entries = []
    cur = None
    field = None

    def start():
        return {"id": None, "plural": None, "str": {}, "flags": [], "obsolete": False,
                "comments": [], "refs": []}

    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for raw in lines + [""]:
        line = raw.strip()
        obsolete = line.startswith("#~")
        if obsolete:
            line = line[2:].strip()
        if not line:
            if cur is not None and cur["id"] is not None:
                entries.append(cur)
            cur, field = None, None
            continue
        if cur is None:
            cur = start()
        if obsolete:
            cur["obsolete"] = True
        if line.startswith("#,"):
            cur["flags"] += [x.strip() for x in line[2:].split(",") if x.strip()]
            continue
        if line.startswith("#."):
            cur["comments"].append(line[2:].strip())
            continue
        if line.startswith("#:"):
            cur["refs"] += line[2:].split()
            continue
        if line.startswith("#"):
            continue
        m = re.match(r'^(msgctxt|msgid_plural|msgid|msgstr(?:\[(\d+)\])?)\s+(".*")$', line)
        if m:
            key, index, value = m.group(1), m.group(2), m.group(3)
            if key == "msgid":
                if cur["id"] is not None:  # no blank line between entries
                    entries.append(cur)
                    cur = start()
                field = ("id",)
                cur["id"] = ""
            elif key == "msgid_plural":
                field = ("plural",)
                cur["plural"] = ""
            elif key == "msgctxt":
                sys.exit("%s: msgctxt is not used by this program" % path)
            else:
                field = ("str", int(index) if index is not None else 0)
                cur["str"][field[1]] = ""
            line = value
        if not (line.startswith('"') and line.endswith('"')) or field is None:
            sys.exit("%s: cannot read the line %r" % (path, raw))
        piece = unescape_po(line[1:-1])
        if field[0] == "str":
            cur["str"][field[1]] += piece
        else:
            cur[field[0]] += piece
    return entries


def unescape_po(body):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}.get(
        m.group(1), m.group(1)), body)


def header_fields(entries):
    for e in entries:
        if e["id"] == "" and not e["obsolete"]:
            fields = {}
            for line in e["str"].get(0, "").split("\n"):
                if ":" in line:
                    k, v = line.split(":", 1)
                    fields[k.strip()] = v.strip()
            return fields
    return {}


def catalogue(path):
    """A catalogue's language (tag, English name, plural rule) and its texts."""
    entries = parse_po(path)
    fields = header_fields(entries)
    tag = fields.get("Language", "")
    team = fields.get("Language-Team", "").split()
    plural = re.match(r"nplurals\s*=\s*(\d+)\s*;\s*plural\s*=\s*(.+?);?$",
                      fields.get("Plural-Forms", ""))
    if not re.fullmatch(r"[a-z]{2,3}", tag) or not team or not plural:
        sys.exit("%s: its header needs Language (as en), Language-Team (its English name "
                 "first) and Plural-Forms" % path)
    name = re.sub(r"[^A-Za-z]", "", team[0])
    texts = [e for e in entries if e["id"] != "" and not e["obsolete"]]
    return {"path": path, "tag": tag, "name": name, "nplurals": int(plural.group(1)),
            "plural": plural.group(2), "texts": texts}


# --- writing -------------------------------------------------------------------

def po_string(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    parts = escaped.split("\n")
    if len(parts) == 1:
        return '"%s"' % parts[0]
    lines = ['"%s\\n"' % p for p in parts[:-1]] + (['"%s"' % parts[-1]] if parts[-1] else [])
    return '""\n' + "\n".join(lines)


def write_pot(path, entries):
    out = [POT_HEADER]
    for e in entries:
        out += ["#. %s" % n for n in e["notes"]]
        out.append("#. access keys: %s" % ", ".join(e["groups"]))
        out.append("#: %s" % " ".join(e["refs"]))
        if PLACEHOLDER.search(e["id"]):
            out.append("#, qt-format")
        out.append("msgid %s" % po_string(e["id"]))
        if e["plural"] is not None:
            out.append("msgid_plural %s" % po_string(e["plural"]))
            out.append('msgstr[0] ""')
        else:
            out.append('msgstr ""')
        out.append("")
    write_if_changed(path, "\n".join(out))


def u16(text):
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif 0x20 <= ord(ch) < 0x7F:
            out.append(ch)
        elif ch == "\n":
            out.append("\\n")
        elif ord(ch) < 0x10000:
            out.append("\\u%04X" % ord(ch))
        else:
            sys.exit("%r: texts stay within the Basic Multilingual Plane" % text)
    return 'u"%s"' % "".join(out)


def cpp_plural(expression):
    """Plural-Forms is C over an unsigned n; it is C++ as it stands, once
    only its own characters are in it."""
    if not re.fullmatch(r"[n0-9\s()<>=!&|?:%+\-*/]+", expression):
        sys.exit("Plural-Forms %r: not a plural expression" % expression)
    return expression


def pager_only(entry):
    """A text only the pager prints: its table goes into the pager alone, so
    the web page's module does not carry the pager's help."""
    return bool(entry["refs"]) and all(r.startswith("pager/") for r in entry["refs"])


FNV_OFFSET = 0x811C9DC5
FNV_PRIME = 0x01000193


def text_hash(text):
    """FNV-1a over the text's UTF-16 code units, as text.cpp computes it."""
    h = FNV_OFFSET
    data = text.encode("utf-16-le")
    for i in range(0, len(data), 2):
        h ^= data[i] | data[i + 1] << 8
        h = (h * FNV_PRIME) & 0xFFFFFFFF
    return h


def utf8_literal(text):
    out = []
    for b in text.encode("utf-8"):
        c = chr(b)
        if c in '"\\':
            out.append("\\" + c)
        elif 0x20 <= b < 0x7F and c != "?":
            out.append(c)
        else:
            out.append("\\%03o" % b)
    return '"%s"' % "".join(out)


def files_only(entry):
    """A text only the desktop entry, the metainfo and the installer carry:
    they are written from the catalogues themselves, and no program reads it."""
    return bool(entry["refs"]) and all(r.startswith("app/linux/") or r.endswith(".wxs")
                                       for r in entry["refs"])


# The front ends the web module does not carry: a text only they show is
# left out of its table (table --web).
NOT_ON_THE_WEB = ("ui/qt/", "ui/win32/", "app/linux/", "app/windows/")


# The windows' menu bar and what is made from it (the help, the about box):
# the web page has a command bar of its own.
MENU_BAR_GROUPS = ("menu ", "ui/core/menu_bar")


def off_the_web(entry):
    if bool(entry["refs"]) and all(r.startswith(NOT_ON_THE_WEB) for r in entry["refs"]):
        return True
    groups = [g.strip() for c in entry.get("comments", []) if c.startswith("access keys:")
              for g in c.split(":", 1)[1].split(",")]
    return bool(groups) and all(g.startswith(MENU_BAR_GROUPS) for g in groups)


def table_source(name, sources, cats, forms, with_plurals):
    """The sources as their hashes, sorted, so the Japanese texts are not
    kept a second time; the translations as one UTF-8 text, widened once
    when first asked, cut by each cell's end in UTF-16 units."""
    for s in sources:
        u16(s)  # within the Basic Multilingual Plane, as the program keeps them
    hashed = sorted((text_hash(s), s) for s in sources)
    rows = []
    ends = []
    length = 0
    for c in cats:
        by_id = {e["id"]: e for e in c["texts"]}
        cells = []
        for _, s in hashed:
            e = by_id.get(s)
            strs = e["str"] if e else {}
            if e is not None and "fuzzy" in e["flags"]:
                strs = {}  # a guess of msgmerge's is not shown
            for i in range(forms):
                text = strs.get(i, "")
                u16(text)
                length += len(text)
                ends.append(length)
                if text:
                    cells.append(utf8_literal(text))
        rows.append("    // %s (%s)\n%s" % (c["name"], os.path.basename(c["path"]),
                                             "\n".join("    %s" % x for x in cells)))
    if length > 0xFFFF:
        sys.exit("the translations are past 65535 UTF-16 units: the ends need more bits")
    out = [
        "// Generated from po/*.po by texts/texts_codegen.py; edit the catalogues.",
        '#include "texts/text_table.h"',
        "",
        "namespace ludrin::text_table {",
        "",
        "namespace {",
        "// The Japanese texts' hashes (text_table::Hash), in order.",
        "const std::uint32_t kHashes[] = {",
        *(["    0x%08Xu," % h for h, _ in hashed] or ["    0,"]),
        "};",
        "// Per language after Japanese, per source, each form; empty: not translated.",
        "const char kTranslations[] =",
        *(rows or ['    ""']),
        "    ;",
        "// Where each of them ends in the text widened to UTF-16.",
        "const std::uint16_t kEnds[] = {",
        *(["    %s," % ", ".join(str(x) for x in ends[i:i + 16]) for i in range(0, len(ends), 16)]
          or ["    0,"]),
        "};",
        "}  // namespace",
        "",
        "const TextTable %s{%d, %d, kHashes, {kTranslations, sizeof kTranslations - 1}, kEnds};" % (
            name, len(sources), forms),
        "",
    ]
    if with_plurals:
        out += [
            "std::size_t PluralForm(std::size_t language, unsigned long n) {",
            "    switch (language) {",
            *["        case %d:\n            return static_cast<std::size_t>(%s);" % (
                i + 1, cpp_plural(c["plural"])) for i, c in enumerate(cats)],
            "        default:",
            "            return 0;",
            "    }",
            "}",
            "",
        ]
    out += ["}  // namespace ludrin::text_table", ""]
    return "\n".join(out)


def table(pot_path, cpp_path, pager_cpp_path, header_path, po_paths, web=False):
    cats = sorted((catalogue(p) for p in po_paths), key=lambda c: c["tag"])
    if any(c["tag"] == "ja" for c in cats):
        sys.exit("Japanese is the source; it has no catalogue")
    names = ["Japanese"] + [c["name"] for c in cats]
    tags = ["ja"] + [c["tag"] for c in cats]
    template = [e for e in parse_po(pot_path) if e["id"]]
    order = lambda t: t.encode("utf-16-be")
    pager = sorted({e["id"] for e in template if pager_only(e)}, key=order)
    others = sorted({e["id"] for e in template if not pager_only(e) and not files_only(e) and
                     not (web and off_the_web(e))}, key=order)
    forms = max([1] + [c["nplurals"] for c in cats])
    # No two texts the program may ask for share a hash, in any table.
    hashed = sorted((text_hash(e["id"]), e["id"]) for e in template)
    for (a, x), (b, y) in zip(hashed, hashed[1:]):
        if a == b:
            sys.exit("%r and %r have the same hash: change the hash" % (x, y))

    header = [
        "// Generated from po/*.po by texts/texts_codegen.py; edit the catalogues.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <string_view>",
        "",
        "namespace ludrin {",
        "",
        "// The languages the program speaks: Japanese, its texts' own, then one",
        "// for each catalogue in po/.",
        "enum class Language {",
        *["    %s," % n for n in names],
        "};",
        "",
        "// Each language's tag, as in po/<tag>.po and in links (?lang=en).",
        "inline constexpr std::array<std::string_view, %d> kLanguageTags = {" % len(tags),
        *['    "%s",' % t for t in tags],
        "};",
        "",
        "}  // namespace ludrin",
        "",
    ]
    write_if_changed(header_path, "\n".join(header))
    write_if_changed(cpp_path, table_source("kProgramTexts", others, cats, forms, True))
    write_if_changed(pager_cpp_path, table_source("kPagerTexts", pager, cats, forms, False))


# --- checking ------------------------------------------------------------------

def access_keys(text):
    return [k.upper() for k in ACCESS_KEY.findall(text.replace("&&", ""))]


def check(pot_path, po_paths):
    """Every fault of a catalogue, as lines; none when it is whole."""
    template = {e["id"]: e for e in parse_po(pot_path) if e["id"]}
    groups = {i: [c.split(":", 1)[1].strip() for c in e["comments"]
                  if c.startswith("access keys:")] for i, e in template.items()}
    groups = {i: [g.strip() for gs in v for g in gs.split(",")] for i, v in groups.items()}
    faults = []
    for path in po_paths:
        c = catalogue(path)
        name = os.path.basename(path)
        texts = {e["id"]: e for e in c["texts"]}
        for i in template:
            if i not in texts:
                faults.append("%s: lacks %r" % (name, i))
        for i in texts:
            if i not in template:
                faults.append("%s: holds %r, which the program no longer has" % (name, i))
        keys = {}
        for i, e in texts.items():
            if i not in template:
                continue
            wanted = c["nplurals"] if template[i]["plural"] is not None else 1
            strs = [e["str"].get(k, "") for k in range(wanted)]
            if "fuzzy" in e["flags"] or any(not s for s in strs):
                faults.append("%s: %r is not translated" % (name, i))
                continue
            if (template[i]["plural"] is None) != (e["plural"] is None):
                faults.append("%s: %r must %s plural forms" % (
                    name, i, "have" if e["plural"] is None else "not have"))
            for s in strs:
                if sorted(set(PLACEHOLDER.findall(s))) != sorted(set(PLACEHOLDER.findall(i))):
                    faults.append("%s: %r breaks the placeholders of %r" % (name, s, i))
                if s.endswith("\n") != i.endswith("\n"):
                    faults.append("%s: %r and %r end differently" % (name, s, i))
            source_keys = access_keys(i)
            for s in strs:
                got = access_keys(s)
                if len(got) != len(source_keys):
                    faults.append("%s: %r needs %d access key(s), as %r has" % (
                        name, s, len(source_keys), i))
                elif source_keys and source_keys[0] != got[0] and \
                        source_keys[0] in s.replace("&", "").upper():
                    faults.append("%s: %r can keep the access key %s of %r" % (
                        name, s, source_keys[0], i))
            for g in groups[i]:
                for k in access_keys(strs[0]):
                    keys.setdefault((g, k), []).append(strs[0])
        for (g, k), users in sorted(keys.items()):
            if len(users) > 1:
                faults.append("%s: the %s gives the access key %s to %s" % (
                    name, g, k, " and ".join(repr(u) for u in users)))
    return faults


def manifest(template_path, out_path, po_path):
    import json
    c = catalogue(po_path)
    by_id = {e["id"]: e["str"].get(0, "") for e in c["texts"]}
    with open(template_path, encoding="utf-8") as f:
        data = json.load(f)
    for key in ("name", "short_name", "description"):
        if key in data:
            if not by_id.get(data[key]):
                sys.exit("%s: no translation of the manifest's %s" % (po_path, key))
            data[key] = by_id[data[key]]
    data["lang"] = c["tag"]
    write_if_changed(out_path, json.dumps(data, ensure_ascii=False, indent=2) + "\n")


def translations_of(po_paths):
    """Each catalogue's tag and its texts, English first: the one a system
    of any other language reads."""
    cats = sorted((catalogue(p) for p in po_paths), key=lambda c: (c["tag"] != "en", c["tag"]))
    if not cats or cats[0]["tag"] != "en":
        sys.exit("an English catalogue, po/en.po, is needed")
    out = []
    for c in cats:
        out.append((c["tag"], {e["id"]: e["str"].get(0, "") for e in c["texts"]}))
    return out


def translated(table, text, path):
    if not table.get(text):
        sys.exit("%s: no translation of %r" % (path, text))
    return table[text]


def desktop(in_path, out_path, po_paths):
    """Name, GenericName and Comment: English as the entry's own, then
    [ja] and every other language."""
    langs = translations_of(po_paths)
    out = []
    with open(in_path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            key, _, value = line.partition("=")
            if key in DESKTOP_KEYS:
                out.append("%s=%s" % (key, translated(langs[0][1], value, out_path)))
                out.append("%s[ja]=%s" % (key, value))
                for tag, table in langs[1:]:
                    out.append("%s[%s]=%s" % (key, tag, translated(table, value, out_path)))
            else:
                out.append(line)
    write_if_changed(out_path, "\n".join(out) + "\n")


def metainfo(in_path, out_path, po_paths):
    """Each text element in English, then the same with xml:lang for
    Japanese and every other language."""
    langs = translations_of(po_paths)
    out = []
    with open(in_path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            m = METAINFO_ELEMENT.match(line)
            if not m:
                out.append(line)
                continue
            indent, tag, text = m.groups()
            out.append("%s<%s>%s</%s>" % (indent, tag, translated(langs[0][1], text, out_path),
                                          tag))
            out.append('%s<%s xml:lang="ja">%s</%s>' % (indent, tag, text, tag))
            for lang, table in langs[1:]:
                out.append('%s<%s xml:lang="%s">%s</%s>' % (
                    indent, tag, lang, translated(table, text, out_path), tag))
    write_if_changed(out_path, "\n".join(out) + "\n")


# The ANSI code pages an installer's tables can be kept in, in the order
# tried: the first that holds every text of the language is its own.
WINDOWS_CODE_PAGES = (1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258, 874, 932, 936, 949,
                      950)


def windows_language(tag):
    """The Windows language id of a tag: its primary language's default
    (en: 1033, English as in the United States)."""
    import locale
    ids = [k for k, v in locale.windows_locale.items() if v == tag or v.startswith(tag + "_")]
    if not ids:
        sys.exit("no Windows language id for %r" % tag)
    return min(ids)


def wxs(in_path, out_path, po_path):
    """The installer's source in the catalogue's language: each text, and
    the language and code page of its tables and summary."""
    c = catalogue(po_path)
    by_id = {e["id"]: e["str"].get(0, "") for e in c["texts"]}
    with open(in_path, encoding="utf-8") as f:
        source = f.read()
    texts = []
    for element, attribute in WXS_TEXTS:
        text = translated(by_id, wxs_value(source, element, attribute, in_path), po_path)
        # The build writes them into the tables as quoted SQL strings.
        if any(c in text for c in "'\"&<>"):
            sys.exit("%s: %r: the installer's texts hold no ' \" & < or > (write ’ for an "
                     "apostrophe)" % (po_path, text))
        texts.append(text)
        source = with_wxs_value(source, element, attribute, text)
    for page in WINDOWS_CODE_PAGES:
        try:
            for text in texts:
                text.encode("cp%d" % page)
            break
        except UnicodeEncodeError:
            continue
    else:
        sys.exit("%s: no Windows code page holds the installer's texts" % po_path)
    language = str(windows_language(c["tag"]))
    for element, attribute, value in (("Product", "Language", language),
                                      ("Product", "Codepage", str(page)),
                                      ("Package", "Languages", language),
                                      ("Package", "SummaryCodepage", str(page))):
        wxs_value(source, element, attribute, in_path)  # there, or the source is not ours
        source = with_wxs_value(source, element, attribute, value)
    source = source.replace("?>", "?>\n<!-- Made from %s in %s by texts/texts_codegen.py. -->" % (
        os.path.basename(in_path), os.path.basename(po_path)), 1)
    write_if_changed(out_path, source)


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) in (2, 3) and argv[1] == "extract":
        root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        pot = argv[2] if len(argv) == 3 else os.path.join(root, "po", "ludrin2.pot")
        write_pot(pot, extract(root, os.path.join(root, "ui", "form", "main_window.ui"),
                               program_sources(root)))
    elif len(argv) >= 7 and argv[1:3] == ["table", "--web"]:
        table(argv[3], argv[4], argv[5], argv[6], argv[7:], web=True)
    elif len(argv) >= 6 and argv[1] == "table":
        table(argv[2], argv[3], argv[4], argv[5], argv[6:])
    elif len(argv) == 5 and argv[1] == "manifest":
        manifest(argv[2], argv[3], argv[4])
    elif len(argv) == 5 and argv[1] == "wxs":
        wxs(argv[2], argv[3], argv[4])
    elif len(argv) >= 4 and argv[1] in ("desktop", "metainfo"):
        (desktop if argv[1] == "desktop" else metainfo)(argv[2], argv[3], argv[4:])
    elif len(argv) >= 3 and argv[1] == "check":
        faults = check(argv[2], argv[3:])
        for f in faults:
            print(f)
        return 1 if faults else 0
    else:
        sys.exit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
