// SPDX-License-Identifier: MIT
// The random page against the hardware's extended precision, for every
// millisecond of the day: slow (seconds, minutes under a sanitizer or an
// emulator), so it runs in the full suite only.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>

#include "engine/random_page.h"

namespace ludrin {
namespace {

#if LDBL_MANT_DIG == 64
// The same formula in x87 extended precision, where the hardware does it.
std::int32_t LongDoublePage(std::int32_t k) {
    volatile long double day = static_cast<long double>(k) / 86400000.0L;
    volatile double t = static_cast<double>(day);
    volatile long double v = static_cast<long double>(t);
    v = v * 86400.0L;
    v = v * 69069.0L;
    v = v * 69069.0L;
    v = v + 1.0L;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(v)));
}

bool LongDoubleHas64Bits() {
    // A thread may run the x87 unit at 53 bits even where long double is wider.
    volatile long double one = 1.0L;
    volatile long double tiny = 1.0L / 9223372036854775808.0L;  // 2^-63
    return one + tiny != one;
}
#endif

TEST(RandomPage, MatchesExtendedPrecisionOnEveryMillisecond) {
#if LDBL_MANT_DIG == 64
    if (!LongDoubleHas64Bits()) GTEST_SKIP() << "x87 precision control is not at 64 bits";
    int mismatches = 0;
    for (std::int32_t k = 0; k < kMillisecondsPerDay; ++k) {
        if (RandomPageFromMillisecond(k) != LongDoublePage(k) && ++mismatches <= 10) {
            ADD_FAILURE() << "k=" << k << " integer " << RandomPageFromMillisecond(k)
                          << " long double " << LongDoublePage(k);
        }
    }
    EXPECT_EQ(mismatches, 0);
#else
    GTEST_SKIP() << "long double is not x87 extended precision here";
#endif
}

}  // namespace
}  // namespace ludrin
