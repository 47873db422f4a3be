// SPDX-License-Identifier: MIT
// The page made from the time of day.
#pragma once

#include <cstdint>

#include "engine/clock.h"

namespace ludrin {

// The page for a millisecond of the day: the day fraction k / 86400000 taken
// to extended precision and rounded to a double, then
// t * 86400 * 69069 * 69069 + 1 with every step rounded to a 64-bit
// significand, truncated and cut to 32 bits. Done in integers, so every CPU
// and compiler gives the same page. `ms` must lie in 0..86399999.
std::int32_t RandomPageFromMillisecond(std::int32_t ms);

inline std::int32_t RandomPageFromTime(const TimeOfDay& t) {
    return RandomPageFromMillisecond(MillisecondOfDay(t));
}

}  // namespace ludrin
