// SPDX-License-Identifier: MIT
#include "ui/core/grid_actions.h"

namespace ludrin {

const GridActionDesc& DescOf(GridAction action) {
    for (const GridActionDesc& d : kGridActions) {
        if (d.action == action) return d;
    }
    // An action that is not in the table gets the first entry, so callers always receive a valid
    // reference.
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
            // These depend on nothing in the state, so they leave the switch and count as runnable
            // even with no page shown.
            break;
    }
    return true;
}

}  // namespace ludrin
