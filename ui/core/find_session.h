// SPDX-License-Identifier: MIT
// The find panel's state, written once: its texts and keys, the question it
// asks, the answers it takes from a search running off the window's thread
// (old ones dropped), and the marks of whatever page the grid shows. The
// panel's commands (find_commands.h) drive it. Pages are never changed by a
// find; it only moves through them.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cell_address.h"
#include "engine/name_locator.h"
#include "engine/name_pattern.h"
#include "texts/text.h"
#include "ui/core/shown_page.h"

namespace ludrin {

// The steady clock's time. On the web the clock cannot fail, and
// std::chrono::steady_clock::now()'s failure path alone (std::system_error)
// brings the C library's error texts and printf into the module: the same
// clock, read without it.
inline std::chrono::steady_clock::time_point SteadyNow() {
#ifdef __EMSCRIPTEN__
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::steady_clock::time_point(
        std::chrono::nanoseconds(now.tv_sec * 1000000000LL + now.tv_nsec));
#else
    return std::chrono::steady_clock::now();
#endif
}

// The kinds of match, in the panel's order (its radios', with their texts).
enum class FindKind { StartsWith, EndsWith, Contains, Where };

struct FindKindDesc {
    FindKind kind;
    Text text;              // the panel's choice: 前方一致
    std::string_view name;  // in links and the web page: "starts"
};
extern const std::array<FindKindDesc, 4> kFindKinds;
const FindKindDesc& DescOf(FindKind kind);
std::optional<FindKind> FindKindFromName(std::string_view name);

// The panel's own texts, the same in every window: its Designer file's
// (ui/form/find_panel.ui), but for the word after a marked cell's name.
namespace find_text {
extern const Text kTitle;
extern const Text kTextLabel;
extern const Text kKindLabel;
extern const Text kMoraeLabel;
extern const std::u16string_view kMoraeTo;
extern const Text kMoraeAny;  // a bound of 0
extern const Text kPrevious;
extern const Text kNext;
extern const Text kWhere;
extern const Text kClear;
extern const Text kClose;
extern const Text kAddressesLabel;
extern const Text kTextHint;
// kMarkedCell, what a marked cell says after its name, is with the rest of
// what a cell says, in name_view.h.
}  // namespace find_text

// The keys, the same in every window (CommandOfKey in find_commands.h):
// Ctrl+F opens the panel (also on the grid's menu; the letter, kFindKeyLetter,
// is the form's Find action's), Enter (or F3) runs the next page with a
// match, or the count for 完全一致, Shift+Enter (or Shift+F3) the previous;
// Esc stops a search that runs and otherwise closes the panel. The marks stay
// until 消去.

// Largest morae bound the panel offers.
inline constexpr int kFindMoraeLimit = 20;

struct FindQuestion {
    std::u16string text;
    FindKind kind = FindKind::StartsWith;
    int moraeMin = 0;  // 0: no bound
    int moraeMax = 0;
    bool operator==(const FindQuestion&) const = default;
};

NamePattern PatternOf(const FindQuestion& question);

// What a worker runs, stamped with the question it answers.
struct FindJob {
    enum class Type { Page, Where };
    std::uint64_t generation = 0;
    Type type = Type::Page;
    Gender gender = Gender::Male;
    FindQuestion question;
    std::int32_t from = 0;  // the page shown when asked
    bool forward = true;    // Page only
    // Page: the question as the session compiled it to check it, shared so
    // the search does not compile it again; none where the job crossed to
    // another module (the web page's worker), which compiles it once there.
    std::shared_ptr<const NameMatcher> matcher;
};

// How many addresses the panel lists on each side of the page shown.
inline constexpr std::size_t kNearestAddresses = 10;

struct FindOutcome {
    std::uint64_t generation = 0;
    bool stopped = false;
    std::optional<std::int32_t> page;  // Page: the page found, if any
    // Page: the matches over all pages, when the pattern is one few names
    // match, so it was solved rather than sought page by page.
    std::optional<std::uint64_t> total;
    NearestAddresses nearest;  // Where
    // Page: how the answer was reached, the search's own account: the pages
    // built and matched name by name, and whether the rest were passed over
    // by solving (a rare pattern, or one on no page).
    std::uint64_t built = 0;
    bool solved = false;
};

// How often a running search tells how far it has come: the windows read a
// search's progress this often, and each step of a search sought page by
// page is sized to take about this long, whatever the machine.
inline constexpr std::chrono::milliseconds kProgressTick{100};

// Where a search runs, as the search sees it: where it tells how far it has
// come, and the clock that sizes its steps (a test's own, in the tests).
class FindProgress {
  public:
    virtual ~FindProgress() = default;
    // The pages built and looked at so far, after each step that found
    // nothing. A solved search tells nothing: past the first pages it
    // builds none, so there is no way to go that a line could show.
    virtual void Searched(std::uint64_t pages) { (void)pages; }
    virtual std::chrono::steady_clock::time_point Now() { return SteadyNow(); }
};

// Runs a job to its end, or until `stop` is set: the one search loop of
// every front end. A pattern is looked for in steps of about a
// kProgressTick, each told to `progress`, until the matcher solves it; then
// the rest of the pages cost no more than one step. Safe on any thread.
FindOutcome RunFindJob(const FindJob& job, const std::atomic<bool>* stop = nullptr,
                       FindProgress* progress = nullptr);

// "探しています… 12.5% (536,870,912 ページ)": how far a search through every
// page has come.
std::u16string SearchedText(std::uint64_t searched);
// "3 件一致"
std::u16string MatchCountText(int matches);
// "全ページで 242 件": a question's matches over all pages, where known.
std::u16string TotalText(std::uint64_t matches);
// A pattern's matches over all pages when it is solved; nothing when it is
// sought page by page (or `stop` is set while counting).
std::optional<std::uint64_t> SolvedTotal(const NameMatcher& matcher,
                                         const std::atomic<bool>* stop = nullptr);
// "1,234"
std::u16string GroupedNumber(std::uint64_t n);

// How long a search runs before its panel tells how far it has come: a
// question answered sooner shows, and a screen reader reads, no progress.
inline constexpr std::chrono::milliseconds kQuietBeforeProgress{1000};

// The panel's state on the window's thread.
class FindSession {
  public:
    // Asks a question of the page shown (`shown` in `gender`). Returns the job
    // to hand to a worker, or nothing when the answer is known at once (an
    // empty or impossible question: Status() says why). The marks follow the
    // new question at once; any job before it is now stale.
    std::optional<FindJob> Ask(const FindQuestion& question, Gender gender, std::int32_t shown,
                               bool forward);

