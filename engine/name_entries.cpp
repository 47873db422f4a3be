// SPDX-License-Identifier: MIT
#include "engine/name_entries.h"

#include <algorithm>
#include <climits>

#include "engine/romaji.h"

namespace ludrin {

namespace {

// Unpacks the generator's entries into tables searchable by index, one set for each gender. The
// three vectors of a table run parallel in draw order, so index i is the entry that a draw of i
// picks. The mora bounds are computed from these sets, and the same folding and normalizing serve
// the text NameLocator is given, so both sides compare in one form.
EntryTable MakeTable(std::span<const PackedEntry> table) {
    EntryTable t;
    for (const PackedEntry& entry : table) {
        const std::u16string kana = FoldKana(std::u16string_view(entry.units, entry.length));
        t.kana.push_back(kana);
        // A reading with anything but letters and apostrophes becomes empty, and the splitter in
        // name_locator.cpp skips empty keys.
        t.reading.push_back(NormalizeRomaji(Romanize(kana)));
        t.morae.push_back(static_cast<std::uint8_t>(CountMorae(kana)));
    }
    return t;
}

GenderTables MakeGender(Gender gender, int minSyllables) {
    GenderTables g;
    g.syllables = MakeTable(PackedSyllables(gender));
    g.endings = MakeTable(PackedEndings(gender));
    g.minSyllables = minSyllables;
    return g;
}

}  // namespace

// The first call builds all three sets, whichever gender it asks for.
const GenderTables& TablesOf(Gender gender) {
    static const GenderTables male = MakeGender(Gender::Male, 1);
    static const GenderTables female = MakeGender(Gender::Female, 1);
    static const GenderTables none = MakeGender(Gender::None, 2);
    switch (gender) {
        case Gender::Male:
            return male;
        case Gender::Female:
            return female;
        case Gender::None:
            break;
    }
    return none;
}

namespace {

struct Bounds {
    int min = INT_MAX, max = 0;
};

// An empty table leaves min at INT_MAX, so callers test hasEnding() before adding an ending's
// bounds.
Bounds MoraeOf(const EntryTable& table) {
    Bounds b;
    for (const std::uint8_t m : table.morae) {
        b.min = std::min<int>(b.min, m);
        b.max = std::max<int>(b.max, m);
    }
    return b;
}

}  // namespace

int MinMorae(Gender gender) {
    const GenderTables& t = TablesOf(gender);
    return MoraeOf(t.syllables).min * t.minSyllables + (t.hasEnding() ? MoraeOf(t.endings).min : 0);
}

int MaxMorae(Gender gender) {
    const GenderTables& t = TablesOf(gender);
    // The count draw adds 0 to 2 syllables to the minimum: from 1, at most three.
    return MoraeOf(t.syllables).max * (t.minSyllables + 2) +
           (t.hasEnding() ? MoraeOf(t.endings).max : 0);
}

char16_t FoldKana(char16_t c) {
    // へ (0x3078) becomes ヘ (0x30D8); katakana lies outside the range, so folding twice changes
    // nothing.
    return c >= 0x3041 && c <= 0x3096 ? static_cast<char16_t>(c + 0x60) : c;
}

std::u16string FoldKana(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = FoldKana(c);
    return out;
}

int CountMorae(std::u16string_view name) {
    int morae = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        switch (FoldKana(name[i])) {
            case u'ャ':
            case u'ュ':
            case u'ョ':
            case u'ァ':
            case u'ィ':
            case u'ゥ':
            case u'ェ':
            case u'ォ':
                // This break leaves only the switch, adding nothing: キャ counts 1.
                if (i != 0) break;  // a small kana with nothing before it stands alone
                [[fallthrough]];
            default:
                ++morae;
        }
    }
    return morae;
}

std::string NormalizeRomaji(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (c >= 'a' && c <= 'z') {
            out += c;
        } else if (c != '\'') {
            return {};
        }
    }
    return out;
}

bool IsKanaText(std::u16string_view text) {
    for (const char16_t c : text) {
        const char16_t k = FoldKana(c);
        // After folding, one range covers both scripts, with ー (0x30FC) at its top. Empty text
        // passes, so NameLocator rejects it beforehand.
        if (k < 0x30A1 || k > 0x30FC) return false;
    }
    return true;
}

}  // namespace ludrin
