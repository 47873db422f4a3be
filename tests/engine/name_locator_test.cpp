// SPDX-License-Identifier: MIT
// Where a name stands, solved backwards, held to what building the pages
// gives: every address found in a window of pages, and nothing more there.
#include "engine/name_locator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/name_entries.h"
#include "engine/name_export.h"
#include "engine/page.h"
#include "engine/utf8.h"
#include "tests/support/page_windows.h"

namespace ludrin {
namespace {

using testing::Address;
using testing::InPageWindow;
using testing::kPageWindows;

// Every name of the windows' pages, with its addresses, built the plain way.
const std::map<std::u16string, std::set<Address>>& Built(Gender gender) {
    // Building the windows is slow, so each gender is built once and kept for the whole run. The
    // map is static and its nodes don't move, so the returned reference stays valid when another
    // gender is added.
    static std::map<Gender, std::map<std::u16string, std::set<Address>>> cache;
    auto& names = cache[gender];
    if (names.empty()) {
        for (const testing::PageWindow& w : kPageWindows) {
            // Counted in 64 bits: with a 32-bit counter, a window ending at page 2147483647 would
            // overflow before the loop could stop.
            for (std::int64_t p = w.first; p <= w.last; ++p) {
                const auto page = static_cast<std::int32_t>(p);
                const PageNames built = BuildPage(page, gender);
                for (int c = 0; c < kNamesPerPage; ++c) {
                    // Keys are folded, so a lookup must fold its text too or it can miss a name
                    // that is there. One name may stand in several cells, hence a set of
                    // addresses.
                    names[FoldKana(built[static_cast<std::size_t>(c)].view())].insert({page, c});
                }
            }
        }
    }
    return names;
}

// One name to look up; why is printed when the addresses differ, to say what makes the name worth
// testing.
struct Case {
    Gender gender;
    const char16_t* name;
    const char* why;
};

// Names with several splits, entries standing twice, the hiragana へ, the
// shortest and longest, and the commonest.
const Case kCases[] = {
    {Gender::Male, u"アオ", "the commonest name"},
    {Gender::Male, u"サユモソン", "page 0, cell B1"},
    {Gender::Male, u"ウスキー", "two splits: ウ+スキー and ウ+ス+キー"},
    {Gender::Male, u"ジャジャン", "ジャ stands twice among the syllables"},
    {Gender::Male, u"クァクァクァタイガー", "a longest name"},
    {Gender::Male, u"アン", "one syllable and the ending ン"},
    {Gender::Female, u"アイ", "a shortest name"},
    {Gender::Female, u"ケレルシス", "page 0, cell B1"},
    {Gender::Female, u"アアム", "アム stands twice among the endings"},
    {Gender::Female, u"アミナ", "two splits: ア+ミナ and ア+ミ+ナ"},
    {Gender::Female, u"カカーン", "カーン as an ending"},
    {Gender::None, u"アカ", "page 0, cell A1; ア and カ stand twice"},
    {Gender::None, u"へホ", "the hiragana へ"},
    {Gender::None, u"アアアア", "four entries standing twice"},
    {Gender::None, u"ピャビュビュビュ", "ビュ stands twice, a longest name"},
};

class WhereTest : public ::testing::TestWithParam<Case> {};

// Compares two independent routes to the same addresses: solving backwards from the name, and
// building the pages forwards. Set equality catches both a missed address and an invented one, but
// only inside the windows; the count and the sample cover the rest.
TEST_P(WhereTest, SolvedAddressesAreExactlyTheBuiltOnesInTheWindows) {
    const Case& c = GetParam();
    const NameLocator locator(c.gender, c.name);
    ASSERT_TRUE(locator.error().empty());
    std::set<Address> inWindows;
    std::uint64_t all = 0;
    std::vector<Address> sample;
    locator.ForEachAddress([&](std::int32_t page, int cell) {
        ++all;
        if (InPageWindow(page)) {
            // A name with two splits, or with an entry standing twice in a table, could be reached
            // by two paths; the insert fails if the same address is reported again.
            EXPECT_TRUE(inWindows.insert({page, cell}).second) << page;
        }
        // The sample is capped because each address in it has its page name built again below, and
        // a common name has a great many.
        if (sample.size() < 2000) sample.push_back({page, cell});
    });
    const auto& built = Built(c.gender);
    const auto it = built.find(FoldKana(c.name));
    // A name that stands nowhere in the windows is still a valid case: the solver must then report
    // no address there.
    const std::set<Address> expected = it == built.end() ? std::set<Address>() : it->second;
    EXPECT_EQ(inWindows, expected) << c.why;
    // Count must agree with the full walk over all pages, not just with the windows.
    EXPECT_EQ(locator.Count(), all);
    // Anywhere, an address found names the name.
    for (const auto& [page, cell] : sample) {
        // Compared without folding, so the built name must match the spelling in the table
        // exactly, the hiragana へ included.
        ASSERT_EQ(FromUtf8(PageNameUtf8(page, c.gender, cell)), std::u16string(c.name))
            << page << ":" << cell;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, WhereTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names may hold only ASCII letters, digits and underscores, so
                             // the kana can't be used; the index keeps the names unique within a
                             // gender.
                             return std::string(GenderName(info.param.gender)) + "_" +
                                    std::to_string(info.index);
                         });

// Names taken from the windows themselves, so each is found at least there.
TEST(Where, EveryNameOfSomePagesInTheWindows) {
    for (const Gender gender : {Gender::Male, Gender::Female, Gender::None}) {
        const auto& built = Built(gender);
        // The pages lie near zero and near both ends of the 32-bit range. They must be inside the
        // windows, or built.at below would throw. The lowest page is written as -2147483647 - 1
        // because 2147483648 doesn't fit an int.
        for (const std::int32_t page : {0, -2147483647 - 1 + 17, 2147483647 - 5}) {
            const PageNames names = BuildPage(page, gender);
            for (std::size_t i = 0; i < names.size(); i += 8) {
                const std::u16string name = FoldKana(names[i].view());
                std::set<Address> found;
                NameLocator(gender, name).ForEachAddress([&](std::int32_t p, int cell) {
                    if (InPageWindow(p)) found.insert({p, cell});
                });
                EXPECT_EQ(found, built.at(name)) << ToUtf8(name);
            }
        }
    }
}

TEST(Where, RomajiFindsEveryKanaWithThatReading) {
    // ジ and ヂ read alike: "ji" finds both spellings' addresses.
    std::uint64_t kana = 0;
    for (const char16_t* spelling : {u"ジジン", u"ジヂン", u"ヂジン", u"ヂヂン"}) {
        // A cell holds one name, so the four spellings share no address and their counts can
        // simply be added.
        kana += NameLocator(Gender::Male, spelling).Count();
    }
    // Without this, a solver that found nothing would pass the comparisons below as 0 == 0.
    EXPECT_GT(kana, 0u);
    EXPECT_EQ(NameLocator(Gender::Male, u"jijin").Count(), kana);
    // Letter case in the reading makes no difference.
    EXPECT_EQ(NameLocator(Gender::Male, u"JiJiN").Count(), kana);
    EXPECT_EQ(NameLocator(Gender::Female, u"Kererushisu").Count(),
              NameLocator(Gender::Female, u"ケレルシス").Count());
    // n' before a vowel: the apostrophe may be typed or not.
    EXPECT_EQ(NameLocator(Gender::Male, u"An'a").Count(),
              NameLocator(Gender::Male, u"Ana").Count());
}

// Sorts the unordered walk into a reference list, then holds the ordered walk and the nearest
// search to it.
TEST(Where, NearestAndPageOrderAgreeWithTheWholeList) {
    const NameLocator locator(Gender::Female, u"ケレルシス");
    std::vector<std::int64_t> keys;
    locator.ForEachAddress(
        [&](std::int32_t page, int cell) { keys.push_back(std::int64_t{page} * 32 + cell); });
    std::sort(keys.begin(), keys.end());
    // The list must be long enough for the small budget and the three neighbours on each side to
    // mean something.
    ASSERT_GT(keys.size(), 20u);
    auto key = [](const CellAddress& a) {
        // Page times 32 plus cell sorts by page, then by cell, also below zero: page -1, cell 31
        // gives -1, just before page 0, cell 0 at 0. It needs 64 bits, as the product overflows
        // 32.
        return std::int64_t{a.page} * 32 + static_cast<std::int64_t>(a.Index());
    };
    // A small memory budget makes it solve range by range.
    std::vector<std::int64_t> ordered;
    locator.ForEachInPageOrder([&](const CellAddress& a) { ordered.push_back(key(a)); }, 64);
    EXPECT_EQ(ordered, keys);

    // At the lowest page nothing can come before, and at the highest only that page's own cells
    // can come after.
    for (const std::int32_t page : {0, -2147483647 - 1, 2147483647, 123456789}) {
        const NearestAddresses near = locator.Nearest(page, 3);
        // The count is that of all addresses, not of the few returned.
        EXPECT_EQ(near.count, keys.size());
        // The search starts at cell 0 of the page, so addresses on the page itself belong to the
        // after side.
        const auto at = std::lower_bound(keys.begin(), keys.end(), std::int64_t{page} * 32);
        const std::vector<std::int64_t> after(at,
                                              at + std::min<std::ptrdiff_t>(3, keys.end() - at));
        // Clipped where the list begins. The before side is also in ascending order, so its
        // nearest address comes last.
        const std::vector<std::int64_t> before(at - std::min<std::ptrdiff_t>(3, at - keys.begin()),
                                               at);
        std::vector<std::int64_t> gotAfter, gotBefore;
        for (const CellAddress& a : near.after) gotAfter.push_back(key(a));
        for (const CellAddress& a : near.before) gotBefore.push_back(key(a));
        EXPECT_EQ(gotAfter, after) << page;
        EXPECT_EQ(gotBefore, before) << page;
    }
}

TEST(Where, TextsThatAreNoNameAnsweredWithoutSolving) {
    struct Bad {
        Gender gender;
        const char16_t* text;
        bool error;  // not a question at all, rather than no address
    };
    // A text that can't be read as a name sets error; one that reads well but fits no name leaves
    // error empty. Both must be impossible and count zero.
    const Bad cases[] = {
        {Gender::Male, u"", true},
        {Gender::Male, u"Ao1", true},
        {Gender::Male, u"アoh", true},
        {Gender::Male, u"ア", false},          // no ending
        {Gender::Female, u"ヴァヴァ", false},  // no such entries
        {Gender::None, u"アアアアア", false},  // five syllables
        {Gender::Male, u"qqq", false},
    };
    for (const Bad& b : cases) {
        const NameLocator locator(b.gender, b.text);
        EXPECT_EQ(!locator.error().empty(), b.error) << ToUtf8(b.text);
        EXPECT_FALSE(locator.possible()) << ToUtf8(b.text);
        EXPECT_EQ(locator.Count(), 0u);
    }
}

// Counts over all 2^32 pages, established once by building every page
// (tools/count_names), which shares nothing with the solver.
TEST(Where, CountsAsPinnedByBuildingEveryPage) {
    // The included file is pasted in as the constructor's argument, so it must hold a string
    // literal. The directive needs a line of its own.
    std::istringstream pins(
#include "name_counts.inc"
    );
    int pinned = 0;
    for (std::string line; std::getline(pins, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string gender, name;
        std::uint64_t count = 0;
        // Fields are split at white space: gender, name, count. A malformed line stops the test
        // rather than being skipped.
        ASSERT_TRUE(fields >> gender >> name >> count) << line;
        const std::optional<Gender> g = ParseGender(gender);
        ASSERT_TRUE(g.has_value()) << line;
        EXPECT_EQ(NameLocator(*g, FromUtf8(name)).Count(), count) << line;
        ++pinned;
    }
    // An empty list of pins would otherwise pass without checking anything.
    EXPECT_GE(pinned, 3);
}

TEST(Where, DrawnIndicesBuildTheSameNames) {
    for (const Gender gender : {Gender::Male, Gender::Female, Gender::None}) {
        const GenderTables& t = TablesOf(gender);
        // Both generators start from the same seed and advance separately, one through DrawName
        // and one through MakeName.
        std::uint32_t a = 987654321u, b = a;
        for (int i = 0; i < 20000; ++i) {
            const DrawnName d = DrawName(t, &a);
            std::u16string text;
            for (int e = 0; e < d.count; ++e) {
                // The table is asked for at each position, since it depends on the drawn name as
                // well as on the position.
                text += TableAt(t, d, e).kana[static_cast<std::size_t>(d.entries[e])];
            }
            ASSERT_EQ(text, FoldKana(MakeName(gender, &b).view()));
            // Equal states show that both used up the same random numbers; a difference would
            // shift every later name.
            ASSERT_EQ(a, b);
        }
    }
}

}  // namespace
}  // namespace ludrin
