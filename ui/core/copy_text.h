// SPDX-License-Identifier: MIT
// The text a copy of grid cells gives, the same in every window: as
// spreadsheets copy cells, with or without the names' readings.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ludrin {

// Grid cells from (left, top) to (right, bottom), inclusive.
struct CellRange {
    int left, top, right, bottom;
};

// Cells as spreadsheets copy them: tabs between columns, `lineBreak`
// between rows, nothing after the last.
std::u16string SelectionText(const CellRange& range,
                             const std::function<std::u16string(int column, int row)>& cell,
                             std::u16string_view lineBreak);

// The text a copy gives, from the cells' names: tabs between columns,
// `lineBreak` between rows; with `withReading` each name followed by its
// reading, else what the grid shows (the readings, with `readingsShown`).
std::u16string CopyText(const CellRange& range,
                        const std::function<std::u16string(int column, int row)>& cell,
                        std::u16string_view lineBreak, bool withReading,
                        bool readingsShown = false);

}  // namespace ludrin
