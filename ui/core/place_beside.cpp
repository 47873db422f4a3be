// SPDX-License-Identifier: MIT
#include "ui/core/place_beside.h"

#include <algorithm>

namespace ludrin {

// Tries right, left, then under the main window; the inner max keeps clamp's bounds in order when
// `width` exceeds the work area.
ScreenPoint PlaceBeside(const ScreenBox& main, int width, const ScreenBox& work) {
    if (main.right + width <= work.right) return {main.right, main.top};
    if (main.left - width >= work.left) return {main.left - width, main.top};
    return {std::clamp(main.left, work.left, std::max(work.left, work.right - width)), main.bottom};
}

}  // namespace ludrin
