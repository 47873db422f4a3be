// SPDX-License-Identifier: MIT
// The main window's form, as data: every window adapter builds its controls
// from this one description, generated at build time from the Designer file
// ui/form/main_window.ui. Code finds a control by its role; the object names
// are the form's own and only name widgets. The texts are the form's, in
// Japanese, and read in the current language (texts/text.h). Role and Command, with their
// names, are generated from the same file (its role properties and slots).
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "texts/text.h"
#include "ui/form/form_vocabulary.h"

namespace ludrin {

enum class ControlKind { Label, Edit, Button, GroupBox, Radio, Grid };

struct ControlDesc {
    std::string_view name;  // the form's object name
    ControlKind kind;
    Role role;
    std::string_view parent;       // empty: a child of the form itself
    int left, top, width, height;  // in the parent's client area, 96 dpi pixels
    Text text;                     // caption, title or initial text
    Text hint;                     // tooltip; empty for none
    int tabOrder;                  // among the parent's children; -1 for no tab stop
    bool checked;                  // radio buttons
    Command onClick;
};

struct GridDesc {
    int columns, rows;
    int cellWidth, cellHeight;  // inside a cell, without its grid line
    int lineWidth;              // the line to the right of and below each cell

    // From one cell's left or top edge to the next one's.
    int ColumnPitch() const { return cellWidth + lineWidth; }
    int RowPitch() const { return cellHeight + lineWidth; }
};

struct FormDesc {
    std::string_view name;
    Text caption;
    int clientWidth, clientHeight;
    std::u16string_view fontFamily;
    int fontPixelHeight;
    GridDesc grid;
    std::span<const ControlDesc> controls;  // in creation order

    const ControlDesc* Find(std::string_view controlName) const;
    const ControlDesc* Find(Role role) const;
};

extern const FormDesc kMainForm;

// The children of `parent` (empty: the form) that are tab stops, in their
// tab order.
std::vector<const ControlDesc*> TabStops(const FormDesc& form, std::string_view parent);

// A control's place in its parent's client area, in 96 dpi pixels.
struct ControlBox {
    int left, top, width, height;
    bool operator==(const ControlBox&) const = default;
};

// Where each control goes (in the form's order) once the window knows how
// wide each radio's text draws (`needed`, in 96 dpi pixels): where the form
// puts it, unless a radio's text needs more room than the form gives it.
// Then the radios of that parent are laid out again from the first one's
// left, each as wide as it needs, the form's narrowest gap between them.
// The form was drawn for Japanese, whose texts fit: in Japanese it is laid
// out exactly as designed, and another language's longer words still show
// whole.
std::vector<ControlBox> LayOut(const FormDesc& form,
                               const std::function<int(const ControlDesc&)>& needed);

// A row of radio buttons, left to right (`needed`: the width each one needs,
// in the row's pixels): as it is where every one has room, else laid out
// again from the first one's left, each as wide as it needs, `gap` apart.
std::vector<ControlBox> LayOutRadioRow(std::span<const ControlBox> row, std::span<const int> needed,
                                       int gap);

// The window's one tab chain: the form's tab stops in order, a group box
// replaced by its own tab stops.
std::vector<const ControlDesc*> TabChain(const FormDesc& form);

}  // namespace ludrin
