// SPDX-License-Identifier: MIT
#include "engine/name_pattern.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <stdexcept>

#include "engine/name_entries.h"
#include "engine/pattern_locator.h"
#include "engine/romaji.h"
#include "engine/utf8.h"

namespace ludrin {

namespace {

template <typename Text>
bool StartsCompatible(const Text& key, const Text& part) {
    const std::size_t n = std::min(key.size(), part.size());
    return key.compare(0, n, part, 0, n) == 0;
}

template <typename Text>
bool EndsCompatible(const Text& key, const Text& part) {
    const std::size_t n = std::min(key.size(), part.size());
    return key.compare(key.size() - n, n, part, part.size() - n, n) == 0;
}

bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

// What a part asks of a name's text, in the order NameMatcher keeps them.
enum class PartKind { Starts, Ends, Contains, Exactly };

// One part's steps over single characters. States 0 to L (the part's
// length), and L + 1 once no match is possible. For starts and exactly, k is
// "the first k characters are the part's"; for contains and ends, the longest
// beginning of the part that the text so far ends with (Knuth-Morris-Pratt),
// which contains holds at L once reached. A text matches when its last state
// is L.
template <typename Char>
class PartSteps {
  public:
    PartSteps(std::basic_string_view<Char> part, PartKind kind)
        : part_(part), kind_(kind), border_(part.size() + 1, 0) {
        // border_[k]: the longest beginning of the part that also ends its
        // first k characters, the whole excepted.
        for (std::size_t k = 2; k <= part_.size(); ++k) {
            std::size_t b = border_[k - 1];
            while (b > 0 && part_[b] != part_[k - 1]) b = border_[b];
            if (part_[b] == part_[k - 1]) ++b;
            border_[k] = b;
        }
    }

    int accept() const { return static_cast<int>(part_.size()); }
    int states() const { return accept() + 2; }

    int Next(int state, Char c) const {
        const int whole = accept();
        if (state > whole) return state;
        switch (kind_) {
            case PartKind::Starts:
                if (state == whole) return whole;
                break;
            case PartKind::Exactly:
                if (state == whole) return whole + 1;
                break;
            case PartKind::Contains:
                if (state == whole) return whole;
                [[fallthrough]];
            case PartKind::Ends: {
                auto k = static_cast<std::size_t>(state);
                if (k == part_.size()) k = border_[k];
                while (k > 0 && part_[k] != c) k = border_[k];
                return part_[k] == c ? static_cast<int>(k) + 1 : 0;
            }
        }
        return part_[static_cast<std::size_t>(state)] == c ? state + 1 : whole + 1;
    }

    // Each entry's text stepped from every state, entry by entry.
    template <typename Text>
    std::vector<std::uint8_t> Over(const std::vector<Text>& entries) const {
        if (states() > 256) throw std::logic_error("a walk longer than a byte counts");
        std::vector<std::uint8_t> steps;
        steps.reserve(entries.size() * static_cast<std::size_t>(states()));
        for (const Text& entry : entries) {
            for (int state = 0; state < states(); ++state) {
                int s = state;
                for (const Char c : entry) s = Next(s, c);
                steps.push_back(static_cast<std::uint8_t>(s));
            }
        }
        return steps;
    }

