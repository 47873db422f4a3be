// SPDX-License-Identifier: MIT
#include "engine/pattern_locator.h"

#include <algorithm>
#include <climits>
#include <map>

#include "engine/name_entries.h"
#include "engine/utf8.h"

namespace ludrin {

namespace {

using Keys = std::vector<std::u16string>;
using IndexSet = std::vector<std::uint8_t>;  // empty: every index

// A part's text and the keys it is compared with: kana, or the letters of
// the readings as 16-bit units, so both are placed by one code.
struct PartKeys {
    // Folded kana when the part was typed in kana, otherwise the normalized rōmaji with one letter
    // per unit.
    std::u16string text;
    Keys syllables, endings;
};

// The keys keep the order of the entry tables, so index i in a key list is index i of the table.
// That lets a set built by comparing keys serve directly as the set of indices a draw may pick.
PartKeys KeysFor(const GenderTables& tables, std::u16string_view text) {
    PartKeys k;
    if (IsKanaText(text)) {
        k.text = FoldKana(text);
        k.syllables = tables.syllables.kana;
        k.endings = tables.endings.kana;
        return k;
    }
    // Each byte becomes one 16-bit unit, so lengths and offsets count letters here just as they
    // count kana in the other branch.
    auto widen = [](const std::string& s) { return std::u16string(s.begin(), s.end()); };
    k.text = widen(NormalizeRomaji(ToUtf8(text)));
    for (const std::string& r : tables.syllables.reading) k.syllables.push_back(widen(r));
    for (const std::string& r : tables.endings.reading) k.endings.push_back(widen(r));
    return k;
}

// One way a part lies on an n-entry name: entries first.. restricted to
// `sets`, the text beginning `offset` characters into the first.
struct Placement {
    // sets[0] belongs to entry `first`, sets[1] to the one after it, and so on. Entries outside
    // that run are left free by this part.
    int first = 0, offset = 0;
    std::vector<IndexSet> sets;
};

// Lists the placements of one part on names of one fixed entry count, depth first, and appends
// them to `out`. It holds references to the keys and the output, so both must outlive the call to
// Run.
struct Placer {
    const PartKeys& keys;
    bool anchorStart, anchorEnd;
    int entries;  // in the name
    bool hasEnding;
    std::vector<Placement>& out;

    const Keys& KeysAt(int e) const {
        return hasEnding && e == entries - 1 ? keys.endings : keys.syllables;
    }

    void Run() {
        // The longest key of either table bounds the offsets worth trying. An offset too large for
        // a shorter key is harmless, since Walk passes over such keys.
        std::size_t longest = 0;
        for (const Keys* k : {&keys.syllables, &keys.endings}) {
            for (const auto& key : *k) longest = std::max(longest, key.size());
        }
        for (int j = 0; j < (anchorStart ? 1 : entries); ++j) {
            for (std::size_t o = 0; o < (anchorStart ? 1 : longest); ++o) {
                Placement p;
                p.first = j;
                p.offset = static_cast<int>(o);
                Walk(p, j, 0);
            }
        }
    }

