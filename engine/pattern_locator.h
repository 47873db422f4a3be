// SPDX-License-Identifier: MIT
// Every address whose name matches a pattern, over all 2^32 pages, found by
// solving the random sequence backwards, as NameLocator does for one name.
//
// A name drawn from state s0 takes the draws s1..sD: s1 = the count draw
// (which of three lengths), then one draw per table entry, E = D - 1 of
// them. A draw from a table of k entries picks index floor(s*k / 2^32), so
// a set of allowed indices is a union of state intervals (name_locator.cpp).
//
// Constraints. For each count n and each way a part's text T can lie on the
// n-entry name's entries, a placement restricts a run of consecutive entry
// draws to sets of indices; every other draw is free.
//   - T read entry by entry from entry j, its first o characters skipped
//     (o = 0 for starts and exactly). Each entry's table index set is
//     grouped by what it does with the rest of T at position p: its key
//     (past the o skipped, for the first) equals the next r characters, or
//     it finishes T (at its end, or inside it: the entries that begin with
//     T's rest, the right edge's partial entry). The left edge's partial
//     entry is the first with o > 0: the entries whose key, past o, begins
//     T.
//   - starts: j = 0, o = 0. ends: T must finish exactly at the end of the
//     last entry (the ending table where the gender has one). exactly: both.
//     contains: every j and o.
// A name's kana, and its reading, are its entries' put together (no entry
// begins with a kana that changes the one before it, and n' is compared
// without its apostrophe), so kana and rōmaji parts are placed the same
// way, over the entries' kana or their readings; the sets are exact.
// Different groups at one entry share no index, so two placements of one
// part never hold the same name, save that contains may lie at several
// places: a name is counted only for the placement (j, o) of its leftmost
// occurrence. Starts, ends, contains and exactly together: per count, every
// choice of one placement per part, the sets of an entry intersected. A
// morae range narrows each entry's set to the entries whose morae still let
// the whole name fit, given the others' sets.
//
// Each such shape constrains draws 0..E. Two neighbouring draws are solved
// together (ForEachLinked, per pair of intervals), choosing the pair that
// costs least: about 2^32 * share(q) * share(q+1) hits, share being the
// fraction of a draw's states allowed, plus a step per lap of the
// multiplier. Each hit is checked against the other draws forwards and
// backwards, which gives s0. Every s0 is then checked exactly by drawing
// its name and matching it with the pattern's NameCheck (its NameMatcher), so the answer is exact
// even if the sets held more than they must; then WalkBack gives every (page, cell) whose name
// begins at s0.
//
// Estimate. A state begins a shape's name with probability about
// prod share(d), and every state begins 32 addresses on average (2^32
// states, 2^32 * 32 addresses), so a shape holds about 2^37 * prod share(d)
// addresses; the sum over shapes (contains' overlaps counted twice) is what
// NameMatcher compares with its threshold to choose solving over scanning.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "engine/draw_solving.h"
#include "engine/name_check.h"

namespace ludrin {

class PatternLocator {
  public:
    // The pattern is one NameMatcher found Ready.
    PatternLocator(Gender gender, const NamePattern& pattern);

    // False when no placement exists: no name matches, known without solving.
    bool possible() const { return !shapes_.empty(); }
    // About how many addresses over all pages match (see the header).
    double EstimatedAddresses() const { return estimate_; }
    std::size_t shapes() const { return shapes_.size(); }

    // Every matching address, in no particular order, each once; `exact`
    // is the pattern's matcher. False when `stop` was set while solving.
    bool ForEachAddress(const NameCheck& exact,
                        const std::function<void(std::int32_t page, int cell)>& visit,
                        const std::atomic<bool>* stop = nullptr) const;

    // The count over all pages, and the nearest pages with a match after and
    // before `page` as NameMatcher::FindPage gives them (wrapping at 32
    // bits, `page` itself last), in one pass. With them, up to `keep`
    // pages with a match on each side, as distances in FindPage's order
    // (page + 1 is 0 forwards, page - 1 backwards), nearest first: every
    // page nearer than the last kept one is there.
    struct Nearest {
        std::uint64_t count = 0;
        std::optional<std::int32_t> after, before;
        std::vector<std::uint32_t> afterDistances, beforeDistances;
        bool stopped = false;
    };
    Nearest NearestPages(const NameCheck& exact, std::int32_t page,
                         const std::atomic<bool>* stop = nullptr, std::size_t keep = 1) const;

    // One draw's allowed states: the count draw's or an entry's.
    struct Draw {
        std::int32_t size = 0;
        std::vector<std::uint8_t> allowed;  // by index; empty: every index
        std::vector<StateInterval> intervals;
        double share = 1.0;
    };
    struct Shape {
        std::vector<Draw> draws;  // the count draw, then each entry's
        // Where the contains text's placement begins, to count a name once.
        int containsEntry = -1, containsOffset = 0;
    };

  private:
    template <typename Visit>
    bool ForEachStart(const NameCheck& exact, const std::atomic<bool>* stop, Visit&& visit) const;
    // The entry and offset where the contains text first lies in the name
    // drawn from `state`.
    std::pair<int, int> LeftmostContains(std::uint32_t state) const;

    Gender gender_;
    std::vector<Shape> shapes_;
    double estimate_ = 0;
    // The contains text and its keys, for LeftmostContains.
    std::u16string containsText_;
    std::vector<std::u16string> containsSyllables_, containsEndings_;
};

}  // namespace ludrin
