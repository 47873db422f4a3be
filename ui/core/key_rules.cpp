// SPDX-License-Identifier: MIT
#include "ui/core/key_rules.h"

#include "ui/core/grid_actions.h"

namespace ludrin {

GridKeyCommand GridKeyOf(const KeyPress& press) {
    using Key = KeyPress::Key;
    using Kind = GridKeyCommand::Kind;
    // Shift tells the two keys apart: the Menu key counts only without it, F10 only with it. Ctrl
    // or Alt rules out both.
    if (!press.control && !press.alt &&
        ((press.key == Key::Menu && !press.shift) || (press.key == Key::F10 && press.shift))) {
        return {Kind::Menu};
    }
    if (press.key == Key::Letter && press.control && !press.alt) {
        for (const GridActionDesc& desc : kGridActions) {
            // Shift has to match exactly, so the same letter can serve two actions, one with Shift
            // and one without.
            if (desc.key.letter == press.letter && desc.key.shift == press.shift) {
                return {Kind::Action, desc.action};
            }
        }
    }
    return {};
}

}  // namespace ludrin
