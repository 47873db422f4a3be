// SPDX-License-Identifier: MIT
#include "ui/core/name_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "engine/page.h"
#include "engine/romaji.h"
#include "tests/support/widest_readings.h"
#include "ui/core/copy_text.h"
#include "ui/core/grid_actions.h"

namespace ludrin {
namespace {

// Checks how a name becomes what users see and copy, how the choice between kana and readings is
// stored, and how wide readings can get. Cells go through FaceOf, ranges of names through
// CopyText, and the stored choice through ReadStoredReadingsShown. The last test compares the
// readings of thousands of built names with a bound taken from a few candidates.
TEST(NameView, CellShowsTheNameOrItsReadingWithTheKanaInTheHint) {
    const NameCell cell = MakeNameCell(u"サユモソン", {0, 1, 0});
    const struct {
        NameCell cell;
        bool readings;
        std::u16string_view text, shownHint;
    } cases[] = {
        {cell, false, u"サユモソン", u"Sayumoson \u2014 0:B1"},
        {cell, true, u"Sayumoson", u"サユモソン (Sayumoson) \u2014 0:B1"},
        {{u"キャッツ", u"Kyattsu", u""}, true, u"Kyattsu", u"キャッツ (Kyattsu)"},  // no address
        {MakeNameCell(u"", {0, 0, 0}), true, u"", u""},                             // an empty cell
        {{}, false, u"", u""},
    };
    // A cell without an address loses the dash along with it, and an empty name has no hint even
    // when its address is real.
    for (const auto& c : cases) {
        const CellFace face = FaceOf(c.cell, c.readings);
        EXPECT_EQ(face.text, c.text);
        EXPECT_EQ(face.hint, c.shownHint);
    }
}

TEST(NameView, ReadingsAreShownByDefaultOnlyOutsideJapanese) {
    EXPECT_FALSE(ReadingsShownByDefault(true));
    EXPECT_TRUE(ReadingsShownByDefault(false));
}

TEST(NameView, StoredChoiceReadsBackAndWhatDoesNotReadIsLeftAlone) {
    const struct {
        std::optional<std::u16string_view> stored;
        bool japanese, shown, writable;
    } cases[] = {
        {std::nullopt, true, false, true}, {std::nullopt, false, true, true},
        {u"1", true, true, true},          {u"0", false, false, true},
        {u"true", true, false, false},     {u"", false, true, false},
        {u"1 ", true, false, false},       {u"10", false, true, false},
    };
    // Nothing stored and a text that does not read both fall back to the language's default, but
    // only the first may be written over. The whole text must be 1 or 0, so "1 " and "10" do not
    // read.
    for (const auto& c : cases) {
        const ReadingsChoice choice = ReadStoredReadingsShown(c.stored, c.japanese);
        EXPECT_EQ(choice.shown, c.shown) << c.japanese;
        EXPECT_EQ(choice.writable, c.writable) << c.japanese;
    }
    for (const bool shown : {false, true}) {
        EXPECT_EQ(ReadStoredReadingsShown(StoredReadingsShown(shown), !shown).shown, shown);
    }
}

TEST(NameView, CopyGivesWhatTheGridShowsAndWithReadingsBoth) {
    const std::u16string cells[2][2] = {{u"アオ", u"サユモソン"}, {u"メシニー", u""}};
    // CopyText asks for column then row, while the array is indexed by row first.
    const auto cell = [&](int column, int row) { return cells[row][column]; };
    // The last two flags are copying with readings and showing readings in the grid. Tabs stand
    // between columns and the line end between rows, with none after the last; an empty cell keeps
    // its tab, so the second row ends in one.
    EXPECT_EQ(CopyText({0, 0, 1, 1}, cell, u"\n", false, true), u"Ao\tSayumoson\nMeshinii\t");
    EXPECT_EQ(CopyText({0, 0, 1, 1}, cell, u"\n", true, true),
              u"アオ (Ao)\tサユモソン (Sayumoson)\nメシニー (Meshinii)\t");
    EXPECT_EQ(CopyText({1, 0, 1, 0}, cell, u"\n", false, false), u"サユモソン");
}

// The windows' fit tests measure only each gender's widest candidates; they
// hold for every name only if no reading is wider than its candidates' bound.
// Checked over built pages with two measures: letters counted, and letters
// of very different widths, as a proportional font has them.
TEST(NameView, WidestCandidatesBoundTheReadingsOfBuiltPages) {
    const auto letters = [](std::u16string_view text) { return double(text.size()); };
    // In whole units, so the sum is exact whatever order it is taken in.
    const auto proportional = [](std::u16string_view text) {
        int w = 0;
        for (const char16_t c : text) {
            // The order of the tests matters: the apostrophe sorts before 'a' and would otherwise
            // count as a capital. "Kimi" comes to 23 + 9 + 31 + 9 = 72.
            w += c == u'm' || c == u'w' ? 31 : c == u'i' || c == u'\'' ? 9 : c < u'a' ? 23 : 17;
        }
        return double(w);
    };
    for (const Gender gender : {Gender::Male, Gender::Female, Gender::None}) {
        for (const auto& width : {std::function<double(std::u16string_view)>(letters),
                                  std::function<double(std::u16string_view)>(proportional)}) {
            double bound = 0;
            for (const auto& widest : testing_readings::WidestNames(gender, width)) {
                bound = std::max(bound, width(widest.bound));
                // Each candidate must fit its own bound before the largest of them is held against
                // the built pages.
                EXPECT_LE(width(testing_readings::Widen(Romanize(widest.kana))),
                          width(widest.bound));
            }
            double widestBuilt = 0;
            for (std::int32_t page = -2000; page < 2000; ++page) {
                for (const NameText& name : BuildPage(page, gender)) {
                    // Built readings are widened as the candidates' are, so the two widths can be
                    // compared.
                    widestBuilt =
                        std::max(widestBuilt, width(testing_readings::Widen(Romanize(name))));
                }
            }
            EXPECT_LE(widestBuilt, bound) << static_cast<int>(gender);
            // Without a lower limit, a bound far too wide would pass the check above.
            EXPECT_GT(widestBuilt, bound * 0.7) << static_cast<int>(gender);  // and near it
        }
    }
}

}  // namespace
}  // namespace ludrin
