// SPDX-License-Identifier: MIT
#include "ui/core/grid_actions.h"

#include "engine/romaji.h"

namespace ludrin {

namespace {

std::u16string Widen(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

const GridActionDesc& DescOf(GridAction action) {
    for (const GridActionDesc& d : kGridActions) {
        if (d.action == action) return d;
    }
    return kGridActions[0];
}

bool CanRun(GridAction action, const GridState& state) {
    switch (action) {
        case GridAction::Keep:
            return state.haveShortlist && state.pageShown;
        case GridAction::OpenShortlist:
            return state.haveShortlist;
        case GridAction::Copy:
        case GridAction::CopyWithReading:
        case GridAction::SelectAll:
        case GridAction::Find:
        case GridAction::ShowReadings:
            break;
    }
    return true;
}

std::u16string CopyText(const CellRange& range,
                        const std::function<std::u16string(int column, int row)>& cell,
                        std::u16string_view lineBreak, bool withReading, bool readingsShown) {
    // The windows hand a copy the names alone: their readings are made here,
    // once per copy.
    if (!withReading && !readingsShown) return SelectionText(range, cell, lineBreak);
    return SelectionText(
        range,
        [&cell, withReading](int column, int row) {
            const std::u16string name = cell(column, row);
            const std::u16string reading = Widen(Romanize(name));
            return withReading ? NameWithReading(name, reading) : reading;
        },
        lineBreak);
}

}  // namespace ludrin
