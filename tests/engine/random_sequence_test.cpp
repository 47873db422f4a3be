// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/random_sequence.h"

namespace ludrin {
namespace {

// Pins the random generator to known states, and the integer scaling of a draw to its
// floating-point equivalent. Seeding writes a caller-owned 32-bit state, each NextRandom advances
// it in place, and the fraction returned is the new state over 2^32. The expected values therefore
// depend on the number and order of calls.
struct SequenceCase {
    std::int32_t seed;
    std::vector<std::uint32_t> states;  // after each call
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << "seed " << c.seed;
}

class SequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceTest, StatesAndFractionsFollowTheRecurrence) {
    const SequenceCase& c = GetParam();
    // Not zero, so a seed that failed to replace the old state would show.
    std::uint32_t state = 12345;
    SetRandomSeed(&state, c.seed);
    for (std::uint32_t expected : c.states) {
        const double r = NextRandom(&state);
        EXPECT_EQ(state, expected);
        EXPECT_EQ(r, static_cast<double>(expected) / 4294967296.0);  // so 0 <= r < 1
    }
}

// Each state is 69069 times the last plus 1, modulo 2^32: seed 1 gives 69070, and seed -1, held as
// 4294967295, gives 4294898228.
INSTANTIATE_TEST_SUITE_P(ReferenceValues, SequenceTest,
                         ::testing::Values(SequenceCase{0, {1, 69070, 475628535, 3277404108u}},
                                           SequenceCase{1,
                                                        {69070, 475628535, 3277404108u, 772999773}},
                                           SequenceCase{-1, {4294898228u}},
                                           // lands exactly on state 0, r == 0.0
                                           SequenceCase{1511872763, {0, 1}}));

TEST(RandomSequence, ReferenceFractions) {
    std::uint32_t state = 0;
    EXPECT_DOUBLE_EQ(NextRandom(&state), 2.3283064365386963e-10);
    NextRandom(&state);
    EXPECT_DOUBLE_EQ(NextRandom(&state), 0.11074089794419706);
    EXPECT_DOUBLE_EQ(NextRandom(&state), 0.7630801079794765);
    EXPECT_DOUBLE_EQ(NextRandom(&state), 0.1799780346918851);
}

TEST(RandomSequence, SeedKeepsTheBitPattern) {
    std::uint32_t state = 0;
    SetRandomSeed(&state, -1);
    EXPECT_EQ(state, 4294967295u);
    SetRandomSeed(&state, INT32_MIN);
    EXPECT_EQ(state, 0x80000000u);
}

// The integer shortcut the builders use must agree with trunc(r * k) for the
// worst states: those next to each multiple of 2^32 / k.
TEST(RandomSequence, IntegerScalingMatchesDoubleTruncation) {
    for (std::int32_t k : {3, 59, 69, 79, 144, 176}) {
        // m runs up to k itself, where the edge is 2^32 and only the states just below it fit.
        for (std::uint64_t m = 0; m <= static_cast<std::uint64_t>(k); ++m) {
            const std::uint64_t edge = (m << 32) / static_cast<std::uint64_t>(k);
            for (std::int64_t d = -2; d <= 2; ++d) {
                // Signed, so that stepping below edge 0 gives a negative to skip instead of
                // wrapping.
                const std::int64_t s = static_cast<std::int64_t>(edge) + d;
                if (s < 0 || s > 0xFFFFFFFFll) continue;
                const auto state = static_cast<std::uint32_t>(s);
                const double r = static_cast<double>(state) / 4294967296.0;
                // For k = 3 the first inner edge is 1431655765, which still gives 0; 1431655766
                // gives 1.
                EXPECT_EQ(ScaleDraw(state, k), static_cast<std::int32_t>(r * k))
                    << "k=" << k << " state=" << state;
            }
        }
    }
}

}  // namespace
}  // namespace ludrin
