// SPDX-License-Identifier: MIT
// The title and the error box, the same in every window.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/error.h"
#include "ui/core/error_box.h"
#include "ui/core/form_description.h"

namespace ludrin {
namespace {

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
    EXPECT_EQ(MessageOf(std::make_exception_ptr(std::runtime_error("other"))), u"");
    EXPECT_EQ(MessageOf(std::make_exception_ptr(42)), u"");
}

TEST(ErrorBox, TitleIsTheFormCaption) {
    EXPECT_EQ(WindowTitle(kMainForm), u"ルドリン２");
}

}  // namespace
}  // namespace ludrin
