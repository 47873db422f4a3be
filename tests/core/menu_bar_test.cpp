// SPDX-License-Identifier: MIT
#include "ui/core/menu_bar.h"

#include <gtest/gtest.h>

namespace ludrin {
namespace {

// Looks a command up in the menu bar's table and asks whether its item can run from a given state.
// ItemOf gives the address of the first matching item in the table, or null when there is none,
// which the test asserts on before using it. MenuStateOf then joins the grid's state, the standing
// question and the selection into what CanRun weighs.
const MenuItemDesc* ItemOf(MenuCommand command) {
    for (const MenuDesc& menu : kMenuBar) {
        for (const MenuItemDesc& item : menu.items) {
            if (item.kind == MenuItemKind::Command && item.command == command) return &item;
        }
    }
    return nullptr;
}

// What both windows hand the rule: the shortlist's state, whether a question
// stands, and the grid's selection; which of the menu bar's own commands can
// run from it.
TEST(MenuBar, ItsCommandsRunWhenTheirStateAllows) {
    // A range is first column, first row, last column, last row, with both ends included: one is
    // the single cell at column 1, row 2, and row is columns 0 to 3 of row 2.
    const CellRange one{1, 2, 1, 2}, row{0, 2, 3, 2};
    struct Case {
        const char* name;
        MenuCommand command;
        GridState grid;
        bool asked;
        std::optional<CellRange> selected;
        bool runs;
    };
    // Each refused case has everything except the one thing its command needs, so the refusal can
    // come from nothing else.
    const Case cases[] = {
        {"export with a shortlist", MenuCommand::Export, {true, false}, false, {}, true},
        {"export without one", MenuCommand::Export, {false, true}, true, one, false},
        {"next match, asked", MenuCommand::NextMatch, {false, false}, true, {}, true},
        {"previous match, nothing asked",
         MenuCommand::PreviousMatch,
         {true, true},
         false,
         one,
         false},
        {"every address of one name", MenuCommand::FindAddresses, {false, true}, false, one, true},
        {"every address of a row", MenuCommand::FindAddresses, {true, true}, true, row, false},
        {"every address, nothing selected",
         MenuCommand::FindAddresses,
         {true, true},
         true,
         {},
         false},
        {"every address, no page shown",
         MenuCommand::FindAddresses,
         {true, false},
         true,
         one,
         false},
        {"help, always", MenuCommand::Help, {false, false}, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MenuItemDesc* item = ItemOf(c.command);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(CanRun(*item, MenuStateOf(c.grid, c.asked, c.selected)), c.runs);
    }
}

}  // namespace
}  // namespace ludrin
