// SPDX-License-Identifier: MIT
#include "ui/core/copy_text.h"

#include "engine/romaji.h"
#include "ui/core/name_view.h"

namespace ludrin {

namespace {

// Builds the text of a copied block of cells by walking a range and asking a callback for each
// cell. CopyText wraps that callback to give the reading, or name and reading together, and leaves
// walk and separators to SelectionText.
std::u16string Widen(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

std::u16string SelectionText(const CellRange& range,
                             const std::function<std::u16string(int column, int row)>& cell,
                             std::u16string_view lineBreak) {
    std::u16string text;
    for (int row = range.top; row <= range.bottom; ++row) {
        // Separators go before every row and column but the first, so nothing trails. A range
        // whose bottom lies above its top gives an empty text.
        if (row > range.top) text += lineBreak;
        for (int column = range.left; column <= range.right; ++column) {
            if (column > range.left) text += u'\t';
            text += cell(column, row);
        }
    }
    return text;
}

std::u16string CopyText(const CellRange& range,
                        const std::function<std::u16string(int column, int row)>& cell,
                        std::u16string_view lineBreak, bool withReading, bool readingsShown) {
    // The windows hand a copy the names alone: their readings are made here,
    // once per copy.
    if (!withReading && !readingsShown) return SelectionText(range, cell, lineBreak);
    return SelectionText(
        range,
        [&cell, withReading](int column, int row) {
            const std::u16string name = cell(column, row);
            // Widen turns each char into one UTF-16 unit, which is right only for ASCII.
            const std::u16string reading = Widen(Romanize(name));
            return withReading ? NameWithReading(name, reading) : reading;
        },
        lineBreak);
}

}  // namespace ludrin