  private:
    std::basic_string_view<Char> part_;
    PartKind kind_;
    std::vector<std::size_t> border_;
};

std::string Utf8Of(std::u16string_view text) {
    std::string utf8;
    AppendUtf8(utf8, text);
    return utf8;
}

}  // namespace

int NameMatcher::MinMorae(Gender gender) {
    return ludrin::MinMorae(gender);
}

int NameMatcher::MaxMorae(Gender gender) {
    return ludrin::MaxMorae(gender);
}

namespace {
std::atomic<bool> patternSolving{true};
}  // namespace

void SetPatternSolving(bool on) {
    patternSolving.store(on, std::memory_order_relaxed);
}

NameMatcher::NameMatcher(Gender gender, const NamePattern& pattern)
    : gender_(gender),
      pattern_(pattern),
      solving_(patternSolving.load(std::memory_order_relaxed)),
      solver_(std::make_shared<Solver>()) {
    const GenderTables& tables = TablesOf(gender);
    using Kind = Refusal::Kind;
    auto fail = [&](Status status, Kind kind, std::string text = {}) {
        if (status_ != Status::Ready) return;
        status_ = status;
        refusal_.kind = kind;
        refusal_.text = std::move(text);
    };
    auto read = [&](std::u16string_view text, Part& part) {
        if (text.empty()) return;
        if (IsKanaText(text)) {
            part.kana = FoldKana(text);
            return;
        }
        part.reading = NormalizeRomaji(ToUtf8(text));
        part.romaji = true;
        needReading_ = true;
        if (part.reading.empty()) fail(Status::BadText, Kind::NotKanaOrRomaji, Utf8Of(text));
    };
    read(pattern.startsWith, starts_);
    read(pattern.endsWith, ends_);
    read(pattern.contains, contains_);
    read(pattern.exactly, exactly_);
    // A whole name also starts and ends with itself: the quick refusals below
    // then apply to it as well.
    if (!exactly_.empty()) {
        if (starts_.empty()) starts_ = exactly_;
        if (ends_.empty()) ends_ = exactly_;
    }
    if (pattern.moraeMin < 0 || pattern.moraeMax < 0 ||
        (pattern.moraeMax != 0 && pattern.moraeMin > pattern.moraeMax)) {
        fail(Status::BadText, Kind::BadMoraeRange);
    }
    if (status_ != Status::Ready) return;
    if (starts_.empty() && ends_.empty() && contains_.empty() && pattern.moraeMin == 0 &&
        pattern.moraeMax == 0) {
        fail(Status::Empty, Kind::Empty);
        return;
    }

    // What no name of the gender can do is said now, before any page.
    const int shortest = MinMorae(gender), longest = MaxMorae(gender);
    moraeMin_ = std::max(pattern.moraeMin, shortest);
    moraeMax_ = pattern.moraeMax == 0 ? longest : std::min(pattern.moraeMax, longest);
    if (moraeMin_ > moraeMax_) {
        fail(Status::Impossible, Kind::MoraeOutOfReach);
        refusal_.from = pattern.moraeMin;
        refusal_.to = pattern.moraeMax == 0 ? pattern.moraeMin : pattern.moraeMax;
        refusal_.shortest = shortest;
        refusal_.longest = longest;
        return;
    }
    std::u16string kanaSeen;
    std::string lettersSeen;
    for (const EntryTable* table : {&tables.syllables, &tables.endings}) {
        for (const std::u16string& k : table->kana) kanaSeen += k;
        for (const std::string& r : table->reading) lettersSeen += r;
    }
    for (const Part* part : {&starts_, &ends_, &contains_, &exactly_}) {
        for (const char16_t c : part->kana) {
            if (kanaSeen.find(c) == std::u16string::npos) {
                fail(Status::Impossible, Kind::KanaNoNameHolds, Utf8Of({&c, 1}));
            }
        }
        for (const char c : part->reading) {
            if (lettersSeen.find(c) == std::string::npos) {
                fail(Status::Impossible, Kind::LetterNoReadingHas, std::string(1, c));
            }
        }
        if (!part->kana.empty() && CountMorae(part->kana) > moraeMax_) {
            fail(Status::Impossible, Kind::LongerThanNames, Utf8Of(part->kana));
        }
    }
    if (status_ != Status::Ready) return;

    auto fitsFirst = [&](std::size_t i) {
        return starts_.romaji ? StartsCompatible(tables.syllables.reading[i], starts_.reading)
                              : StartsCompatible(tables.syllables.kana[i], starts_.kana);
    };
    auto fitsLast = [&](const EntryTable& table, std::size_t i) {
        return ends_.romaji ? EndsCompatible(table.reading[i], ends_.reading)
                            : EndsCompatible(table.kana[i], ends_.kana);
    };
    const std::size_t syllables = static_cast<std::size_t>(tables.syllables.size());
    std::vector<std::uint8_t> firstOk(syllables), lastSyllableOk(syllables),
        lastEndingOk(static_cast<std::size_t>(tables.endings.size()));
    for (std::size_t i = 0; i < syllables; ++i) {
        firstOk[i] = fitsFirst(i);
        lastSyllableOk[i] = fitsLast(tables.syllables, i);
    }
    for (std::size_t i = 0; i < lastEndingOk.size(); ++i) {
        lastEndingOk[i] = fitsLast(tables.endings, i);
    }
    // The walks draw as the builders do: one to three syllables and an
    // ending, or two to four syllables.
    if (tables.minSyllables != (tables.hasEnding() ? 1 : 2)) {
        throw std::logic_error("names drawn in another shape");
    }
    syllableMorae_ = tables.syllables.morae;
    endingMorae_ = tables.endings.morae;
    moraeBounded_ = moraeMin_ > shortest || moraeMax_ < longest;
    // A name's kana and reading are its entries' put together: no entry
    // begins with a kana that changes the one before it, and the apostrophe
    // of n' is not compared. So a part is walked over the entries' texts.
    auto longestText = [&](auto member) {
        std::size_t s = 0, e = 0;
        for (const auto& text : tables.syllables.*member) s = std::max(s, text.size());
        for (const auto& text : tables.endings.*member) e = std::max(e, text.size());
        return s * static_cast<std::size_t>(tables.minSyllables + 2) + e;
    };
    const std::size_t longestKana = longestText(&EntryTable::kana);
    const std::size_t longestReading = longestText(&EntryTable::reading);
    int kind = 0;
    for (const Part* part : {&starts_, &ends_, &contains_, &exactly_}) {
        const auto partKind = static_cast<PartKind>(kind++);
        if (part->empty()) continue;
        Walk walk;
        if (part->romaji ? part->reading.size() > longestReading
                         : part->kana.size() > longestKana) {
            // Longer than any name: a walk that never arrives.
            walk.accept = 1;
            walk.stride = 1;
            walk.syllables.assign(syllables, 0);
            walk.endings.assign(lastEndingOk.size(), 0);
        } else if (part->romaji) {
            const PartSteps<char> steps(part->reading, partKind);
            walk.accept = steps.accept();
            walk.stride = steps.states();
            walk.syllables = steps.Over(tables.syllables.reading);
            walk.endings = steps.Over(tables.endings.reading);
        } else {
            const PartSteps<char16_t> steps(part->kana, partKind);
            walk.accept = steps.accept();
            walk.stride = steps.states();
            walk.syllables = steps.Over(tables.syllables.kana);
            walk.endings = steps.Over(tables.endings.kana);
        }
        walks_.push_back(std::move(walk));
    }
    const auto& lastOk = tables.hasEnding() ? lastEndingOk : lastSyllableOk;
    if (std::find(firstOk.begin(), firstOk.end(), true) == firstOk.end()) {
        fail(Status::Impossible, Kind::NoNameStartsWith,
             starts_.romaji ? starts_.reading : Utf8Of(starts_.kana));
    } else if (std::find(lastOk.begin(), lastOk.end(), true) == lastOk.end()) {
        fail(Status::Impossible, Kind::NoNameEndsWith,
             ends_.romaji ? ends_.reading : Utf8Of(ends_.kana));
    }
}

namespace {

bool PartMatches(std::u16string_view kana, std::string_view reading, bool romaji,
                 std::u16string_view partKana, std::string_view partReading, int kind) {
    if (romaji) {
        switch (kind) {
            case 0:
                return reading.starts_with(partReading);
            case 1:
                return reading.ends_with(partReading);
            case 2:
                return reading.find(partReading) != std::string_view::npos;
            default:
                return reading == partReading;
        }
    }
    switch (kind) {
        case 0:
            return kana.starts_with(partKana);
        case 1:
            return kana.ends_with(partKana);
        case 2:
            return Contains(kana, partKana);
        default:
            return kana == partKana;
    }
}

}  // namespace

bool NameMatcher::PartsMatch(std::u16string_view kana, std::string_view reading) const {
    int kind = 0;
    for (const Part* part : {&starts_, &ends_, &contains_, &exactly_}) {
        if (!part->empty() &&
            !PartMatches(kana, reading, part->romaji, part->kana, part->reading, kind)) {
            return false;
        }
        ++kind;
    }
    return true;
}

bool NameMatcher::Matches(std::u16string_view name) const {
    if (status_ != Status::Ready) return false;
    const std::u16string kana = FoldKana(name);
    const int morae = CountMorae(kana);
    if (morae < moraeMin_ || morae > moraeMax_) return false;
    const std::string reading = needReading_ ? NormalizeRomaji(Romanize(kana)) : std::string();
    return PartsMatch(kana, reading);
}

template <int kMinSyllables, bool kHasEnding>
bool NameMatcher::NextNameWalks(std::uint32_t* state) const {
    // Every draw a name can take is made and the ones it took chosen after,
    // the way DrawName would have drawn them: its length then costs no
    // branch the processor guesses wrong.
    constexpr int kMaxSyllables = kMinSyllables + 2;
    std::uint32_t s[kMaxDraws + 1];
    s[0] = *state;
    for (int i = 1; i <= kMaxDraws; ++i) s[i] = s[i - 1] * kRandomMultiplier + 1u;
    const int n = ScaleDraw(s[1], 3) + kMinSyllables;
    const auto syllableCount = static_cast<std::int32_t>(syllableMorae_.size());
    std::size_t entry[kMaxSyllables];
    for (int k = 0; k < kMaxSyllables; ++k) {
        entry[k] = static_cast<std::size_t>(ScaleDraw(s[k + 2], syllableCount));
    }
    std::size_t ending = 0;
    if constexpr (kHasEnding) {
        ending = static_cast<std::size_t>(
            ScaleDraw(s[n + 2], static_cast<std::int32_t>(endingMorae_.size())));
        *state = s[n + 2];
    } else {
        *state = s[n + 1];
    }
    if (moraeBounded_) {
        int morae[kMaxSyllables + 1] = {};
        for (int k = 0; k < kMaxSyllables; ++k) morae[k + 1] = morae[k] + syllableMorae_[entry[k]];
        int total = morae[n];
        if constexpr (kHasEnding) total += endingMorae_[ending];
        if (total < moraeMin_ || total > moraeMax_) return false;
    }
    for (const Walk& walk : walks_) {
        const auto stride = static_cast<std::size_t>(walk.stride);
        std::uint8_t after[kMaxSyllables + 1] = {};
        for (int k = 0; k < kMaxSyllables; ++k) {
            after[k + 1] = walk.syllables[entry[k] * stride + after[k]];
        }
        int walked = after[n];
        if constexpr (kHasEnding) walked = walk.endings[ending * stride + after[n]];
        if (walked != walk.accept) return false;
    }
    return true;
}

bool NameMatcher::NextNameMatches(std::uint32_t* state) const {
    return endingMorae_.empty() ? NextNameWalks<2, false>(state) : NextNameWalks<1, true>(state);
}

std::array<bool, kNamesPerPage> NameMatcher::MatchPage(std::int32_t page) const {
    std::array<bool, kNamesPerPage> marks{};
    if (status_ != Status::Ready) return marks;
    std::uint32_t state = static_cast<std::uint32_t>(page);
    for (bool& mark : marks) mark = NextNameMatches(&state);
    return marks;
}

bool NameMatcher::NameAtMatches(std::uint32_t state) const {
    return status_ == Status::Ready && NextNameMatches(&state);
}

bool NameMatcher::PageHasMatch(std::uint32_t state) const {
    for (int i = 0; i < kNamesPerPage; ++i) {
        if (NextNameMatches(&state)) return true;
    }
    return false;
}

// Patterns that match fewer addresses than this over all pages, by the
// locator's estimate, are solved: a scan would look at 2^32 * 32 / this
// pages or more on average before its first match, some thousands, and
// the solving costs about as much as walking back that many addresses.
constexpr double kSolveBelow = 1e6;
// Pages with a match kept either way from a solving, for the next asks.
constexpr std::size_t kKeptPages = 64;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// The web module runs on one thread (the find panel's Web Worker has a
// module of its own), and std::mutex's failure path alone brings the C
// library's error texts and printf into it: 12 KB of its 167.
struct SolverMutex {
    void lock() {}
    void unlock() {}
};
#else
using SolverMutex = std::mutex;
#endif

struct NameMatcher::Solver {
    SolverMutex lock;
    bool planned = false;
    std::optional<PatternLocator> locator;  // set when the pattern is solved
    std::optional<std::uint64_t> count;
    // The last solving's pages: from `origin`, the nearest pages with a
    // match either way as distances in FindPage's order (origin + 1 is 0
    // forwards, origin - 1 backwards), every page nearer than the last kept
    // one there. Asked again from a page on the way, as the find session's
    // steps and the pager's next matches ask, the answer is among them.
    bool answered = false;
    std::uint32_t origin = 0;
    std::vector<std::uint32_t> after, before;
};

NameMatcher::Solver& NameMatcher::SolverOf() const {
    Solver& solver = *solver_;
    if (!solver.planned) {
        solver.planned = true;
        if (status_ == Status::Ready && solving_) {
            PatternLocator locator(gender_, pattern_);
            if (locator.EstimatedAddresses() < kSolveBelow)
                solver.locator.emplace(std::move(locator));
        }
    }
    return solver;
}

bool NameMatcher::Solves() const {
    const std::lock_guard<SolverMutex> guard(solver_->lock);
    return SolverOf().locator.has_value();
}

std::optional<std::uint64_t> NameMatcher::SolvedCount(const std::atomic<bool>* stop) const {
    const std::lock_guard<SolverMutex> guard(solver_->lock);
    Solver& solver = SolverOf();
    if (!solver.locator || solver.count) return solver.count;
    bool stopped = false;
    SolvedPage(0, true, &stopped, stop);
    return solver.count;
}

// Called with the solver's lock held.
std::optional<std::int32_t> NameMatcher::SolvedPage(std::int32_t page, bool forward, bool* stopped,
                                                    const std::atomic<bool>* stop) const {
    Solver& solver = *solver_;
    const auto from = static_cast<std::uint32_t>(page);
    if (solver.count == std::uint64_t{0}) return std::nullopt;
    if (solver.answered) {
        const std::uint32_t moved = forward ? from - solver.origin : solver.origin - from;
        const std::vector<std::uint32_t>& kept = forward ? solver.after : solver.before;
        // The pages looked at from `from` on are those at distance moved,
        // moved + 1, ... and then, past the wrap, 0 to moved - 1.
        const auto next = std::lower_bound(kept.begin(), kept.end(), moved);
        std::optional<std::uint32_t> distance;
        if (next != kept.end()) {
            distance = *next;
        } else if (kept.size() < kKeptPages) {  // every page with a match is kept
            distance = kept.front();
        }
        if (distance) {
            return static_cast<std::int32_t>(forward ? solver.origin + 1u + *distance
                                                     : solver.origin - 1u - *distance);
        }
    }
    PatternLocator::Nearest found = solver.locator->NearestPages(*this, page, stop, kKeptPages);
    if (found.stopped) {
        *stopped = true;
        return std::nullopt;
    }
    solver.count = found.count;
    if (!found.after) return std::nullopt;
    solver.answered = true;
    solver.origin = from;
    solver.after = std::move(found.afterDistances);
    solver.before = std::move(found.beforeDistances);
    return forward ? found.after : found.before;
}

std::optional<std::int32_t> NameMatcher::FindPage(std::int32_t page, bool forward,
                                                  const std::atomic<bool>* stop) const {
    return FindPageWithin(page, forward, kAllPages, stop).found;
}

NameMatcher::PageSearch NameMatcher::FindPageWithin(std::int32_t page, bool forward,
                                                    std::uint64_t pages,
                                                    const std::atomic<bool>* stop) const {
    PageSearch result;
    if (status_ != Status::Ready) return result;
    pages = std::min(pages, kAllPages);
    bool planned = false;
    {
        const std::lock_guard<SolverMutex> guard(solver_->lock);
        planned = solver_->planned;
    }
    std::uint64_t looked = 0;
    if (!planned) {
        // A pattern that many names match has one in the next few pages:
        // looked for there first, it costs no planning.
        result = ScanWithin(page, forward, std::min(pages, kQuickPages), stop);
        if (result.found || result.searched == pages ||
            (stop != nullptr && stop->load(std::memory_order_relaxed))) {
            return result;
        }
        looked = result.searched;
    }
    {
        const std::lock_guard<SolverMutex> guard(solver_->lock);
        if (SolverOf().locator) {
            bool stopped = false;
            result.found = SolvedPage(page, forward, &stopped, stop);
            result.built = looked;
            if (stopped) {
                result.searched = looked;
                return result;
            }
            if (!result.found) {
                result.searched = pages;
                return result;
            }
            // As if the pages up to the match had been looked at.
            const auto at = static_cast<std::uint32_t>(page);
            const auto found = static_cast<std::uint32_t>(*result.found);
            const std::uint32_t apart = forward ? found - at : at - found;
            const std::uint64_t distance = apart == 0 ? kAllPages : apart;
            if (distance > pages) {
                result.found.reset();
                result.searched = pages;
            } else {
                result.searched = distance;
            }
            return result;
        }
    }
    const auto moved = static_cast<std::uint32_t>(looked);
    const auto from = static_cast<std::uint32_t>(page);
    result = ScanWithin(static_cast<std::int32_t>(forward ? from + moved : from - moved), forward,
                        pages - looked, stop);
    result.searched += looked;
    result.built = result.searched;
    return result;
}

NameMatcher::PageSearch NameMatcher::ScanWithin(std::int32_t page, bool forward,
                                                std::uint64_t pages,
                                                const std::atomic<bool>* stop) const {
    PageSearch result;
    const std::uint32_t step = forward ? 1u : 0xFFFFFFFFu;
    std::uint32_t p = static_cast<std::uint32_t>(page);
    for (std::uint64_t n = 0; n < pages; ++n) {
        p += step;
        if (PageHasMatch(p)) {
            result.found = static_cast<std::int32_t>(p);
            result.searched = result.built = n + 1;
            return result;
        }
        if ((n & 0xFFFF) == 0xFFFF && stop != nullptr && stop->load(std::memory_order_relaxed)) {
            result.searched = result.built = n + 1;
            return result;
        }
    }
    result.searched = result.built = pages;
    return result;
}

}  // namespace ludrin
