// SPDX-License-Identifier: MIT
// How long a hint waits and stays, the same in every window.
#pragma once

namespace ludrin {

// A hint appears after the pointer rests this long on its control...
inline constexpr int kToolTipWakeUpMs = 500;
// ...and disappears after this long.
inline constexpr int kToolTipShowMs = 2500;

}  // namespace ludrin