    // Entry e takes up the text from position `at`.
    void Walk(Placement& p, int e, std::size_t at) {
        // Text is still left but the name has no more entries, so this branch yields no placement.
        if (e >= entries) return;
        const Keys& k = KeysAt(e);
        const std::u16string& text = keys.text;
        // The offset applies to the first entry alone; the later ones are read from their first
        // character.
        const std::size_t skip = e == p.first ? static_cast<std::size_t>(p.offset) : 0;
        const std::size_t rest = text.size() - at;
        // Zero can't be mistaken for a number of characters taken: keys with nothing past `skip`
        // are dropped below, so r is at least 1.
        constexpr std::size_t kDone = 0;         // the text finishes in this entry
        // Entries taking the same number of characters leave the same rest, so one recursion
        // serves them all. With three characters left, matching keys of one and two characters
        // form groups 1 and 2, continuing with two and one characters left.
        std::map<std::size_t, IndexSet> groups;  // by characters taken, or kDone
        for (std::size_t i = 0; i < k.size(); ++i) {
            const std::u16string& key = k[i];
            if (key.size() <= skip) continue;
            const std::size_t r = key.size() - skip;
            std::size_t outcome;
            if (r < rest) {
                if (text.compare(at, r, key, skip, r) != 0) continue;
                outcome = r;
            } else if (r == rest) {
                if (text.compare(at, r, key, skip, r) != 0) continue;
                // The text ends with this key, but under an end anchor that counts only in the
                // name's last entry; anywhere else more kana would follow.
                if (anchorEnd && e != entries - 1) continue;
                outcome = kDone;
            } else {
                // The key runs on past the end of the text. An end anchor rules that out even in
                // the last entry, as the name would go on after the text.
                if (anchorEnd || key.compare(skip, rest, text, at, rest) != 0) continue;
                outcome = kDone;
            }
            IndexSet& set = groups[outcome];
            if (set.empty()) set.assign(k.size(), false);
            set[i] = true;
        }
        // `p` is shared by the whole recursion: each group pushes its set, `out` takes a copy when
        // the text is finished, and the pop restores `p` for the next group.
        for (auto& [outcome, set] : groups) {
            p.sets.push_back(set);
            if (outcome == kDone) {
                out.push_back(p);
            } else {
                Walk(p, e + 1, at + outcome);
            }
            p.sets.pop_back();
        }
    }
};

// An empty set stands for no restriction, so it changes nothing, and an empty `into` takes over
// the other set whole. When nothing is left in common, `into` stays a full-length vector of zeros,
// distinct from the empty one, and the result is false.
bool Intersect(IndexSet& into, const IndexSet& set) {
    if (set.empty()) return true;
    if (into.empty()) {
        into = set;
    } else {
        for (std::size_t i = 0; i < into.size(); ++i) into[i] = into[i] && set[i];
    }
    return std::find(into.begin(), into.end(), true) != into.end();
}

// Turns a set of indices into the state intervals that draw them. A set allowing every index is
// reduced to the empty form, which gives one interval over all 32 bits and leaves share at 1.
PatternLocator::Draw MakeDraw(std::int32_t size, IndexSet allowed) {
    PatternLocator::Draw d;
    d.size = size;
    if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), false) == allowed.end()) {
        allowed.clear();
    }
    d.allowed = std::move(allowed);
    if (d.allowed.empty()) {
        d.intervals.push_back({0, 0xFFFFFFFFu});
        return d;
    }
    std::uint64_t states = 0;
    // Neighbouring allowed indices merge into one interval, which keeps down the interval pairs
    // ForEachStart has to solve. Flags 0,1,1,0,1 give two runs, 1 to 2 and 4 to 4.
    for (std::int32_t i = 0; i < size;) {
        if (!d.allowed[static_cast<std::size_t>(i)]) {
            ++i;
            continue;
        }
        std::int32_t last = i;
        while (last + 1 < size && d.allowed[static_cast<std::size_t>(last + 1)]) ++last;
        const StateInterval run = IndexRunInterval(i, last, size);
        d.intervals.push_back(run);
        // Both ends of an interval are inclusive, hence the 1; the sum is 64-bit because it may
        // come near 2^32.
        states += std::uint64_t{run.hi} - run.lo + 1;
        i = last + 1;
    }
    d.share = static_cast<double>(states) / 4294967296.0;
    return d;
}

// Narrows each entry's set to the entries whose morae let the name's total
// fall in [lo, hi], given the other entries' sets; false when none can.
bool FitMorae(std::vector<IndexSet>& sets, const std::vector<const EntryTable*>& tables, int lo,
              int hi) {
    const std::size_t n = sets.size();
    // Narrowing one entry changes the bounds it leaves the others, so a second round works from
    // the narrowed sets. The sets may still allow totals out of range: for exactly 4 morae over
    // two entries of 1 to 3, each keeps 1 because 1 + 3 fits, yet 1 + 1 passes too. The exact
    // check in ForEachStart drops such names.
    for (int round = 0; round < 2; ++round) {
        std::vector<int> least(n, INT_MAX), most(n, 0);
        for (std::size_t e = 0; e < n; ++e) {
            const auto& morae = tables[e]->morae;
            for (std::size_t i = 0; i < morae.size(); ++i) {
                if (!sets[e].empty() && !sets[e][i]) continue;
                least[e] = std::min<int>(least[e], morae[i]);
                most[e] = std::max<int>(most[e], morae[i]);
            }
        }
        int sumLeast = 0, sumMost = 0;
        for (std::size_t e = 0; e < n; ++e) {
            sumLeast += least[e];
            sumMost += most[e];
        }
        // Even the shortest choices together are too long, or the longest too short.
        if (sumLeast > hi || sumMost < lo) return false;
        for (std::size_t e = 0; e < n; ++e) {
            const auto& morae = tables[e]->morae;
            IndexSet narrowed(morae.size(), false);
            for (std::size_t i = 0; i < morae.size(); ++i) {
                if (!sets[e].empty() && !sets[e][i]) continue;
                const int m = morae[i];
                // An entry stays if the name is not too long with the others at their shortest,
                // and not too short with the others at their longest.
                narrowed[i] = sumLeast - least[e] + m <= hi && sumMost - most[e] + m >= lo;
            }
            sets[e] = std::move(narrowed);
        }
    }
    return true;
}

}  // namespace

