// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/core/grid_actions.h"
#include "ui/core/key_rules.h"
#include "ui/core/name_view.h"

namespace ludrin {
namespace {

// Checks the grid's rules as plain functions and tables, with no window: what a cell shows and
// says, which key runs which action, and which actions can run. The cell tests build a cell with
// MakeNameCell and hand it to FaceOf or SpeechOf, so the reading and the address reach the result
// through the cell. The rest walk tables of cases, and the tests share no fixture.
TEST(GridActions, HintIsReadingAndAddress) {
    const auto hint = [](std::u16string_view name, const CellAddress& address) {
        return FaceOf(MakeNameCell(name, address), false).hint;
    };
    // An address is page, column and row, the last two counted from zero: {0, 1, 0} reads as 0:B1
    // and {-1, 3, 7} as -1:D8.
    EXPECT_EQ(hint(u"サユモソン", CellAddress{0, 1, 0}), u"Sayumoson \u2014 0:B1");
    EXPECT_EQ(hint(u"アオ", CellAddress{-1, 3, 7}), u"Ao \u2014 -1:D8");
    EXPECT_EQ(hint(u"", CellAddress{0, 0, 0}), u"");  // an empty cell has none
}

TEST(GridActions, WhatACellSays) {
    struct Case {
        std::u16string_view name;
        bool marked;
        std::u16string_view spoken, description;
        bool readings = false;
    };
    // The mark adds a word after whichever text the cell shows and leaves the description as it
    // was. Column 2, row 3 reads as C4.
    const Case cases[] = {
        {u"サユモソン", false, u"サユモソン", u"Sayumoson \u2014 12:C4"},
        {u"サユモソン", true, u"サユモソン 一致", u"Sayumoson \u2014 12:C4"},
        {u"", true, u"", u""},  // no page yet: nothing to hear, marked or not
        // In Latin letters: what the cell shows, and the hint as shown.
        {u"サユモソン", true, u"Sayumoson 一致", u"サユモソン (Sayumoson) \u2014 12:C4", true},
        {u"", true, u"", u"", true},
    };
    for (const Case& c : cases) {
        const CellSpeech speech =
            SpeechOf(MakeNameCell(c.name, CellAddress{12, 2, 3}), c.readings, c.marked);
        EXPECT_EQ(speech.name, c.spoken);
        EXPECT_EQ(speech.description, c.description);
    }
}

TEST(GridActions, MenuKeysAreDistinctAndCopyIsCtrlC) {
    std::set<std::pair<char, bool>> keys;
    for (const GridActionDesc& d : kGridActions) {
        // A key is the letter together with Shift, so Ctrl+C and Ctrl+Shift+C count as two. The
        // insert fails on a pair already in the set.
        EXPECT_TRUE(keys.insert({d.key.letter, d.key.shift}).second) << d.key.letter;
        EXPECT_NE(d.text.Shown().find(u"(&"), std::u16string_view::npos);  // an access key
    }
    EXPECT_EQ(DescOf(GridAction::Copy).key.letter, 'C');
    EXPECT_FALSE(DescOf(GridAction::Copy).key.shift);
    EXPECT_EQ(DescOf(GridAction::SelectAll).key.letter, 'A');
}

TEST(GridKeys, RunTheActionsAndOpenTheMenu) {
    using Key = KeyPress::Key;
    using Kind = GridKeyCommand::Kind;
    // A press lists key, letter, Ctrl, Shift and Alt in that order, so {Key::Letter, 'C', true,
    // false, true} is Ctrl+Alt+C. A command left as {} is the answer for a press that neither runs
    // an action nor opens the menu. Modifiers must match exactly: one too many, as in
    // Ctrl+Shift+F10, gives {}.
    const struct {
        const char* what;
        KeyPress press;
        GridKeyCommand command;
    } cases[] = {
        {"Ctrl+C", {Key::Letter, 'C', true}, {Kind::Action, GridAction::Copy}},
        {"Ctrl+Shift+C",
         {Key::Letter, 'C', true, true},
         {Kind::Action, GridAction::CopyWithReading}},
        {"Ctrl+F", {Key::Letter, kFindKeyLetter, true}, {Kind::Action, GridAction::Find}},
        {"Ctrl+Shift+K: no action has it", {Key::Letter, 'K', true, true}, {}},
        {"Ctrl+Alt+C", {Key::Letter, 'C', true, false, true}, {}},
        {"C alone", {Key::Letter, 'C'}, {}},
        {"Ctrl+Z", {Key::Letter, 'Z', true}, {}},
        {"Menu", {Key::Menu}, {Kind::Menu}},
        {"Shift+F10", {Key::F10, 0, false, true}, {Kind::Menu}},
        {"F10 alone", {Key::F10}, {}},
        {"Ctrl+Shift+F10", {Key::F10, 0, true, true}, {}},
        {"Shift+Menu", {Key::Menu, 0, false, true}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(GridKeyOf(c.press), c.command) << c.what;
}

TEST(GridActions, KeepingNeedsAShortlistAndAShownPage) {
    const struct {
        GridAction action;
        bool haveShortlist, pageShown, can;
    } cases[] = {
        {GridAction::Keep, true, true, true},
        {GridAction::Keep, true, false, false},
        {GridAction::Keep, false, true, false},
        {GridAction::OpenShortlist, true, false, true},
        {GridAction::OpenShortlist, false, true, false},
        {GridAction::Copy, false, false, true},
        {GridAction::SelectAll, false, false, true},
    };
    for (const auto& c : cases) {
        // Both values are bools, so a swapped pair would still compile. The two OpenShortlist
        // cases differ only in which one is set and would catch it.
        EXPECT_EQ(CanRun(c.action, {c.haveShortlist, c.pageShown}), c.can)
            << static_cast<int>(c.action) << c.haveShortlist << c.pageShown;
    }
}

}  // namespace
}  // namespace ludrin
