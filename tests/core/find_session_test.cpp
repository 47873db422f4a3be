// SPDX-License-Identifier: MIT
// The find panel's state: questions answered at once, answers of old
// questions dropped, marks that follow the page, and a search thread that
// stops when told.
#include "ui/core/find_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/page.h"
#include "engine/utf8.h"
#include "tests/support/pattern_scanning.h"
#include "ui/core/find_worker.h"

namespace ludrin {
namespace {

// A moment the running search's progress is told at.
std::chrono::steady_clock::time_point AfterTheQuiet() {
    return std::chrono::steady_clock::now() + kQuietBeforeProgress;
}

TEST(FindSession, QuestionsThatNeedNoSearchAreAnsweredAtOnce) {
    struct Case {
        FindQuestion question;
        Gender gender;
        std::u16string_view status;
        bool active;  // whether marks follow it
    };
    const Case cases[] = {
        {{u"", FindKind::StartsWith}, Gender::Male, u"探す名前かモーラ数を入れてください", false},
        {{u"", FindKind::Where}, Gender::Male, u"探す名前を入れてください", false},
        {{u"サ1", FindKind::Contains}, Gender::Male, u"かなかローマ字で入れてください", false},
        {{u"？", FindKind::Where}, Gender::Female, u"かなかローマ字で入れてください", false},
        {{u"サ", FindKind::StartsWith, 5, 3},
         Gender::Male,
         u"モーラ数の範囲が正しくありません",
         false},
        {{u"", FindKind::StartsWith, 19, 20},
         Gender::Female,
         u"この条件に合う名前はありません",
         true},
        {{u"ヲ", FindKind::Contains}, Gender::None, u"この条件に合う名前はありません", true},
        {{u"ヲヲ", FindKind::Where}, Gender::Male, u"全ページで 0 件", true},
    };
    for (const Case& c : cases) {
        FindSession session;
        EXPECT_FALSE(session.Ask(c.question, c.gender, 0, true).has_value());
        EXPECT_EQ(session.Status(), c.status) << ToUtf8(c.question.text);
        EXPECT_FALSE(session.Busy());
        EXPECT_EQ(session.Active(), c.active) << ToUtf8(c.question.text);
    }
}

TEST(FindSession, FoundPageIsShownAndItsMatchesMarked) {
    FindSession session;
    const FindQuestion question{u"sa", FindKind::StartsWith, 3, 3};
    const auto job = session.Ask(question, Gender::Male, 2147483647, true);
    ASSERT_TRUE(job.has_value());
    EXPECT_TRUE(session.Busy());
    EXPECT_EQ(session.Status(), u"");  // no progress until the search has run a moment

    const FindOutcome outcome = RunFindJob(*job);
    const NameMatcher matcher(Gender::Male, PatternOf(question));
    ASSERT_EQ(outcome.page, matcher.FindPage(2147483647, true));
    ASSERT_TRUE(session.Accept(outcome));
    EXPECT_FALSE(session.Busy());
    EXPECT_EQ(session.TakePageToShow(), outcome.page);
    EXPECT_EQ(session.TakePageToShow(), std::nullopt);

    // The marks are the cells whose built name matches, on any page shown,
    // in the gender shown, until the find is cleared.
    for (const ShownPage shown : {ShownPage{*outcome.page, Gender::Male},
                                  ShownPage{12, Gender::Male}, ShownPage{12, Gender::Female}}) {
        const PageNames names = BuildPage(shown.page, shown.gender);
        const NameMatcher m(shown.gender, PatternOf(question));
        const auto marks = session.MarksFor(shown);
        int n = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(marks[i], m.Matches(names[i].view())) << shown.page << " " << i;
            n += marks[i];
        }
        EXPECT_EQ(session.Line(shown),
                  n == 0 ? u"このページに一致はありません" : MatchCountText(n));
    }
    EXPECT_NE(session.MarksText({*outcome.page, Gender::Male}), u"このページに一致はありません");
    session.Clear();
    EXPECT_EQ(session.MarksFor({*outcome.page, Gender::Male}), (std::array<bool, 32>{}));
    EXPECT_EQ(session.Line(ShownPage{*outcome.page, Gender::Male}), u"");
}

// A pattern few names match is solved: its page comes at once, and the line
// says how many names match over all pages; a common pattern's count is
// never claimed, and one no name anywhere matches says so.
TEST(FindSession, ASolvedPatternTellsItsCountOverAllPages) {
    struct Case {
        Gender gender;
        FindQuestion question;
        std::int32_t from;
        bool forward;
        std::optional<std::int32_t> page;
        std::u16string line;  // on the page found, or the page asked from
    };
    const Case cases[] = {
        {Gender::Male,
         {u"クァクァクァタイガー", FindKind::StartsWith, 0, 0},
         0,
         true,
         36474559,
         u"全ページで 242 件 \u2014 1 件一致"},
        {Gender::None,
         {u"vavavava", FindKind::StartsWith, 0, 0},
         866760881,
         false,
         866760880,
         u"全ページで 3 件 \u2014 1 件一致"},
        {Gender::Male,
         {u"クァクァクァクァ", FindKind::StartsWith, 0, 0},
         0,
         true,
         std::nullopt,
         u"一致するページはありません \u2014 このページに一致はありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.question.text));
        FindSession session;
        const auto job = session.Ask(c.question, c.gender, c.from, c.forward);
        ASSERT_TRUE(job.has_value());
        const FindOutcome outcome = RunFindJob(*job);
        EXPECT_EQ(outcome.page, c.page);
        ASSERT_TRUE(session.Accept(outcome));
        EXPECT_EQ(session.Line(ShownPage{c.page.value_or(c.from), c.gender}), c.line);
    }
    // Common: the next page with a match is near, and no count is made up.
    FindSession session;
    const auto job = session.Ask({u"サ", FindKind::StartsWith, 0, 0}, Gender::Female, 0, true);
    ASSERT_TRUE(job.has_value());
    const FindOutcome outcome = RunFindJob(*job);
    EXPECT_EQ(outcome.total, std::nullopt);
    ASSERT_TRUE(session.Accept(outcome));
    EXPECT_EQ(session.Status(), u"");
}

// What a search tells where it runs, on a clock of the test's own: each
// step is said to take `took`.
struct ToldProgress final : FindProgress {
    std::chrono::milliseconds took{0};
    std::vector<std::uint64_t> told;
    std::atomic<bool>* stopAfter = nullptr;  // set once `stopAt` steps are told
    std::size_t stopAt = 0;
    std::chrono::steady_clock::time_point now{};
    void Searched(std::uint64_t pages) override {
        told.push_back(pages);
        if (stopAfter != nullptr && told.size() == stopAt) *stopAfter = true;
    }
    // Read once as a step starts and once as it ends.
    std::chrono::steady_clock::time_point Now() override { return now += took; }
};

TEST(FindSearch, ASolvedPatternBuildsTheNextPagesOnlyAndTellsNoProgress) {
    // The next 1 024 pages, then the plan: the rest passed over by solving,
    // with no pages said to be searched that were not, found or not.
    struct Case {
        Gender gender;
        FindQuestion question;
        std::optional<std::int32_t> page;
    };
    const Case cases[] = {
        {Gender::Male, {u"クァクァクァタイガー", FindKind::StartsWith, 0, 0}, 36474559},
        {Gender::Male, {u"クァクァクァクァ", FindKind::StartsWith, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.question.text));
        FindSession session;
        const auto job = session.Ask(c.question, c.gender, 0, true);
        ASSERT_TRUE(job.has_value());
        ToldProgress progress;
        const FindOutcome outcome = RunFindJob(*job, nullptr, &progress);
        EXPECT_EQ(outcome.page, c.page);
        EXPECT_TRUE(outcome.solved);
        EXPECT_EQ(outcome.built, NameMatcher::kQuickPages);
        EXPECT_EQ(progress.told, std::vector<std::uint64_t>{});
        // The session keeps the answer's account, for the windows' tests.
        ASSERT_TRUE(session.Accept(outcome));
        EXPECT_TRUE(session.AnswerSolved());
        EXPECT_EQ(session.AnswerBuilt(), NameMatcher::kQuickPages);
    }
    // A common pattern is found among the pages built, and not solved.
    FindSession session;
    const auto job = session.Ask({u"ス", FindKind::EndsWith, 0, 0}, Gender::Female, 0, true);
    ASSERT_TRUE(job.has_value());
    const FindOutcome outcome = RunFindJob(*job);
    ASSERT_TRUE(outcome.page.has_value());
    EXPECT_FALSE(outcome.solved);
    EXPECT_EQ(outcome.built, static_cast<std::uint32_t>(*outcome.page));
}

TEST(FindSearch, StepsAreSizedToTakeATickAndEachIsTold) {
    // Sought page by page, on no page: each step told with the pages so far,
    // the next sized by how long the last took (at most four times longer,
    // never under 4 096 pages).
    struct Case {
        std::chrono::milliseconds took;
        std::vector<std::uint64_t> steps;
    };
    const Case cases[] = {
        {kProgressTick, {16384, 16384, 16384}},
        {kProgressTick / 2, {16384, 32768, 65536}},
        {kProgressTick / 10, {16384, 65536, 262144}},
        {kProgressTick * 2, {16384, 8192, 4096, 4096}},
    };
    const testing::ScopedPatternScanning scanning;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.took.count());
        FindSession session;
        const auto job =
            session.Ask({u"クァクァクァクァ", FindKind::StartsWith, 0, 0}, Gender::Male, 0, true);
        ASSERT_TRUE(job.has_value());
        std::atomic<bool> stop{false};
        ToldProgress progress;
        progress.took = c.took;
        progress.stopAfter = &stop;
        progress.stopAt = c.steps.size();
        const FindOutcome outcome = RunFindJob(*job, &stop, &progress);
        EXPECT_TRUE(outcome.stopped);
        EXPECT_FALSE(outcome.solved);
        std::vector<std::uint64_t> told;
        std::uint64_t total = 0;
        for (const std::uint64_t step : c.steps) told.push_back(total += step);
        EXPECT_EQ(progress.told, told);
        EXPECT_EQ(outcome.built, told.back());
    }
}

