// SPDX-License-Identifier: MIT
// What the solvers' tests build to hold a solver to: a few thousand pages
// around page 0 and at both ends of the page range, where a wrap or a sign
// would show a fault; and a search for the next page with a match made in
// steps, each going on where the last stopped, as the find session steps.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "engine/name_pattern.h"

namespace ludrin::testing {

using Address = std::pair<std::int32_t, int>;  // page, cell

struct PageWindow {
    std::int64_t first, last;  // pages, inclusive
};

inline constexpr PageWindow kPageWindows[] = {
    {-3000, 3000},
    {-2147483648LL, -2147483648LL + 3000},
    {2147483647LL - 3000, 2147483647LL},
};

inline bool InPageWindow(std::int32_t page) {
    for (const PageWindow& w : kPageWindows) {
        if (page >= w.first && page <= w.last) return true;
    }
    return false;
}

struct SteppedSearch {
    std::optional<std::int32_t> found;
    std::int32_t at = 0;      // where the last step ended
    std::uint64_t pages = 0;  // the pages the steps said they looked at
};

// FindPageWithin from `from`, `step` pages at a time, until a page is found
// or a step looks at none (then `found` stays empty).
inline SteppedSearch SearchInSteps(const NameMatcher& matcher, std::int32_t from, bool forward,
                                   std::uint64_t step) {
    SteppedSearch s;
    auto at = static_cast<std::uint32_t>(from);
    while (!s.found) {
        const auto looked = matcher.FindPageWithin(static_cast<std::int32_t>(at), forward, step);
        if (looked.searched == 0) break;
        s.pages += looked.searched;
        s.found = looked.found;
        at = forward ? at + static_cast<std::uint32_t>(looked.searched)
                     : at - static_cast<std::uint32_t>(looked.searched);
    }
    s.at = static_cast<std::int32_t>(at);
    return s;
}

}  // namespace ludrin::testing
