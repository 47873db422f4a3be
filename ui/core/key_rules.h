// SPDX-License-Identifier: MIT
// Keys as every front end reports them, and what the name grid does with
// them: its actions on Ctrl and a letter (the form's shortcuts), and its menu
// from the keyboard (the Menu key, Shift+F10). The find panel's keys are in
// find_commands.h.
#pragma once

#include <optional>

#include "ui/form/form_vocabulary.h"

namespace ludrin {

// Where the focus is when a key comes: Enter means something else on a
// button or in a list.
enum class KeyFocus { Other, Button, List };

// A key as the windows report it, with the modifiers held.
struct KeyPress {
    enum class Key { Enter, F3, Escape, Letter, Menu, F10, Other };
    Key key = Key::Other;
    char letter = 0;  // Letter: 'A' to 'Z'
    bool control = false;
    bool shift = false;
    bool alt = false;
    KeyFocus focus = KeyFocus::Other;
};

// What a key does in the name grid.
struct GridKeyCommand {
    enum class Kind { None, Menu, Action };
    Kind kind = Kind::None;
    GridAction action{};  // Action
    bool operator==(const GridKeyCommand&) const = default;
};

// Ctrl with a grid action's letter (and Shift where its key has it) runs the
// action; the Menu key or Shift+F10 opens the grid's menu at the current
// cell, as a right click opens it under the pointer.
GridKeyCommand GridKeyOf(const KeyPress& press);

}  // namespace ludrin
