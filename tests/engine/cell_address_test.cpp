// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/cell_address.h"

namespace ludrin {
namespace {

struct AddressCase {
    std::string text;
    std::optional<CellAddress> address;
    std::string written;  // how it is written back, when it reads
};

// Reading is looser than writing: leading spaces, a '$' hexadecimal page and a small column letter
// are read, but the address is written back in decimal with a capital. Hexadecimal covers all 32
// bits, so $FFFFFFFF is page -1, while decimal 2147483648, one past INT32_MAX, is refused. A
// trailing space is refused too.
TEST(CellAddress, ReadsAndWritesBack) {
    const AddressCase cases[] = {
        {"0:B1", CellAddress{0, 1, 0}, "0:B1"},
        {"12:C4", CellAddress{12, 2, 3}, "12:C4"},
        {"$FF:A1", CellAddress{255, 0, 0}, "255:A1"},
        {"-1:D8", CellAddress{-1, 3, 7}, "-1:D8"},
        {"$FFFFFFFF:d8", CellAddress{-1, 3, 7}, "-1:D8"},
        {"  7:a2", CellAddress{7, 0, 1}, "7:A2"},
        {"-2147483648:A1", CellAddress{INT32_MIN, 0, 0}, "-2147483648:A1"},
        {"2147483647:D8", CellAddress{INT32_MAX, 3, 7}, "2147483647:D8"},
        // not an address
        {"", std::nullopt, ""},
        {"0", std::nullopt, ""},
        {"0:", std::nullopt, ""},
        {":A1", std::nullopt, ""},
        {"0:E1", std::nullopt, ""},
        {"0:A0", std::nullopt, ""},
        {"0:A9", std::nullopt, ""},
        {"0:A10", std::nullopt, ""},
        {"0:AA", std::nullopt, ""},
        {"0:A1 ", std::nullopt, ""},
        {"abc:A1", std::nullopt, ""},
        {"2147483648:A1", std::nullopt, ""},
        {"0:\xEF\xBC\xA1"
         "1",
         std::nullopt, ""},  // a full-width Ａ
        {"1:2:A1", std::nullopt, ""},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<CellAddress> read = ParseCellAddress(c.text);
        EXPECT_EQ(read, c.address);
        // A refused text has nothing to write back, and dereferencing the empty optional would be
        // undefined.
        if (read) {
            EXPECT_EQ(FormatCellAddress(*read), c.written);
        }
    }
}

// The members are page, column, row, and the index is row * 4 + column: D8 is 7 * 4 + 3 = 31, the
// last of 32 names. The page plays no part.
TEST(CellAddress, IndexIsTheNamesPlaceOnThePage) {
    EXPECT_EQ((CellAddress{0, 1, 0}.Index()), 1u);
    EXPECT_EQ((CellAddress{0, 0, 1}.Index()), 4u);
    EXPECT_EQ((CellAddress{0, 3, 7}.Index()), 31u);
}

}  // namespace
}  // namespace ludrin
