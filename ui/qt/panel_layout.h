// SPDX-License-Identifier: MIT
// A window's layout as its description has it (ui/core/panel_description.h):
// its rows, columns and grid of fields, filled with the window's widgets.
#pragma once

#include <QWidget>
#include <vector>

#include "ui/core/panel_description.h"

namespace ludrin::qt {

// Lays `window` out: `widgets` are its controls, one for each of the
// description's, in its order.
void BuildLayout(QWidget* window, const PanelDesc& panel, const std::vector<QWidget*>& widgets);

}  // namespace ludrin::qt
