// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/core/form_description.h"
#include "ui/core/grid_actions.h"

namespace ludrin {
namespace {

// Each name reads back as its value; the web page and the tests speak these.
template <typename Enum, std::size_t N, typename Parse>
void ExpectNamesReadBack(const std::string_view (&names)[N], Parse parse) {
    for (std::size_t i = 0; i < N; ++i) {
        const auto value = static_cast<Enum>(i);
        EXPECT_EQ(NameOf(value), names[i]);
        EXPECT_EQ(parse(NameOf(value)), value) << names[i];
    }
    // Names are read exactly: the script's spelling or nothing.
    for (const std::string_view unknown : {"", "nextPage", "NextPage ", "Paste"}) {
        EXPECT_FALSE(parse(unknown)) << unknown;
    }
}

TEST(FormVocabulary, NamesReadBack) {
    ExpectNamesReadBack<Role>(kRoleNames, RoleFromName);
    ExpectNamesReadBack<Command>(kCommandNames, CommandFromName);
    ExpectNamesReadBack<GridAction>(kGridActionNames, GridActionFromName);
    EXPECT_EQ(CommandFromName("NextPage"), Command::NextPage);
    EXPECT_EQ(NameOf(Role::NoGenderRadio), "NoGenderRadio");
    EXPECT_EQ(GridActionFromName("OpenShortlist"), GridAction::OpenShortlist);
}

TEST(FormVocabulary, OrdersAreTheForms) {
    std::vector<Role> buttons, radios;
    for (const ControlDesc& c : kMainForm.controls) {
        if (c.kind == ControlKind::Button) buttons.push_back(c.role);
        if (c.kind == ControlKind::Radio) radios.push_back(c.role);
    }
    EXPECT_EQ(buttons, std::vector<Role>(kFormButtons.begin(), kFormButtons.end()));
    EXPECT_EQ(radios, std::vector<Role>(kFormRadios.begin(), kFormRadios.end()));
    EXPECT_EQ(kMainForm.grid.columns, kFormGridColumns);
    EXPECT_EQ(kMainForm.grid.rows, kFormGridRows);
}

// The grid's menu as users know it: made from the form's actions now, it
// must read and answer as it always has.
TEST(FormVocabulary, GridMenuIsUnchanged) {
    const struct {
        GridAction action;
        std::u16string_view text;
        char letter;
        bool shift;
        std::u16string_view keyText;
        bool checkable = false;
    } menu[] = {
        {GridAction::Copy, u"コピー(&C)", 'C', false, u"Ctrl+C"},
        {GridAction::CopyWithReading, u"ローマ字付きでコピー(&R)", 'C', true, u"Ctrl+Shift+C"},
        {GridAction::SelectAll, u"すべて選択(&A)", 'A', false, u"Ctrl+A"},
        {GridAction::Keep, u"候補リストに追加(&K)", 'K', false, u"Ctrl+K"},
        {GridAction::OpenShortlist, u"候補リストを開く(&L)", 'L', false, u"Ctrl+L"},
        {GridAction::Find, u"検索(&F)", 'F', false, u"Ctrl+F"},
        {GridAction::ShowReadings, u"ローマ字で表示(&N)", 'R', false, u"Ctrl+R", true},
    };
    ASSERT_EQ(std::size(kGridActions), std::size(menu));
    for (std::size_t i = 0; i < std::size(menu); ++i) {
        const GridActionDesc& d = kGridActions[i];
        EXPECT_EQ(d.action, menu[i].action) << i;
        // The Win32 menu sends an action's number as its command.
        EXPECT_EQ(static_cast<std::size_t>(d.action), i);
        EXPECT_TRUE(d.text == menu[i].text) << i;
        EXPECT_EQ(d.key.letter, menu[i].letter) << i;
        EXPECT_EQ(d.key.shift, menu[i].shift) << i;
        EXPECT_TRUE(d.keyText == menu[i].keyText) << i;
        EXPECT_EQ(d.checkable, menu[i].checkable) << i;
    }
}

}  // namespace
}  // namespace ludrin