// Builds the shapes for each of the three name lengths: every part is placed on its own, then each
// combination of placements is intersected into one set per entry. Shapes that contradict
// themselves are dropped here, so no solving is spent on them.
PatternLocator::PatternLocator(Gender gender, const NamePattern& pattern) : gender_(gender) {
    const GenderTables& tables = TablesOf(gender);
    struct Part {
        std::u16string_view text;
        bool anchorStart, anchorEnd;
        bool contains;
    };
    std::vector<Part> parts;
    // A whole name fixes its start and end: starts and ends add nothing then
    // but more shapes, and the exact check still holds the name to them.
    if (pattern.exactly.empty()) {
        if (!pattern.startsWith.empty()) parts.push_back({pattern.startsWith, true, false, false});
        if (!pattern.endsWith.empty()) parts.push_back({pattern.endsWith, false, true, false});
    } else {
        parts.push_back({pattern.exactly, true, true, false});
    }
    if (!pattern.contains.empty()) parts.push_back({pattern.contains, false, false, true});

    // The bounds are clamped to what names of the gender can have; a moraeMax of 0 means no upper
    // bound. If the clamped range is still the full one, FitMorae is not called.
    const int moraeLo = std::max(pattern.moraeMin, MinMorae(gender));
    const int moraeHi =
        pattern.moraeMax == 0 ? MaxMorae(gender) : std::min(pattern.moraeMax, MaxMorae(gender));
    const bool moraeBounded = moraeLo > MinMorae(gender) || moraeHi < MaxMorae(gender);

    std::vector<PartKeys> keys;
    for (const Part& part : parts) keys.push_back(KeysFor(tables, part.text));
    for (std::size_t q = 0; q < parts.size(); ++q) {
        // LeftmostContains needs this text and its keys after the constructor has returned, so
        // they are copied into members.
        if (parts[q].contains) {
            containsText_ = keys[q].text;
            containsSyllables_ = keys[q].syllables;
            containsEndings_ = keys[q].endings;
        }
    }

    for (int n = tables.minSyllables; n < tables.minSyllables + 3; ++n) {
        const int entries = n + (tables.hasEnding() ? 1 : 0);
        std::vector<const EntryTable*> entryTables;
        for (int e = 0; e < entries; ++e) {
            entryTables.push_back(tables.hasEnding() && e == entries - 1 ? &tables.endings
                                                                         : &tables.syllables);
        }
        std::vector<std::vector<Placement>> placed(parts.size());
        bool any = true;
        for (std::size_t q = 0; q < parts.size(); ++q) {
            Placer{keys[q], parts[q].anchorStart, parts[q].anchorEnd,
                   entries, tables.hasEnding(),   placed[q]}
                .Run();
            // Despite its name, this stays true only while every part so far has a placement at
            // this length. A pattern with no parts, just a morae range, keeps it true.
            any = any && !placed[q].empty();
        }
        if (!any) continue;
        // Every choice of one placement per part, as an odometer.
        std::vector<std::size_t> pick(parts.size(), 0);
        for (;;) {
            std::vector<IndexSet> sets(static_cast<std::size_t>(entries));
            Shape shape;
            bool fits = true;
            for (std::size_t q = 0; q < parts.size() && fits; ++q) {
                const Placement& p = placed[q][pick[q]];
                // The first entry left without an allowed index ends both loops, since the parts
                // then contradict each other.
                for (std::size_t s = 0; s < p.sets.size() && fits; ++s) {
                    fits = Intersect(sets[static_cast<std::size_t>(p.first) + s], p.sets[s]);
                }
                if (parts[q].contains) {
                    shape.containsEntry = p.first;
                    shape.containsOffset = p.offset;
                }
            }
            if (fits && moraeBounded) fits = FitMorae(sets, entryTables, moraeLo, moraeHi);
            if (fits) {
                // The first draw chooses among three lengths, so a shape for n syllables allows
                // just the one index n - minSyllables.
                IndexSet count(3, false);
                count[static_cast<std::size_t>(n - tables.minSyllables)] = true;
                shape.draws.push_back(MakeDraw(3, std::move(count)));
                double share = shape.draws.back().share;
                for (int e = 0; e < entries; ++e) {
                    shape.draws.push_back(MakeDraw(entryTables[static_cast<std::size_t>(e)]->size(),
                                                   std::move(sets[static_cast<std::size_t>(e)])));
                    share *= shape.draws.back().share;
                }
                if (share > 0) {
                    // For example, a share of one in a million adds about 137,439 addresses, from
                    // 2^32 pages of 32 names.
                    estimate_ += share * 4294967296.0 * kNamesPerPage;
                    shapes_.push_back(std::move(shape));
                }
            }
            // The first part's digit turns fastest and carries into the next. Parts with 2 and 3
            // placements go (0,0), (1,0), (0,1) and so on through six picks; a carry past the last
            // digit ends the loop. With no parts that happens after the first pass.
            std::size_t q = 0;
            while (q < parts.size() && ++pick[q] == placed[q].size()) pick[q++] = 0;
            if (q == parts.size()) break;
        }
    }
}

