// The main window's form, as data: every window adapter builds its controls
// from this one description, generated at build time from FrmLudrin2.ui.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace ludrin {

enum class ControlKind { Label, Edit, Button, GroupBox, Radio, Grid };

// The form's published click handlers, bound by name from the description.
enum class Handler {
    None,
    BtnSetPageClick,
    RadMaleClick,
    RadFemaleClick,
    RadRandomClick,
    BtnRandomizeClick,
    BtnUpClick,
    BtnDownClick,
};

struct ControlDesc {
    std::string_view name;
    ControlKind kind;
    std::string_view parent;       // empty: a child of the form itself
    int left, top, width, height;  // in the parent's client area, 96 dpi pixels
    std::u16string_view text;      // caption, title or initial text
    std::u16string_view hint;      // tooltip; empty for none
    int tabOrder;                  // among the parent's children; -1 for no tab stop
    bool checked;                  // radio buttons
    Handler onClick;
};

struct GridDesc {
    int columns, rows;
    int columnWidth, rowHeight;  // inside a cell, without its grid line
    int lineWidth;               // the line to the right of and below each cell

    // From one cell's left or top edge to the next one's.
    int ColumnPitch() const { return columnWidth + lineWidth; }
    int RowPitch() const { return rowHeight + lineWidth; }
};

struct FormDesc {
    std::string_view name;
    std::u16string_view caption;
    int clientWidth, clientHeight;
    std::u16string_view fontFamily;
    int fontPixelHeight;
    GridDesc grid;
    std::span<const ControlDesc> controls;  // in creation order

    const ControlDesc* Find(std::string_view controlName) const {
        for (const ControlDesc& c : controls) {
            if (c.name == controlName) return &c;
        }
        return nullptr;
    }
};

extern const FormDesc kFrmLudrinForm;

// The children of `parent` (empty: the form) that are tab stops, in their
// tab order.
std::vector<const ControlDesc*> TabStops(const FormDesc& form, std::string_view parent);

std::string_view HandlerName(Handler handler);

}  // namespace ludrin
