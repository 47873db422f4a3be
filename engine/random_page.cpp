// SPDX-License-Identifier: MIT
#include "engine/random_page.h"

#include <bit>
#include <stdexcept>

namespace ludrin {

namespace {

// A positive binary floating-point value mant * 2^exp, or zero. The results
// must match x87 extended precision bit for bit, and long double is not that
// on every target, so the arithmetic is done here in 64-bit integers (no
// __int128: the 32-bit Windows build has none).
struct Float {
    std::uint64_t mant = 0;
    int exp = 0;
};

// A 128-bit unsigned integer as two halves.
struct U128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

int BitLength(const U128& v) {
    if (v.hi != 0) return 128 - std::countl_zero(v.hi);
    return 64 - std::countl_zero(v.lo);
}

bool Bit(const U128& v, int i) {
    return i >= 64 ? ((v.hi >> (i - 64)) & 1u) != 0 : ((v.lo >> i) & 1u) != 0;
}

// True when any of bits 0..i-1 is set.
bool AnyBelow(const U128& v, int i) {
    if (i <= 0) return false;
    if (i >= 128) return v.hi != 0 || v.lo != 0;
    if (i > 64) return v.lo != 0 || (v.hi & ((std::uint64_t{1} << (i - 64)) - 1u)) != 0;
    if (i == 64) return v.lo != 0;
    return (v.lo & ((std::uint64_t{1} << i) - 1u)) != 0;
}

std::uint64_t ShiftRightLow(const U128& v, int s) {
    if (s == 0) return v.lo;
    if (s >= 64) return v.hi >> (s - 64);
    return (v.lo >> s) | (v.hi << (64 - s));
}

// Rounds the exact value v * 2^exp (plus a nonzero tail below it when
// `sticky`) to `bits` significant bits, to nearest with ties to even, and
// returns it with a 64-bit significand.
Float Round(const U128& v, int exp, bool sticky, int bits) {
    const int length = BitLength(v);
    if (length == 0) return {};
    const int drop = length - bits;
    std::uint64_t kept;
    if (drop <= 0) {
        kept = v.lo << -drop;  // fits: length <= bits <= 64
        exp += drop;
    } else {
        kept = ShiftRightLow(v, drop);
        const bool half = Bit(v, drop - 1);
        const bool rest = sticky || AnyBelow(v, drop - 1);
        if (half && (rest || (kept & 1u) != 0)) {
            ++kept;
            if (bits < 64 ? kept == (std::uint64_t{1} << bits) : kept == 0) {
                kept = std::uint64_t{1} << (bits - 1);
                ++exp;
            }
        }
        exp += drop;
    }
    return {kept << (64 - bits), exp - (64 - bits)};
}

// k / d for 0 < k < d < 2^27, to 64 bits. Three 36-bit steps of long division
// give the quotient to 108 fractional bits, of which at least 81 are
// significant; the remainder is the sticky tail.
Float Divide(std::uint64_t k, std::uint64_t d) {
    std::uint64_t r = k;
    std::uint64_t q[3];
    for (std::uint64_t& part : q) {
        const std::uint64_t n = r << 36;
        part = n / d;
        r = n % d;
    }
    const U128 quotient{(q[0] << 8) | (q[1] >> 28), (q[1] << 36) | q[2]};
    return Round(quotient, -108, r != 0, 64);
}

Float Multiply(const Float& x, std::uint32_t c) {
    const std::uint64_t low = (x.mant & 0xFFFFFFFFu) * c;
    const std::uint64_t high = (x.mant >> 32) * c;
    U128 product;
    product.lo = low + (high << 32);
    product.hi = (high >> 32) + (product.lo < low ? 1u : 0u);
    return Round(product, x.exp, false, 64);
}

// x + 1 where 1 is a whole number of x's units: -63 <= x.exp <= 0.
Float AddOne(const Float& x) {
    const std::uint64_t one = std::uint64_t{1} << -x.exp;
    U128 sum;
    sum.lo = x.mant + one;
    sum.hi = sum.lo < one ? 1u : 0u;
    return Round(sum, x.exp, false, 64);
}

std::int64_t Truncate(const Float& x) {
    if (x.exp >= 0) return static_cast<std::int64_t>(x.mant << x.exp);
    if (x.exp <= -64) return 0;
    return static_cast<std::int64_t>(x.mant >> -x.exp);
}

}  // namespace

std::int32_t RandomPageFromMillisecond(std::int32_t ms) {
    if (ms < 0 || ms >= kMillisecondsPerDay) {
        throw std::out_of_range("millisecond of the day out of range");
    }
    if (ms == 0) return 1;  // 0 * anything + 1

    Float v = Divide(static_cast<std::uint64_t>(ms), kMillisecondsPerDay);
    v = Round(U128{0, v.mant}, v.exp, false, 53);  // stored as a double
    v = Multiply(v, 86400);
    v = Multiply(v, 69069);
    v = Multiply(v, 69069);
    // Here v lies between 2^22 and 2^49, so its unit is 2^-41 to 2^-14.
    v = AddOne(v);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Truncate(v)));
}

}  // namespace ludrin