TEST(FindSession, AnswersToOldQuestionsAreDropped) {
    FindSession session;
    const auto first = session.Ask({u"サ", FindKind::StartsWith}, Gender::Male, 0, true);
    const auto second = session.Ask({u"ン", FindKind::EndsWith}, Gender::Male, 0, false);
    ASSERT_TRUE(first && second);
    FindOutcome late;
    late.generation = first->generation;
    late.page = 5;
    EXPECT_FALSE(session.Accept(late));
    EXPECT_TRUE(session.Busy());

    // Esc: what the stopped search still sends changes nothing.
    EXPECT_TRUE(session.Stop());
    EXPECT_FALSE(session.Stop());
    EXPECT_EQ(session.Status(), u"中止しました");
    FindOutcome stopped;
    stopped.generation = second->generation;
    stopped.page = 7;
    EXPECT_FALSE(session.Accept(stopped));
    EXPECT_EQ(session.TakePageToShow(), std::nullopt);
    session.Progress(second->generation, std::uint64_t{1} << 31, AfterTheQuiet());
    EXPECT_EQ(session.Status(), u"中止しました");

    // Cleared while running: the same. Its progress is told only once it
    // has run a moment.
    const auto third = session.Ask({u"サ", FindKind::StartsWith}, Gender::Male, 0, true);
    session.Progress(third->generation, std::uint64_t{1} << 30);
    EXPECT_EQ(session.Status(), u"");
    // No page sought yet (a pattern being solved): nothing to tell, however
    // long the solving takes.
    session.Progress(third->generation, 0, AfterTheQuiet());
    EXPECT_EQ(session.Status(), u"");
    session.Progress(third->generation, std::uint64_t{1} << 31, AfterTheQuiet());
    EXPECT_EQ(session.Status(), u"探しています… 50.0% (2,147,483,648 ページ)");
    session.Clear();
    late.generation = third->generation;
    EXPECT_FALSE(session.Accept(late));
    EXPECT_FALSE(session.Active());
}

