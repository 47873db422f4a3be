// SPDX-License-Identifier: MIT
// The widest readings a gender's names can have in a given font, for the
// front ends' tests that every reading fits its cell. A name's reading is its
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
#include <utility>
#include <vector>

#include "engine/name_entries.h"
#include "engine/name_generator.h"

namespace ludrin::testing_readings {

inline std::u16string Widen(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// An entry as it can stand in a reading: its kana, and its reading
// capitalised at the start, with the apostrophe a following vowel would give
// it when it ends in n.
struct Piece {
    std::u16string kana;
    std::u16string reading;
};
// For each syllable count `gender` draws, each draw's entries as pieces.
using Draws = std::vector<std::vector<Piece>>;

inline std::vector<Draws> PiecesOf(Gender gender) {
    const GenderTables& t = TablesOf(gender);
    std::vector<Draws> out;
    for (int n = t.minSyllables; n <= t.minSyllables + 2; ++n) {
        const int count = n + (t.hasEnding() ? 1 : 0);
        Draws draws;
        for (int d = 0; d < count; ++d) {
            const EntryTable& table = t.hasEnding() && d == count - 1 ? t.endings : t.syllables;
            std::vector<Piece> pieces;
            for (int i = 0; i < table.size(); ++i) {
                std::string reading = table.reading[static_cast<std::size_t>(i)];
                if (d == 0 && !reading.empty()) {
                    reading[0] = static_cast<char>(std::toupper(reading[0]));
                }
                if (d < count - 1 && !reading.empty() && reading.back() == 'n') reading += '\'';
                pieces.push_back({table.kana[static_cast<std::size_t>(i)], Widen(reading)});
            }
            draws.push_back(std::move(pieces));
        }
        out.push_back(std::move(draws));
    }
    return out;
}

struct WidestName {
    std::u16string kana;   // a name made of each draw's widest entry
    std::u16string bound;  // at least as wide as any reading of its length
};

// One candidate for each syllable count `gender` draws, by `width` (the
// text's advance in the cell's font).
inline std::vector<WidestName> WidestNames(
    Gender gender, const std::function<double(std::u16string_view)>& width) {
    std::vector<WidestName> out;
    for (const Draws& draws : PiecesOf(gender)) {
        WidestName name;
        for (const std::vector<Piece>& pieces : draws) {
            const Piece* best = &pieces.front();
            for (const Piece& p : pieces) {
                if (width(p.reading) > width(best->reading)) best = &p;
            }
            name.kana += best->kana;
            name.bound += best->reading;
        }
        out.push_back(std::move(name));
    }
    return out;
}

}  // namespace ludrin::testing_readings
