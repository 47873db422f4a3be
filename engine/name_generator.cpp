// SPDX-License-Identifier: MIT
#include "engine/name_generator.h"

#include <array>

#include "engine/random_sequence.h"
#include "engine/syllable_tables.h"

namespace ludrin {

namespace {

constexpr std::int32_t CountEntries(const char16_t* const* table) {
    std::int32_t count = 0;
    while (table[count] != nullptr) ++count;
    return count;
}

// The builders copy entries from these copies of the tables, packed at
// compile time, so appending a syllable is one fixed-size move.
template <std::size_t N>
constexpr std::array<PackedEntry, N> Pack(const char16_t* const* table) {
    std::array<PackedEntry, N> packed{};
    for (std::size_t i = 0; i < N; ++i) {
        std::uint8_t length = 0;
        while (table[i][length] != u'\0') {
            packed[i].units[length] = table[i][length];
            ++length;
        }
        packed[i].length = length;
    }
    return packed;
}

#define LUDRIN_PACK(table) Pack<static_cast<std::size_t>(CountEntries(table))>(table)
constexpr auto kFemaleEndings = LUDRIN_PACK(FemaleEndings);
constexpr auto kMaleEndings = LUDRIN_PACK(MaleEndings);
constexpr auto kFemaleSyllables = LUDRIN_PACK(FemaleSyllables);
constexpr auto kMaleSyllables = LUDRIN_PACK(MaleSyllables);
constexpr auto kNeutralSyllables = LUDRIN_PACK(NeutralSyllables);
#undef LUDRIN_PACK

// The draws, in order: the syllable count, each syllable, then the ending.
inline NameText Build(std::uint32_t* state, const PackedEntry* syllables,
                      std::int32_t syllableCount, std::int32_t minSyllables,
                      const PackedEntry* endings, std::int32_t endingCount) {
    NameText name;
    const std::int32_t n = ScaleDraw(NextRandomState(state), 3) + minSyllables;
    for (std::int32_t i = 0; i < n; ++i) {
        name.Append(syllables[ScaleDraw(NextRandomState(state), syllableCount)]);
    }
    if (endings != nullptr) name.Append(endings[ScaleDraw(NextRandomState(state), endingCount)]);
    return name;
}

}  // namespace

NameGenerator::NameGenerator()
    : FemaleEndingCount(CountEntries(FemaleEndings)),
      MaleEndingCount(CountEntries(MaleEndings)),
      FemaleSyllableCount(CountEntries(FemaleSyllables)),
      MaleSyllableCount(CountEntries(MaleSyllables)),
      NeutralSyllableCount(CountEntries(NeutralSyllables)) {}

NameText NameGenerator::FemaleName(std::uint32_t* state) const {
    return Build(state, kFemaleSyllables.data(), FemaleSyllableCount, 1, kFemaleEndings.data(),
                 FemaleEndingCount);
}

NameText NameGenerator::MaleName(std::uint32_t* state) const {
    return Build(state, kMaleSyllables.data(), MaleSyllableCount, 1, kMaleEndings.data(),
                 MaleEndingCount);
}

NameText NameGenerator::NeutralName(std::uint32_t* state) const {
    return Build(state, kNeutralSyllables.data(), NeutralSyllableCount, 2, nullptr, 0);
}

NameText NameGenerator::FemaleName() const {
    return FemaleName(&RandomSeed);
}
NameText NameGenerator::MaleName() const {
    return MaleName(&RandomSeed);
}
NameText NameGenerator::NeutralName() const {
    return NeutralName(&RandomSeed);
}

// The tables are constant data, ready before any constructor runs.
const NameGenerator kNameGenerator;

NameText MakeName(Gender gender, std::uint32_t* state) {
    switch (gender) {
        case Gender::Male:
            return kNameGenerator.MaleName(state);
        case Gender::Female:
            return kNameGenerator.FemaleName(state);
        case Gender::None:
            break;
    }
    return kNameGenerator.NeutralName(state);
}

}  // namespace ludrin
