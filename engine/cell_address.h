// SPDX-License-Identifier: MIT
// A name's address: its page and its cell, written PAGE:CELL with the column
// a letter A-D and the row 1-8 ("0:B1" is the second name of page 0's first
// row). With the gender it names exactly one name, for ever.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/page.h"

namespace ludrin {

struct CellAddress {
    std::int32_t page = 0;
    int column = 0;  // 0 to kPageColumns - 1
    int row = 0;     // 0 to kPageRows - 1

    // The cell's place in a page's names, row by row.
    std::size_t Index() const { return static_cast<std::size_t>(row * kPageColumns + column); }
    bool operator==(const CellAddress&) const = default;
};

// PAGE is read by the page-text grammar ("$FF:A1" is page 255); the cell's
// letter may be either case. Anything else is nothing.
std::optional<CellAddress> ParseCellAddress(std::u16string_view text);
std::optional<CellAddress> ParseCellAddress(std::string_view text);  // ASCII or UTF-8

// The page in decimal, the column as a capital letter: "255:A1".
std::string FormatCellAddress(const CellAddress& address);
std::string FormatCell(int column, int row);  // "A1"

}  // namespace ludrin
