// SPDX-License-Identifier: MIT
#include "engine/name_pattern.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "engine/name_entries.h"
#include "engine/romaji.h"
#include "engine/utf8.h"

namespace ludrin {

namespace {

struct Bounds {
    int min = INT_MAX, max = 0;
};

Bounds MoraeOf(const EntryTable& table) {
    Bounds b;
    for (const std::uint8_t m : table.morae) {
        b.min = std::min<int>(b.min, m);
        b.max = std::max<int>(b.max, m);
    }
    return b;
}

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

std::string Quoted(std::u16string_view text) {
    std::string quoted = "'";
    AppendUtf8(quoted, text);
    quoted += '\'';
    return quoted;
}

}  // namespace

int NameMatcher::MinMorae(Gender gender) {
    const GenderTables& t = TablesOf(gender);
    return MoraeOf(t.syllables).min * t.minSyllables + (t.hasEnding() ? MoraeOf(t.endings).min : 0);
}

int NameMatcher::MaxMorae(Gender gender) {
    const GenderTables& t = TablesOf(gender);
    return MoraeOf(t.syllables).max * (t.minSyllables + 2) +
           (t.hasEnding() ? MoraeOf(t.endings).max : 0);
}

NameMatcher::NameMatcher(Gender gender, const NamePattern& pattern) : gender_(gender) {
    const GenderTables& tables = TablesOf(gender);
    auto fail = [&](Status status, std::string reason) {
        if (status_ != Status::Ready) return;
        status_ = status;
        reason_ = std::move(reason);
    };
    auto read = [&](std::u16string_view text, Part& part) {
        if (text.empty()) return;
        if (IsKanaText(text)) {
            part.kana = FoldKana(text);
            needKana_ = true;
            return;
        }
        part.reading = NormalizeRomaji(ToUtf8(text));
        part.romaji = true;
        needReading_ = true;
        if (part.reading.empty())
            fail(Status::BadText, Quoted(text) + " is not kana or r\u014Dmaji");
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
        fail(Status::BadText, "a bad range of morae");
    }
    if (status_ != Status::Ready) return;
    if (starts_.empty() && ends_.empty() && contains_.empty() && pattern.moraeMin == 0 &&
        pattern.moraeMax == 0) {
        fail(Status::Empty, "an empty pattern");
        return;
    }

    // What no name of the gender can do is said now, before any page.
    const int shortest = MinMorae(gender), longest = MaxMorae(gender);
    moraeMin_ = std::max(pattern.moraeMin, shortest);
    moraeMax_ = pattern.moraeMax == 0 ? longest : std::min(pattern.moraeMax, longest);
    if (moraeMin_ > moraeMax_) {
        fail(Status::Impossible,
             "no name of this gender has " + std::to_string(pattern.moraeMin) + " to " +
                 std::to_string(pattern.moraeMax == 0 ? pattern.moraeMin : pattern.moraeMax) +
                 " morae (" + std::to_string(shortest) + " to " + std::to_string(longest) + ")");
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
                fail(Status::Impossible, "no name of this gender holds " + Quoted({&c, 1}));
            }
        }
        for (const char c : part->reading) {
            if (lettersSeen.find(c) == std::string::npos) {
                fail(Status::Impossible,
                     "no name of this gender has '" + std::string(1, c) + "' in its reading");
            }
        }
        if (!part->kana.empty() && CountMorae(part->kana) > moraeMax_) {
            fail(Status::Impossible, Quoted(part->kana) + " is longer than the names asked for");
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
    firstOk_.assign(syllables, true);
    lastSyllableOk_.assign(syllables, true);
    lastEndingOk_.assign(static_cast<std::size_t>(tables.endings.size()), true);
    for (std::size_t i = 0; i < syllables; ++i) {
        firstOk_[i] = fitsFirst(i);
        lastSyllableOk_[i] = fitsLast(tables.syllables, i);
    }
    for (std::size_t i = 0; i < lastEndingOk_.size(); ++i) {
        lastEndingOk_[i] = fitsLast(tables.endings, i);
    }
    auto pack = [](const EntryTable& table, std::vector<Packed>& out) {
        for (std::int32_t i = 0; i < table.size(); ++i) {
            const auto e = static_cast<std::size_t>(i);
            Packed p{};
            if (table.kana[e].size() > 4 || table.reading[e].size() > sizeof p.reading) {
                throw std::logic_error("an entry longer than its slot");
            }
            std::memcpy(p.kana, table.kana[e].data(), table.kana[e].size() * sizeof(char16_t));
            std::memcpy(p.reading, table.reading[e].data(), table.reading[e].size());
            p.kanaSize = static_cast<std::uint8_t>(table.kana[e].size());
            p.readingSize = static_cast<std::uint8_t>(table.reading[e].size());
            p.morae = table.morae[e];
            out.push_back(p);
        }
    };
    pack(tables.syllables, syllables_);
    pack(tables.endings, endings_);
    const auto& lastOk = tables.hasEnding() ? lastEndingOk_ : lastSyllableOk_;
    if (std::find(firstOk_.begin(), firstOk_.end(), true) == firstOk_.end()) {
        fail(Status::Impossible,
             "no name of this gender starts with " +
                 (starts_.romaji ? "'" + starts_.reading + "'" : Quoted(starts_.kana)));
    } else if (std::find(lastOk.begin(), lastOk.end(), true) == lastOk.end()) {
        fail(Status::Impossible,
             "no name of this gender ends with " +
                 (ends_.romaji ? "'" + ends_.reading + "'" : Quoted(ends_.kana)));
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

template <typename Drawn>
bool NameMatcher::MatchesDrawn(const Drawn& d) const {
    const bool hasEnding = !endings_.empty();
    const std::size_t first = static_cast<std::size_t>(d.entries[0]);
    const std::size_t last = static_cast<std::size_t>(d.entries[d.count - 1]);
    if (!firstOk_[first]) return false;
    if (!(hasEnding ? lastEndingOk_[last] : lastSyllableOk_[last])) return false;
    const Packed* entries[kMaxDraws - 1];
    int morae = 0;
    for (int i = 0; i < d.count; ++i) {
        const auto e = static_cast<std::size_t>(d.entries[i]);
        entries[i] = hasEnding && i == d.count - 1 ? &endings_[e] : &syllables_[e];
        morae += entries[i]->morae;
    }
    if (morae < moraeMin_ || morae > moraeMax_) return false;
    // The name and its reading are their entries' put together: no entry
    // begins with a kana that changes the one before it, and the apostrophe
    // of n' is not compared. Each slot is copied whole; only its size counts.
    char16_t kana[(kMaxDraws - 1) * 4];
    char reading[(kMaxDraws - 1) * sizeof(Packed::reading)];
    std::size_t kanaSize = 0, readingSize = 0;
    for (int i = 0; i < d.count; ++i) {
        if (needKana_) {
            std::memcpy(kana + kanaSize, entries[i]->kana, sizeof(Packed::kana));
            kanaSize += entries[i]->kanaSize;
        }
        if (needReading_) {
            std::memcpy(reading + readingSize, entries[i]->reading, sizeof(Packed::reading));
            readingSize += entries[i]->readingSize;
        }
    }
    const std::u16string_view kanaView(kana, kanaSize);
    const std::string_view readingView(reading, readingSize);
    return PartsMatch(kanaView, readingView);
}

std::array<bool, kNamesPerPage> NameMatcher::MatchPage(std::int32_t page) const {
    std::array<bool, kNamesPerPage> marks{};
    if (status_ != Status::Ready) return marks;
    const GenderTables& t = TablesOf(gender_);
    std::uint32_t state = static_cast<std::uint32_t>(page);
    for (bool& mark : marks) mark = MatchesDrawn(DrawName(t, &state));
    return marks;
}

bool NameMatcher::PageHasMatch(std::uint32_t state) const {
    const GenderTables& t = TablesOf(gender_);
    for (int i = 0; i < kNamesPerPage; ++i) {
        if (MatchesDrawn(DrawName(t, &state))) return true;
    }
    return false;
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
    const std::uint32_t step = forward ? 1u : 0xFFFFFFFFu;
    std::uint32_t p = static_cast<std::uint32_t>(page);
    pages = std::min(pages, kAllPages);
    for (std::uint64_t n = 0; n < pages; ++n) {
        p += step;
        if (PageHasMatch(p)) {
            result.found = static_cast<std::int32_t>(p);
            result.searched = n + 1;
            return result;
        }
        if ((n & 0xFFFF) == 0xFFFF && stop != nullptr && stop->load(std::memory_order_relaxed)) {
            result.searched = n + 1;
            return result;
        }
    }
    result.searched = pages;
    return result;
}

}  // namespace ludrin
