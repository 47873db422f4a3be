// SPDX-License-Identifier: MIT
// Solving for a name's addresses.
//
// The sequence is s' = a*s + 1 (mod 2^32), a = 69069, and a draw from a
// table of k entries picks index floor(s'*k / 2^32). So index i is picked
// exactly when s' lies in I(i, k) = [ceil(i*2^32/k), ceil((i+1)*2^32/k) - 1].
// A name drawn from state s0 takes D = 3, 4 or 5 draws s1..sD: s1 picks the
// syllable count (so D = 3 + floor(s1*3/2^32)), then one draw per entry. For
// one split of the text into entries, with indices i_1..i_{D-1}, the states
// that begin the name are those with s_{j+1} in I(i_j, k_j) for every j and
// floor(s1*3/2^32) = D - 3. Two neighbouring draws s, a*s + 1 are solved
// together: for s in an interval, a*s + 1 climbs by a < 2^17 per step and
// wraps about 2^32/a times, so the steps landing in the next interval come
// in runs that are found by division, one run per lap. Every hit is then
// checked against the other draws, stepping forwards (a) or backwards
// (a^-1 mod 2^32). Different splits or indices give disjoint states, so
// each beginning is found once.
//
// A state t begins cell c of page p when p's sequence reaches t after the
// draws of cells 0..c-1: cell 0 begins at the page number itself. The name
// before t began d = 3, 4 or 5 draws earlier, at u = f^-d(t), exactly when
// u's own count draw says d: floor(f^-(d-1)(t)*3/2^32) = d - 3. Walking back
// that way, every branch that holds, up to 31 names, reaches each (page,
// cell) whose name begins at t once: page = the state reached, cell = the
// names walked.
#include "engine/name_locator.h"

#include <algorithm>
#include <array>
#include <queue>

#include "engine/draw_solving.h"
#include "engine/name_entries.h"
#include "engine/random_sequence.h"
#include "engine/utf8.h"

namespace ludrin {

namespace {

// Splits `text` into entries: `n` syllables then the ending (or syllables
// alone), comparing with each entry's key (its kana or its reading).
template <typename Text>
struct Splitter {
    const GenderTables& tables;
    const std::vector<Text>& (*keys)(const EntryTable&);
    Text text;
    std::vector<NameLocator::Shape>& out;

    void Split(int n) {
        NameLocator::Shape shape;
        shape.countDraw = n - tables.minSyllables;
        shape.entries = n + (tables.hasEnding() ? 1 : 0);
        Step(shape, 0, 0);
    }

