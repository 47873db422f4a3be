// SPDX-License-Identifier: MIT
#include "ui/core/window_rules.h"

#include <algorithm>

#include "engine/error.h"

namespace ludrin {

std::u16string ErrorBoxText(std::u16string_view message) {
    std::u16string text(message);
    // An ending such as "!" or ")" sorts below "." and stays as it is; back() needs the empty
    // check before it.
    if (!text.empty() && text.back() > u'.') text.push_back(u'.');
    return text;
}

std::u16string MessageOf(std::exception_ptr error) {
    try {
        // Rethrowing a null pointer is undefined, so no error falls through to the empty message.
        if (error) std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.Message();
    } catch (...) {
    }
    return {};
}

std::u16string SelectionText(const CellRange& range,
                             const std::function<std::u16string(int column, int row)>& cell,
                             std::u16string_view lineBreak) {
    std::u16string text;
    for (int row = range.top; row <= range.bottom; ++row) {
        if (row > range.top) text += lineBreak;
        for (int column = range.left; column <= range.right; ++column) {
            if (column > range.left) text += u'\t';
            text += cell(column, row);
        }
    }
    return text;
}

ScreenPoint PlaceBeside(const ScreenBox& main, int width, const ScreenBox& work) {
    // Edges are exclusive, so an exact fit counts: right edge 800 plus width 300 fits a work area
    // ending at 1100.
    if (main.right + width <= work.right) return {main.right, main.top};
    if (main.left - width >= work.left) return {main.left - width, main.top};
    // std::clamp needs its low bound no higher than its high one; a width of 1200 in a work area
    // from 0 to 1000 would give -200, so max raises it to 0.
    return {std::clamp(main.left, work.left, std::max(work.left, work.right - width)), main.bottom};
}

}  // namespace ludrin
