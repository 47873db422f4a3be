// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/name_generator.h"
#include "engine/page.h"
#include "engine/random_sequence.h"
#include "engine/syllable_tables.h"
#include "tests/support/test_text.h"

namespace ludrin {
namespace {

using testing_text::Utf8;

// Draws from the shared RandomSeed, which is set once before the loop. Each name starts from the
// state the one before it left, so the list depends on the order and a longer list begins with the
// same names as a shorter one.
std::vector<std::string> Names(Gender gender, std::int32_t seed, int count) {
    SetRandomSeed(&RandomSeed, seed);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        switch (gender) {
            case Gender::Male:
                names.push_back(Utf8(kNameGenerator.MaleName()));
                break;
            case Gender::Female:
                names.push_back(Utf8(kNameGenerator.FemaleName()));
                break;
            case Gender::None:
                names.push_back(Utf8(kNameGenerator.NeutralName()));
                break;
        }
    }
    return names;
}

struct TableCase {
    const char* name;
    const char16_t* const* table;
    // A pointer to member lets one loop read a different count from kNameGenerator for each table.
    std::int32_t NameGenerator::*count;
    std::int32_t expected;
    const char16_t* last;
};

TEST(SyllableTables, CountsEndsAndEntries) {
    const TableCase cases[] = {
        {"FemaleEndings", FemaleEndings, &NameGenerator::FemaleEndingCount, 79, u"ンヌ"},
        {"MaleEndings", MaleEndings, &NameGenerator::MaleEndingCount, 59, u"ン"},
        {"FemaleSyllables", FemaleSyllables, &NameGenerator::FemaleSyllableCount, 69, u"ン"},
        {"MaleSyllables", MaleSyllables, &NameGenerator::MaleSyllableCount, 144, u"ン"},
        {"NeutralSyllables", NeutralSyllables, &NameGenerator::NeutralSyllableCount, 176, u"ン"},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kNameGenerator.*c.count, c.expected);
        // Each table has a null just past its last entry. Together with the check of the last
        // entry, this catches an entry added or removed without a change to the count.
        EXPECT_EQ(c.table[c.expected], nullptr);
        EXPECT_EQ(std::u16string_view(c.table[c.expected - 1]), c.last);
        for (std::int32_t i = 0; i < c.expected; ++i) {
            const std::u16string_view entry = c.table[i];
            EXPECT_FALSE(entry.empty()) << i;
            // Four characters is the longest an entry may be, and the capacity of a name rests on
            // such limits.
            EXPECT_LE(entry.size(), 4u) << i;
            for (char16_t u : entry) {
                const bool katakana = u >= 0x30A0 && u <= 0x30FF;
                // Hiragana へ is U+3078, outside the katakana block, and looks almost the same as
                // katakana ヘ. It is let through at two places of one table only, so a stray one
                // elsewhere fails.
                const bool hiraganaHe =
                    c.table == NeutralSyllables && (i == 113 || i == 118) && u == 0x3078;
                EXPECT_TRUE(katakana || hiraganaHe) << c.name << "[" << i << "]";
            }
        }
    }
}

TEST(SyllableTables, IrregularEntriesKept) {
    EXPECT_EQ(std::u16string_view(NeutralSyllables[113]), u"\u3078");
    EXPECT_EQ(std::u16string_view(NeutralSyllables[118]), u"\u3078");
    // Repeated entries are part of the table. Dropping one would move every later entry down a
    // place and change the names made from the same seeds.
    EXPECT_EQ(std::u16string_view(FemaleEndings[0]), std::u16string_view(FemaleEndings[6]));
    EXPECT_EQ(std::u16string_view(NeutralSyllables[149]), u"ビュ");
    EXPECT_EQ(std::u16string_view(NeutralSyllables[150]), u"ビェ");
    // Entries 40 to 44 come again as 65 to 69.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(std::u16string_view(MaleSyllables[40 + i]),
                  std::u16string_view(MaleSyllables[65 + i]));
    }
}

struct PageCase {
    Gender gender;
    std::int32_t seed;
    std::vector<std::string> first;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PageCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << "gender " << static_cast<int>(c.gender) << " seed " << c.seed;
}

class WorkedExamples : public ::testing::TestWithParam<PageCase> {};

TEST_P(WorkedExamples, FirstNamesOfThePage) {
    const PageCase& c = GetParam();
    // The number of names drawn follows the length of the expected list, so a case may list more
    // or fewer than four.
    EXPECT_EQ(Names(c.gender, c.seed, static_cast<int>(c.first.size())), c.first);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, WorkedExamples,
    ::testing::Values(PageCase{Gender::Male, 0, {"アオ", "サユモソン", "メシニー", "ザカーン"}},
                      PageCase{Gender::Female, 0, {"アイ", "ケレルシス", "リケノン", "セイサ"}},
                      PageCase{Gender::None, 0, {"アカ", "ゲミモジェ", "メゴフ", "シコ"}},
                      PageCase{
                          Gender::Male, 1, {"キャブン", "ユマル", "ジェメキー", "ゼザカーン"}}));

