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

// The same entries as UTF-8, for output that goes straight to bytes. Every
// character of the tables is in the Basic Multilingual Plane, so each takes
// one to three bytes.
struct PackedUtf8Entry {
    char bytes[kMaxEntryUtf8];
    std::uint8_t length;
};

template <std::size_t N>
constexpr std::array<PackedUtf8Entry, N> PackUtf8(const char16_t* const* table) {
    std::array<PackedUtf8Entry, N> packed{};
    for (std::size_t i = 0; i < N; ++i) {
        std::uint8_t length = 0;
        for (const char16_t* u = table[i]; *u != u'\0'; ++u) {
            const char16_t c = *u;
            if (c < 0x80) {
                packed[i].bytes[length++] = static_cast<char>(c);
            } else if (c < 0x800) {
                packed[i].bytes[length++] = static_cast<char>(0xC0 | (c >> 6));
                packed[i].bytes[length++] = static_cast<char>(0x80 | (c & 0x3F));
            } else {
                packed[i].bytes[length++] = static_cast<char>(0xE0 | (c >> 12));
                packed[i].bytes[length++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                packed[i].bytes[length++] = static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        packed[i].length = length;
    }
    return packed;
}

// Each table in both forms, as objects of their own: a program that writes
// no UTF-8 names carries no UTF-8 copies.
#define LUDRIN_PACK(name, table)                                                      \
    constexpr auto name = Pack<static_cast<std::size_t>(CountEntries(table))>(table); \
    constexpr auto name##Utf8 = PackUtf8<static_cast<std::size_t>(CountEntries(table))>(table);
LUDRIN_PACK(kFemaleEndings, FemaleEndings)
LUDRIN_PACK(kMaleEndings, MaleEndings)
LUDRIN_PACK(kFemaleSyllables, FemaleSyllables)
LUDRIN_PACK(kMaleSyllables, MaleSyllables)
LUDRIN_PACK(kNeutralSyllables, NeutralSyllables)
#undef LUDRIN_PACK

// Writes UTF-8 entries at a cursor: every byte of the entry's slot is copied
// in one move, only `length` of them count.
struct Utf8Cursor {
    char* at;
    void Append(const PackedUtf8Entry& entry) {
        std::memcpy(at, entry.bytes, sizeof entry.bytes);
        at += entry.length;
    }
};

// The draws, in order: the syllable count, each syllable, then the ending.
// One definition for both forms, so UTF-16 and UTF-8 names cannot differ.
template <typename Entry, typename Out>
inline void Build(std::uint32_t* state, const Entry* syllables, std::int32_t syllableCount,
                  std::int32_t minSyllables, const Entry* endings, std::int32_t endingCount,
                  Out& out) {
    const std::int32_t n = ScaleDraw(NextRandomState(state), 3) + minSyllables;
    for (std::int32_t i = 0; i < n; ++i) {
        out.Append(syllables[ScaleDraw(NextRandomState(state), syllableCount)]);
    }
    if (endings != nullptr) out.Append(endings[ScaleDraw(NextRandomState(state), endingCount)]);
}

// Takes the entries and keeps nothing: for drawing past a name.
struct Discard {
    template <typename Entry>
    void Append(const Entry&) {}
};

template <typename Entry>
inline NameText Build(std::uint32_t* state, const Entry* syllables, std::int32_t syllableCount,
                      std::int32_t minSyllables, const Entry* endings, std::int32_t endingCount) {
    NameText name;
    Build(state, syllables, syllableCount, minSyllables, endings, endingCount, name);
    return name;
}

}  // namespace

// Counted at compile time, so the tables' original text is needed only
// there: the program carries the packed copies alone.
template <std::size_t N>
constexpr std::int32_t EntryCount(const std::array<PackedEntry, N>&) {
    return static_cast<std::int32_t>(N);
}

NameGenerator::NameGenerator()
    : FemaleEndingCount(EntryCount(kFemaleEndings)),
      MaleEndingCount(EntryCount(kMaleEndings)),
      FemaleSyllableCount(EntryCount(kFemaleSyllables)),
      MaleSyllableCount(EntryCount(kMaleSyllables)),
      NeutralSyllableCount(EntryCount(kNeutralSyllables)) {}

NameText NameGenerator::FemaleName(std::uint32_t* state) const {
    return Build(state, kFemaleSyllables.data(), FemaleSyllableCount, 1, kFemaleEndings.data(),
                 FemaleEndingCount);
}

NameText NameGenerator::MaleName(std::uint32_t* state) const {
    return Build(state, kMaleSyllables.data(), MaleSyllableCount, 1, kMaleEndings.data(),
                 MaleEndingCount);
}

NameText NameGenerator::NeutralName(std::uint32_t* state) const {
    return Build(state, kNeutralSyllables.data(), NeutralSyllableCount, 2,
                 static_cast<const PackedEntry*>(nullptr), 0);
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

namespace {

// The five tables in one of their forms.
template <typename Entry>
struct TableSet {
    const Entry* maleSyllables;
    const Entry* maleEndings;
    const Entry* femaleSyllables;
    const Entry* femaleEndings;
    const Entry* neutralSyllables;
};
constexpr TableSet<PackedEntry> kUtf16Tables{kMaleSyllables.data(), kMaleEndings.data(),
                                             kFemaleSyllables.data(), kFemaleEndings.data(),
                                             kNeutralSyllables.data()};
constexpr TableSet<PackedUtf8Entry> kUtf8Tables{
    kMaleSyllablesUtf8.data(), kMaleEndingsUtf8.data(), kFemaleSyllablesUtf8.data(),
    kFemaleEndingsUtf8.data(), kNeutralSyllablesUtf8.data()};

// One gender's builder over the tables in one form (UTF-16 or UTF-8), into
// `out`: the draws are the same whatever is kept of them.
template <typename Entry, typename Out>
void BuildGender(Gender gender, std::uint32_t* state, const TableSet<Entry>& t, Out& out) {
    const NameGenerator& g = kNameGenerator;
    switch (gender) {
        case Gender::Male:
            Build(state, t.maleSyllables, g.MaleSyllableCount, 1, t.maleEndings, g.MaleEndingCount,
                  out);
            break;
        case Gender::Female:
            Build(state, t.femaleSyllables, g.FemaleSyllableCount, 1, t.femaleEndings,
                  g.FemaleEndingCount, out);
            break;
        case Gender::None:
            Build(state, t.neutralSyllables, g.NeutralSyllableCount, 2,
                  static_cast<const Entry*>(nullptr), 0, out);
            break;
    }
}

}  // namespace

std::span<const PackedEntry> PackedSyllables(Gender gender) {
    switch (gender) {
        case Gender::Male:
            return kMaleSyllables;
        case Gender::Female:
            return kFemaleSyllables;
        case Gender::None:
            break;
    }
    return kNeutralSyllables;
}

std::span<const PackedEntry> PackedEndings(Gender gender) {
    switch (gender) {
        case Gender::Male:
            return kMaleEndings;
        case Gender::Female:
            return kFemaleEndings;
        case Gender::None:
            break;
    }
    return {};
}

void SkipName(Gender gender, std::uint32_t* state) {
    Discard none;
    BuildGender(gender, state, kUtf16Tables, none);
}

char* WriteNameUtf8(Gender gender, std::uint32_t* state, char* out) {
    Utf8Cursor cursor{out};
    BuildGender(gender, state, kUtf8Tables, cursor);
    return cursor.at;
}

}  // namespace ludrin
