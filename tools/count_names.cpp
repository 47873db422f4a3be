// SPDX-License-Identifier: MIT
// Counts, by building every page of a gender forwards, how many cells hold
// each of a few names: all 4 294 967 296 pages, 32 names each. It shares
// nothing with NameLocator, which solves the sequence backwards, so its
// counts can pin the solver's.
//
//   count_names [--threads N] [--pages FIRST COUNT] GENDER NAME|PATTERN...
//
// A PATTERN is KIND=TEXT with KIND starts, ends, contains or exactly, and
// TEXT kana or rōmaji, optionally followed by /MIN-MAX morae: the names
// that match it are counted in the same pass. Each is walked over the drawn
// entries with a small automaton of its own (not NameMatcher's nor the
// solver's), kana over the entries' kana, rōmaji over their readings.
//
// Each name is drawn with the sequence's own steps (NextRandomState and
// ScaleDraw), several pages side by side and without branches, and its kana
// folded into a 64-bit polynomial hash entry by entry. A hash equal to a
// name's is confirmed by building that name with MakeName; a hash cannot
// miss, since equal texts hash alike however they are split into entries.
// Progress goes to standard error, the counts to standard output.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/name_entries.h"
#include "engine/name_generator.h"
#include "engine/random_sequence.h"
#include "engine/romaji.h"
#include "engine/syllable_tables.h"
#include "engine/utf8.h"

namespace ludrin {
namespace {

constexpr std::uint64_t kHashBase = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kEveryPage = std::uint64_t{1} << 32;
// The most draws a name takes: the count and four more.
constexpr int kMaxSteps = 5;

char16_t Fold(char16_t c) {
    return c >= 0x3041 && c <= 0x3096 ? static_cast<char16_t>(c + 0x60) : c;
}

struct Hashed {
    std::uint64_t value = 0;  // the text's hash
    std::uint64_t power = 1;  // kHashBase to the text's length
};

Hashed HashText(std::u16string_view text) {
    Hashed h;
    for (const char16_t c : text) {
        h.value = h.value * kHashBase + Fold(c);
        h.power *= kHashBase;
    }
    return h;
}

// One table as the hash sees it: appending entry i to a text hashed h gives
// h * power[i] + value[i].
struct HashTable {
    std::vector<std::uint64_t> value, power;
    std::uint32_t size = 0;
};

HashTable MakeHashTable(const char16_t* const* table) {
    HashTable t;
    for (; *table != nullptr; ++table) {
        const Hashed h = HashText(*table);
        t.value.push_back(h.value);
        t.power.push_back(h.power);
    }
    t.size = static_cast<std::uint32_t>(t.value.size());
    return t;
}

struct GenderPlan {
    Gender gender;
    HashTable syllables, endings;
    int minSyllables;
    bool hasEnding;
};

GenderPlan MakePlan(Gender gender) {
    switch (gender) {
        case Gender::Male:
            return {gender, MakeHashTable(MaleSyllables), MakeHashTable(MaleEndings), 1, true};
        case Gender::Female:
            return {gender, MakeHashTable(FemaleSyllables), MakeHashTable(FemaleEndings), 1, true};
        case Gender::None:
            break;
    }
    return {gender, MakeHashTable(NeutralSyllables), {}, 2, false};
}

std::uint32_t Draw(std::uint32_t state, std::uint32_t count) {
    return static_cast<std::uint32_t>(ScaleDraw(state, static_cast<std::int32_t>(count)));
}

// The targets: their hashes, a 65 536-bit filter over the hashes' top bits,
// and their folded texts for confirming.
struct Targets {
    std::vector<std::uint64_t> hash;
    std::vector<std::u16string> text;
    std::vector<std::uint64_t> filter = std::vector<std::uint64_t>(1024, 0);

