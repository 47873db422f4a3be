// SPDX-License-Identifier: MIT
// The text a copy of grid cells gives.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ui/core/copy_text.h"

namespace ludrin {
namespace {

// Checks the text built from a range of cells: tabs between columns, the given line break between
// rows and none after the last. A range is left, top, right, bottom, with both ends included.
TEST(CopyText, SelectionTextIsTabsAndLineBreaks) {
    const auto cell = [](int column, int row) {
        // Four letters a row: column 2, row 1 gives 'a' + 4 + 2 = 'g'.
        return std::u16string(1, static_cast<char16_t>(u'a' + row * 4 + column));
    };
    const struct {
        CellRange range;
        std::u16string_view lineBreak;
        std::u16string text;
    } cases[] = {
        {{0, 0, 0, 0}, u"\n", u"a"},
        {{1, 0, 3, 0}, u"\n", u"b\tc\td"},
        {{2, 1, 3, 2}, u"\n", u"g\th\nk\tl"},
        {{0, 0, 1, 1}, u"\r\n", u"a\tb\r\ne\tf"},
    };
    for (const auto& c : cases) EXPECT_EQ(SelectionText(c.range, cell, c.lineBreak), c.text);
}

TEST(CopyText, CopyWithAndWithoutReadings) {
    const std::u16string cells[2][2] = {{u"アオ", u"サユモソン"}, {u"メシニー", u""}};
    const auto cell = [&](int column, int row) { return cells[row][column]; };
    // The empty last cell still leaves its tab, and gets no parentheses below.
    EXPECT_EQ(CopyText({0, 0, 1, 1}, cell, u"\n", false), u"アオ\tサユモソン\nメシニー\t");
    EXPECT_EQ(CopyText({0, 0, 1, 1}, cell, u"\r\n", true),
              u"アオ (Ao)\tサユモソン (Sayumoson)\r\nメシニー (Meshinii)\t");
}

}  // namespace
}  // namespace ludrin
