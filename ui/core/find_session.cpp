// SPDX-License-Identifier: MIT
#include "ui/core/find_session.h"

#include <algorithm>

#include "texts/said_everywhere.h"

namespace ludrin {

const FindKindDesc& DescOf(FindKind kind) {
    for (const FindKindDesc& d : kFindKinds) {
        if (d.kind == kind) return d;
    }
    // A kind missing from the table is described as its first entry, so the reference is valid for
    // every input.
    return kFindKinds[0];
}

std::optional<FindKind> FindKindFromName(std::string_view name) {
    for (const FindKindDesc& d : kFindKinds) {
        if (d.name == name) return d.kind;
    }
    return std::nullopt;
}

namespace {

// Why a question needs no search, and how a search goes.
constexpr Text kAskEmpty = N_(u"探す名前かモーラ数を入れてください");
constexpr Text kAskEmptyName = N_(u"探す名前を入れてください");
constexpr Text kBadText = N_(u"かなかローマ字で入れてください");
constexpr Text kImpossible = N_(u"この条件に合う名前はありません");
constexpr Text kCounting = N_(u"数えています…");
constexpr Text kNoPage = N_(u"一致するページはありません");
constexpr Text kStopped = N_(u"中止しました");
constexpr Text kNoMatchHere = N_(u"このページに一致はありません");

// Each char becomes one UTF-16 unit, which is right for ASCII only; a multi-byte character would
// come out as several wrong ones.
std::u16string Widen(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

std::optional<std::uint64_t> SolvedTotal(const NameMatcher& matcher,
                                         const std::atomic<bool>* stop) {
    // Known at once for a solved pattern (its finding counted it); a common
    // one's count would take building every page, so it is not given.
    return matcher.Solves() ? matcher.SolvedCount(stop) : std::nullopt;
}

NamePattern PatternOf(const FindQuestion& question) {
    NamePattern pattern;
    switch (question.kind) {
        case FindKind::StartsWith:
            pattern.startsWith = question.text;
            break;
        case FindKind::EndsWith:
            pattern.endsWith = question.text;
            break;
        case FindKind::Contains:
            pattern.contains = question.text;
            break;
        case FindKind::Where:
            // A whole name has one length: the range does not apply.
            pattern.exactly = question.text;
            return pattern;
    }
    pattern.moraeMin = question.moraeMin;
    pattern.moraeMax = question.moraeMax;
    return pattern;
}

namespace {

// A search sought page by page goes in steps: the first as many pages as a
// quick machine builds in a tick, each next one sized by how long the last
// took, so that one takes about a tick (at most four times the last).
constexpr std::uint64_t kFirstStep = std::uint64_t{1} << 14;
constexpr std::uint64_t kShortestStep = std::uint64_t{1} << 12;
constexpr std::uint64_t kLongestStep = std::uint64_t{1} << 30;

std::uint64_t NextStep(std::uint64_t step, std::chrono::steady_clock::duration took) {
    using std::chrono::microseconds;
    const auto us = static_cast<std::uint64_t>(
        std::max<microseconds::rep>(std::chrono::duration_cast<microseconds>(took).count(), 1000));
    const auto tick = static_cast<std::uint64_t>(microseconds(kProgressTick).count());
    const std::uint64_t next = std::min(step * 4, step * tick / us);
    return std::clamp(next, kShortestStep, kLongestStep);
}

}  // namespace

FindOutcome RunFindJob(const FindJob& job, const std::atomic<bool>* stop, FindProgress* progress) {
    FindOutcome outcome;
    outcome.generation = job.generation;
    auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };
    if (job.type == FindJob::Type::Where) {
        const NameLocator locator(job.gender, job.question.text);
        if (locator.error().empty() && locator.possible()) {
            outcome.nearest = locator.Nearest(job.from, kNearestAddresses, stop);
        }
        outcome.stopped = stopped();
        return outcome;
    }
    FindProgress quiet;
    if (progress == nullptr) progress = &quiet;
    std::optional<NameMatcher> compiled;
    const NameMatcher& matcher =
        job.matcher ? *job.matcher : compiled.emplace(job.gender, PatternOf(job.question));
    std::int32_t from = job.from;
    std::uint64_t done = 0;
    std::uint64_t step = kFirstStep;
    while (done < kAllPages) {
        if (stopped()) {
            outcome.stopped = true;
            return outcome;
        }
        const auto started = progress->Now();
        const auto looked = matcher.FindPageWithin(
            from, job.forward, std::min(outcome.solved ? kAllPages : step, kAllPages - done), stop);
        done += looked.searched;
        outcome.built += looked.built;
        // Pages passed over without being built were solved.
        outcome.solved = outcome.built < done;
        if (looked.found) {
            outcome.page = looked.found;
            break;
        }
        if (looked.searched == 0) break;  // a question no search can answer
        const auto moved = static_cast<std::uint32_t>(looked.searched);
        from = static_cast<std::int32_t>(job.forward ? static_cast<std::uint32_t>(from) + moved
                                                     : static_cast<std::uint32_t>(from) - moved);
        if (outcome.solved) continue;
        progress->Searched(done);
        step = NextStep(step, progress->Now() - started);
    }
    if (!outcome.page && stopped()) {
        outcome.stopped = true;
        return outcome;
    }
    outcome.total = SolvedTotal(matcher, stop);
    return outcome;
}

std::u16string GroupedNumber(std::uint64_t n) {
    // Built forwards, a comma before each group of three: inserting into the
    // string instead draws a false overlap warning from GCC 12.
    const std::string digits = std::to_string(n);
    std::u16string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += u',';
        grouped += static_cast<char16_t>(digits[i]);
    }
    return grouped;
}

std::u16string SearchedText(std::uint64_t searched) {
    // Tenths of a percent and the pages themselves: a whole percent is 43
    // million pages, many seconds of a rare pattern.
    const std::uint64_t tenths = std::min<std::uint64_t>(searched * 1000 / kAllPages, 1000);
    const std::u16string percent =
        Widen(std::to_string(tenths / 10)) + u"." + Widen(std::to_string(tenths % 10));
    return FormatText(NTranslate(NP_(u"探しています… %1% (%2 ページ)"), searched),
                      {percent, GroupedNumber(searched)});
}

std::u16string TotalText(std::uint64_t matches) {
    return FormatText(NTranslate(NP_(u"全ページで %1 件"), matches), {GroupedNumber(matches)});
}

std::u16string MatchCountText(int matches) {
    return FormatText(NTranslate(NP_(u"%1 件一致"), static_cast<std::uint64_t>(matches)),
                      {Widen(std::to_string(matches))});
}

std::optional<FindJob> FindSession::Ask(const FindQuestion& question, Gender gender,
                                        std::int32_t shown, bool forward) {
    ++generation_;
    running_ = 0;
    pageToShow_.reset();
    count_.reset();
    addresses_.clear();
    answerBuilt_ = 0;
    answerSolved_ = false;
    asked_ = question;
    matcher_.reset();
    FindJob job;
    job.generation = generation_;
    job.gender = gender;
    job.question = question;
    job.from = shown;
    job.forward = forward;
    job.type = question.kind == FindKind::Where ? FindJob::Type::Where : FindJob::Type::Page;
    type_ = job.type;

    auto answered = [&](std::u16string_view why) -> std::optional<FindJob> {
        status_ = why;
        return std::nullopt;
    };
    if (job.type == FindJob::Type::Where) {
        if (question.text.empty()) {
            asked_.reset();
            return answered(kAskEmptyName);
        }
        const NameLocator locator(gender, question.text);
        if (!locator.error().empty()) {
            asked_.reset();
            return answered(kBadText);
        }
        if (!locator.possible()) {
            count_ = 0;
            return answered(TotalText(0));
        }
    } else {
        const NameMatcher& matcher = *MatcherFor(gender);
        switch (matcher.status()) {
            case NameMatcher::Status::Ready:
                break;
            case NameMatcher::Status::Empty:
                asked_.reset();
                return answered(kAskEmpty);
            case NameMatcher::Status::BadText:
                // The matcher's own reason, in the panel's words.
                asked_.reset();
                return answered(matcher.refusal().kind == NameMatcher::Refusal::Kind::BadMoraeRange
                                    ? said::kBadMoraeRange
                                    : kBadText);
            case NameMatcher::Status::Impossible:
                return answered(kImpossible);
        }
    }
    if (job.type == FindJob::Type::Page) job.matcher = matcher_;
    running_ = generation_;
    runningSince_ = SteadyNow();
    // A pattern's line says nothing until its search has run long enough for
    // its progress to be told: most are answered before that, and a line
    // that flashes by, or is read out and then replaced, helps nobody.
    status_ = job.type == FindJob::Type::Where ? std::u16string(kCounting) : std::u16string();
    return job;
}

std::optional<FindJob> FindSession::AskHere(const FindQuestion& question, Gender gender,
                                            std::int32_t shown) {
    std::optional<FindJob> job = Ask(question, gender, shown, true);
    if (!job || job->type == FindJob::Type::Where) return job;
    // The page job is dropped, so its generation is retired too. asked_ and the matcher remain,
    // which is what lets the page shown be marked.
    ++generation_;
    running_ = 0;
    status_.clear();
    return std::nullopt;
}

bool FindSession::Accept(const FindOutcome& outcome) {
    if (outcome.generation != running_ || running_ == 0) return false;
    running_ = 0;
    answerBuilt_ = outcome.built;
    answerSolved_ = outcome.solved;
    if (outcome.stopped) {
        status_ = kStopped;
        return true;
    }
    if (type_ == FindJob::Type::Where) {
        count_ = outcome.nearest.count;
        addresses_ = outcome.nearest.before;
        addresses_.insert(addresses_.end(), outcome.nearest.after.begin(),
                          outcome.nearest.after.end());
        status_ = TotalText(outcome.nearest.count);
        return true;
    }
    if (!outcome.page) {
        status_ = kNoPage;
        return true;
    }
    pageToShow_ = outcome.page;
    status_ = outcome.total ? TotalText(*outcome.total) : std::u16string();
    return true;
}

void FindSession::Progress(std::uint64_t generation, std::uint64_t searched,
                           std::chrono::steady_clock::time_point now) {
    if (generation != running_ || running_ == 0 || type_ != FindJob::Type::Page) return;
    // Nothing sought page by page yet (a pattern being solved) is no
    // progress to tell, however long the solving takes.
    if (searched == 0 || now - runningSince_ < kQuietBeforeProgress) return;
    status_ = SearchedText(searched);
}

bool FindSession::Stop() {
    if (running_ == 0) return false;
    // asked_ is kept, so the marks stay and the question can be asked again, unlike after Clear.
    running_ = 0;
    ++generation_;
    status_ = kStopped;
    return true;
}

void FindSession::Clear() {
    ++generation_;
    running_ = 0;
    asked_.reset();
    matcher_.reset();
    pageToShow_.reset();
    count_.reset();
    addresses_.clear();
    status_.clear();
}

std::optional<std::int32_t> FindSession::TakePageToShow() {
    auto page = pageToShow_;
    pageToShow_.reset();
    return page;
}

const NameMatcher* FindSession::MatcherFor(Gender gender) const {
    if (!asked_) return nullptr;
    if (!matcher_ || matcher_->gender() != gender)
        matcher_ = std::make_shared<const NameMatcher>(gender, PatternOf(*asked_));
    return matcher_.get();
}

std::array<bool, kNamesPerPage> FindSession::MarksFor(const ShownPage& shown) const {
    const NameMatcher* matcher = MatcherFor(shown.gender);
    if (matcher == nullptr) return {};
    return matcher->MatchPage(shown.page);
}

std::u16string FindSession::MarksText(const ShownPage& shown) const {
    // No question gives an empty text, which Line leaves out; a question without a match here
    // gives kNoMatchHere.
    if (!asked_) return {};
    const auto marks = MarksFor(shown);
    const int n = static_cast<int>(std::count(marks.begin(), marks.end(), true));
    return n == 0 ? std::u16string(kNoMatchHere) : MatchCountText(n);
}

std::u16string FindSession::Line(const std::optional<ShownPage>& shown) const {
    // While a search runs, its status stands alone, without the count of the page shown.
    if (Busy() || !shown) return status_;
    const std::u16string marks = MarksText(*shown);
    // The dash appears only between two texts: a total of 1204 with 2 marks reads "全ページで 1,204 件 —
    // 2 件一致", and an empty status leaves "2 件一致".
    if (status_.empty() || marks.empty()) return status_ + marks;
    return status_ + u" \u2014 " + marks;
}

std::u16string FindSession::AddressText(const CellAddress& address) {
    return Widen(FormatCellAddress(address));
}

}  // namespace ludrin
