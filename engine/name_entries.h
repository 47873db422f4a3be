// SPDX-License-Identifier: MIT
// The builders' draws seen as table indices, for the finders: which table
// each draw picks from, the entries' texts and readings, and the sequence
// stepped any number of draws either way.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/name_generator.h"
#include "engine/random_sequence.h"

namespace ludrin {

// The inverse of the multiplier mod 2^32, so the sequence runs backwards:
// s = (s' - 1) * kInverseMultiplier.
inline constexpr std::uint32_t kInverseMultiplier = [] {
    std::uint32_t x = kRandomMultiplier;  // Newton's iteration doubles the good bits
    for (int i = 0; i < 5; ++i) x *= 2u - kRandomMultiplier * x;
    return x;
}();
static_assert(kInverseMultiplier * kRandomMultiplier == 1u);

inline std::uint32_t PreviousRandomState(std::uint32_t state) {
    return (state - 1u) * kInverseMultiplier;
}

// One table the draws pick from: entries by index.
struct EntryTable {
    std::vector<std::u16string> kana;  // as in the table, hiragana folded to katakana
    std::vector<std::string> reading;  // rōmaji, lower case, without apostrophes
    std::vector<std::uint8_t> morae;
    std::int32_t size() const { return static_cast<std::int32_t>(kana.size()); }
};

// A gender's builder: a count draw, `syllables` drawn `minSyllables` to
// minSyllables + 2 times, then one ending when the gender has them.
struct GenderTables {
    EntryTable syllables;
    EntryTable endings;  // empty for Gender::None
    int minSyllables = 1;
    bool hasEnding() const { return endings.size() != 0; }
};

const GenderTables& TablesOf(Gender gender);

// The fewest and the most morae a name of the gender can have.
int MinMorae(Gender gender);
int MaxMorae(Gender gender);

// The most draws one name takes: the count, three syllables and an ending
// (or four syllables).
inline constexpr int kMaxDraws = 5;

// One name as the indices it drew; `entries` holds the syllables and the
// ending in order, `count` of them.
struct DrawnName {
    int count = 0;
    std::array<std::int16_t, kMaxDraws - 1> entries{};
};

// Draws exactly as MakeName does, keeping indices instead of text.
inline DrawnName DrawName(const GenderTables& t, std::uint32_t* state) {
    DrawnName d;
    const int n = ScaleDraw(NextRandomState(state), 3) + t.minSyllables;
    const std::int32_t ks = t.syllables.size();
    for (int i = 0; i < n; ++i) {
        d.entries[d.count++] = static_cast<std::int16_t>(ScaleDraw(NextRandomState(state), ks));
    }
    if (t.hasEnding()) {
        d.entries[d.count++] =
            static_cast<std::int16_t>(ScaleDraw(NextRandomState(state), t.endings.size()));
    }
    return d;
}

inline const EntryTable& TableAt(const GenderTables& t, const DrawnName& d, int i) {
    return t.hasEnding() && i == d.count - 1 ? t.endings : t.syllables;
}

// Hiragana read as the katakana it pairs with: the tables hold hiragana へ
// among katakana, and a user types either.
char16_t FoldKana(char16_t c);
std::u16string FoldKana(std::u16string_view text);

// A name's length in morae: each kana one, except that small ャュョァィゥェォ
// join the kana before; ー, ッ and ン count one each.
int CountMorae(std::u16string_view name);

// Rōmaji as compared: lower case, the apostrophe of n' left out. Empty when
// the text holds anything but ASCII letters and apostrophes.
std::string NormalizeRomaji(std::string_view text);

// Whether every character is kana (katakana, hiragana or ー).
bool IsKanaText(std::u16string_view text);

}  // namespace ludrin
