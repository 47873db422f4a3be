// SPDX-License-Identifier: MIT
// Patterns of sound and length: what a name matches, what cannot match at
// all, and the next or previous page with a match against a plain scan.
#include "engine/name_pattern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/name_entries.h"
#include "engine/page.h"
#include "engine/page_text.h"
#include "engine/utf8.h"
#include "tests/support/page_windows.h"

namespace ludrin {
namespace {

// Checks the matcher from small facts up to searches over pages. Fixed tables first settle how
// kana are counted, which names a pattern takes and which patterns are refused with a reason. The
// answer for a single name, Matches, then serves as the yardstick for MatchPage, and MatchPage in
// turn serves as the yardstick for FindPage by way of ScanForPage. A mistake in an early test
// therefore weakens what the later ones prove.
TEST(Morae, SmallKanaJoinTheKanaBefore) {
    struct Case {
        const char16_t* name;
        int morae;
    };
    // A small kana adds nothing when it has a kana to join, while ン, ッ and ー each count as one. So
    // クァクァクァタイガー is three for the クァ and four for タ, イ, ガ, ー: seven. A small ィ with nothing before
    // it still counts as one.
    const Case cases[] = {
        {u"アオ", 2},   {u"キャブン", 3}, {u"ジェメキー", 4},
        {u"ウァイ", 2}, {u"ニャ", 1},     {u"ッタ", 2},
        {u"カーン", 3}, {u"へホ", 2},     {u"クァクァクァタイガー", 7},
        {u"ィ", 1},     {u"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CountMorae(c.name), c.morae) << ToUtf8(c.name);
}

// The pattern's values stand in the order starts, ends, contains, fewest morae, most morae, whole
// name. An empty text or a zero bound asks for nothing.
struct MatchCase {
    Gender gender;
    NamePattern pattern;
    const char16_t* name;
    bool matches;
};

TEST(NamePattern, MatchesByKindMoraeAndReading) {
    // サユモソン has five morae, so 5 to 5 takes it, while "6 or more" (6, 0) and "4 or fewer" (0, 4)
    // do not. Kana are compared with the written name and Latin letters with its reading, which is
    // why キ begins キャブン but "ki" does not. Capitals make no difference, and "na" finds the n'a of
    // アンアン without its apostrophe.
    const MatchCase cases[] = {
        {Gender::Male, {u"サ", u"", u"", 0, 0, u""}, u"サユモソン", true},
        {Gender::Male, {u"ユ", u"", u"", 0, 0, u""}, u"サユモソン", false},
        {Gender::Male, {u"", u"ソン", u"", 0, 0, u""}, u"サユモソン", true},
        {Gender::Male, {u"", u"", u"ユモ", 0, 0, u""}, u"サユモソン", true},
        {Gender::Male, {u"", u"", u"モユ", 0, 0, u""}, u"サユモソン", false},
        {Gender::Male, {u"", u"", u"", 5, 5, u""}, u"サユモソン", true},
        {Gender::Male, {u"", u"", u"", 6, 0, u""}, u"サユモソン", false},
        {Gender::Male, {u"", u"", u"", 0, 4, u""}, u"サユモソン", false},
        {Gender::Male, {u"", u"", u"", 3, 3, u""}, u"キャブン", true},  // キャ is one mora
        {Gender::Male, {u"キ", u"", u"", 0, 0, u""}, u"キャブン", true},
        {Gender::Male, {u"sa", u"", u"", 0, 0, u""}, u"サユモソン", true},
        {Gender::Male, {u"SAYU", u"son", u"mo", 0, 0, u""}, u"サユモソン", true},
        {Gender::Male, {u"kya", u"", u"", 0, 0, u""}, u"キャブン", true},
        {Gender::Male, {u"ki", u"", u"", 0, 0, u""}, u"キャブン", false},  // reads kya
        {Gender::Male, {u"", u"", u"n'a", 0, 0, u""}, u"アンアン", true},
        {Gender::Male, {u"", u"", u"na", 0, 0, u""}, u"アンアン", true},
        {Gender::Female, {u"ケ", u"ス", u"", 5, 5, u""}, u"ケレルシス", true},
        {Gender::Female, {u"", u"su", u"", 0, 0, u""}, u"ケレルシス", true},
        {Gender::None,
         {u"ヘ", u"", u"", 0, 0, u""},
         u"へホ",
         true},  // katakana ヘ finds hiragana へ
        {Gender::None, {u"へ", u"", u"", 0, 0, u""}, u"へホ", true},
        {Gender::None, {u"he", u"", u"", 0, 0, u""}, u"へホ", true},
        // A whole name: nothing before it or after it.
        {Gender::Male, {u"", u"", u"", 0, 0, u"サユモソン"}, u"サユモソン", true},
        {Gender::Male, {u"", u"", u"", 0, 0, u"sayumoson"}, u"サユモソン", true},
        {Gender::Male, {u"", u"", u"", 0, 0, u"ユモソン"}, u"サユモソン", false},
        {Gender::Male, {u"", u"", u"", 0, 0, u"kyabun"}, u"キャブン", true},
        {Gender::Male, {u"", u"", u"", 0, 0, u"kyabun"}, u"キャブンン", false},
        {Gender::None, {u"", u"", u"", 0, 0, u"ヘホ"}, u"へホ", true},
    };
    for (const MatchCase& c : cases) {
        const NameMatcher m(c.gender, c.pattern);
        // A pattern that misses its name must still be Ready, so a false below comes from the
        // comparison and not from a refusal.
        ASSERT_EQ(m.status(), NameMatcher::Status::Ready) << static_cast<int>(m.refusal().kind);
        EXPECT_EQ(m.Matches(c.name), c.matches)
            << ToUtf8(c.name) << " " << ToUtf8(c.pattern.startsWith) << "|"
            << ToUtf8(c.pattern.endsWith) << "|" << ToUtf8(c.pattern.contains) << "|"
            << ToUtf8(c.pattern.exactly);
    }
}

TEST(NamePattern, ImpossibleAndBadPatternsAreToldAtOnce) {
    using S = NameMatcher::Status;
    struct Case {
        Gender gender;
        NamePattern pattern;
        S status;
    };
    // BadText is for a question that makes no sense, such as a range of 5 to 3 or a digit in the
    // text. Impossible is for a well-formed one that the tables or the lengths rule out: アアアア
    // alone takes four morae where at most three are allowed. The Ready rows hold the other side
    // of the line, as with 7 morae against 8 for male names.
    const Case cases[] = {
        {Gender::Male, {}, S::Empty},
        {Gender::Male, {u"", u"", u"", 5, 3, u""}, S::BadText},
        {Gender::Male, {u"sa1", u"", u"", 0, 0, u""}, S::BadText},
        {Gender::Male, {u"", u"", u"A-B", 0, 0, u""}, S::BadText},
        {Gender::Male, {u"ヴ", u"", u"", 0, 0, u""}, S::Impossible},  // no male entry holds ヴ
        {Gender::Female, {u"", u"", u"ヂ", 0, 0, u""}, S::Impossible},
        {Gender::Male, {u"", u"", u"", 1, 1, u""}, S::Impossible},    // every name has two morae
        {Gender::None, {u"", u"", u"", 9, 0, u""}, S::Impossible},    // four syllables at most
        {Gender::Male, {u"", u"", u"lq", 0, 0, u""}, S::Impossible},  // no reading has l
        {Gender::Male, {u"ン", u"", u"", 0, 0, u""}, S::Ready},
        {Gender::Female, {u"ッ", u"", u"", 0, 0, u""}, S::Impossible},      // ッ only in endings
        {Gender::Female, {u"", u"ウ", u"", 0, 0, u""}, S::Impossible},      // no ending ends in ウ
        {Gender::Male, {u"", u"", u"アアアア", 0, 3, u""}, S::Impossible},  // longer than asked
        {Gender::Male, {u"", u"", u"", 7, 7, u""}, S::Ready},
        {Gender::Male, {u"", u"", u"", 8, 0, u""}, S::Impossible},
    };
    for (const Case& c : cases) {
        const NameMatcher m(c.gender, c.pattern);
        EXPECT_EQ(m.status(), c.status)
            << ToUtf8(c.pattern.startsWith) << "|" << ToUtf8(c.pattern.contains) << " "
            << static_cast<int>(m.refusal().kind);
        // Each refused pattern must also say why, since the caller has only the refusal to explain
        // it with.
        if (c.status != S::Ready) {
            EXPECT_NE(m.refusal().kind, NameMatcher::Refusal::Kind::None);
            EXPECT_EQ(m.FindPage(0, true), std::nullopt);  // at once, no scan
        }
    }
    // These limits are what the morae rows above run into: 1 lies below the male minimum, 8 above
    // the male maximum, and 9 above the neutral maximum of 4.
    EXPECT_EQ(NameMatcher::MinMorae(Gender::Male), 2);
    EXPECT_EQ(NameMatcher::MaxMorae(Gender::Male), 7);
    EXPECT_EQ(NameMatcher::MinMorae(Gender::None), 2);
    EXPECT_EQ(NameMatcher::MaxMorae(Gender::None), 4);
}

// Patterns tried on real pages; the page's marks come from the drawn
// entries, the expectation from the built names.
const struct PageCase {
    Gender gender;
    NamePattern pattern;
} kPageCases[] = {
    {Gender::Male, {u"サ", u"", u"", 0, 0, u""}},
    {Gender::Male, {u"", u"ン", u"", 3, 4, u""}},
    {Gender::Male, {u"", u"", u"ャ", 0, 0, u""}},
    {Gender::Male, {u"tsu", u"", u"", 0, 0, u""}},
    {Gender::Male, {u"", u"", u"kku", 0, 0, u""}},
    {Gender::Female, {u"", u"", u"", 6, 6, u""}},
    {Gender::Female, {u"shi", u"ra", u"", 0, 0, u""}},
    {Gender::Female, {u"", u"ン", u"", 0, 0, u""}},
    {Gender::None, {u"ヘ", u"", u"", 0, 0, u""}},
    {Gender::None, {u"", u"", u"n'y", 0, 0, u""}},
    {Gender::None, {u"キャ", u"", u"ュ", 4, 4, u""}},
    // Texts across entries, and ones that overlap themselves: "nnu" in
    // ン+ンヌ's "nnnu" is found only by going on from the "n" already read.
    {Gender::Male, {u"", u"", u"shishi", 0, 0, u""}},
    {Gender::Female, {u"", u"", u"nnu", 0, 0, u""}},
    {Gender::Male, {u"", u"", u"ジジ", 0, 0, u""}},
    {Gender::Female, {u"", u"rushisu", u"", 0, 0, u""}},
    {Gender::Female, {u"", u"ルシス", u"", 0, 0, u""}},
    {Gender::Female, {u"", u"", u"", 0, 0, u"ai"}},
    {Gender::None, {u"", u"", u"", 0, 0, u"アカ"}},
};

// Two routes to one answer: the marks for a page as a whole, and Matches asked of each finished
// name on it.
TEST(NamePattern, PageMarksAgreeWithTheBuiltNames) {
    for (const PageCase& c : kPageCases) {
        const NameMatcher m(c.gender, c.pattern);
        ASSERT_EQ(m.status(), NameMatcher::Status::Ready) << static_cast<int>(m.refusal().kind);
        int marked = 0;
        // Pages are signed, so the 3000 tried lie on both sides of 0.
        for (std::int32_t page = -1500; page < 1500; ++page) {
            const PageNames names = BuildPage(page, c.gender);
            const auto marks = m.MatchPage(page);
            for (std::size_t i = 0; i < names.size(); ++i) {
                // Mark i belongs to name i, so the order within the page is held as well as the
                // result. The first difference ends the test, as a systematic one would otherwise
                // be reported thousands of times.
                ASSERT_EQ(marks[i], m.Matches(names[i].view())) << page << " " << i;
                marked += marks[i];
            }
        }
        // Without a single mark the two routes would agree on nothing but misses, and the case
        // would prove little.
        EXPECT_GT(marked, 0);
    }
}

// Steps before it looks, so the page it starts from is not reported even if it holds a match.
// Gives up with nullopt after limit pages.
std::optional<std::int32_t> ScanForPage(const NameMatcher& m, std::int32_t page, bool forward,
                                        int limit) {
    for (int n = 0; n < limit; ++n) {
        page = forward ? NextPage(page) : PreviousPage(page);
        for (const bool mark : m.MatchPage(page)) {
            if (mark) return page;
        }
    }
    return std::nullopt;
}

TEST(NamePattern, NextAndPreviousPageAsAPlainScanIncludingTheWrap) {
    // Rare enough that a search from just before the wrap crosses it.
    const NameMatcher rare(Gender::Male, {u"クァクァ", u"", u"", 0, 0, u""});
    const NameMatcher common(Gender::Female, {u"", u"ス", u"", 0, 0, u""});
    ASSERT_EQ(rare.status(), NameMatcher::Status::Ready);
    bool crossed = false;
    for (const NameMatcher* m : {&rare, &common}) {
        // The start pages are 0 and the last two at either end of the range. The lowest is written
        // as -2147483647 - 1 because 2147483648 does not fit an int, and the list needs one type
        // throughout.
        for (const std::int32_t from : {0, 2147483647, 2147483646, -2147483647 - 1, -2147483647}) {
            for (const bool forward : {true, false}) {
                const auto expected = ScanForPage(*m, from, forward, 1 << 20);
                // The scan gives up after 1 << 20 pages. Requiring a result keeps two empty
                // answers from passing as agreement.
                ASSERT_TRUE(expected.has_value());
                EXPECT_EQ(m->FindPage(from, forward), expected) << from << forward;
                // Going forward, a result below the start can only come from passing the highest
                // page and going on at the lowest; backwards it is the reverse.
                crossed = crossed || (forward ? *expected < from : *expected > from);
            }
        }
    }
    EXPECT_TRUE(crossed);

    // Searched in small steps, each going on where the last stopped, the
    // same page is found, and the pages counted add up to the distance.
    for (const bool forward : {true, false}) {
        // Only 47 pages below the highest, so a forward search soon reaches the wrap.
        const std::int32_t from = 2147483600;
        const auto expected = rare.FindPage(from, forward);
        ASSERT_TRUE(expected.has_value());
        const auto s = testing::SearchInSteps(rare, from, forward, 997);
        EXPECT_EQ(s.found, expected);
        EXPECT_EQ(s.at, *expected);
        // Unsigned subtraction gives the distance across the wrap too. If the match were page
        // -2147483600, it would read as 2147483696, and taking away 2147483600 leaves 96: 47 pages
        // to the top, one to the lowest page and 48 more. In signed arithmetic the difference
        // would overflow.
        EXPECT_EQ(s.pages, forward ? static_cast<std::uint32_t>(*expected) - 2147483600u
                                   : 2147483600u - static_cast<std::uint32_t>(*expected));
    }
}

TEST(NamePattern, TextsLongerThanAnyNameMatchNothing) {
    // Plain letters with no morae bound, so the text is accepted as Ready and the length has to be
    // coped with during the search itself.
    const std::u16string sixty(60, u'a');  // no reading is half as long
    // The same long text goes into each of the four text parts in turn.
    for (const NamePattern& pattern : {
             NamePattern{sixty, u"", u"", 0, 0, u""},
             NamePattern{u"", sixty, u"", 0, 0, u""},
             NamePattern{u"", u"", sixty, 0, 0, u""},
             NamePattern{u"", u"", u"", 0, 0, sixty},
         }) {
        const NameMatcher m(Gender::Male, pattern);
        ASSERT_EQ(m.status(), NameMatcher::Status::Ready);
        // The limit of 20000 pages keeps the search short, as there is no match to end it.
        EXPECT_EQ(m.FindPageWithin(0, true, 20000).found, std::nullopt);
    }
}

TEST(NamePattern, StopsWhenAsked) {
    // Names that fit do exist, クァクァクァタイガー among them, so an empty answer here comes from the stop
    // flag and not from a lack of matches.
    const NameMatcher never(Gender::Male, {u"クァクァクァ", u"タイガー", u"", 0, 0, u""});
    // Set before the search begins, so the outcome does not depend on timing between threads.
    std::atomic<bool> stop{true};
    EXPECT_EQ(never.FindPage(0, true, &stop), std::nullopt);
}

}  // namespace
}  // namespace ludrin
