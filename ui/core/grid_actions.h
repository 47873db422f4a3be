// SPDX-License-Identifier: MIT
// What the name grid offers beyond showing a page, the same in every window:
// the actions of its context menu with their keys, and when each can run.
// The text a copy gives is copy_text.h's; what a cell shows, hints and says
// is name_view.h's.
#pragma once

#include <iterator>
#include <string_view>
#include <vector>

#include "engine/cell_address.h"
#include "engine/name_generator.h"
#include "texts/text.h"
#include "ui/form/form_vocabulary.h"

namespace ludrin {

// A key the way both toolkits can build it: a letter with Ctrl, and Shift.
struct ActionKey {
    char letter;  // 'A' to 'Z'
    bool shift;
};

// A menu item, from one of the form's actions. GridAction is the form's too:
// Copy (the selection, tab-separated), CopyWithReading (the same, each name
// with its reading), SelectAll, Keep (the selected names into the
// shortlist), OpenShortlist (the shortlist window), Find (the find panel),
// ShowReadings (the grid in Latin letters or in katakana, a checked item).
struct GridActionDesc {
    GridAction action;
    Text text;  // the menu item, "(&C)" marking its access key
    ActionKey key;
    std::u16string_view keyText;  // as the menu shows it
    bool checkable;               // an item with a check mark, on or off
};

// The menu's accessible name (the web page's menu button says it too).
inline constexpr Text kGridMenuName = N_(u"名前の操作");

// The context menu of the grid, in order, as the form's actions give it.
extern const GridActionDesc kGridActions[std::size(kGridActionNames)];

const GridActionDesc& DescOf(GridAction action);

// What the grid's actions depend on beyond the grid.
struct GridState {
    bool haveShortlist;  // a shortlist to keep names in
    bool pageShown;      // a page in the grid
};

// Whether an action can run now: keeping needs a shortlist and a page shown
// (a name is its page, cell and gender), opening the shortlist needs one.
bool CanRun(GridAction action, const GridState& state);

}  // namespace ludrin
