// The main window's form, as data: every window adapter builds its controls
// from this one description, generated at build time from FrmLudrin2.ui.
#pragma once

#include <span>
#include <string_view>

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
    int columnWidth, rowHeight;  // a cell with its 1-pixel line to the right and below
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

std::string_view HandlerName(Handler handler);

}  // namespace ludrin
