// SPDX-License-Identifier: MIT
// The random sequence: a 32-bit linear congruential generator whose whole
// state is one word, so a page number seeds it completely.
#pragma once

#include <cstdint>

namespace ludrin {

// Process-wide generator state; 0 when the program starts.
extern std::uint32_t RandomSeed;

inline constexpr std::uint32_t kRandomMultiplier = 69069;

// Stores the bit pattern of `value` unchanged (-1 becomes 4294967295).
inline void SetRandomSeed(std::uint32_t* state, std::int32_t value) {
    *state = static_cast<std::uint32_t>(value);
}

// Advances the state and returns the new state. The builders work on this
// integer: floor(r * k) == (state * k) >> 32 exactly for the small k they use.
inline std::uint32_t NextRandomState(std::uint32_t* state) {
    *state = *state * kRandomMultiplier + 1u;  // wraps mod 2^32
    return *state;
}

// Advances the state and returns state / 2^32, 0 <= r < 1 (exact in a double).
inline double NextRandom(std::uint32_t* state) {
    return static_cast<double>(NextRandomState(state)) / 4294967296.0;
}

// trunc(r * count) for the r that belongs to `state`, in integers.
inline std::int32_t ScaleDraw(std::uint32_t state, std::int32_t count) {
    return static_cast<std::int32_t>(
        (static_cast<std::uint64_t>(state) * static_cast<std::uint32_t>(count)) >> 32);
}

}  // namespace ludrin
