/*
 * Checks that a time of day maps to the right 32-bit page number. Fixed times and milliseconds are
 * compared with known pages, and the limits of the day are tested. Where long double has a 64-bit
 * mantissa, the floating-point formula is also computed here and compared with the library's
 * result for each millisecond of the day, once a probe has shown that the precision is really in
 * effect.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <stdexcept>

#include "randompage.h"

namespace ludrin {
namespace {

struct TimeCase {
    TimeOfDay time;
    std::int32_t page;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case shows its time instead of
// raw bytes.
void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.time.hour << ':' << c.time.minute << ':' << c.time.second << '.' << c.time.millisecond;
}

class RandomPageReference : public ::testing::TestWithParam<TimeCase> {};

TEST_P(RandomPageReference, TimeGivesPage) {
    EXPECT_EQ(RandomPageFromTime(GetParam().time), GetParam().page);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RandomPageReference,
    ::testing::Values(TimeCase{{0, 0, 0, 0}, 1}, TimeCase{{0, 0, 0, 1}, 4770527},
                      TimeCase{{0, 0, 0, 999}, 470788939}, TimeCase{{0, 0, 1, 0}, 475559465},
                      TimeCase{{0, 0, 1, 1}, 480329992}, TimeCase{{0, 1, 0, 0}, -1531203171},
                      TimeCase{{1, 0, 0, 0}, -1677877104}, TimeCase{{9, 30, 0, 0}, -907446952},
                      TimeCase{{12, 0, 0, 0}, 1340311233}, TimeCase{{12, 34, 56, 789}, 1149515519},
                      TimeCase{{18, 45, 30, 250}, -2042136347},
                      TimeCase{{23, 59, 59, 999}, -1619115358}));

// Plain double arithmetic gives another page for these.
TEST(RandomPage, ExtendedPrecisionDecides) {
    // 1000/86400000 rounds to a double slightly under 1/86400, so the formula ends just below
    // 4770526762. Truncation gives 4770526761, and less 2^32 that is 475559465.
    EXPECT_EQ(RandomPageFromMillisecond(1000), 475559465);
    EXPECT_EQ(RandomPageFromMillisecond(31852569), 1884855915);
}

TEST(RandomPage, RejectsMillisecondsOutsideTheDay) {
    EXPECT_THROW(RandomPageFromMillisecond(-1), std::out_of_range);
    EXPECT_THROW(RandomPageFromMillisecond(kMillisecondsPerDay), std::out_of_range);
    EXPECT_NO_THROW(RandomPageFromMillisecond(kMillisecondsPerDay - 1));
}

TEST(RandomPage, ClockReadsATimeOfDay) {
    const TimeOfDay t = LocalTimeOfDay();
    EXPECT_GE(MillisecondOfDay(t), 0);
    EXPECT_LT(MillisecondOfDay(t), kMillisecondsPerDay);
}

#if LDBL_MANT_DIG == 64
// The same formula in x87 extended precision, where the hardware does it.
std::int32_t LongDoublePage(std::int32_t k) {
    volatile long double day = static_cast<long double>(k) / 86400000.0L;
    // The day fraction must be rounded to double before scaling; keeping the extra bits would
    // change some pages.
    volatile double t = static_cast<double>(day);
    volatile long double v = static_cast<long double>(t);
    v = v * 86400.0L;
    v = v * 69069.0L;
    v = v * 69069.0L;
    v = v + 1.0L;
    // Goes through 64 bits because the value can exceed 32; the unsigned cast then keeps it modulo
    // 2^32.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(v)));
}

bool LongDoubleHas64Bits() {
    // A thread may run the x87 unit at 53 bits even where long double is wider.
    volatile long double one = 1.0L;
    // At 53 bits the sum rounds back to one. Volatile keeps the addition at run time.
    volatile long double tiny = 1.0L / 9223372036854775808.0L;  // 2^-63
    return one + tiny != one;
}
#endif

TEST(RandomPage, MatchesExtendedPrecisionOnEveryMillisecond) {
#if LDBL_MANT_DIG == 64
    if (!LongDoubleHas64Bits()) GTEST_SKIP() << "x87 precision control is not at 64 bits";
    int mismatches = 0;
    for (std::int32_t k = 0; k < kMillisecondsPerDay; ++k) {
        // Short-circuiting counts only differing pages; details stop after ten, the count goes on.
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
