// SPDX-License-Identifier: MIT
// Which control Tab stops on, for the main form's and the find panel's
// radios alike.
#pragma once

#include "ui/core/form_description.h"

namespace ludrin {

// Tab enters a group of radio buttons on its checked one only; every other
// control is a tab stop when its window gives it a tab order.
inline bool IsTabStop(ControlKind kind, int tabOrder, bool checked) {
    if (kind == ControlKind::Radio) return checked;
    return tabOrder >= 0;
}
inline bool IsTabStop(const ControlDesc& control, bool checked) {
    return IsTabStop(control.kind, control.tabOrder, checked);
}

}  // namespace ludrin
