// SPDX-License-Identifier: MIT
// Patterns solved backwards: each name once, the counts over all pages that
// building every page gave, and the find questions NameMatcher answers with
// them. pattern_windows_test.cpp holds the matches to built pages.
#include "engine/pattern_locator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/name_pattern.h"
#include "engine/page.h"
#include "engine/utf8.h"
#include "tests/support/page_windows.h"

namespace ludrin {
namespace {

using Address = std::pair<std::int32_t, int>;  // page, cell

// A contains text that lies twice in some names: ヴァヴァ in ヴァヴァヴァ
// (twice, overlapping) and in ヴァヴァ・ヴァヴァ. Each address once.
TEST(PatternSolve, ANameWithTheTextTwiceCountsOnce) {
    const NamePattern pattern{u"", u"", u"ヴァヴァヴァ", 0, 0, u""};
    const NameMatcher matcher(Gender::None, pattern);
    const PatternLocator locator(Gender::None, pattern);
    std::set<Address> seen;
    std::uint64_t visits = 0, twice = 0;
    ASSERT_TRUE(locator.ForEachAddress(matcher, [&](std::int32_t page, int cell) {
        ++visits;
        seen.insert({page, cell});
        if (twice == 0 || visits % 97 == 0) {
            // Now and then, the name itself: does it hold the text twice?
            const std::u16string name =
                BuildPage(page, Gender::None)[static_cast<std::size_t>(cell)].str();
            twice += name.find(u"ヴァヴァヴァ", 1) != std::u16string::npos;
        }
    }));
    EXPECT_EQ(seen.size(), visits);
    EXPECT_GT(twice, 0u);
}

// Counts over all 2^32 pages, established once by building every page
// (tools/count_names, its own automata over the drawn entries).
TEST(PatternSolve, CountsAsPinnedByBuildingEveryPage) {
    std::istringstream pins(
#include "pattern_counts.inc"
    );
    int pinned = 0, none = 0;
    for (std::string line; std::getline(pins, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string gender, asked;
        std::uint64_t count = 0;
        ASSERT_TRUE(fields >> gender >> asked >> count) << line;
        const Gender g = gender == "male"     ? Gender::Male
                         : gender == "female" ? Gender::Female
                                              : Gender::None;
        // KIND=TEXT, then /MIN-MAX morae when bounded.
        NamePattern pattern;
        const std::size_t eq = asked.find('=');
        std::string text = asked.substr(eq + 1);
        if (const std::size_t slash = text.find('/'); slash != std::string::npos) {
            ASSERT_EQ(std::sscanf(text.c_str() + slash + 1, "%d-%d", &pattern.moraeMin,
                                  &pattern.moraeMax),
                      2)
                << line;
            text.resize(slash);
        }
        const std::string kind = asked.substr(0, eq);
        const std::u16string wide = FromUtf8(text);
        (kind == "starts"     ? pattern.startsWith
         : kind == "ends"     ? pattern.endsWith
         : kind == "contains" ? pattern.contains
                              : pattern.exactly) = wide;
        const NameMatcher matcher(g, pattern);
        ASSERT_EQ(matcher.status(), NameMatcher::Status::Ready) << line;
        // Each is rare enough to be solved, so NameMatcher knows its count.
        EXPECT_EQ(matcher.SolvedCount(), count) << line;
        ++pinned;
        none += count == 0;
    }
    EXPECT_GE(pinned, 6);
    EXPECT_GE(none, 3);
}

// The find questions: a rare pattern's page at once, its count known; a
// pattern no name matches known at once; a common one scanned, no count.
TEST(PatternSolve, FindPageAnswersRarePatternsBySolving) {
    const NameMatcher tiger(Gender::Male, {u"クァクァクァタイガー", u"", u"", 0, 0, u""});
    EXPECT_EQ(tiger.FindPage(0, true), 36474559);
    EXPECT_EQ(tiger.SolvedCount(), 242u);
    const NameMatcher va(Gender::None, {u"ヴァヴァヴァヴァ", u"", u"", 0, 0, u""});
    EXPECT_EQ(va.SolvedCount(), 3u);
    const auto first = va.FindPage(0, true);
    ASSERT_EQ(first, 866760880);
    // Round the three matches and back to the first, the page itself last;
    // backwards the same pages in the other order.
    std::vector<std::int32_t> ahead{*first};
    for (int i = 0; i < 3; ++i) ahead.push_back(*va.FindPage(ahead.back(), true));
    EXPECT_EQ(ahead[3], *first);
    EXPECT_EQ(va.FindPage(ahead[2], false), ahead[1]);
    EXPECT_EQ(va.FindPage(ahead[1], false), ahead[0]);
    EXPECT_EQ(va.FindPage(ahead[0], false), ahead[2]);

    // Match after match as the pager lists them, one matcher answering from
    // what it kept and solving again past it, the same pages as a new
    // matcher for each.
    for (const bool forward : {true, false}) {
        std::int32_t kept = 0, fresh = 0;
        for (int i = 0; i < 100; ++i) {
            kept = *tiger.FindPage(kept, forward);
            fresh = *NameMatcher(Gender::Male, {u"クァクァクァタイガー", u"", u"", 0, 0, u""})
                         .FindPage(fresh, forward);
            ASSERT_EQ(kept, fresh) << i;
        }
    }

    const NameMatcher never(Gender::Male, {u"クァクァクァクァ", u"", u"", 0, 0, u""});
    ASSERT_EQ(never.status(), NameMatcher::Status::Ready);
    EXPECT_EQ(never.FindPage(0, true), std::nullopt);
    EXPECT_EQ(never.SolvedCount(), 0u);

    const NameMatcher common(Gender::Female, {u"", u"ス", u"", 0, 0, u""});
    EXPECT_FALSE(common.Solves());
    EXPECT_EQ(common.SolvedCount(), std::nullopt);
    EXPECT_EQ(NameMatcher(Gender::Male, NamePattern{}).SolvedCount(), std::nullopt);
}

TEST(PatternSolve, FindPageWithinCountsThePagesUpToTheMatch) {
    const NameMatcher tiger(Gender::Male, {u"クァクァクァタイガー", u"", u"", 0, 0, u""});
    ASSERT_TRUE(tiger.Solves());
    const auto short_ = tiger.FindPageWithin(0, true, 1000);
    EXPECT_EQ(short_.found, std::nullopt);
    EXPECT_EQ(short_.searched, 1000u);
    const auto whole = tiger.FindPageWithin(0, true, kAllPages);
    EXPECT_EQ(whole.found, 36474559);
    EXPECT_EQ(whole.searched, 36474559u);
    // Planned before the asks: no page of them was built.
    EXPECT_EQ(short_.built, 0u);
    EXPECT_EQ(whole.built, 0u);
    // Unplanned, the next 1 024 pages are built first, then it is solved;
    // a pattern on no page is passed over whole the same way.
    for (const char16_t* text : {u"クァクァクァタイガー", u"クァクァクァクァ"}) {
        const NameMatcher first(Gender::Male, {text, u"", u"", 0, 0, u""});
        const auto asked = first.FindPageWithin(0, true, kAllPages);
        EXPECT_EQ(asked.built, 1024u) << ToUtf8(text);
        EXPECT_EQ(asked.searched, asked.found ? 36474559u : kAllPages) << ToUtf8(text);
    }
    // A common pattern's pages are all built.
    const NameMatcher common(Gender::Female, {u"", u"ス", u"", 0, 0, u""});
    const auto near = common.FindPageWithin(0, true, kAllPages);
    ASSERT_TRUE(near.found.has_value());
    EXPECT_EQ(near.built, near.searched);
    // In the find session's steps, each going on where the last stopped: the
    // same page, the pages counted adding up to the distance.
    for (const bool forward : {true, false}) {
        const std::int32_t from = 2147483600;
        const auto expected = tiger.FindPage(from, forward);
        ASSERT_TRUE(expected.has_value());
        // Each step looks at some pages, else the search stops short.
        const auto s = testing::SearchInSteps(tiger, from, forward, std::uint64_t{1} << 20);
        EXPECT_EQ(s.found, expected);
        EXPECT_EQ(s.at, *expected);
        EXPECT_EQ(s.pages, forward ? static_cast<std::uint32_t>(*expected) - 2147483600u
                                   : 2147483600u - static_cast<std::uint32_t>(*expected));
    }
    // Stopped before solving: nothing found, and the pages said looked at
    // are fewer than all, so the caller does not take them as searched.
    const NameMatcher fresh(Gender::Male, {u"クァクァクァタイガー", u"", u"", 0, 0, u""});
    std::atomic<bool> stop{true};
    const auto stopped = fresh.FindPageWithin(0, true, kAllPages, &stop);
    EXPECT_EQ(stopped.found, std::nullopt);
    EXPECT_LT(stopped.searched, kAllPages);
}

}  // namespace
}  // namespace ludrin