TEST(FindSession, AWholeNameIsCountedAndItsNearestAddressesListed) {
    FindSession session;
    const PageNames names = BuildPage(-2147483647 - 1, Gender::Female);
    const std::u16string name(names[9].view());
    const auto job =
        session.Ask({name, FindKind::Where, 4, 4}, Gender::Female, -2147483647 - 1, true);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(session.Status(), u"数えています…");
    ASSERT_TRUE(session.Accept(RunFindJob(*job)));
    const NameLocator locator(Gender::Female, name);
    ASSERT_EQ(session.Count(), locator.Count());
    EXPECT_EQ(session.Status(), u"全ページで " + GroupedNumber(locator.Count()) + u" 件");

    // In page order, the page asked from (its cell B3) first after it,
    // each address giving the name again.
    const auto& list = session.Addresses();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(session.AddressText(list.front()), u"-2147483648:B3");
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(BuildPage(list[i].page, Gender::Female)[list[i].Index()].view(), name);
        if (i > 0) {
            EXPECT_TRUE(list[i - 1].page < list[i].page || (list[i - 1].page == list[i].page &&
                                                            list[i - 1].Index() < list[i].Index()));
        }
    }
    const auto marks = session.MarksFor({-2147483647 - 1, Gender::Female});
    EXPECT_TRUE(marks[9]);
}

