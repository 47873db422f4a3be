// SPDX-License-Identifier: MIT
#include "ui/core/grid_actions.h"

#include "engine/romaji.h"
#include "ui/core/find_session.h"
#include "ui/core/name_view.h"

namespace ludrin {

namespace {

std::u16string Widen(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

std::u16string CellHint(std::u16string_view name, const CellAddress& address) {
    if (name.empty()) return {};
    return Widen(Romanize(name)) + u" \u2014 " + Widen(FormatCellAddress(address));
}

std::u16string SpokenName(std::u16string_view name, bool marked) {
    if (name.empty() || !marked) return std::u16string(name);
    return std::u16string(name) + std::u16string(find_text::kMarkedCell);
}

CellSpeech SpeechOf(std::u16string_view name, const CellAddress& address, bool marked) {
    return {SpokenName(name, marked), CellHint(name, address)};
}

std::u16string NameWithReading(std::u16string_view name) {
    if (name.empty()) return {};
    return std::u16string(name) + u" (" + Widen(Romanize(name)) + u")";
}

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
    if (withReading) {
        return SelectionText(
            range, [&cell](int column, int row) { return NameWithReading(cell(column, row)); },
            lineBreak);
    }
    if (!readingsShown) return SelectionText(range, cell, lineBreak);
    return SelectionText(
        range, [&cell](int column, int row) { return FaceOf(cell(column, row), {}, true).text; },
        lineBreak);
}

}  // namespace ludrin
