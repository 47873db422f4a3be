// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/error.h"
#include "engine/page_text.h"
#include "tests/support/test_text.h"

namespace ludrin {
namespace {

// Pins down which texts convert to a page number and which are refused, then how pages are written
// and stepped. Each ConvertCase pairs a text with its page, or with an empty optional for refusal,
// and goes through both TryParsePage and ParsePage, so the two entry points cannot drift apart.
// Separate tests cover megabyte inputs, the round trip through FormatPage, and neighbours at the
// ends of the range.
struct ConvertCase {
    std::u16string text;
    std::optional<std::int32_t> page;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; 24 code
// units keep a long text from flooding them.
void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << '"' << testing_text::Utf8(c.text.substr(0, 24)) << '"';
}

class PageTextGrammar : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(PageTextGrammar, ConvertsOrFails) {
    const ConvertCase& c = GetParam();
    EXPECT_EQ(TryParsePage(c.text), c.page);
    if (c.page) {
        EXPECT_EQ(ParsePage(c.text), *c.page);
    } else {
        EXPECT_THROW(ParsePage(c.text), PageTextError);
    }
}

const std::optional<std::int32_t> kFail;

// Only plain spaces may lead, and nothing may trail. A sign comes before the hex prefix, never
// after. Decimals must fit the signed range, while hex may fill all 32 bits and is read as a bit
// pattern: $FFFFFFFF is -1, and -$FFFFFFFF negates that to 1. Leading zeros do not count towards
// the width, so $0FFFFFFFF passes and $1FFFFFFFF fails. Split literals stop an escape from
// swallowing the next digit, and the explicit length 3 keeps the text from ending at its NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, PageTextGrammar,
    ::testing::Values(
        ConvertCase{u"0", 0}, ConvertCase{u"-0", 0}, ConvertCase{u"00", 0},
        ConvertCase{u"123", 123}, ConvertCase{u"  42", 42}, ConvertCase{u"42 ", kFail},
        ConvertCase{u"\t42", kFail}, ConvertCase{u"\u300042", kFail}, ConvertCase{u"+7", 7},
        ConvertCase{u"-7", -7}, ConvertCase{u" -7", -7}, ConvertCase{u"- 7", kFail},
        ConvertCase{u"--7", kFail}, ConvertCase{u"+-7", kFail}, ConvertCase{u"-", kFail},
        ConvertCase{u"+", kFail}, ConvertCase{u"007", 7}, ConvertCase{u"2147483647", 2147483647},
        ConvertCase{u"-2147483648", INT32_MIN}, ConvertCase{u"2147483648", kFail},
        ConvertCase{u"-2147483649", kFail}, ConvertCase{u"4294967296", kFail},
        ConvertCase{u"$1F", 31}, ConvertCase{u"$1f", 31}, ConvertCase{u"x1F", 31},
        ConvertCase{u"X1F", 31}, ConvertCase{u"0x1F", 31}, ConvertCase{u"0X1f", 31},
        ConvertCase{u"-$10", -16}, ConvertCase{u"-0x10", -16}, ConvertCase{u"-x10", -16},
        ConvertCase{u"+$10", 16}, ConvertCase{u"$7FFFFFFF", 2147483647},
        ConvertCase{u"$80000000", INT32_MIN}, ConvertCase{u"$FFFFFFFF", -1},
        ConvertCase{u"$00000000FFFFFFFF", -1}, ConvertCase{u"-$FFFFFFFF", 1},
        ConvertCase{u"$100000000", kFail}, ConvertCase{u"$", kFail}, ConvertCase{u"0x", kFail},
        ConvertCase{u"$-1", kFail}, ConvertCase{u"0xx1", kFail}, ConvertCase{u"$G", kFail},
        ConvertCase{u"1.5", kFail}, ConvertCase{u"1e3", kFail}, ConvertCase{u"1,000", kFail},
        ConvertCase{u"12abc", kFail}, ConvertCase{u"0$1", kFail},
        ConvertCase{u"\uFF11\uFF12", kFail},
        // beyond the reference table: empty, spaces only, many leading zeros
        ConvertCase{u"", kFail}, ConvertCase{u"   ", kFail},
        ConvertCase{u"0000000000002147483647", 2147483647}, ConvertCase{u"21474836470", kFail},
        ConvertCase{u"$0FFFFFFFF", -1}, ConvertCase{u"$1FFFFFFFF", kFail},
        ConvertCase{u"- $1", kFail},
        ConvertCase{std::u16string(u"1\0"
                                   u"2",
                                   3),
                    kFail},
        ConvertCase{u"\xD800"
                    u"1",
                    kFail},
        ConvertCase{u"1\xDC00", kFail}));

TEST(PageText, HugeTextsConvertOrFail) {
    // A megabyte paste: no crash, no overflow, a short message.
    const std::u16string zeros = std::u16string(1 << 20, u'0') + u"17";
    // 1048576 zeros before the 17 must not count as overflow: the value decides, not the number of
    // digits.
    EXPECT_EQ(TryParsePage(zeros), 17);
    EXPECT_EQ(TryParsePage(std::u16string(1 << 20, u' ') + u"-5"), -5);
    EXPECT_EQ(TryParsePage(u"$" + std::u16string(1 << 20, u'0') + u"Ff"), 255);
    EXPECT_FALSE(TryParsePage(std::u16string(1 << 20, u'9')));
    // NUL characters are refused like other stray characters, neither skipped nor taken as the end
    // of the text.
    EXPECT_FALSE(TryParsePage(std::u16string(1 << 20, u'\0')));
    try {
        ParsePage(std::u16string(1 << 20, u'z'));
        // Reached only if ParsePage returns normally; without it, a missing exception would pass
        // unnoticed.
        FAIL();
    } catch (const PageTextError& e) {
        EXPECT_LT(e.Message().size(), 100u);  // the message names a short prefix only
    }
}

TEST(PageText, WritingIsPlainDecimalAndReadsBack) {
    const std::pair<std::int32_t, std::u16string> cases[] = {{0, u"0"},
                                                             {7, u"7"},
                                                             {-1, u"-1"},
                                                             {2147483647, u"2147483647"},
                                                             {INT32_MIN, u"-2147483648"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatPage(value), text);
        // INT32_MIN is the demanding case: its magnitude, 2147483648, does not fit a signed 32-bit
        // integer, so neither direction can work on a positive int32 and negate it.
        EXPECT_EQ(TryParsePage(FormatPage(value)), value);
    }
}

// Pages form a ring: 0x7FFFFFFF plus one is 0x80000000, which read as signed is INT32_MIN. Signed
// overflow is undefined in C++, so the step cannot be a plain int32 addition.
TEST(PageText, NeighboursWrapAt32Bits) {
    EXPECT_EQ(NextPage(2147483647), INT32_MIN);
    EXPECT_EQ(PreviousPage(INT32_MIN), 2147483647);
    EXPECT_EQ(NextPage(-1), 0);
    EXPECT_EQ(PreviousPage(0), -1);
    EXPECT_EQ(NextPage(16), 17);
}

}  // namespace
}  // namespace ludrin
