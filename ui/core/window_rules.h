// SPDX-License-Identifier: MIT
// What every window adapter does the same way: hint timing, the title, the
// error box's text, which radio button is a tab stop, and the text a copy of
// grid cells gives.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "ui/core/form_description.h"

namespace ludrin {

// A hint appears after the pointer rests this long on its control...
inline constexpr int kToolTipWakeUpMs = 500;
// ...and disappears after this long.
inline constexpr int kToolTipShowMs = 2500;

// The caption of the window and of every error box.
inline std::u16string_view WindowTitle(const FormDesc& form) {
    return form.caption;
}

// The text the error box shows: the message, with "." appended when its last
// character sorts above "." (so a message ending in "。" still gets one).
std::u16string ErrorBoxText(std::u16string_view message);

// The message an escaping error is shown with: the program's own Error's
// message, anything else an empty one.
std::u16string MessageOf(std::exception_ptr error);

// Tab enters a group of radio buttons on its checked one only; every other
// control is a tab stop when its window gives it a tab order.
inline bool IsTabStop(ControlKind kind, int tabOrder, bool checked) {
    if (kind == ControlKind::Radio) return checked;
    return tabOrder >= 0;
}
inline bool IsTabStop(const ControlDesc& control, bool checked) {
    return IsTabStop(control.kind, control.tabOrder, checked);
}

// A window's outer edges on the screen, right and bottom outside it.
struct ScreenBox {
    int left, top, right, bottom;
    bool operator==(const ScreenBox&) const = default;
};

// Where a window `width` wide opens beside the main one (its top-left
// corner), so it covers none of the main window's names: level with it, to
// its right where the screen's work area has room, else to its left, else
// under it, as far left as the work area lets it.
struct ScreenPoint {
    int x, y;
    bool operator==(const ScreenPoint&) const = default;
};
ScreenPoint PlaceBeside(const ScreenBox& main, int width, const ScreenBox& work);

// Grid cells from (left, top) to (right, bottom), inclusive.
struct CellRange {
    int left, top, right, bottom;
};

// Cells as spreadsheets copy them: tabs between columns, `lineBreak`
// between rows, nothing after the last.
std::u16string SelectionText(const CellRange& range,
                             const std::function<std::u16string(int column, int row)>& cell,
                             std::u16string_view lineBreak);

}  // namespace ludrin
