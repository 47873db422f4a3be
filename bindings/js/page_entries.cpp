// SPDX-License-Identifier: MIT
// The npm package's fast road for pages, beside the C library in the same
// module: a page as the table entries each name drew, which the script puts
// together from the entries' own strings, made once. Turning UTF-8 into 32
// new strings cost three quarters of a page call; joining strings the script
// already holds costs far less. Not part of the C library's interface.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/name_entries.h"
#include "engine/name_generator.h"
#include "engine/random_sequence.h"

namespace {

// k steps of the sequence at once: the state after them is
// state * times + plus (mod 2^32).
struct Steps {
    std::uint32_t times = 1;
    std::uint32_t plus = 0;
};
constexpr auto kStep = [] {
    std::array<Steps, ludrin::kMaxDraws + 1> steps{};
    for (std::size_t k = 1; k < steps.size(); ++k) {
        steps[k].times = steps[k - 1].times * ludrin::kRandomMultiplier;
        steps[k].plus = steps[k - 1].plus * ludrin::kRandomMultiplier + 1u;
    }
    return steps;
}();

bool GenderOf(int value, ludrin::Gender* gender) {
    if (value < 0 || value > 2) return false;
    *gender = static_cast<ludrin::Gender>(value);
    return true;
}

}  // namespace

extern "C" {

// Every entry of a gender's tables as UTF-16: for each its length, then its
// units; the syllables first, then the endings. Returns the units written,
// or -1 for a bad gender or too little room.
__attribute__((used)) int ludrin2_js_entries(int gender, std::uint16_t* out, std::size_t size) {
    ludrin::Gender g;
    if (!GenderOf(gender, &g)) return -1;
    std::size_t at = 0;
    for (const auto table : {ludrin::PackedSyllables(g), ludrin::PackedEndings(g)}) {
        for (const ludrin::PackedEntry& entry : table) {
            if (at + 1 + entry.length > size) return -1;
            out[at++] = entry.length;
            for (int i = 0; i < entry.length; ++i) out[at++] = entry.units[i];
        }
    }
    return static_cast<int>(at);
}

// The 32 names of a page as pieces the script joins: for each name its
// number of pieces (1 or 2), then the pieces. A piece is one entry (its index,
// an ending's counted after every syllable) or two in a row (n + first * n +
// second, n being the number of entries). The last piece is the name's last
// two entries; a name of three entries has one syllable before it, one of
// four a pair. So a name is one string the script holds or two joined.
// Returns the units written (at most 32 * 3), or -1 for a bad gender or
// tables too large for these numbers.
__attribute__((used)) int ludrin2_js_page_entries(int gender, std::int32_t page,
                                                  std::uint16_t* out) {
    ludrin::Gender g;
    if (!GenderOf(gender, &g)) return -1;
    const auto syllables = static_cast<std::int32_t>(ludrin::PackedSyllables(g).size());
    const auto endings = static_cast<std::int32_t>(ludrin::PackedEndings(g).size());
    const std::int32_t n = syllables + endings;
    if (n + n * n > 0xFFFF) return -1;  // a pair's number must fit its unit
    const int fewest = g == ludrin::Gender::None ? 2 : 1;
    std::uint32_t state = 0;
    ludrin::SetRandomSeed(&state, page);
    int at = 0;
    for (int name = 0; name < 32; ++name) {
        // The draws of DrawName (engine/name_entries.h): a count, the
        // syllables, the ending. Every state a name may draw is computed from
        // the one before it at once, not each from the last, so the
        // processor works on them side by side.
        const std::uint32_t s1 = state * kStep[1].times + kStep[1].plus;
        const std::uint32_t s2 = state * kStep[2].times + kStep[2].plus;
        const std::uint32_t s3 = state * kStep[3].times + kStep[3].plus;
        const std::uint32_t s4 = state * kStep[4].times + kStep[4].plus;
        const std::uint32_t s5 = state * kStep[5].times + kStep[5].plus;
        const int count = ludrin::ScaleDraw(s1, 3) + fewest;
        const std::int32_t d2 = ludrin::ScaleDraw(s2, syllables);
        const std::int32_t d3 = ludrin::ScaleDraw(s3, syllables);
        const std::int32_t d4 = ludrin::ScaleDraw(s4, syllables);
        // One to three syllables and an ending, or two to four syllables:
        // the last two entries and the state after them.
        std::int32_t first, second;
        int entries;
        if (endings != 0) {
            const std::uint32_t last = count == 1 ? s3 : count == 2 ? s4 : s5;
            state = last;
            entries = count + 1;
            first = count == 1 ? d2 : count == 2 ? d3 : d4;
            second = syllables + ludrin::ScaleDraw(last, endings);
        } else {
            const std::int32_t d5 = ludrin::ScaleDraw(s5, syllables);
            state = count == 2 ? s3 : count == 3 ? s4 : s5;
            entries = count;
            first = count == 2 ? d2 : count == 3 ? d3 : d4;
            second = count == 2 ? d3 : count == 3 ? d4 : d5;
        }
        const int pieces = entries == 2 ? 1 : 2;
        out[at] = static_cast<std::uint16_t>(pieces);
        out[at + 1] = static_cast<std::uint16_t>(entries == 4 ? n + d2 * n + d3 : d2);
        out[at + pieces] = static_cast<std::uint16_t>(n + first * n + second);
        at += pieces + 1;
    }
    return at;
}

}  // extern "C"
