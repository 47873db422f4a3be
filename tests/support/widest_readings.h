// SPDX-License-Identifier: MIT
// The widest readings a gender's names can have in a given font, for the
// windows' tests that every reading fits its cell. A name's reading is its
// entries' readings put together (the first letter a capital, an apostrophe
// after an n that meets a vowel), so no reading of k draws is wider than each
// draw's widest entry put together: one candidate per syllable count covers
// every name of 2^32 pages without building them. Widths add up letter by
// letter; kerning moves a pair by a fraction of a pixel, and the bound text
// is measured whole, so its own pairs are kerned.
#pragma once

#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/name_entries.h"
#include "engine/name_generator.h"

namespace ludrin::testing_readings {

struct WidestName {
    std::u16string kana;   // a name made of each draw's widest entry
    std::u16string bound;  // at least as wide as any reading of its length
};

inline std::u16string Widen(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// One candidate for each syllable count `gender` draws, by `width` (the
// text's advance in the cell's font).
inline std::vector<WidestName> WidestNames(
    Gender gender, const std::function<double(std::u16string_view)>& width) {
    const GenderTables& t = TablesOf(gender);
    // An entry as it can stand in a reading: capitalised at the start, and
    // with the apostrophe a following vowel would give it.
    const auto piece = [](const EntryTable& table, int i, bool first, bool last) {
        std::string reading = table.reading[static_cast<std::size_t>(i)];
        if (first && !reading.empty()) reading[0] = static_cast<char>(std::toupper(reading[0]));
        if (!last && !reading.empty() && reading.back() == 'n') reading += '\'';
        return Widen(reading);
    };
    std::vector<WidestName> out;
    for (int n = t.minSyllables; n <= t.minSyllables + 2; ++n) {
        const int draws = n + (t.hasEnding() ? 1 : 0);
        WidestName name;
        for (int d = 0; d < draws; ++d) {
            const EntryTable& table = t.hasEnding() && d == draws - 1 ? t.endings : t.syllables;
            int best = 0;
            for (int i = 1; i < table.size(); ++i) {
                if (width(piece(table, i, d == 0, d == draws - 1)) >
                    width(piece(table, best, d == 0, d == draws - 1))) {
                    best = i;
                }
            }
            name.kana += table.kana[static_cast<std::size_t>(best)];
            name.bound += piece(table, best, d == 0, d == draws - 1);
        }
        out.push_back(std::move(name));
    }
    return out;
}

}  // namespace ludrin::testing_readings
