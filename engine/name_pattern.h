// SPDX-License-Identifier: MIT
// "Which names match?": a pattern of sound and length, applied to one page's
// cells or to the pages after or before one until a page has a match.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/name_check.h"
#include "engine/name_generator.h"
#include "engine/page.h"

namespace ludrin {

// Whether a matcher made from now on solves a pattern that few names match
// (the default) or seeks it page by page like any other. Off only where a
// search must take its time: the tests of a search's progress and of
// stopping one, and the benchmarks that weigh the two ways.
void SetPatternSolving(bool on);

class NameMatcher final : public NameCheck {
  public:
    enum class Status {
        Ready,
        Empty,       // nothing asked
        BadText,     // a text neither kana nor rōmaji, or a bad morae range
        Impossible,  // no name of the gender can match: no search is needed
    };

    // Why a pattern is not Ready: what is wrong, and what it names, for a
    // front end to say in its own words.
    struct Refusal {
        enum class Kind {
            None,
            NotKanaOrRomaji,     // `text`, neither kana nor rōmaji
            BadMoraeRange,       // a range that is not one
            Empty,               // nothing asked
            MoraeOutOfReach,     // no name has `from` to `to` morae, but `shortest` to `longest`
            KanaNoNameHolds,     // no entry of the gender holds the kana `text`
            LetterNoReadingHas,  // no reading of the gender has the letter `text`
            LongerThanNames,     // `text` has more morae than the names asked for
            NoNameStartsWith,    // `text` (quoted kana or rōmaji) begins no name
            NoNameEndsWith,      // `text` ends no name
        };
        Kind kind = Kind::None;
        std::string text;  // UTF-8
        int from = 0, to = 0, shortest = 0, longest = 0;
    };

    NameMatcher(Gender gender, const NamePattern& pattern);

    Status status() const { return status_; }
    const Refusal& refusal() const { return refusal_; }
    Gender gender() const { return gender_; }

    bool Matches(std::u16string_view name) const;
    bool NameAtMatches(std::uint32_t state) const override;
    // The matching cells of one page, row by row.
    std::array<bool, kNamesPerPage> MatchPage(std::int32_t page) const;
    // The nearest page after (or before) `page` with a match, wrapping at 32
    // bits; `page` itself is looked at last. Nothing when no page matches or
    // when `stop` is set while searching. A pattern that few names match is
    // solved from the sequence's arithmetic (PatternLocator), one that many
    // match is sought by building the pages after `page`: either way the
    // same page.
    std::optional<std::int32_t> FindPage(std::int32_t page, bool forward,
                                         const std::atomic<bool>* stop = nullptr) const;

    // The same over at most `pages` pages, so a caller can show how far it
    // has come and go on from `page + searched` (or minus, backward).
    struct PageSearch {
        std::optional<std::int32_t> found;
        std::uint64_t searched = 0;  // pages looked at, the found one included
        // Of those, the pages built and matched name by name; the rest were
        // passed over by solving, which says where the matches are.
        std::uint64_t built = 0;
    };
    // The pages a search builds before it plans (a quarter of a millisecond):
    // a pattern that many names match is met there without planning, and one
    // that few match is solved after them.
    static constexpr std::uint64_t kQuickPages = 1024;
    PageSearch FindPageWithin(std::int32_t page, bool forward, std::uint64_t pages,
                              const std::atomic<bool>* stop = nullptr) const;

    // How many addresses (page and cell) over all pages match, when the
    // pattern is one that is solved rather than scanned; nothing for a
    // pattern that is scanned, or one that is not Ready. Solved on first
    // use and kept (FindPage's solving keeps it too); safe to ask from
    // several threads. Nothing, too, when `stop` is set while solving.
    std::optional<std::uint64_t> SolvedCount(const std::atomic<bool>* stop = nullptr) const;
    // Whether the pattern is solved rather than scanned: few enough names
    // match, by the locator's estimate.
    bool Solves() const;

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
    // FindPageWithin by building the pages.
    PageSearch ScanWithin(std::int32_t page, bool forward, std::uint64_t pages,
                          const std::atomic<bool>* stop) const;
    // Starts, ends and contains, each on the kana or the reading as asked.
    bool PartsMatch(std::u16string_view kana, std::string_view reading) const;
    // Draws the name at `state` (left where MakeName leaves it) and matches it.
    bool NextNameMatches(std::uint32_t* state) const;
    template <int kMinSyllables, bool kHasEnding>
    bool NextNameWalks(std::uint32_t* state) const;

    Gender gender_;
    Status status_ = Status::Ready;
    Refusal refusal_;
    Part starts_, ends_, contains_, exactly_;
    int moraeMin_ = 0, moraeMax_ = 0;
    bool needReading_ = false;
    // Each entry's morae, syllables and endings, by index.
    std::vector<std::uint8_t> syllableMorae_, endingMorae_;
    // Each part as a walk over a name's entries, so a drawn name is matched
    // without putting its text together: per table, entry and state, the
    // state after the entry's kana (or reading). A name matches the part
    // when its walk from state 0 ends at `accept`.
    struct Walk {
        int accept = 0;
        int stride = 0;  // states per entry
        std::vector<std::uint8_t> syllables, endings;
    };
    std::vector<Walk> walks_;
    bool moraeBounded_ = false;  // a bound narrower than the gender's names

    // The solving, made on first use and shared by copies: the locator, the
    // count, and the last answer (see name_pattern.cpp).
    struct Solver;
    Solver& SolverOf() const;
    std::optional<std::int32_t> SolvedPage(std::int32_t page, bool forward, bool* stopped,
                                           const std::atomic<bool>* stop) const;
    NamePattern pattern_;
    bool solving_ = true;  // as SetPatternSolving said when made
    std::shared_ptr<Solver> solver_;
};

}  // namespace ludrin
