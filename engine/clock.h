// SPDX-License-Identifier: MIT
// The local time of day, which the random page is made from.
#pragma once

#include <cstdint>
#include <functional>

namespace ludrin {

struct TimeOfDay {
    int hour = 0;         // 0-23
    int minute = 0;       // 0-59
    int second = 0;       // 0-59
    int millisecond = 0;  // 0-999
};

inline constexpr std::int32_t kMillisecondsPerDay = 86400000;

// Milliseconds since midnight, 0 to 86399999.
constexpr std::int32_t MillisecondOfDay(const TimeOfDay& t) {
    return t.hour * 3600000 + t.minute * 60000 + t.second * 1000 + t.millisecond;
}

// Reads the local wall-clock time of day.
TimeOfDay LocalTimeOfDay();

// Where a window takes the time of day from: LocalTimeOfDay unless a test
// puts a fixed time in its place.
using Clock = std::function<TimeOfDay()>;

}  // namespace ludrin
