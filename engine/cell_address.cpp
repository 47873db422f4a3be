// SPDX-License-Identifier: MIT
#include "engine/cell_address.h"

#include "engine/page_text.h"
#include "engine/utf8.h"

namespace ludrin {

// Converts cell addresses between text and page, column and row. The parser splits at the last
// colon, wants exactly two characters after it and leaves the page part to TryParsePage; the 8-bit
// overload widens its text and calls it. Formatting takes column and row as they come, with no
// range check.
std::optional<CellAddress> ParseCellAddress(std::u16string_view text) {
    const std::size_t colon = text.rfind(u':');
    if (colon == std::u16string_view::npos || text.size() - colon != 3) return std::nullopt;
    const char16_t letter = text[colon + 1];
    const char16_t digit = text[colon + 2];
    // Stays -1 when neither letter case matches, and is then refused below; 'b' gives 1.
    int column = -1;
    if (letter >= u'A' && letter < u'A' + kPageColumns) column = letter - u'A';
    if (letter >= u'a' && letter < u'a' + kPageColumns) column = letter - u'a';
    if (column < 0 || digit < u'1' || digit >= u'1' + kPageRows) return std::nullopt;
    const std::optional<std::int32_t> page = TryParsePage(text.substr(0, colon));
    if (!page) return std::nullopt;
    return CellAddress{*page, column, digit - u'1'};
}

std::optional<CellAddress> ParseCellAddress(std::string_view text) {
    return ParseCellAddress(std::u16string_view(WidenAscii(text)));
}

std::string FormatCell(int column, int row) {
    return {static_cast<char>('A' + column), static_cast<char>('1' + row)};
}

std::string FormatCellAddress(const CellAddress& address) {
    return FormatPageUtf8(address.page) + ':' + FormatCell(address.column, address.row);
}

}  // namespace ludrin
