// SPDX-License-Identifier: MIT
#include "ui/core/panel_description.h"

#include <algorithm>

namespace ludrin {

namespace {

// Finds controls in a panel described as data and works out where they go. The Find overloads
// share one search from the front, which gives the first match or null and points into the panel's
// own controls. LayOut places the radios first, measures how far they run past the right margin,
// and then gives that excess to the controls that grow.
template <typename Match>
const PanelControlDesc* FirstWhere(std::span<const PanelControlDesc> controls, Match match) {
    const auto found = std::find_if(controls.begin(), controls.end(), match);
    return found != controls.end() ? &*found : nullptr;
}

}  // namespace

const PanelControlDesc* PanelDesc::Find(PanelRole role) const {
    return FirstWhere(controls, [role](const PanelControlDesc& c) { return c.role == role; });
}

const PanelControlDesc* PanelDesc::Find(FindControl control) const {
    // An empty optional equals no FindControl, so controls without one are passed over.
    return FirstWhere(controls,
                      [control](const PanelControlDesc& c) { return c.control == control; });
}

const PanelControlDesc* PanelDesc::Find(ShortlistAction action) const {
    return FirstWhere(controls,
                      [action](const PanelControlDesc& c) { return c.shortlistAction == action; });
}

PanelBoxes LayOut(const PanelDesc& panel, std::span<const int> radioNeeded) {
    std::vector<ControlBox> row;
    for (const PanelControlDesc& c : panel.controls) {
        if (c.kind == PanelControlKind::Radio) row.push_back({c.left, c.top, c.width, c.height});
    }
    const std::vector<ControlBox> radios = LayOutRadioRow(row, radioNeeded, panel.radioGap);
    int extra = 0;
    if (!radios.empty()) {
        const ControlBox& last = radios.back();
        // With a client width of 300 and a margin of 10, a last radio ending at 315 gives 315 -
        // 290 = 25; one ending at 280 gives 0, so the panel does not shrink.
        extra = std::max(0, last.left + last.width - (panel.clientWidth - panel.margin));
    }
    PanelBoxes out{{}, panel.clientWidth + extra};
    std::size_t radio = 0;
    for (const PanelControlDesc& c : panel.controls) {
        ControlBox box{c.left, c.top, c.width, c.height};
        // `row` was collected in this same order, so a running index pairs each radio with its new
        // box.
        if (c.kind == PanelControlKind::Radio) box = radios[radio++];
        if (c.grow == Grow::Wider) box.width += extra;
        if (c.grow == Grow::Along) box.left += extra;
        out.boxes.push_back(box);
    }
    return out;
}

}  // namespace ludrin