// Draws the name again from its start and joins the keys, in kana or letters as the contains text
// was given. `state` is a copy, so the caller's value is not advanced.
std::pair<int, int> PatternLocator::LeftmostContains(std::uint32_t state) const {
    const GenderTables& tables = TablesOf(gender_);
    const DrawnName d = DrawName(tables, &state);
    std::u16string text;
    int starts[kMaxDraws] = {};
    for (int e = 0; e < d.count; ++e) {
        starts[e] = static_cast<int>(text.size());
        const Keys& k =
            tables.hasEnding() && e == d.count - 1 ? containsEndings_ : containsSyllables_;
        text += k[static_cast<std::size_t>(d.entries[static_cast<std::size_t>(e)])];
    }
    const std::size_t at = text.find(containsText_);
    if (at == std::u16string::npos) return {-1, 0};
    // Finds the last entry that begins at or before the match. With starts 0, 2 and 3, a match at
    // 1 gives entry 0 with offset 1, and a match at 2 gives entry 1 with offset 0.
    int e = d.count - 1;
    while (starts[e] > static_cast<int>(at)) --e;
    return {e, static_cast<int>(at) - starts[e]};
}

template <typename Visit>
bool PatternLocator::ForEachStart(const NameCheck& exact, const std::atomic<bool>* stop,
                                  Visit&& visit) const {
    // Counts hits across all shapes, so the stop flag is polled at the same rate however the hits
    // are spread.
    std::uint32_t calls = 0;
    bool stopped = false;
    for (const Shape& shape : shapes_) {
        const auto& draws = shape.draws;
        const int last = static_cast<int>(draws.size()) - 1;
        // The neighbouring pair that costs least: its hits, and a step per
        // lap of the multiplier over each interval of the first.
        int pair = 0;
        double best = 1e300;
        for (int q = 0; q < last; ++q) {
            double laps = 0;
            for (const StateInterval& from : draws[q].intervals) {
                // The width times the multiplier, over 2^32, is how often the successors of this
                // interval go round the 32-bit range. Each of the next draw's intervals costs that
                // many steps, plus one.
                laps += (static_cast<double>(from.hi - from.lo) * kRandomMultiplier / 4294967296.0 +
                         1.0) *
                        static_cast<double>(draws[q + 1].intervals.size());
            }
            const double cost = 4294967296.0 * draws[q].share * draws[q + 1].share + laps;
            if (cost < best) {
                best = cost;
                pair = q;
            }
        }
        // Scales a state to an index as the draw itself does, and looks it up in the allowed set.
        auto fits = [&](int d, std::uint32_t state) {
            const Draw& draw = draws[static_cast<std::size_t>(d)];
            return draw.allowed.empty() ||
                   draw.allowed[static_cast<std::size_t>(ScaleDraw(state, draw.size))];
        };
        for (const StateInterval& from : draws[pair].intervals) {
            for (const StateInterval& to : draws[pair + 1].intervals) {
                if (stopped) return false;
                ForEachLinked(from, to, [&](std::uint32_t s, std::uint32_t next) {
                    // Returning from this callback doesn't end ForEachLinked, so once stopped the
                    // remaining hits fall through here at little cost.
                    if (stopped) return;
                    // The flag is read once every 1,048,576 hits, to keep the atomic load out of
                    // the common path.
                    if ((++calls & 0xFFFFF) == 0 && stop != nullptr &&
                        stop->load(std::memory_order_relaxed)) {
                        stopped = true;
                        return;
                    }
                    // `next` is the state of draw pair + 1, so the first step forward gives draw
                    // pair + 2.
                    std::uint32_t t = next;
                    for (int d = pair + 2; d <= last; ++d) {
                        if (!fits(d, NextRandomState(&t))) return;
                    }
                    // Goes back to the first state of the pair and steps towards the count draw at
                    // index 0.
                    t = s;
                    for (int d = pair - 1; d >= 0; --d) {
                        t = PreviousRandomState(t);
                        if (!fits(d, t)) return;
                    }
                    // `t` now holds the count draw's state. One more step back is the state before
                    // any draw, which is where a name begins.
                    const std::uint32_t start = PreviousRandomState(t);
                    if (!exact.NameAtMatches(start)) return;
                    // A name holding the text twice is reached through two placements. Only the
                    // one that agrees with its leftmost occurrence is visited, so the name is not
                    // counted twice.
                    if (shape.containsEntry >= 0 &&
                        LeftmostContains(start) !=
                            std::pair<int, int>{shape.containsEntry, shape.containsOffset}) {
                        return;
                    }
                    visit(start);
                });
            }
        }
    }
    // A stop set after the last poll is reported too, even if the solving had just run to its end.
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) stopped = true;
    return !stopped;
}

