// SPDX-License-Identifier: MIT
// What every window's keyboard and grid tests walk through, said once: the
// tab walk and the gender radios' arrow steps come from the form
// description, the grid's selection gestures from one table. Each window's
// tests only turn them into that toolkit's clicks and keys.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/name_generator.h"
#include "ui/core/copy_text.h"
#include "ui/core/form_description.h"
#include "ui/core/page_commands.h"

namespace ludrin::testing_window {

// Where Tab takes the focus from the page box, ending on the page box
// again: the form's tab chain, the gender group entered on its checked
// radio only.
inline std::vector<Role> TabWalk(Role checkedRadio) {
    std::vector<Role> walk;
    for (const ControlDesc* c : TabChain(kMainForm)) {
        if (c->kind == ControlKind::Radio && c->role != checkedRadio) continue;
        walk.push_back(c->role);
    }
    std::rotate(walk.begin(), walk.begin() + 1, walk.end());  // the page box last
    return walk;
}

// The gender radios in their group's order.
inline std::vector<Role> GenderRadios() {
    std::vector<Role> radios;
    for (const ControlDesc* c : TabStops(kMainForm, kMainForm.Find(Role::GenderGroup)->name)) {
        radios.push_back(c->role);
    }
    return radios;
}

inline Gender GenderOf(Role radio) {
    for (const Gender g : {Gender::Male, Gender::Female, Gender::None}) {
        if (RadioOf(g) == radio) return g;
    }
    return Gender::None;
}

enum class Arrow { Left, Up, Right, Down };
inline constexpr Arrow kArrows[] = {Arrow::Left, Arrow::Up, Arrow::Right, Arrow::Down};

inline const char* ArrowName(Arrow arrow) {
    switch (arrow) {
        case Arrow::Left:
            return "Left";
        case Arrow::Up:
            return "Up";
        case Arrow::Right:
            return "Right";
        case Arrow::Down:
            return "Down";
    }
    return "?";
}

// The radio an arrow key checks from `from`: right and down the next, left
// and up the one before, round the group.
inline Role RadioAfter(Role from, Arrow arrow) {
    const std::vector<Role> radios = GenderRadios();
    const auto n = static_cast<std::ptrdiff_t>(radios.size());
    const std::ptrdiff_t at = std::find(radios.begin(), radios.end(), from) - radios.begin();
    const std::ptrdiff_t step = arrow == Arrow::Right || arrow == Arrow::Down ? 1 : -1;
    return radios[static_cast<std::size_t>((at + step + n) % n)];
}

// A gesture on the grid, and the selection a sequence of them leaves.
struct GridGesture {
    enum Kind { Click, ShiftClick, ControlClick, Key, ShiftKey } kind;
    int column = 0, row = 0;  // the cell clicked
    Arrow arrow = Arrow::Right;
};

struct SelectionCase {
    const char* name;
    std::vector<GridGesture> gestures;
    CellRange selected;
    // The corner the range grows from, the Win32 grid's current cell (Qt
    // moves its current cell to each cell clicked).
    int anchorColumn, anchorRow;
};

inline GridGesture ClickOn(int column, int row, GridGesture::Kind kind = GridGesture::Click) {
    return {kind, column, row, Arrow::Right};
}
inline GridGesture Press(Arrow arrow, GridGesture::Kind kind = GridGesture::Key) {
    return {kind, 0, 0, arrow};
}

inline const std::vector<SelectionCase>& SelectionCases() {
    using G = GridGesture;
    static const std::vector<SelectionCase> cases = {
        {"Click", {ClickOn(3, 7)}, {3, 7, 3, 7}, 3, 7},
        {"ShiftClick", {ClickOn(3, 1), ClickOn(1, 4, G::ShiftClick)}, {1, 1, 3, 4}, 3, 1},
        {"WholeGrid", {ClickOn(0, 0), ClickOn(3, 7, G::ShiftClick)}, {0, 0, 3, 7}, 0, 0},
        {"ShiftArrows",
         {ClickOn(1, 1), Press(Arrow::Right, G::ShiftKey), Press(Arrow::Down, G::ShiftKey),
          Press(Arrow::Down, G::ShiftKey)},
         {1, 1, 2, 3},
         1,
         1},
        {"ArrowsStopAtTheEdgeAndCollapse",
         {ClickOn(3, 0), Press(Arrow::Down, G::ShiftKey), Press(Arrow::Right), Press(Arrow::Up)},
         {3, 0, 3, 0},
         3,
         0},
        {"ControlClickSelectsOneCell",
         {ClickOn(0, 0), ClickOn(2, 3, G::ControlClick)},
         {2, 3, 2, 3},
         2,
         3},
        {"ControlClickAfterARange",
         {ClickOn(0, 0), ClickOn(1, 1, G::ShiftClick), ClickOn(3, 5, G::ControlClick)},
         {3, 5, 3, 5},
         3,
         5},
    };
    return cases;
}

}  // namespace ludrin::testing_window