TEST(NameBuilders, TraceOfTheFirstMaleName) {
    SetRandomSeed(&RandomSeed, 0);
    EXPECT_EQ(kNameGenerator.MaleName(), u"アオ");
    // The exact state also catches a draw too many or too few that happens to leave the name
    // itself right.
    EXPECT_EQ(RandomSeed, 475628535u);  // n, one syllable, one ending: three draws
}

// Seed 0's first draw leaves the state at 1, so pages 0 and 1 meet again at a
// name boundary and agree from the fifth name on, for every builder.
TEST(NameBuilders, SeedsZeroAndOneMeetAtRowTwo) {
    for (Gender g : {Gender::Male, Gender::Female, Gender::None}) {
        const auto zero = Names(g, 0, 32);
        const auto one = Names(g, 1, 32);
        EXPECT_NE(zero[0], one[0]);
        // To meet at this boundary, seed 0 must have made one draw more than seed 1 over the first
        // four names. The remaining 28 names are then compared in full.
        EXPECT_EQ(std::vector(zero.begin() + 4, zero.end()),
                  std::vector(one.begin() + 4, one.end()))
            << static_cast<int>(g);
    }
}

// Over many states every builder makes 3 to 5 draws, each draw after the
// first adds at least one character, and the name stays within capacity.
TEST(NameBuilders, ShapesAndDrawCountsOverManySeeds) {
    for (Gender g : {Gender::Male, Gender::Female, Gender::None}) {
        std::uint32_t state = 0;
        for (std::uint32_t seed = 0; seed < 200000; ++seed) {
            state = seed * 2654435761u;
            const std::uint32_t before = state;
            const NameText name = MakeName(g, &state);
            int draws = 0;
            // The builder does not report its draws, so they are counted by stepping a copy of the
            // old state until it reaches the new one. The cap of 6 ends the loop if it never does,
            // and then the upper limit of 5 below fails.
            for (std::uint32_t s = before; s != state && draws < 6; ++draws) NextRandomState(&s);
            ASSERT_GE(draws, 3);
            ASSERT_LE(draws, 5);
            // The first draw only settles how many parts follow, so it adds no text: three draws
            // must give at least two characters.
            ASSERT_GE(name.size(), static_cast<std::size_t>(draws - 1));
            ASSERT_LE(name.size(), NameText::kCapacity);
            // A zero character inside the view would mean that the size counts room that was never
            // filled.
            ASSERT_EQ(name.view().find(u'\0'), std::u16string_view::npos);
        }
    }
}

TEST(NameBuilders, LongestPossibleNameFits) {
    // Three two-character male syllables and a four-character ending; find a
    // state that gives one to prove the capacity is reached, not exceeded.
    bool found = false;
    for (std::uint32_t seed = 0; seed < 3000000 && !found; ++seed) {
        std::uint32_t state = seed;
        // The test is for equality, since a capacity larger than any name needs would go unnoticed
        // by an upper limit alone. Three times two plus four makes ten characters.
        found = kNameGenerator.MaleName(&state).size() == NameText::kCapacity;
    }
    EXPECT_TRUE(found);
}

// One name of a page, built alone, is the page's own name at that cell, in
// every gender, at every cell, across the 32-bit wrap and over many pages.
TEST(NameBuilders, OneNameOfAPageIsThePagesName) {
    // The lowest page is written as a subtraction because 2147483648 does not fit a 32-bit int, so
    // it cannot simply be negated.
    std::vector<std::int32_t> pages = {0, 1, -1, 12, 2147483647, -2147483647 - 1};
    for (std::uint32_t n = 0; n < 2000; ++n) {
        // The product wraps modulo 2^32 and the cast makes about half of the pages negative, so
        // the sample covers both signs.
        pages.push_back(static_cast<std::int32_t>(n * 2654435761u));
    }
    for (Gender g : {Gender::Male, Gender::Female, Gender::None}) {
        for (const std::int32_t page : pages) {
            const PageNames names = BuildPage(page, g);
            for (int index = 0; index < kNamesPerPage; ++index) {
                // A name takes 3 to 5 draws, so where one starts depends on all the names before
                // it. Checking every index shows that the lone builder skips the right number of
                // draws.
                ASSERT_EQ(PageNameUtf8(page, g, index), Utf8(names[index].view()))
                    << "page " << page << ", name " << index;
            }
        }
    }
}

}  // namespace
}  // namespace ludrin
