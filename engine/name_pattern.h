// SPDX-License-Identifier: MIT
// "Which names match?": a pattern of sound and length, applied to one page's
// cells or to the pages after or before one until a page has a match.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/name_generator.h"
#include "engine/page.h"

namespace ludrin {

// Every page of a gender: the 32-bit page numbers, once each.
inline constexpr std::uint64_t kAllPages = std::uint64_t{1} << 32;

// Each text is kana, compared with the name (hiragana read as katakana), or
// rōmaji, compared with its reading (case and apostrophes ignored); empty
// means any. Morae 0 means no bound on that side.
struct NamePattern {
    std::u16string startsWith;
    std::u16string endsWith;
    std::u16string contains;
    int moraeMin = 0;
    int moraeMax = 0;
    std::u16string exactly;  // the whole name, or its whole reading
};

class NameMatcher {
  public:
    enum class Status {
        Ready,
        Empty,       // nothing asked
        BadText,     // a text neither kana nor rōmaji, or a bad morae range
        Impossible,  // no name of the gender can match: no search is needed
    };

    NameMatcher(Gender gender, const NamePattern& pattern);

    Status status() const { return status_; }
    // Why the pattern is not Ready, in one line.
    const std::string& reason() const { return reason_; }
    Gender gender() const { return gender_; }

    bool Matches(std::u16string_view name) const;
    // The matching cells of one page, row by row.
    std::array<bool, kNamesPerPage> MatchPage(std::int32_t page) const;
    // The nearest page after (or before) `page` with a match, wrapping at 32
    // bits; `page` itself is looked at last. Nothing when no page matches or
    // when `stop` is set while searching.
    std::optional<std::int32_t> FindPage(std::int32_t page, bool forward,
                                         const std::atomic<bool>* stop = nullptr) const;

    // The same over at most `pages` pages, so a caller can show how far it
    // has come and go on from `page + searched` (or minus, backward).
    struct PageSearch {
        std::optional<std::int32_t> found;
        std::uint64_t searched = 0;  // pages looked at, the found one included
    };
    PageSearch FindPageWithin(std::int32_t page, bool forward, std::uint64_t pages,
                              const std::atomic<bool>* stop = nullptr) const;

    // The shortest and longest names of a gender, in morae.
    static int MinMorae(Gender gender);
    static int MaxMorae(Gender gender);

  private:
    struct Part {
        bool romaji = false;
        std::u16string kana;
        std::string reading;
        bool empty() const { return kana.empty() && reading.empty(); }
    };
    bool PageHasMatch(std::uint32_t state) const;
    // Starts, ends and contains, each on the kana or the reading as asked.
    bool PartsMatch(std::u16string_view kana, std::string_view reading) const;
    template <typename Drawn>
    bool MatchesDrawn(const Drawn& drawn) const;

    Gender gender_;
    Status status_ = Status::Ready;
    std::string reason_;
    Part starts_, ends_, contains_, exactly_;
    int moraeMin_ = 0, moraeMax_ = 0;
    bool needKana_ = false, needReading_ = false;
    // Quick refusals: which first and last entries can begin or end a match.
    std::vector<bool> firstOk_, lastSyllableOk_, lastEndingOk_;
    // Each entry's kana and reading in fixed slots, copied in one move.
    struct Packed {
        char16_t kana[4];
        char reading[12];
        std::uint8_t kanaSize, readingSize, morae;
    };
    std::vector<Packed> syllables_, endings_;
};

}  // namespace ludrin