bool PatternLocator::ForEachAddress(const NameCheck& exact,
                                    const std::function<void(std::int32_t page, int cell)>& visit,
                                    const std::atomic<bool>* stop) const {
    return ForEachStart(exact, stop, [&](std::uint32_t start) { WalkBack(start, visit); });
}

PatternLocator::Nearest PatternLocator::NearestPages(const NameCheck& exact, std::int32_t page,
                                                     const std::atomic<bool>* stop,
                                                     std::size_t keep) const {
    Nearest result;
    // At least one distance per side must be kept, since `after` and `before` are read from the
    // front of the sets.
    keep = std::max<std::size_t>(keep, 1);
    // Distances in the order FindPage looks: page + 1 first, page itself
    // last (2^32 - 1). The nearest few of each side, distinct pages.
    std::set<std::uint32_t> after, before;
    // Keeps the `keep` smallest distances. With keep 2 and {3, 9} held, 5 goes in and 9 comes out,
    // while 12 is turned away at once. A page with several matching cells gives the same distance
    // again and takes one place.
    auto hold = [keep](std::set<std::uint32_t>& side, std::uint32_t distance) {
        if (side.size() == keep && distance >= *side.rbegin()) return;
        if (side.insert(distance).second && side.size() > keep) side.erase(std::prev(side.end()));
    };
    // Unsigned arithmetic makes the distances wrap. From page 10, page 11 is 0 forwards, page 9 is
    // 0 backwards, and page 10 itself is 2^32 - 1 both ways.
    const auto origin = static_cast<std::uint32_t>(page);
    const bool done = ForEachStart(exact, stop, [&](std::uint32_t start) {
        WalkBack(start, [&](std::int32_t p, int) {
            // Counts matching cells, not pages, so a page with two matches adds 2.
            ++result.count;
            const auto at = static_cast<std::uint32_t>(p);
            hold(after, at - origin - 1u);
            hold(before, origin - at - 1u);
        });
    });
    // A partial pass could miss nearer pages, so its count is cleared and no page or distance is
    // given.
    if (!done) {
        result.stopped = true;
        result.count = 0;
        return result;
    }
    // Undoes the distance formula to get page numbers back. Without a match both pages stay unset
    // and the distance lists come out empty.
    if (result.count != 0) {
        result.after = static_cast<std::int32_t>(origin + 1u + *after.begin());
        result.before = static_cast<std::int32_t>(origin - 1u - *before.begin());
    }
    // The sets iterate in ascending order, which gives the nearest-first order of the lists.
    result.afterDistances.assign(after.begin(), after.end());
    result.beforeDistances.assign(before.begin(), before.end());
    return result;
}

}  // namespace ludrin
