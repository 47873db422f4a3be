// The page made from the time of day.
#pragma once

#include <cstdint>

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

// The page for a millisecond of the day: the day fraction k / 86400000 taken
// to extended precision and rounded to a double, then
// t * 86400 * 69069 * 69069 + 1 with every step rounded to a 64-bit
// significand, truncated and cut to 32 bits. Done in integers, so every CPU
// and compiler gives the same page. `ms` must lie in 0..86399999.
std::int32_t RandomPageFromMillisecond(std::int32_t ms);

inline std::int32_t RandomPageFromTime(const TimeOfDay& t) {
    return RandomPageFromMillisecond(MillisecondOfDay(t));
}

// Reads the local wall-clock time of day.
TimeOfDay LocalTimeOfDay();

}  // namespace ludrin