    void Add(std::u16string_view name) {
        std::u16string folded(name);
        for (char16_t& c : folded) c = Fold(c);
        const std::uint64_t h = HashText(folded).value;
        hash.push_back(h);
        text.push_back(folded);
        const std::uint32_t bit = static_cast<std::uint32_t>(h >> 48);
        filter[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
    bool MayHold(std::uint64_t h) const {
        const std::uint32_t bit = static_cast<std::uint32_t>(h >> 48);
        return (filter[bit >> 6] >> (bit & 63)) & 1u;
    }
};

// The entries one name drew: its syllables (all that a name can take, `n`
// of them its own) and its ending.
struct Drawn {
    int n = 0;
    std::uint32_t syllable[4] = {};
    std::uint32_t ending = 0;
};

// A pattern as an automaton over characters, run entry by entry: states 0
// to L (the text's length) and L + 1, past hope. Starts and exactly read
// the text from its first character; ends and contains keep the longest
// beginning of the text that what was read ends with, contains staying at
// L once there. Every entry's run from every state is tabled.
struct PatternPlan {
    std::string asked;  // as on the command line: KIND=TEXT[/MIN-MAX]
    std::string kind;
    // The text, kana or the letters of its reading, for the quick filter.
    std::u16string text;
    bool romaji = false;
    int accept = 0, states = 0;
    std::vector<std::uint8_t> syllableStep, endingStep;
    std::vector<std::uint8_t> syllableMorae, endingMorae;
    int moraeMin = 0, moraeMax = 1000;

    template <typename Char>
    static int Step(std::basic_string_view<Char> text, const std::string& kind, int state, Char c) {
        const int whole = static_cast<int>(text.size());
        if (state > whole) return state;
        if (kind == "starts" || kind == "exactly") {
            if (state == whole) return kind == "starts" ? whole : whole + 1;
            return text[static_cast<std::size_t>(state)] == c ? state + 1 : whole + 1;
        }
        if (kind == "contains" && state == whole) return whole;
        // The longest beginning of the text that (its first `state`
        // characters, then c) ends with, tried from the longest down.
        std::basic_string<Char> seen(text.substr(0, static_cast<std::size_t>(state)));
        seen += c;
        for (std::size_t k = std::min(seen.size(), text.size()); k > 0; --k) {
            if (seen.compare(seen.size() - k, k, text.substr(0, k)) == 0) {
                return static_cast<int>(k);
            }
        }
        return 0;
    }

    template <typename Char, typename Key>
    void Table(std::basic_string_view<Char> text, const std::string& kind,
               const std::vector<Key>& keys, std::vector<std::uint8_t>& out) {
        for (const Key& key : keys) {
            for (int state = 0; state < states; ++state) {
                int s = state;
                for (const Char c : key) s = Step<Char>(text, kind, s, c);
                out.push_back(static_cast<std::uint8_t>(s));
            }
        }
    }

    bool Parse(const std::string& arg, Gender gender) {
        asked = arg;
        const std::size_t eq = arg.find('=');
        kind = arg.substr(0, eq);
        if (kind != "starts" && kind != "ends" && kind != "contains" && kind != "exactly") {
            return false;
        }
        std::string body = arg.substr(eq + 1);
        const std::size_t slash = body.find('/');
        if (slash != std::string::npos) {
            if (std::sscanf(body.c_str() + slash + 1, "%d-%d", &moraeMin, &moraeMax) != 2) {
                return false;
            }
            body.resize(slash);
        }
        const GenderTables& t = TablesOf(gender);
        syllableMorae = t.syllables.morae;
        endingMorae = t.endings.morae;
        const std::u16string wide = FromUtf8(body);
        if (IsKanaText(wide)) {
            const std::u16string kana = FoldKana(wide);
            text = kana;
            accept = static_cast<int>(kana.size());
            states = accept + 2;
            Table<char16_t>(kana, kind, t.syllables.kana, syllableStep);
            Table<char16_t>(kana, kind, t.endings.kana, endingStep);
        } else {
            const std::string reading = NormalizeRomaji(body);
            if (reading.empty()) return false;
            romaji = true;
            for (const char c : reading) text += static_cast<char16_t>(c);
            accept = static_cast<int>(reading.size());
            states = accept + 2;
            Table<char>(reading, kind, t.syllables.reading, syllableStep);
            Table<char>(reading, kind, t.endings.reading, endingStep);
        }
        return states <= 256;
    }

    bool Matches(const Drawn& d, bool hasEnding) const {
        int state = 0, morae = 0;
        const auto stride = static_cast<std::size_t>(states);
        for (int k = 0; k < d.n; ++k) {
            state = syllableStep[d.syllable[k] * stride + static_cast<std::size_t>(state)];
            morae += syllableMorae[d.syllable[k]];
        }
        if (hasEnding) {
            state = endingStep[d.ending * stride + static_cast<std::size_t>(state)];
            morae += endingMorae[d.ending];
        }
        return state == accept && morae >= moraeMin && morae <= moraeMax;
    }
};

// A quick filter over all patterns at once, so most names cost a few loads
// and a branch that is rarely taken: two bits per pattern that a name must
// both hold before its automaton runs, each necessary for a match. For
// starts, the first entry agrees with the text as far as both go (the
// second bit is always set); for ends, the last entry likewise from the
// end; for exactly, both; for contains, an entry holds the text or ends
// with a beginning of it, and an entry holds it or begins with an ending
// of it.
struct PatternFilter {
    std::uint64_t fixed = 0;
    std::vector<std::uint64_t> syllableFirst, syllableLast, syllableAny, endingLast, endingAny;

    PatternFilter(const std::vector<PatternPlan>& patterns, Gender gender) {
        const GenderTables& t = TablesOf(gender);
        const std::size_t ks = static_cast<std::size_t>(t.syllables.size());
        const std::size_t ke = static_cast<std::size_t>(t.endings.size());
        syllableFirst.assign(ks, 0);
        syllableLast.assign(ks, 0);
        syllableAny.assign(ks, 0);
        endingLast.assign(ke, 0);
        endingAny.assign(ke, 0);
        for (std::size_t q = 0; q < patterns.size(); ++q) {
            const PatternPlan& p = patterns[q];
            const std::uint64_t b0 = std::uint64_t{1} << (2 * q), b1 = b0 << 1;
            auto mark = [&](const EntryTable& table, std::size_t i, std::uint64_t& first,
                            std::uint64_t& last, std::uint64_t& any) {
                std::u16string key;
                if (p.romaji) {
                    for (const char c : table.reading[i]) key += static_cast<char16_t>(c);
                } else {
                    key = table.kana[i];
                }
                const std::u16string& text = p.text;
                const std::size_t n = std::min(key.size(), text.size());
                const bool startsAgree = key.compare(0, n, text, 0, n) == 0;
                const bool endsAgree =
                    key.compare(key.size() - n, n, text, text.size() - n, n) == 0;
                if (p.kind == "starts" || p.kind == "exactly") first |= startsAgree ? b0 : 0;
                if (p.kind == "ends") last |= endsAgree ? b0 : 0;
                if (p.kind == "exactly") last |= endsAgree ? b1 : 0;
                if (p.kind == "contains") {
                    bool head = key.find(text) != key.npos, tail = head;
                    for (std::size_t k = 1; k <= n; ++k) {
                        head = head || key.compare(key.size() - k, k, text, 0, k) == 0;
                        tail = tail || key.compare(0, k, text, text.size() - k, k) == 0;
                    }
                    any |= (head ? b0 : 0) | (tail ? b1 : 0);
                }
            };
            if (p.kind == "starts" || p.kind == "ends") fixed |= b1;
            for (std::size_t i = 0; i < ks; ++i) {
                mark(t.syllables, i, syllableFirst[i], syllableLast[i], syllableAny[i]);
            }
            std::uint64_t unused = 0;
            for (std::size_t i = 0; i < ke; ++i) {
                mark(t.endings, i, unused, endingLast[i], endingAny[i]);
            }
        }
    }

    // The patterns a name may match: bit 2q set for pattern q.
    std::uint64_t Candidates(const Drawn& d, bool hasEnding) const {
        // Without branches on the name's length: they would be guessed wrong.
        std::uint64_t have = fixed | syllableFirst[d.syllable[0]];
        for (int k = 0; k < 4; ++k) {
            const std::uint64_t any = syllableAny[d.syllable[k]];
            have |= k < d.n ? any : 0;
        }
        if (hasEnding) {
            have |= endingLast[d.ending] | endingAny[d.ending];
        } else {
            have |= syllableLast[d.syllable[d.n - 1]];
        }
        return have & (have >> 1) & 0x5555555555555555ull;
    }
};

struct Tally {
    std::vector<std::uint64_t> counts;
    std::vector<std::uint64_t> patternCounts;
    std::uint64_t falseHits = 0;  // filter or hash hits that were another name
};

// One name drawn from `state` (left where MakeName leaves it): its hash.
// Every draw a name can take is made, and the ones it takes chosen after,
// so a page's names cost the same whatever their lengths.
template <int kMinSyllables, bool kHasEnding, bool kHash = true>
inline std::uint64_t HashName(const GenderPlan& p, std::uint32_t* state, Drawn* drawn) {
    std::uint32_t s[kMaxSteps + 1];
    s[0] = *state;
    for (int i = 1; i <= kMaxSteps; ++i) s[i] = s[i - 1] * kRandomMultiplier + 1u;
    const int n = static_cast<int>(Draw(s[1], 3)) + kMinSyllables;
    // h[k]: the hash of the first k syllables, drawn at s[2] to s[k + 1].
    std::uint64_t h[kMaxSteps];
    h[0] = 0;
    const HashTable& syl = p.syllables;
    for (int k = 1; k <= kMinSyllables + 2; ++k) {
        const std::uint32_t i = Draw(s[k + 1], syl.size);
        drawn->syllable[k - 1] = i;
        if constexpr (kHash) h[k] = h[k - 1] * syl.power[i] + syl.value[i];
    }
    drawn->n = n;
    std::uint64_t hash = h[n];
    if constexpr (kHasEnding) {
        const std::uint32_t i = Draw(s[n + 2], p.endings.size);
        drawn->ending = i;
        if constexpr (kHash) hash = hash * p.endings.power[i] + p.endings.value[i];
        *state = s[n + 2];
    } else {
        *state = s[n + 1];
    }
    return hash;
}

void Confirm(const GenderPlan& p, const Targets& targets, std::uint32_t start, std::uint64_t hash,
             Tally& tally) {
    bool counted = false;
    for (std::size_t t = 0; t < targets.hash.size(); ++t) {
        if (targets.hash[t] != hash) continue;
        std::uint32_t state = start;
        const NameText name = MakeName(p.gender, &state);
        std::u16string built(name.view());
        for (char16_t& c : built) c = Fold(c);
        if (built == targets.text[t]) {
            ++tally.counts[t];
            counted = true;
        }
    }
    if (!counted) ++tally.falseHits;
}

// Pages side by side, so one page's chain of states does not wait on itself.
constexpr int kLanes = 4;

template <int kMinSyllables, bool kHasEnding, bool kHash>
void ScanPagesOf(const GenderPlan& p, const Targets& targets,
                 const std::vector<PatternPlan>& patterns, const PatternFilter& filter,
                 std::uint64_t first, std::uint64_t count, Tally& tally) {
    auto tallyPatterns = [&](const Drawn& d) {
        for (std::uint64_t c = filter.Candidates(d, kHasEnding); c != 0; c &= c - 1) {
            const auto q = static_cast<std::size_t>(std::countr_zero(c) / 2);
            tally.patternCounts[q] += patterns[q].Matches(d, kHasEnding) ? 1u : 0u;
        }
    };
    std::uint64_t page = first;
    const std::uint64_t end = first + count;
    for (; page + kLanes <= end; page += kLanes) {
        std::uint32_t state[kLanes];
        for (int l = 0; l < kLanes; ++l) state[l] = static_cast<std::uint32_t>(page + l);
        for (int c = 0; c < 32; ++c) {
            for (int l = 0; l < kLanes; ++l) {
                const std::uint32_t start = state[l];
                Drawn d;
                const std::uint64_t hash =
                    HashName<kMinSyllables, kHasEnding, kHash>(p, &state[l], &d);
                if (kHash && targets.MayHold(hash)) [[unlikely]] {
                    Confirm(p, targets, start, hash, tally);
                }
                tallyPatterns(d);
            }
        }
    }
    for (; page < end; ++page) {
        std::uint32_t state = static_cast<std::uint32_t>(page);
        for (int c = 0; c < 32; ++c) {
            const std::uint32_t start = state;
            Drawn d;
            const std::uint64_t hash = HashName<kMinSyllables, kHasEnding, kHash>(p, &state, &d);
            if (kHash && targets.MayHold(hash)) Confirm(p, targets, start, hash, tally);
            tallyPatterns(d);
        }
    }
}

void ScanPages(const GenderPlan& p, const Targets& targets,
               const std::vector<PatternPlan>& patterns, const PatternFilter& filter,
               std::uint64_t first, std::uint64_t count, Tally& tally) {
    // Names' hashes only when names are asked for.
    const bool hash = !targets.hash.empty();
    if (p.hasEnding && hash) {
        ScanPagesOf<1, true, true>(p, targets, patterns, filter, first, count, tally);
    } else if (p.hasEnding) {
        ScanPagesOf<1, true, false>(p, targets, patterns, filter, first, count, tally);
    } else if (hash) {
        ScanPagesOf<2, false, true>(p, targets, patterns, filter, first, count, tally);
    } else {
        ScanPagesOf<2, false, false>(p, targets, patterns, filter, first, count, tally);
    }
}

// The pattern's own test on a name's text, for the self check.
bool TextMatches(const std::string& asked, std::u16string_view name) {
    const std::size_t eq = asked.find('=');
    const std::string kind = asked.substr(0, eq);
    std::string text = asked.substr(eq + 1);
    int lo = 0, hi = 1000;
    if (const std::size_t slash = text.find('/'); slash != std::string::npos) {
        std::sscanf(text.c_str() + slash + 1, "%d-%d", &lo, &hi);
        text.resize(slash);
    }
    const std::u16string kana = FoldKana(name);
    const int morae = CountMorae(kana);
    if (morae < lo || morae > hi) return false;
    auto test = [&](const auto& whole, const auto& part) {
        if (kind == "starts") return whole.starts_with(part);
        if (kind == "ends") return whole.ends_with(part);
        if (kind == "contains") return whole.find(part) != whole.npos;
        return whole == part;
    };
    const std::u16string wide = FromUtf8(text);
    if (IsKanaText(wide))
        return test(std::u16string_view(kana), std::u16string_view(FoldKana(wide)));
    const std::string reading = NormalizeRomaji(Romanize(kana));
    const std::string part = NormalizeRomaji(text);
    return test(std::string_view(reading), std::string_view(part));
}

// The fast drawing against MakeName itself, over a few thousand pages: the
// same end states, the same hashes and the same pattern matches as the
// names' texts.
bool SelfCheck(const GenderPlan& p, const std::vector<PatternPlan>& patterns,
               const PatternFilter& filter) {
    for (std::uint64_t page = 0; page < 4096; ++page) {
        std::uint32_t fast = static_cast<std::uint32_t>(page * 1048573u);
        std::uint32_t plain = fast;
        for (int c = 0; c < 32; ++c) {
            Drawn d;
            const std::uint64_t hash =
                p.hasEnding ? HashName<1, true>(p, &fast, &d) : HashName<2, false>(p, &fast, &d);
            const NameText name = MakeName(p.gender, &plain);
            if (fast != plain || hash != HashText(name.view()).value) return false;
            const std::uint64_t candidates = filter.Candidates(d, p.hasEnding);
            for (std::size_t q = 0; q < patterns.size(); ++q) {
                const bool match = TextMatches(patterns[q].asked, name.view());
                if (patterns[q].Matches(d, p.hasEnding) != match) return false;
                if (match && ((candidates >> (2 * q)) & 1u) == 0) return false;
            }
        }
    }
    return true;
}

bool ParseGender(std::string_view text, Gender* gender) {
    if (text == "male")
        *gender = Gender::Male;
    else if (text == "female")
        *gender = Gender::Female;
    else if (text == "none")
        *gender = Gender::None;
    else
        return false;
    return true;
}

const char* GenderText(Gender gender) {
    return gender == Gender::Male ? "male" : gender == Gender::Female ? "female" : "none";
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int Run(int argc, char** argv) {
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::uint64_t first = 0, count = kEveryPage;
    int a = 1;
    for (; a < argc && argv[a][0] == '-'; ++a) {
        const std::string_view arg = argv[a];
        if (arg == "--threads" && a + 1 < argc) {
            threads = static_cast<unsigned>(std::strtoul(argv[++a], nullptr, 10));
        } else if (arg == "--pages" && a + 2 < argc) {
            first = std::strtoull(argv[++a], nullptr, 0);
            count = std::strtoull(argv[++a], nullptr, 0);
        } else {
            break;
        }
    }
    Gender gender{};
    if (a + 1 >= argc || !ParseGender(argv[a], &gender) || threads == 0) {
        std::fprintf(stderr,
                     "usage: count_names [--threads N] [--pages FIRST COUNT] male|female|none "
                     "NAME|KIND=TEXT[/MIN-MAX]...\n");
        return 2;
    }
    const GenderPlan plan = MakePlan(gender);
    Targets targets;
    std::vector<std::string> names;
    std::vector<PatternPlan> patterns;
    for (++a; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg.find('=') != std::string::npos) {
            PatternPlan q;
            if (!q.Parse(arg, gender)) {
                std::fprintf(stderr, "count_names: a bad pattern '%s'\n", argv[a]);
                return 2;
            }
            patterns.push_back(std::move(q));
            continue;
        }
        names.push_back(arg);
        targets.Add(FromUtf8(arg));
    }
    if (patterns.size() > 32) {
        std::fprintf(stderr, "count_names: at most 32 patterns\n");
        return 2;
    }
    const PatternFilter filter(patterns, gender);
    if (!SelfCheck(plan, patterns, filter)) {
        std::fprintf(stderr, "count_names: the fast drawing differs from MakeName\n");
        return 1;
    }

    // Pages in chunks, handed out in order; each chunk's counts are printed
    // as it ends, so a stopped run still tells what it covered.
    constexpr std::uint64_t kChunk = std::uint64_t{1} << 22;
    const std::uint64_t chunks = (count + kChunk - 1) / kChunk;
    std::atomic<std::uint64_t> next{0};
    std::mutex lock;
    Tally total{std::vector<std::uint64_t>(names.size(), 0),
                std::vector<std::uint64_t>(patterns.size(), 0), 0};
    std::uint64_t done = 0;
    const auto started = std::chrono::steady_clock::now();
    auto work = [&] {
        for (std::uint64_t c; (c = next.fetch_add(1)) < chunks;) {
            const std::uint64_t from = first + c * kChunk;
            const std::uint64_t n = std::min(kChunk, count - c * kChunk);
            Tally tally{std::vector<std::uint64_t>(names.size(), 0),
                        std::vector<std::uint64_t>(patterns.size(), 0), 0};
            ScanPages(plan, targets, patterns, filter, from, n, tally);
            const std::lock_guard<std::mutex> guard(lock);
            ++done;
            total.falseHits += tally.falseHits;
            std::fprintf(stderr, "chunk %" PRIu64 " pages %" PRIu64 "+%" PRIu64 ":", c, from, n);
            for (std::size_t t = 0; t < names.size(); ++t) {
                total.counts[t] += tally.counts[t];
                std::fprintf(stderr, " %" PRIu64, tally.counts[t]);
            }
            for (std::size_t q = 0; q < patterns.size(); ++q) {
                total.patternCounts[q] += tally.patternCounts[q];
                std::fprintf(stderr, " %" PRIu64, tally.patternCounts[q]);
            }
            const double s = Seconds(started);
            std::fprintf(stderr, "  [%" PRIu64 "/%" PRIu64 ", %.0f s, %.2f M pages/s]\n", done,
                         chunks, s, static_cast<double>(done * kChunk) / s / 1e6);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();

    const double s = Seconds(started);
    std::printf("# %s, pages %" PRIu64 "+%" PRIu64 ", %u threads, %.1f s, %.2f M pages/s\n",
                GenderText(gender), first, count, threads, s, static_cast<double>(count) / s / 1e6);
    std::printf("# hash hits that were other names: %" PRIu64 "\n", total.falseHits);
    for (std::size_t t = 0; t < names.size(); ++t) {
        std::printf("%s\t%" PRIu64 "\n", names[t].c_str(), total.counts[t]);
    }
    for (std::size_t q = 0; q < patterns.size(); ++q) {
        std::printf("%s\t%" PRIu64 "\n", patterns[q].asked.c_str(), total.patternCounts[q]);
    }
    return 0;
}

}  // namespace
}  // namespace ludrin

int main(int argc, char** argv) {
    return ludrin::Run(argc, argv);
}
