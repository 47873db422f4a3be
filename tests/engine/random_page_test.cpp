// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "engine/random_page.h"

namespace ludrin {
namespace {

// Checks how a time of day becomes a page number, through exact pairs and through the millisecond
// count behind them. The table goes in by hour, minute, second and millisecond, while the plain
// tests pass the count itself, 1000 being the same instant as the table's 0:0:1.0. The clock test
// has no fixed answer, so it checks only the range.
struct TimeCase {
    TimeOfDay time;
    std::int32_t page;
};

// Found by argument-dependent lookup, so it must stay in TimeCase's namespace for a failure to
// show the time.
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
    EXPECT_EQ(RandomPageFromMillisecond(1000), 475559465);
    // 31852569 ms is 8:50:52.569.
    EXPECT_EQ(RandomPageFromMillisecond(31852569), 1884855915);
}

TEST(RandomPage, RejectsMillisecondsOutsideTheDay) {
    EXPECT_THROW(RandomPageFromMillisecond(-1), std::out_of_range);
    EXPECT_THROW(RandomPageFromMillisecond(kMillisecondsPerDay), std::out_of_range);
    // The range is half-open: 86399999, the last millisecond, still gives a page.
    EXPECT_NO_THROW(RandomPageFromMillisecond(kMillisecondsPerDay - 1));
}

TEST(RandomPage, ClockReadsATimeOfDay) {
    const TimeOfDay t = LocalTimeOfDay();
    EXPECT_GE(MillisecondOfDay(t), 0);
    EXPECT_LT(MillisecondOfDay(t), kMillisecondsPerDay);
}

}  // namespace
}  // namespace ludrin