    void Step(NameLocator::Shape& shape, int entry, std::size_t at) {
        if (entry == shape.entries) {
            if (at == text.size()) out.push_back(shape);
            return;
        }
        const bool ending = tables.hasEnding() && entry == shape.entries - 1;
        const EntryTable& table = ending ? tables.endings : tables.syllables;
        const std::vector<Text>& k = keys(table);
        // One branch per distinct key that fits here, with every index that
        // holds it: an entry that stands twice is one more way to draw it.
        std::vector<std::uint8_t> done(k.size(), false);
        for (std::size_t i = 0; i < k.size(); ++i) {
            if (done[i]) continue;
            const Text& key = k[i];
            if (key.empty() || text.compare(at, key.size(), key) != 0) continue;
            std::vector<std::int16_t> indices;
            std::vector<std::uint8_t> allowed(k.size(), false);
            for (std::size_t j = i; j < k.size(); ++j) {
                if (k[j] == key) {
                    done[j] = true;
                    indices.push_back(static_cast<std::int16_t>(j));
                    allowed[j] = true;
                }
            }
            shape.indices.push_back(std::move(indices));
            shape.allowed.push_back(std::move(allowed));
            shape.tableSize.push_back(table.size());
            Step(shape, entry + 1, at + key.size());
            shape.indices.pop_back();
            shape.allowed.pop_back();
            shape.tableSize.pop_back();
        }
    }
};

const std::vector<std::u16string>& KanaKeys(const EntryTable& t) {
    return t.kana;
}
const std::vector<std::string>& ReadingKeys(const EntryTable& t) {
    return t.reading;
}

// Every state that begins a name drawn in `shape`.
void SolveShape(const NameLocator::Shape& shape, const std::function<void(std::uint32_t)>& visit) {
    // Solve the two neighbouring entries that leave the fewest hits.
    int pair = 0;
    double best = 2.0;
    for (int q = 0; q + 1 < shape.entries; ++q) {
        const double share = static_cast<double>(shape.indices[q].size()) / shape.tableSize[q] *
                             static_cast<double>(shape.indices[q + 1].size()) /
                             shape.tableSize[q + 1];
        if (share < best) {
            best = share;
            pair = q;
        }
    }
    auto fits = [&](int entry, std::uint32_t state) {
        return shape
            .allowed[entry][static_cast<std::size_t>(ScaleDraw(state, shape.tableSize[entry]))];
    };
    for (const std::int16_t i : shape.indices[pair]) {
        for (const std::int16_t j : shape.indices[pair + 1]) {
            ForEachLinked(IndexInterval(i, shape.tableSize[pair]),
                          IndexInterval(j, shape.tableSize[pair + 1]),
                          [&](std::uint32_t s, std::uint32_t next) {
                              std::uint32_t t = next;
                              for (int e = pair + 2; e < shape.entries; ++e) {
                                  if (!fits(e, NextRandomState(&t))) return;
                              }
                              t = s;
                              for (int e = pair - 1; e >= 0; --e) {
                                  t = PreviousRandomState(t);
                                  if (!fits(e, t)) return;
                              }
                              t = PreviousRandomState(t);  // the count draw
                              if (ScaleDraw(t, 3) != shape.countDraw) return;
                              visit(PreviousRandomState(t));
                          });
        }
    }
}

std::int64_t Key(std::int32_t page, int cell) {
    return static_cast<std::int64_t>(page) * kNamesPerPage + cell;
}

CellAddress AddressOf(std::int64_t key) {
    // Floor division: a page below zero still has its cells above it.
    const std::int64_t page = key >= 0 ? key / kNamesPerPage : -((-key - 1) / kNamesPerPage) - 1;
    const int cell = static_cast<int>(key - page * kNamesPerPage);
    return {static_cast<std::int32_t>(page), cell % kPageColumns, cell / kPageColumns};
}

}  // namespace

NameLocator::NameLocator(Gender gender, std::u16string_view text) : gender_(gender) {
    const GenderTables& tables = TablesOf(gender);
    if (text.empty()) {
        error_ = "an empty name";
        return;
    }
    if (IsKanaText(text)) {
        Splitter<std::u16string> split{tables, &KanaKeys, FoldKana(text), shapes_};
        for (int n = tables.minSyllables; n < tables.minSyllables + 3; ++n) split.Split(n);
        return;
    }
    const std::string reading = NormalizeRomaji(ToUtf8(text));
    if (reading.empty()) {
        error_ = "not kana or r\u014Dmaji";
        return;
    }
    Splitter<std::string> split{tables, &ReadingKeys, reading, shapes_};
    for (int n = tables.minSyllables; n < tables.minSyllables + 3; ++n) split.Split(n);
}

void NameLocator::ForEachStart(const std::function<void(std::uint32_t)>& visit) const {
    for (const Shape& shape : shapes_) SolveShape(shape, visit);
}

void NameLocator::ForEachAddress(
    const std::function<void(std::int32_t page, int cell)>& visit) const {
    ForEachStart([&](std::uint32_t start) { WalkBack(start, visit); });
}

std::uint64_t NameLocator::Count() const {
    std::uint64_t count = 0;
    ForEachStart(
        [&](std::uint32_t start) { WalkBack(start, [&](std::int32_t, int) { ++count; }); });
    return count;
}

NearestAddresses NameLocator::Nearest(std::int32_t page, std::size_t limit,
                                      const std::atomic<bool>* stop) const {
    NearestAddresses result;
    const std::int64_t at = Key(page, 0);
    // Max-heaps of distance keep the `limit` nearest on each side.
    std::priority_queue<std::int64_t> before, after;
    std::uint32_t starts = 0;
    bool stopped = false;
    ForEachStart([&](std::uint32_t start) {
        if (stopped || ((++starts & 0xFFF) == 0 && stop != nullptr &&
                        (stopped = stop->load(std::memory_order_relaxed)))) {
            return;
        }
        WalkBack(start, [&](std::int32_t p, int cell) {
            ++result.count;
            if (limit == 0) return;
            const std::int64_t key = Key(p, cell);
            auto& side = key >= at ? after : before;
            const std::int64_t distance = key >= at ? key - at : at - key;
            if (side.size() < limit) {
                side.push(distance);
            } else if (distance < side.top()) {
                side.pop();
                side.push(distance);
            }
        });
    });
    for (; !before.empty(); before.pop()) {
        result.before.push_back(AddressOf(at - before.top()));
    }
    // The heap gives the farthest first: reversed, each side is in page order.
    std::vector<CellAddress> reversed;
    for (; !after.empty(); after.pop()) {
        reversed.push_back(AddressOf(at + after.top()));
    }
    result.after.assign(reversed.rbegin(), reversed.rend());
    return result;
}

void NameLocator::ForEachInPageOrder(const std::function<void(const CellAddress&)>& visit,
                                     std::size_t memoryBytes) const {
    // How many addresses fall in each of 4096 ranges of pages, then ranges
    // joined while they fit in the memory given, each solved and sorted alone.
    constexpr int kBuckets = 4096;
    constexpr int kShift = 20;  // 2^32 pages / 4096
    std::vector<std::uint64_t> perBucket(kBuckets, 0);
    auto bucketOf = [](std::int32_t page) {
        return static_cast<int>((static_cast<std::uint32_t>(page) ^ 0x80000000u) >> kShift);
    };
    ForEachAddress([&](std::int32_t page, int) { ++perBucket[bucketOf(page)]; });
    const std::size_t maxHeld = std::max<std::size_t>(memoryBytes / sizeof(std::int64_t), 1);
    std::vector<std::int64_t> keys;
    for (int first = 0; first < kBuckets;) {
        int last = first;
        std::uint64_t held = perBucket[first];
        while (last + 1 < kBuckets && held + perBucket[last + 1] <= maxHeld) {
            held += perBucket[++last];
        }
        if (held != 0) {
            keys.clear();
            keys.shrink_to_fit();
            keys.reserve(static_cast<std::size_t>(held));
            ForEachAddress([&](std::int32_t page, int cell) {
                const int b = bucketOf(page);
                if (b >= first && b <= last) keys.push_back(Key(page, cell));
            });
            std::sort(keys.begin(), keys.end());
            for (const std::int64_t key : keys) visit(AddressOf(key));
        }
        first = last + 1;
    }
}

}  // namespace ludrin
