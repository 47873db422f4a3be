// SPDX-License-Identifier: MIT
// What both windows do the same way, checked once here.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/error.h"
#include "ui/core/form_description.h"
#include "ui/core/window_rules.h"

namespace ludrin {
namespace {

// Holds the small rules for windows to tables of plain input and expected result. They cover the
// closing full stop of an error text, the message drawn from a thrown object, placement, tab
// stops, copied cells and the title. The tests call free functions and share no state, so they can
// run in any order.
TEST(ErrorBox, FullStopRule) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"", u""},
        {u"Failed", u"Failed."},
        {u"Failed.", u"Failed."},
        {u"Failed!", u"Failed!"},                 // '!' sorts below '.'
        {u"Failed -", u"Failed -"},               // '-' sorts below '.'
        {u"Failed/", u"Failed/."},                // '/' sorts above '.'
        {u"失敗しました。", u"失敗しました。."},  // "。" is above '.' too
        {u"1", u"1."},
    };
    for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorBoxText(message), shown);
}

TEST(ErrorBox, MessageOfAnyError) {
    EXPECT_EQ(MessageOf(std::make_exception_ptr(Error(u"boom"))), u"boom");
    EXPECT_EQ(MessageOf(std::make_exception_ptr(PageTextError(u"bad"))), u"bad");
    // Neither the text of a standard exception nor a thrown int reaches the user: both give an
    // empty message.
    EXPECT_EQ(MessageOf(std::make_exception_ptr(std::runtime_error("other"))), u"");
    EXPECT_EQ(MessageOf(std::make_exception_ptr(42)), u"");
}

TEST(WindowRules, AWindowOpensBesideTheMainOneWithinTheScreen) {
    const ScreenBox main{100, 50, 500, 450};
    const struct {
        const char* what;
        int width;
        ScreenBox work;
        ScreenPoint at;
    } cases[] = {
        {"room on the right", 300, {0, 0, 1024, 768}, {500, 50}},
        {"just room on the right", 524, {0, 0, 1024, 768}, {500, 50}},
        {"only room on the left", 100, {0, 0, 550, 768}, {0, 50}},
        {"room on neither side: under it", 300, {0, 0, 600, 768}, {100, 450}},
        {"under it, within the work area", 300, {0, 0, 350, 768}, {50, 450}},
        {"wider than the work area: at its left", 900, {20, 0, 600, 768}, {20, 450}},
    };
    // Under the main window, x starts at 100 and is pulled back to 350 - 300 = 50 when the width
    // needs it. At width 900 that would give 600 - 900 = -300, so the work area's left edge, 20,
    // wins.
    for (const auto& c : cases) EXPECT_EQ(PlaceBeside(main, c.width, c.work), c.at) << c.what;
}

TEST(WindowRules, OnlyTheCheckedRadioIsATabStop) {
    EXPECT_TRUE(IsTabStop(ControlKind::Radio, 0, true));
    EXPECT_FALSE(IsTabStop(ControlKind::Radio, 0, false));
    EXPECT_TRUE(IsTabStop(ControlKind::Button, 3, false));
    EXPECT_FALSE(IsTabStop(ControlKind::Label, -1, false));
}

TEST(WindowRules, SelectionTextIsTabsAndLineBreaks) {
    // Letters run four to a row, so column 2 of row 1 is 'a' + 6 = 'g', and a swapped column and
    // row would show.
    const auto cell = [](int column, int row) {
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
    // Both ends of a range are included, and the last row has no line break after it.
    for (const auto& c : cases) EXPECT_EQ(SelectionText(c.range, cell, c.lineBreak), c.text);
}

TEST(WindowRules, TitleIsTheFormCaption) {
    EXPECT_EQ(WindowTitle(kMainForm), u"ルドリン２");
}

}  // namespace
}  // namespace ludrin
