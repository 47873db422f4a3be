#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns the Designer form of the main window into the C++ form description
that every window adapter builds its controls from, and into the form's
vocabulary: the roles, commands and grid actions as enums with their names,
the grid's size and the order of its radios and buttons."""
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
        "}  // namespace ludrin",
        "",
    ]
    write_if_changed(out_path, "\n".join(out))
    write_if_changed(vocabulary_path, "\n".join(vocabulary))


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


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