    // The question marked on the page shown without moving from it, as a
    // link that keeps a page and a find opens. Only 完全一致 still has a job
    // (its count and list); a pattern's marks need none.
    std::optional<FindJob> AskHere(const FindQuestion& question, Gender gender, std::int32_t shown);

    // A worker's answer. False when it answers an older question (or one
    // stopped or cleared since): it is dropped and nothing changes.
    bool Accept(const FindOutcome& outcome);
    // How far the running job has come, told only once it has run for
    // kQuietBeforeProgress, so a quick answer shows no progress, and only
    // once it has sought pages one by one (a solved pattern seeks none).
    void Progress(std::uint64_t generation, std::uint64_t searched,
                  std::chrono::steady_clock::time_point now = SteadyNow());

    // Esc: the running job's answer will be dropped. False when none ran.
    bool Stop();
    // 消去: no marks, no count, no list.
    void Clear();

    bool Busy() const { return running_ != 0; }
    std::uint64_t Running() const { return running_; }

    // The page an accepted answer asks the window to show, once.
    std::optional<std::int32_t> TakePageToShow();

    // The cells of a page that match the question, row by row; none when
    // nothing is asked.
    std::array<bool, kNamesPerPage> MarksFor(const ShownPage& shown) const;
    // "3 件一致" for those marks, or empty when nothing is asked.
    std::u16string MarksText(const ShownPage& shown) const;

    // The last answer's word ("全ページで 12 件", "中止しました"), if any.
    const std::u16string& Status() const { return status_; }
    // The line under the panel's buttons, also told to a screen reader: the
    // status and, unless a search runs, the marks of the page shown.
    std::u16string Line(const std::optional<ShownPage>& shown) const;
    bool Active() const { return asked_.has_value(); }
    const std::optional<FindQuestion>& Question() const { return asked_; }

    // 完全一致: the count over all pages and the nearest addresses, in page
    // order, as the list shows them ("12:B3").
    std::optional<std::uint64_t> Count() const { return count_; }
    const std::vector<CellAddress>& Addresses() const { return addresses_; }
    static std::u16string AddressText(const CellAddress& address);
    // The last answer taken, as its job told it: how it was found.
    std::uint64_t AnswerBuilt() const { return answerBuilt_; }
    bool AnswerSolved() const { return answerSolved_; }

  private:
    const NameMatcher* MatcherFor(Gender gender) const;

    std::uint64_t generation_ = 0;
    std::uint64_t running_ = 0;
    std::chrono::steady_clock::time_point runningSince_{};
    std::optional<FindQuestion> asked_;
    FindJob::Type type_ = FindJob::Type::Page;
    mutable std::shared_ptr<const NameMatcher> matcher_;  // for the last gender asked of it
    std::u16string status_;
    std::optional<std::int32_t> pageToShow_;
    std::optional<std::uint64_t> count_;
    std::vector<CellAddress> addresses_;
    std::uint64_t answerBuilt_ = 0;
    bool answerSolved_ = false;
};

}  // namespace ludrin