TEST(FindSession, NumbersAndProgressRead) {
    EXPECT_EQ(GroupedNumber(0), u"0");
    EXPECT_EQ(GroupedNumber(999), u"999");
    EXPECT_EQ(GroupedNumber(100000), u"100,000");
    EXPECT_EQ(GroupedNumber(5385646), u"5,385,646");
    EXPECT_EQ(SearchedText(kAllPages), u"探しています… 100.0% (4,294,967,296 ページ)");
    EXPECT_EQ(SearchedText(kAllPages / 4 + 4194304), u"探しています… 25.0% (1,077,936,128 ページ)");
    EXPECT_EQ(SearchedText(4294968), u"探しています… 0.1% (4,294,968 ページ)");
    for (const FindKindDesc& d : kFindKinds) EXPECT_EQ(FindKindFromName(d.name), d.kind);
    EXPECT_EQ(FindKindFromName("exactly"), std::nullopt);
}

TEST(FindWorkerThreaded, StopsALongSearchAndDeliversOnlyWhileItLives) {
    // Passes every quick refusal but no male name holds it (at most three
    // syllables before the ending, and no ending has クァ): a search of all
    // pages.
    const FindQuestion never{u"クァクァクァクァ", FindKind::StartsWith, 0, 0};
    const testing::ScopedPatternScanning scanning;  // else it is known at once
    FindSession session;
    const auto job = session.Ask(never, Gender::Male, 0, true);
    ASSERT_TRUE(job.has_value());

    std::mutex mutex;
    std::condition_variable delivered;
    std::optional<FindOutcome> got;
    {
        FindWorker worker;
        worker.Start(*job, [&](const FindOutcome& outcome) {
            std::lock_guard lock(mutex);
            got = outcome;
            delivered.notify_all();
        });
        // Running, and counting the pages it has looked at.
        while (worker.Searched() == 0) std::this_thread::yield();
        worker.Stop();
        std::unique_lock lock(mutex);
        // However long the machine takes to stop it: the test's own time
        // limit is the only guard.
        delivered.wait(lock, [&] { return got.has_value(); });
    }
    EXPECT_TRUE(got->stopped);
    EXPECT_FALSE(got->page.has_value());
    EXPECT_TRUE(session.Stop());
    EXPECT_FALSE(session.Accept(*got));

    // A worker destroyed mid-search waits for its thread: nothing is
    // delivered afterwards.
    // Every delivery begun has ended by then: a worker that let its threads
    // go would leave one still inside its delivery (each dawdles there).
    std::atomic<int> begun{0}, ended{0};
    {
        FindWorker worker;
        const auto deliver = [&](const FindOutcome&) {
            ++begun;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++ended;
        };
        worker.Start(*job, deliver);
        worker.Start(*job, deliver);
    }
    EXPECT_EQ(begun.load(), ended.load());
    EXPECT_EQ(ended.load(), 2);
}

}  // namespace
}  // namespace ludrin
