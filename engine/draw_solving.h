// SPDX-License-Identifier: MIT
// The pieces both finders solve the random sequence with: the states that
// give a table index, the neighbouring states that give two at once, and
// the (page, cell) pairs whose name begins at a state. The maths is in
// name_locator.cpp's comment.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/name_entries.h"
#include "engine/page.h"
#include "engine/random_sequence.h"

namespace ludrin {

// States lo..hi, both included.
struct StateInterval {
    std::uint32_t lo, hi;
};

// The states whose draw from a table of `size` entries picks `index`.
inline StateInterval IndexInterval(std::int32_t index, std::int32_t size) {
    const std::uint64_t k = static_cast<std::uint64_t>(size);
    const std::uint64_t i = static_cast<std::uint64_t>(index);
    const std::uint64_t lo = ((i << 32) + k - 1) / k;
    const std::uint64_t next = (((i + 1) << 32) + k - 1) / k;
    return {static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(next - 1)};
}

// The states whose draw picks any index first..last.
inline StateInterval IndexRunInterval(std::int32_t first, std::int32_t last, std::int32_t size) {
    return {IndexInterval(first, size).lo, IndexInterval(last, size).hi};
}

// Calls visit(s, a*s + 1) for every s in `from` whose next state lies in
// `to`.
template <typename Visit>
void ForEachLinked(StateInterval from, StateInterval to, Visit&& visit) {
    constexpr std::uint64_t a = kRandomMultiplier;
    constexpr std::uint64_t kWrap = std::uint64_t{1} << 32;
    std::uint64_t s = from.lo;
    std::uint32_t v = from.lo * kRandomMultiplier + 1u;
    while (s <= from.hi) {
        if (v < to.lo) {
            const std::uint64_t k = (to.lo - v + a - 1) / a;
            s += k;
            v = static_cast<std::uint32_t>(v + k * a);
        } else if (v > to.hi) {
            const std::uint64_t k = (kWrap - v + a - 1) / a;
            s += k;
            v = static_cast<std::uint32_t>(v + k * a);  // wraps below a
        } else {
            const std::uint64_t end = std::min<std::uint64_t>(s + (to.hi - v) / a, from.hi);
            for (; s <= end; ++s, v += kRandomMultiplier) visit(static_cast<std::uint32_t>(s), v);
        }
    }
}

// Calls visit(page, cell) for every page and cell whose name begins at
// `start`.
template <typename Visit>
void WalkBack(std::uint32_t start, Visit&& visit) {
    struct Node {
        std::uint32_t state;
        int cell;
    };
    // Depth first: at most two siblings wait per level.
    std::array<Node, 3 * kNamesPerPage> stack;
    std::size_t size = 0;
    stack[size++] = {start, 0};
    while (size != 0) {
        const Node node = stack[--size];
        visit(static_cast<std::int32_t>(node.state), node.cell);
        if (node.cell == kNamesPerPage - 1) continue;
        const std::uint32_t p1 = PreviousRandomState(node.state);
        const std::uint32_t p2 = PreviousRandomState(p1);
        const std::uint32_t p3 = PreviousRandomState(p2);
        const std::uint32_t p4 = PreviousRandomState(p3);
        if (ScaleDraw(p2, 3) == 0) stack[size++] = {p3, node.cell + 1};
        if (ScaleDraw(p3, 3) == 1) stack[size++] = {p4, node.cell + 1};
        if (ScaleDraw(p4, 3) == 2) stack[size++] = {PreviousRandomState(p4), node.cell + 1};
    }
}

}  // namespace ludrin
