#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns the Designer form of the main window into the C++ form description
that every window adapter builds its controls from."""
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


def main(ui_path, out_path):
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
    commands = {}
    for c in root.iter("connection"):
        slot = c.find("slot").text.split("(")[0]
        commands[c.find("sender").text] = slot[0].upper() + slot[1:]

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

    out = [
        "// Generated from %s; edit the form, not this file." % ui_path.replace("\\", "/").split("/")[-1],
        '#include "ui/core/form_description.h"',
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
        "}  // namespace ludrin",
        "",
    ]
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
