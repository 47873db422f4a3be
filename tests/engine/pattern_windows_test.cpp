// SPDX-License-Identifier: MIT
// Patterns solved backwards, held to what building the pages gives: every
// match in windows of pages around 0 and both ends, and the nearest page
// either way across the wrap. Some seconds of solving: the slow tier.
#include "engine/pattern_locator.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/name_pattern.h"
#include "engine/page.h"
#include "engine/utf8.h"
#include "tests/support/page_windows.h"

namespace ludrin {
namespace {

using testing::Address;
using testing::InPageWindow;
using testing::kPageWindows;

struct Case {
    const char* label;
    Gender gender;
    NamePattern pattern;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.label;
}

// Common enough that the windows hold some matches, rare enough to solve
// in a moment: between about 10^6 and 10^7 addresses over all pages.
const Case kCases[] = {
    // Small kana, whole entries.
    {"male_starts_kwakwa", Gender::Male, {u"クァクァ", u"", u"", 0, 0, u""}},
    // A partial entry at the left edge (ュ ends シュ, ジュ, ...), and ジャ,
    // which stands twice in the male syllables.
    {"male_ends_partial_left", Gender::Male, {u"", u"ュジャタイガー", u"", 0, 0, u""}},
    // Partial entries at both edges: ヌ ends nothing but ヌ, ァ begins
    // nothing, so the text lies across ヌ|ァヌィ and ヌァ|ヌィ.
    {"male_contains", Gender::Male, {u"", u"", u"ヌァヌィ", 0, 0, u""}},
    // n' read without its apostrophe: ンア reads na as ナ does; the morae
    // range's edges.
    {"male_starts_nana_morae", Gender::Male, {u"nana", u"", u"", 5, 7, u""}},
    // Every part at once: the sets of an entry intersected.
    {"male_every_part", Gender::Male, {u"ヌ", u"ス", u"ィヌ", 5, 7, u""}},
    {"female_ends_partial_left", Gender::Female, {u"", u"ュビュンヌ", u"", 0, 0, u""}},
    {"female_contains_romaji_n", Gender::Female, {u"", u"", u"nanan", 0, 0, u""}},
    // ウァ reads wa, as ワ does.
    {"female_starts_romaji_small_kana", Gender::Female, {u"wawawa", u"", u"", 0, 0, u""}},
    // ッタ reads tta; i ends many entries.
    {"female_ends_small_tsu", Gender::Female, {u"", u"ichitta", u"", 0, 0, u""}},
    {"none_ends", Gender::None, {u"", u"ヴォヴォ", u"", 0, 0, u""}},
    {"none_starts_romaji", Gender::None, {u"tyutyo", u"", u"", 0, 0, u""}},
    // The longest neutral names only: four syllables.
    {"none_ends_most_morae", Gender::None, {u"", u"ヒョヒョ", u"", 4, 4, u""}},
    // カ stands twice in the neutral syllables.
    {"none_exactly_twice", Gender::None, {u"", u"", u"", 0, 0, u"カカ"}},
    // Hiragana へ, as the neutral table holds it; the shortest names only.
    {"none_contains_hiragana", Gender::None, {u"", u"", u"へホ", 2, 2, u""}},
};

class PatternSolveTest : public ::testing::TestWithParam<Case> {};

TEST_P(PatternSolveTest, SolvedMatchesAreTheBuiltOnesInTheWindows) {
    const Case& c = GetParam();
    const NameMatcher matcher(c.gender, c.pattern);
    ASSERT_EQ(matcher.status(), NameMatcher::Status::Ready)
        << static_cast<int>(matcher.refusal().kind);
    const PatternLocator locator(c.gender, c.pattern);
    std::set<Address> solved;
    std::uint64_t count = 0;
    ASSERT_TRUE(locator.ForEachAddress(matcher, [&](std::int32_t page, int cell) {
        ++count;
        if (InPageWindow(page)) {
            EXPECT_TRUE(solved.insert({page, cell}).second) << page;
        }
    }));
    std::set<Address> built;
    for (const testing::PageWindow& w : kPageWindows) {
        for (std::int64_t p = w.first; p <= w.last; ++p) {
            const auto page = static_cast<std::int32_t>(p);
            const auto marks = matcher.MatchPage(page);
            for (int cell = 0; cell < kNamesPerPage; ++cell) {
                if (marks[static_cast<std::size_t>(cell)]) built.insert({page, cell});
            }
        }
    }
    EXPECT_EQ(solved, built);
    EXPECT_FALSE(built.empty());
    // The estimate that chooses solving is near the truth.
    EXPECT_GT(locator.EstimatedAddresses(), 0.7 * static_cast<double>(count));
    EXPECT_LT(locator.EstimatedAddresses(), 1.5 * static_cast<double>(count));
}

// The next page with a match, looked for page by page.
std::optional<std::int32_t> Scan(const NameMatcher& m, std::int32_t page, bool forward) {
    for (int n = 0; n < (1 << 21); ++n) {
        const auto p = static_cast<std::uint32_t>(page);
        page = static_cast<std::int32_t>(forward ? p + 1u : p - 1u);
        for (const bool mark : m.MatchPage(page)) {
            if (mark) return page;
        }
    }
    return std::nullopt;
}

TEST_P(PatternSolveTest, NearestPagesAsAScanAcrossTheWrap) {
    const Case& c = GetParam();
    const NameMatcher matcher(c.gender, c.pattern);
    const PatternLocator locator(c.gender, c.pattern);
    for (const std::int32_t from : {2147483647 - 20, -2147483647 - 1 + 20, 0}) {
        const PatternLocator::Nearest nearest = locator.NearestPages(matcher, from);
        EXPECT_EQ(nearest.after, Scan(matcher, from, true)) << from;
        EXPECT_EQ(nearest.before, Scan(matcher, from, false)) << from;
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, PatternSolveTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace ludrin
