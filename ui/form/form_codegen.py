#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns the Designer form of the main window into the C++ form description
that every window adapter builds its controls from, and into the form's
vocabulary: the roles, commands and grid actions as enums with their names,
the grid's size and the order of its radios and buttons.

    form_codegen.py MAIN_UI OUT_CPP OUT_VOCABULARY
    form_codegen.py --panel PANEL_UI OUT_CPP        a window's description (the find
                                                    panel, the shortlist window)
    form_codegen.py --page PANEL_UI SHORTLIST_UI PAGE OUT_PAGE
                                                    the web page with the find panel's and
                                                    the shortlist's markup
"""
import sys
import xml.etree.ElementTree as ET

KINDS = {
    "QLabel": "Label",
    "QLineEdit": "Edit",
    "QPushButton": "Button",
    "QGroupBox": "GroupBox",
    "QRadioButton": "Radio",
    "QTableWidget": "Grid",
}
TEXT_PROPERTY = {"QGroupBox": "title"}
FONT_PIXELS_PER_POINT = 96 / 72
# Section sizes in the form are the cells' insides; each cell has a 1-pixel
# line to its right and below, as the form's grid draws them.
GRID_LINE_WIDTH = 1


def prop(widget, name, tag="property"):
    for p in widget.findall(tag):
        if p.get("name") == name:
            return p[0]
    return None


def u16(text):
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif 0x20 <= ord(ch) < 0x7F:
            out.append(ch)
        else:
            out.append("\\u%04X" % ord(ch) if ord(ch) < 0x10000 else "\\U%08X" % ord(ch))
    return 'u"%s"' % "".join(out)


def rect(widget):
    r = prop(widget, "geometry")
    return [int(r.find(k).text) for k in ("x", "y", "width", "height")]


def enum_block(name, comment, values):
    """An enum with its names, NameOf() and <Name>FromName()."""
    var = "k%sNames" % name
    return [
        "// %s" % comment,
        "enum class %s {" % name,
        *["    %s," % v for v in values],
        "};",
        "",
        "inline constexpr std::string_view %s[] = {" % var,
        *['    "%s",' % v for v in values],
        "};",
        "",
        "constexpr std::string_view NameOf(%s value) {" % name,
        "    return %s[static_cast<std::size_t>(value)];" % var,
        "}",
        "",
        "constexpr std::optional<%s> %sFromName(std::string_view name) {" % (name, name),
        "    for (std::size_t i = 0; i < std::size(%s); ++i) {" % var,
        "        if (%s[i] == name) return static_cast<%s>(i);" % (var, name),
        "    }",
        "    return std::nullopt;",
        "}",
        "",
    ]


def key_of(shortcut):
    """"Ctrl+Shift+C" as the letter with Ctrl, and whether Shift goes with it."""
    parts = shortcut.split("+")
    letter = parts[-1]
    if parts[0] != "Ctrl" or len(letter) != 1 or not "A" <= letter <= "Z" or \
            set(parts[1:-1]) - {"Shift"}:
        sys.exit("%s: a grid action's key is Ctrl, maybe Shift, and a letter" % shortcut)
    return letter, "Shift" in parts[1:-1]


def command_of(slot):
    """showTypedPage() is the command ShowTypedPage."""
    slot = slot.split("(")[0]
    return slot[0].upper() + slot[1:]


def unique(values, what):
    seen = set()
    for v in values:
        if v in seen:
            sys.exit("%s %s appears twice in the form" % (what, v))
        seen.add(v)
    return values


def main(ui_path, out_path, vocabulary_path):
    root = ET.parse(ui_path).getroot()
    form = root.find("widget")
    form_name = form.get("name")

    controls = []  # (widget, parent name)

    def walk(widget, parent):
        for child in widget.findall("widget"):
            if child.get("class") == "QMenuBar":
                continue  # the window's menus, not the form's controls
            controls.append((child, parent))
            walk(child, child.get("name"))

    walk(form, "")

    # A connection's slot names the page command: showTypedPage() is
    # Command::ShowTypedPage.
    commands = {c.find("sender").text: command_of(c.find("slot").text)
                for c in root.iter("connection")}

    # Tab order per parent, from the form's global tab chain: a group box takes
    # its place in the chain where its first child appears.
    parent_of = {w.get("name"): p for w, p in controls}
    tab_order = {}
    next_order = {}
    for t in root.iter("tabstop"):
        name = t.text
        parent = parent_of[name]
        tab_order[name] = next_order.get(parent, 0)
        next_order[parent] = tab_order[name] + 1
        if parent and parent not in tab_order:
            grand = parent_of[parent]
            tab_order[parent] = next_order.get(grand, 0)
            next_order[grand] = tab_order[parent] + 1

    font = prop(form, "font")
    point_size = int(font.find("pointsize").text)
    _, _, width, height = rect(form)

    grid = None
    lines = []
    for w, parent in controls:
        cls = w.get("class")
        name = w.get("name")
        x, y, cw, ch = rect(w)
        text_el = prop(w, TEXT_PROPERTY.get(cls, "text"))
        text = text_el.text if text_el is not None and text_el.text else ""
        hint_el = prop(w, "toolTip")
        hint = hint_el.text if hint_el is not None and hint_el.text else ""
        checked_el = prop(w, "checked")
        checked = checked_el is not None and checked_el.text == "true"
        command = commands.get(name, "None")
        role_el = prop(w, "role")
        role = role_el.text if role_el is not None else "None"
        if cls == "QTableWidget":
            grid = (
                int(prop(w, "columnCount").text),
                int(prop(w, "rowCount").text),
                int(prop(w, "horizontalHeaderDefaultSectionSize", "attribute").text),
                int(prop(w, "verticalHeaderDefaultSectionSize", "attribute").text),
            )
        lines.append(
            '    {"%s", ControlKind::%s, Role::%s, "%s", %d, %d, %d, %d, %s, %s, %d, %s, Command::%s},'
            % (name, KINDS[cls], role, parent, x, y, cw, ch, u16(text), u16(hint),
               tab_order.get(name, -1), "true" if checked else "false", command))

    source = ui_path.replace("\\", "/").split("/")[-1]

    # The vocabulary: roles in the form's order, commands in the order of its
    # slots, grid actions in the order of its actions (the menu's order).
    roles = unique(["None"] + [prop(w, "role").text for w, _ in controls
                               if prop(w, "role") is not None], "role")
    command_names = unique(["None"] + [command_of(s.text) for s in root.find("slots")],
                           "command")
    for name in commands.values():
        if name not in command_names:
            sys.exit("slot %s is not among the form's slots" % name)
    actions = []
    for a in form.findall("action"):
        if prop(a, "gridAction") is None:
            continue  # the menu bar's own commands (menu_bar(), below)
        letter, shift = key_of(prop(a, "shortcut").text)
        checkable = prop(a, "checkable")
        actions.append((prop(a, "gridAction").text, prop(a, "text").text, letter, shift,
                        prop(a, "shortcut").text,
                        checkable is not None and checkable.text == "true"))
    unique([a[0] for a in actions], "grid action")
    # Ctrl+F opens the find panel from anywhere in the window, not only in
    # the grid: the find's keys take the letter from the Find action.
    find_keys = [a for a in actions if a[0] == "Find"]
    if len(find_keys) != 1 or find_keys[0][3]:
        sys.exit("the form needs one Find action, on Ctrl and a letter")
    menu_commands, menu_lines = menu_bar(ui_path, form)
    radios = ["Role::" + prop(w, "role").text for w, _ in controls
              if w.get("class") == "QRadioButton"]
    buttons = ["Role::" + prop(w, "role").text for w, _ in controls
               if w.get("class") == "QPushButton"]

    vocabulary = [
        "// Generated from %s; edit the form, not this file." % source,
        "// The form's vocabulary: what its controls are for, the commands they run",
        "// and the grid's actions, each with the name the form gives it.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <cstddef>",
        "#include <iterator>",
        "#include <optional>",
        "#include <string_view>",
        "",
        "namespace ludrin {",
        "",
        *enum_block("Role", "What a control is for in the window (its \"role\" property).", roles),
        *enum_block("Command", "The page commands a control runs when clicked (its slot).",
                    command_names),
        *enum_block("GridAction", "The actions of the grid's context menu, in the menu's order.",
                    [a[0] for a in actions]),
        *enum_block("MenuCommand", "The menu bar's commands beyond the grid's actions.",
                    menu_commands),
        "// The letter that opens the find panel with Ctrl, the Find action's.",
        "inline constexpr char kFindKeyLetter = '%s';" % find_keys[0][2],
        "",
        "// The name grid's size.",
        "inline constexpr int kFormGridColumns = %d;" % grid[0],
        "inline constexpr int kFormGridRows = %d;" % grid[1],
        "",
        "// The gender radios and the page's buttons, in the form's order.",
        "inline constexpr std::array<Role, %d> kFormRadios = {" % len(radios),
        *["    %s," % r for r in radios],
        "};",
        "inline constexpr std::array<Role, %d> kFormButtons = {" % len(buttons),
        *["    %s," % b for b in buttons],
        "};",
        "",
        "}  // namespace ludrin",
        "",
    ]

    action_lines = [
        "    {GridAction::%s, %s, {'%s', %s}, %s, %s}," % (
            name, u16(text), letter, "true" if shift else "false", u16(key_text),
            "true" if checkable else "false")
        for name, text, letter, shift, key_text, checkable in actions
    ]

    out = [
        "// Generated from %s; edit the form, not this file." % source,
        '#include "ui/core/form_description.h"',
        '#include "ui/core/grid_actions.h"',
        '#include "ui/core/menu_bar.h"',
        "",
        "namespace ludrin {",
        "",
        "namespace {",
        "const ControlDesc kControls[] = {",
        *lines,
        "};",
        "}  // namespace",
        "",
        "const FormDesc kMainForm{",
        '    "%s", %s, %d, %d, %s, %d,' % (form_name, u16(prop(form, "windowTitle").text), width,
                                         height, u16(font.find("family").text),
                                         int(point_size * FONT_PIXELS_PER_POINT + 0.5)),
        "    {%d, %d, %d, %d, %d}," % (*grid, GRID_LINE_WIDTH),
        "    kControls,",
        "};",
        "",
        "const GridActionDesc kGridActions[%d] = {" % len(actions),
        *action_lines,
        "};",
        "",
        *menu_lines,
        "}  // namespace ludrin",
        "",
    ]
    write_if_changed(out_path, "\n".join(out))
    write_if_changed(vocabulary_path, "\n".join(vocabulary))


def menu_bar(ui_path, form):
    """The menu bar: its menus in order, each with its items (a grid action,
    a command of the menu bar's own, a separator, or the list of languages),
    as the lines of kMenuBar, and the commands' names. Refuses two items of
    one menu (or two menus) with one access key."""
    bar = form.find("widget[@class='QMenuBar']")
    if bar is None:
        sys.exit("%s: the form needs its menu bar" % ui_path)
    by_name = {a.get("name"): a for a in form.findall("action")}
    menus = {m.get("name"): m for m in bar.iter("widget") if m.get("class") == "QMenu"}
    commands = unique(["None"] + [prop(a, "menuCommand").text for a in by_name.values()
                                  if prop(a, "menuCommand") is not None], "menu command")

    def check_keys(where, texts):
        keys = {}
        for text in texts:
            k = access_key(text)
            if k is None:
                sys.exit("%s: %s has no access key in %s" % (ui_path, text, where))
            if k in keys:
                sys.exit("%s: access key %s is both %s's and %s's in %s" % (
                    ui_path, k, keys[k], text, where))
            keys[k] = text

    lines, tops = [], []
    for top in bar.findall("addaction"):
        menu = menus[top.get("name")]
        name = menu.get("name")
        items, texts = [], []
        for item in menu.findall("addaction"):
            target = item.get("name")
            if target == "separator":
                items.append('    {MenuItemKind::Separator, GridAction{}, MenuCommand::None, u"", u""},')
                continue
            if target in menus:
                sub = menus[target]
                fill = prop(sub, "menuItems")
                if fill is None or fill.text != "Languages":
                    sys.exit("%s: a submenu is the list of languages" % ui_path)
                text = prop(sub, "title").text
                items.append('    {MenuItemKind::Languages, GridAction{}, MenuCommand::None, %s, u""},'
                             % u16(text))
            else:
                a = by_name[target]
                text = prop(a, "text").text
                shortcut = prop(a, "shortcut")
                key_text = shortcut.text if shortcut is not None else ""
                if prop(a, "gridAction") is not None:
                    items.append("    {MenuItemKind::Grid, GridAction::%s, MenuCommand::None, %s, %s},"
                                 % (prop(a, "gridAction").text, u16(text), u16(key_text)))
                else:
                    items.append("    {MenuItemKind::Command, GridAction{}, MenuCommand::%s, %s, %s},"
                                 % (prop(a, "menuCommand").text, u16(text), u16(key_text)))
            texts.append(text)
        check_keys(name, texts)
        lines += ["const MenuItemDesc k%sItems[] = {" % name, *items, "};"]
        tops.append((name, prop(menu, "title").text))
    check_keys("the menu bar", [t for _, t in tops])
    lines = ["namespace {", *lines, "",
             "const MenuDesc kMenus[] = {",
             *["    {%s, k%sItems}," % (u16(title), name) for name, title in tops], "};",
             "}  // namespace", "", "const std::span<const MenuDesc> kMenuBar = kMenus;", ""]
    return commands, lines


def write_if_changed(path, text):
    # An unchanged header keeps everything that includes it from rebuilding.
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# --- The find panel ------------------------------------------------------------

PANEL_KINDS = {
    "QLabel": "Label",
    "QLineEdit": "Edit",
    "QRadioButton": "Radio",
    "QSpinBox": "Spin",
    "QPushButton": "Button",
    "QListWidget": "List",
    "QTableWidget": "Table",
}
PANEL_LAYOUTS = {"QVBoxLayout": "Column", "QHBoxLayout": "Row", "QGridLayout": "Grid"}
# The texts the code names (find_text::kTitle, kShortlistTitle), by the
# comment each text carries in the window's file.
PANEL_TEXT_PROPERTIES = ("text", "placeholderText", "specialValueText", "windowTitle")


def string_prop(widget, name):
    el = prop(widget, name)
    return el if el is not None and el.tag == "string" else None


def text_of(widget, name):
    el = string_prop(widget, name)
    return el.text if el is not None and el.text else ""


def read_panel(ui_path):
    """The panel's controls in the file's order and its layout items."""
    root = ET.parse(ui_path).getroot()
    form = root.find("widget")
    controls, layout = [], []

    def walk_layout(el, parent, row=0, column=0):
        layout.append([PANEL_LAYOUTS[el.get("class")], parent, row, column, -1])
        me = len(layout) - 1
        for it in el.findall("item"):
            r, c = int(it.get("row", 0)), int(it.get("column", 0))
            child = it[0]
            if child.tag == "layout":
                walk_layout(child, me, r, c)
            elif child.tag == "spacer":
                layout.append(["Stretch", me, r, c, -1])
            elif child.tag == "widget":
                controls.append(child)
                layout.append(["Control", me, r, c, len(controls) - 1])
            else:
                sys.exit("%s: a layout holds widgets, layouts and spacers" % ui_path)

    walk_layout(form.find("layout"), -1)
    tabs = [t.text for t in root.iter("tabstop")]
    return root, form, controls, layout, tabs


def access_key(text):
    i = text.replace("&&", "").find("&")
    return text.replace("&&", "")[i + 1].upper() if i >= 0 else None


def check_panel(ui_path, controls, tabs):
    names = unique([w.get("name") for w in controls], "control")
    for t in tabs:
        if t not in names:
            sys.exit("%s: tab stop %s is no control" % (ui_path, t))
    # The tab order is the order the controls are made in: a window that
    # tabs in creation order goes the same way.
    if tabs != [n for n in names if n in tabs]:
        sys.exit("%s: the tab order must follow the controls' order" % ui_path)
    keys = {}
    for w in controls:
        for p in PANEL_TEXT_PROPERTIES:
            k = access_key(text_of(w, p))
            if k is None:
                continue
            if k in keys:
                sys.exit("%s: access key %s is both %s's and %s's" % (ui_path, k, keys[k], w.get("name")))
            keys[k] = w.get("name")
    for w in controls:
        buddy = prop(w, "buddy")
        if buddy is not None and buddy.text not in names:
            sys.exit("%s: %s's buddy %s is no control" % (ui_path, w.get("name"), buddy.text))


def panel(ui_path, out_path):
    root, form, controls, layout, tabs = read_panel(ui_path)
    check_panel(ui_path, controls, tabs)
    source = ui_path.replace("\\", "/").split("/")[-1]
    names = [w.get("name") for w in controls]

    texts = {}  # find_text:: name -> (text, translated)

    def named(el):
        if el is not None and el.get("extracomment"):
            key = el.get("extracomment")
            value = (el.text or "", el.get("notr") != "true")
            if texts.setdefault(key, value) != value:
                sys.exit("%s: %s stands for two texts" % (ui_path, key))

    named(string_prop(form, "windowTitle"))
    lines, kinds = [], []
    radio_order = None
    for w in controls:
        cls, name = w.get("class"), w.get("name")
        for p in PANEL_TEXT_PROPERTIES:
            named(string_prop(w, p))
        x, y, cw, ch = [int(prop(w, "place").find(k).text) for k in ("x", "y", "width", "height")]
        grow = prop(w, "grow")
        control = prop(w, "findControl")
        kind = prop(w, "findKind")
        checked = prop(w, "checked")
        buddy = prop(w, "buddy")
        text = text_of(w, "text") or text_of(w, "specialValueText")
        tab = tabs.index(name) if name in tabs else -1
        if cls == "QRadioButton":
            # Tab enters the group on its checked radio: the group's place.
            radio_order = tab if radio_order is None else radio_order
            tab = radio_order
            kinds.append((kind.text, text, prop(w, "linkName").text))
        lines.append(
            '    {"%s", PanelControlKind::%s, PanelRole::%s, %d, %d, %d, %d, Grow::%s, %s, %s, %d, %s, %s, %s, %s, "%s"},'
            % (name, PANEL_KINDS[cls], prop(w, "role").text, x, y, cw, ch,
               grow.text if grow is not None else "No", u16(text),
               u16(text_of(w, "placeholderText")), tab,
               "true" if checked is not None and checked.text == "true" else "false",
               "FindControl::" + control.text if control is not None else "std::nullopt",
               "FindKind::" + kind.text if kind is not None else "std::nullopt",
               "ShortlistAction::" + prop(w, "shortlistAction").text
               if prop(w, "shortlistAction") is not None else "std::nullopt",
               buddy.text if buddy is not None else ""))
    _, _, width, height = rect(form)
    gap = prop(form, "kindGap")
    items = ["    {PanelLayoutItem::Kind::%s, %d, %d, %d, %d}," % tuple(i) for i in layout]
    text_lines = []
    for key, (value, translated) in texts.items():
        space, _, name = key.rpartition("::")
        line = "%s %s = %s;" % ("const Text" if translated else "const std::u16string_view",
                                name, u16(value))
        text_lines.append("namespace %s {\n%s\n}" % (space, line) if space else line)
    # The shortlist's columns and buttons, in the window's order.
    columns, actions = [], []
    for w in controls:
        for c in w.findall("column"):
            columns.append('    {ShortlistColumn::%s, %s, %s, %d},' % (
                prop(c, "shortlistColumn").text, u16(text_of(c, "text")),
                prop(c, "editable").text, int(prop(c, "width").text)))
        action = prop(w, "shortlistAction")
        if action is not None:
            actions.append('    {ShortlistAction::%s, "%s", %s},' % (
                action.text, action.text, u16(text_of(w, "text"))))
    lists = []
    if kinds:
        lists += ["const std::array<FindKindDesc, %d> kFindKinds = {{" % len(kinds),
                  *['    {FindKind::%s, %s, "%s"},' % (k, u16(t), link) for k, t, link in kinds],
                  "}};", ""]
    if columns:
        lists += ["const ShortlistColumnDesc kShortlistColumns[%d] = {" % len(columns), *columns,
                  "};", ""]
    if actions:
        lists += ["const ShortlistActionDesc kShortlistActions[%d] = {" % len(actions), *actions,
                  "};", ""]
    out = [
        "// Generated from %s; edit the Designer file, not this file." % source,
        '#include "ui/core/panel_description.h"',
        "",
        "namespace ludrin {",
        "",
        *text_lines,
        "",
        *lists,
        "namespace {",
        "const PanelControlDesc kControls[] = {",
        *lines,
        "};",
        "const PanelLayoutItem kLayout[] = {",
        *items,
        "};",
        "}  // namespace",
        "",
        "const PanelDesc %s{" % prop(form, "description").text,
        '    "%s", %s, %d, %d, %d, %d, kControls, kLayout,' % (
            form.get("name"), u16(text_of(form, "windowTitle")), width, height,
            int(prop(form, "margin").text), int(gap.text) if gap is not None else 0),
        "};",
        "",
        "}  // namespace ludrin",
        "",
    ]
    write_if_changed(out_path, "\n".join(out))


# The page's names for the panel's controls: the ids its script and style
# sheet know them by.
PAGE_IDS = {
    "TextLabel": "find-text-label", "Text": "find-text", "KindLabel": None,
    "MoraeLabel": "find-morae-label", "MoraeFrom": "find-morae-min",
    "MoraeToLabel": "find-morae-to", "MoraeTo": "find-morae-max", "Line": "find-line",
    "AddressesLabel": "find-list-label", "Addresses": "find-list",
}


def page_markup(ui_path):
    """The panel as the page's HTML: a row of the fields grid each a
    find-row (the kinds a fieldset, their radios made by the script), the
    buttons' rows one find-buttons block, the line, and the list with its
    label, shown for 完全一致 only. The texts come from the engine."""
    _, form, controls, layout, _ = read_panel(ui_path)
    role = lambda i: prop(controls[i], "role").text
    page_id = lambda i: PAGE_IDS[role(i)]

    def children(parent):
        return [(n, it) for n, it in enumerate(layout) if it[1] == parent]

    def control_html(i):
        r = role(i)
        if r.endswith("Label") and r != "MoraeToLabel":
            buddy = prop(controls[i], "buddy").text
            target = [j for j, w in enumerate(controls) if w.get("name") == buddy][0]
            return '<label for="%s" id="%s"></label>' % (page_id(target), page_id(i))
        if r == "Text":
            return '<input id="%s" type="text" autocomplete="off" spellcheck="false">' % page_id(i)
        if r in ("MoraeFrom", "MoraeTo"):
            return '<select id="%s"></select>' % page_id(i)
        if r == "MoraeToLabel":
            return '<span id="%s"></span>' % page_id(i)
        if r == "Button":
            name = prop(controls[i], "findControl").text
            return '<button data-find="%s"></button>' % (name[0].lower() + name[1:])
        if r == "Line":
            return '<p id="%s" role="status" aria-live="polite"></p>' % page_id(i)
        if r == "Addresses":
            return '<select id="%s" size="5"></select>' % page_id(i)
        sys.exit("%s: no markup for %s" % (ui_path, r))

    def controls_in(n):
        out = []
        for m, it in children(n):
            if it[0] == "Control":
                out.append(it[4])
            elif it[0] != "Stretch":
                out.extend(controls_in(m))
        return out

    html = ['<section id="find" hidden aria-labelledby="find-title">',
            '  <div class="panel-head">', '    <h2 id="find-title"></h2>', '  </div>']
    buttons, listed = [], []
    top = [n for n, it in enumerate(layout) if it[1] == -1][0]
    for n, it in children(top):
        if it[0] == "Grid":
            rows = sorted({c[2] for _, c in children(n)})
            for row in rows:
                cells = []
                for m, x in sorted(children(n), key=lambda c: c[1][3]):
                    if x[2] == row:
                        cells.extend([x[4]] if x[0] == "Control" else controls_in(m))
                if any(role(c) == "Kind" for c in cells):
                    html.append('  <fieldset id="find-kinds"><legend></legend></fieldset>')
                    continue
                html.append('  <div class="find-row">')
                html.extend("    " + control_html(c) for c in cells)
                html.append("  </div>")
        elif it[0] == "Row":
            buttons.extend(controls_in(n))
            if n == max(m for m, x in children(top) if x[0] == "Row"):
                html.append('  <div class="find-buttons">')
                html.extend("    " + control_html(c) for c in buttons)
                html.append("  </div>")
        elif role(it[4]) == "Line":
            html.append("  " + control_html(it[4]))
        else:
            listed.append(it[4])
    html.append('  <div id="find-found" hidden>')
    html.extend("    " + control_html(c) for c in listed)
    html.append("  </div>")
    html.append("</section>")
    return "\n".join(html)


def shortlist_markup(ui_path):
    """The shortlist window as the page's HTML: its title and a close button
    (the page's panel is closed in place), the table, whose columns the
    script writes from the engine's texts, and the window's buttons in their
    order, each by what it does; the page's own controls beside them, the
    format list before the export (the windows ask in their save dialog) and
    the import last, then the line for its messages."""
    root = ET.parse(ui_path).getroot()
    actions = [prop(w, "shortlistAction").text for w in root.iter("widget")
               if prop(w, "shortlistAction") is not None]
    if not actions:
        sys.exit("%s: no button with a shortlistAction" % ui_path)
    html = ['<section id="shortlist" hidden aria-labelledby="shortlist-title">',
            '  <div class="shortlist-head">', '    <h2 id="shortlist-title"></h2>',
            '    <button id="shortlist-close">×</button>', '  </div>',
            '  <div class="shortlist-scroll">', '    <table id="shortlist-table">',
            '      <thead><tr></tr></thead>', '      <tbody></tbody>', '    </table>', '  </div>',
            '  <div class="shortlist-actions">']
    for action in actions:
        if action == "Export":
            html.append('    <select id="export-format"></select>')
        html.append('    <button data-action="%s"></button>' % action)
    html += ['    <label class="import"><span></span><input type="file" id="import-file" '
             'accept=".json,application/json"></label>',
             '  </div>', '  <p id="shortlist-message" role="alert"></p>', '</section>']
    return "\n".join(html)


PANEL_MARK = "<!-- The find panel: made at build time from ui/form/find_panel.ui. -->"
SHORTLIST_MARK = ("<!-- The shortlist: made at build time from "
                  "ui/form/shortlist_window.ui. -->")


def page(ui_path, shortlist_path, page_path, out_path):
    with open(page_path, encoding="utf-8") as f:
        text = f.read()
    for mark in (PANEL_MARK, SHORTLIST_MARK):
        if text.count(mark) != 1:
            sys.exit("%s: needs the line %s once" % (page_path, mark))
    text = text.replace(PANEL_MARK, page_markup(ui_path))
    write_if_changed(out_path, text.replace(SHORTLIST_MARK, shortlist_markup(shortlist_path)))


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--panel":
        panel(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 6 and sys.argv[1] == "--page":
        page(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5])
    elif len(sys.argv) == 4:
        main(sys.argv[1], sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
