// SPDX-License-Identifier: MIT
// Counts, by building every page of a gender forwards, how many cells hold
// each of a few names: all 4 294 967 296 pages, 32 names each. It shares
// nothing with NameLocator, which solves the sequence backwards, so its
// counts can pin the solver's.
//
//   count_names [--threads N] [--pages FIRST COUNT] GENDER NAME...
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

#include "engine/name_generator.h"
#include "engine/random_sequence.h"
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

struct Tally {
    std::vector<std::uint64_t> counts;
    std::uint64_t falseHits = 0;  // filter or hash hits that were another name
};

// One name drawn from `state` (left where MakeName leaves it): its hash.
// Every draw a name can take is made, and the ones it takes chosen after,
// so a page's names cost the same whatever their lengths.
template <int kMinSyllables, bool kHasEnding>
inline std::uint64_t HashName(const GenderPlan& p, std::uint32_t* state) {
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
        h[k] = h[k - 1] * syl.power[i] + syl.value[i];
    }
    std::uint64_t hash = h[n];
    if constexpr (kHasEnding) {
        const std::uint32_t i = Draw(s[n + 2], p.endings.size);
        hash = hash * p.endings.power[i] + p.endings.value[i];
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

template <int kMinSyllables, bool kHasEnding>
void ScanPagesOf(const GenderPlan& p, const Targets& targets, std::uint64_t first,
                 std::uint64_t count, Tally& tally) {
    std::uint64_t page = first;
    const std::uint64_t end = first + count;
    for (; page + kLanes <= end; page += kLanes) {
        std::uint32_t state[kLanes];
        for (int l = 0; l < kLanes; ++l) state[l] = static_cast<std::uint32_t>(page + l);
        for (int c = 0; c < 32; ++c) {
            for (int l = 0; l < kLanes; ++l) {
                const std::uint32_t start = state[l];
                const std::uint64_t hash = HashName<kMinSyllables, kHasEnding>(p, &state[l]);
                if (targets.MayHold(hash)) [[unlikely]] {
                    Confirm(p, targets, start, hash, tally);
                }
            }
        }
    }
    for (; page < end; ++page) {
        std::uint32_t state = static_cast<std::uint32_t>(page);
        for (int c = 0; c < 32; ++c) {
            const std::uint32_t start = state;
            const std::uint64_t hash = HashName<kMinSyllables, kHasEnding>(p, &state);
            if (targets.MayHold(hash)) Confirm(p, targets, start, hash, tally);
        }
    }
}

void ScanPages(const GenderPlan& p, const Targets& targets, std::uint64_t first,
               std::uint64_t count, Tally& tally) {
    if (p.hasEnding) {
        ScanPagesOf<1, true>(p, targets, first, count, tally);
    } else {
        ScanPagesOf<2, false>(p, targets, first, count, tally);
    }
}

// The fast drawing against MakeName itself, over a few thousand pages: the
// same end states and the same hashes.
bool SelfCheck(const GenderPlan& p) {
    for (std::uint64_t page = 0; page < 4096; ++page) {
        std::uint32_t fast = static_cast<std::uint32_t>(page * 1048573u);
        std::uint32_t plain = fast;
        for (int c = 0; c < 32; ++c) {
            const std::uint64_t hash =
                p.hasEnding ? HashName<1, true>(p, &fast) : HashName<2, false>(p, &fast);
            const NameText name = MakeName(p.gender, &plain);
            if (fast != plain || hash != HashText(name.view()).value) return false;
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
                     "NAME...\n");
        return 2;
    }
    const GenderPlan plan = MakePlan(gender);
    if (!SelfCheck(plan)) {
        std::fprintf(stderr, "count_names: the fast drawing differs from MakeName\n");
        return 1;
    }
    Targets targets;
    std::vector<std::string> names;
    for (++a; a < argc; ++a) {
        names.push_back(argv[a]);
        targets.Add(FromUtf8(argv[a]));
    }

    // Pages in chunks, handed out in order; each chunk's counts are printed
    // as it ends, so a stopped run still tells what it covered.
    constexpr std::uint64_t kChunk = std::uint64_t{1} << 22;
    const std::uint64_t chunks = (count + kChunk - 1) / kChunk;
    std::atomic<std::uint64_t> next{0};
    std::mutex lock;
    Tally total{std::vector<std::uint64_t>(names.size(), 0), 0};
    std::uint64_t done = 0;
    const auto started = std::chrono::steady_clock::now();
    auto work = [&] {
        for (std::uint64_t c; (c = next.fetch_add(1)) < chunks;) {
            const std::uint64_t from = first + c * kChunk;
            const std::uint64_t n = std::min(kChunk, count - c * kChunk);
            Tally tally{std::vector<std::uint64_t>(names.size(), 0), 0};
            ScanPages(plan, targets, from, n, tally);
            const std::lock_guard<std::mutex> guard(lock);
            ++done;
            total.falseHits += tally.falseHits;
            std::fprintf(stderr, "chunk %" PRIu64 " pages %" PRIu64 "+%" PRIu64 ":", c, from, n);
            for (std::size_t t = 0; t < names.size(); ++t) {
                total.counts[t] += tally.counts[t];
                std::fprintf(stderr, " %" PRIu64, tally.counts[t]);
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
    return 0;
}

}  // namespace
}  // namespace ludrin

int main(int argc, char** argv) {
    return ludrin::Run(argc, argv);
}
