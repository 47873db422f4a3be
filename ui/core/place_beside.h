// SPDX-License-Identifier: MIT
// Where a window opens beside the main one, the same in every window.
#pragma once

namespace ludrin {

// A window's outer edges on the screen, right and bottom outside it.
struct ScreenBox {
    int left, top, right, bottom;
    bool operator==(const ScreenBox&) const = default;
};

// Where a window `width` wide opens beside the main one (its top-left
// corner), so it covers none of the main window's names: level with it, to
// its right where the screen's work area has room, else to its left, else
// under it, as far left as the work area lets it.
struct ScreenPoint {
    int x, y;
    bool operator==(const ScreenPoint&) const = default;
};
ScreenPoint PlaceBeside(const ScreenBox& main, int width, const ScreenBox& work);

}  // namespace ludrin
