// SPDX-License-Identifier: MIT
// Reading the wall clock, kept apart from the page arithmetic so that stays
// testable with any time of day.
#include "engine/clock.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <ctime>
#endif

namespace ludrin {

TimeOfDay LocalTimeOfDay() {
#ifdef _WIN32
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
#else
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // A leap second reads as :60; keep the day fraction below one.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return {local.tm_hour, local.tm_min, second, static_cast<int>(now.tv_nsec / 1000000)};
#endif
}

}  // namespace ludrin
