// SPDX-License-Identifier: MIT
// The npm package's fast road for pages, beside the C library in the same
// module: a page as the table entries each name drew, which the script puts
// together from the entries' own strings, made once. Turning UTF-8 into 32
// new strings cost three quarters of a page call; joining strings the script
// already holds costs far less, and joining pairs of them made once, less
// again. Not part of the C library's interface.
#include <cstddef>
#include <cstdint>

#include "engine/name_generator.h"
#include "engine/random_sequence.h"

namespace {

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
// an ending's counted after every syllable) or two entries in a row (n + first
// * n + second, n being the number of entries), so a name of two to four
// entries is one string or two joined, and the script makes a pair's string
// once. Returns the units written (at most 32 * 3), or -1 for a bad gender or
// tables too large for these numbers.
__attribute__((used)) int ludrin2_js_page_entries(int gender, std::int32_t page,
                                                  std::uint16_t* out) {
    ludrin::Gender g;
    if (!GenderOf(gender, &g)) return -1;
    // The draws of DrawName (engine/name_entries.h), kept as they come.
    const auto syllables = static_cast<std::int32_t>(ludrin::PackedSyllables(g).size());
    const auto endings = static_cast<std::int32_t>(ludrin::PackedEndings(g).size());
    const std::int32_t n = syllables + endings;
    if (n + n * n > 0xFFFF) return -1;  // a pair's number must fit its unit
    const int fewest = g == ludrin::Gender::None ? 2 : 1;
    std::uint32_t state = 0;
    ludrin::SetRandomSeed(&state, page);
    int at = 0;
    for (int name = 0; name < 32; ++name) {
        const int count = ludrin::ScaleDraw(ludrin::NextRandomState(&state), 3) + fewest;
        std::int32_t drawn[5];
        int length = 0;
        for (int i = 0; i < count; ++i)
            drawn[length++] = ludrin::ScaleDraw(ludrin::NextRandomState(&state), syllables);
        if (endings != 0)
            drawn[length++] =
                syllables + ludrin::ScaleDraw(ludrin::NextRandomState(&state), endings);
        // One entry first when their number is odd, then pairs.
        const int single = length % 2;
        out[at++] = static_cast<std::uint16_t>(single + length / 2);
        if (single != 0) out[at++] = static_cast<std::uint16_t>(drawn[0]);
        for (int i = single; i < length; i += 2)
            out[at++] = static_cast<std::uint16_t>(n + drawn[i] * n + drawn[i + 1]);
    }
    return at;
}

}  // extern "C"
