// SPDX-License-Identifier: MIT
#include "ui/web/web_app.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>

#include "engine/page_text.h"
#include "engine/random_page.h"
#include "engine/utf8.h"
#include "shortlist/shortlist_store.h"
#include "tests/support/expected_pages.h"
#include "tests/support/test_text.h"
#include "ui/core/grid_actions.h"
#include "ui/core/name_view.h"
#include "ui/web/find_answer.h"

namespace ludrin::web {

// GoogleTest finds PrintTo through the namespace of the argument's type, so this one has to stand
// in ludrin::web, outside the unnamed namespace below. Failures then show a link in its written
// form.
void PrintTo(const PageLink& link, std::ostream* out) {
    *out << WritePageLink(link);
}
}  // namespace ludrin::web
namespace ludrin {
// FindQuestion belongs to ludrin, which is why the inner namespace is closed and opened again
// around this. The range is printed separately because WriteFindLink leaves it out for a whole
// name, and two questions that differ there would look alike.
void PrintTo(const FindQuestion& question, std::ostream* out) {
    *out << web::WriteFindLink(question) << " (" << question.moraeMin << "-" << question.moraeMax
         << ")";
}
}  // namespace ludrin
namespace ludrin::web {

namespace {

using testing_pages::ExpectedPage;

// --- Links -------------------------------------------------------------------

struct LinkCase {
    std::string fragment;
    // No value means there is nothing to open, which is different from a link that falls back to
    // page 0.
    std::optional<PageLink> link;
};

TEST(PageLinkTest, ReadsLinksAndGivesPageZeroForAnythingElse) {
    const PageLink zero{0, Gender::Male};
    // Escapes are decoded before the link is split, so %2F serves as the slash. A malformed escape
    // such as "1%" spoils the whole link and its gender with it, while a page that does not read,
    // such as 2147483648, one past the largest, costs the page alone.
    const LinkCase cases[] = {
        {"#female/12", PageLink{12, Gender::Female}},
        {"male/0", PageLink{0, Gender::Male}},
        {"#none/-5", PageLink{-5, Gender::None}},
        {"#male/2147483647", PageLink{INT32_MAX, Gender::Male}},
        {"#female/-2147483648", PageLink{INT32_MIN, Gender::Female}},
        // The page box's grammar, %-escapes decoded first.
        {"#female/$FF", PageLink{255, Gender::Female}},
        {"#none/%24FFFFFFFF", PageLink{-1, Gender::None}},
        {"#male/%20%2012", PageLink{12, Gender::Male}},
        {"#female/0x10", PageLink{16, Gender::Female}},
        // No page: nothing to open.
        {"", std::nullopt},
        {"#", std::nullopt},
        // A wrong page keeps a good gender.
        {"#female/2147483648", PageLink{0, Gender::Female}},
        {"#female/12/3", PageLink{0, Gender::Female}},
        {"#none/", PageLink{0, Gender::None}},
        {"#female/12%3Cimg%20src=x%20onerror=alert(1)%3E", PageLink{0, Gender::Female}},
        // Anything else is page 0 of the male names.
        {"#12", zero},
        {"#Female/12", zero},
        {"#woman/12", zero},
        {"#/12", zero},
        {"#female%2F12", PageLink{12, Gender::Female}},
        {"#%zz/12", zero},
        {"#female/1%", zero},
        {"#female/1%2", zero},
        {"#<script>alert(1)</script>", zero},
        {"#?find=%E3%82%B5*", zero},
        {"#javascript:alert(document.cookie)", zero},
        {"#female/%00", PageLink{0, Gender::Female}},
        {"#female/\xe3\x83\xab", PageLink{0, Gender::Female}},
        {"#male/1" + std::string(100000, '0'), zero},
        {"#" + std::string(1000000, '%'), zero},
    };
    for (const LinkCase& c : cases) {
        // The trace is cut because the longest fragment has a million characters.
        SCOPED_TRACE(c.fragment.substr(0, 60));
        EXPECT_EQ(ReadPageLink(c.fragment), c.link);
    }
}

TEST(PageLinkTest, WrittenLinksReadBack) {
    for (const Gender gender : {Gender::Male, Gender::Female, Gender::None}) {
        // Both ends of the 32-bit range are included, where a sign or a digit would be lost first.
        for (const std::int32_t page : {INT32_MIN, -1, 0, 12, INT32_MAX}) {
            const PageLink link{page, gender};
            EXPECT_EQ(ReadPageLink(WritePageLink(link)), link) << WritePageLink(link);
        }
    }
    // The spelling is pinned separately: the round trip above would also pass if writer and reader
    // changed together.
    EXPECT_EQ(WritePageLink({12, Gender::Female}), "female/12");
    EXPECT_EQ(WritePageLink({-1, Gender::None}), "none/-1");
}

// --- Finds in links -----------------------------------------------------------

struct FindLinkCase {
    std::string fragment;
    std::optional<FindQuestion> question;
};

// The stars give the kind: "サ*" starts with, "*ン" ends with, "*ユモ*" contains, and no star means a
// whole name. One wrong part, be it a second find, a bad escape or a bad range, drops the whole
// find and not just that part.
TEST(FindLinkTest, ReadsPatternsAndNamesAndIgnoresAnythingElse) {
    using K = FindKind;
    const std::string sa = "%E3%82%B5";  // サ
    // A single number is a range of one length, so morae=3 reads as 3 to 3. An upper end of 0 is
    // accepted below a lower end of 2, while 5-2 is refused; 21 is refused too. The range is not
    // unescaped: %32 is no 2 here, although the find itself may be escaped.
    const FindLinkCase cases[] = {
        {"#female/12?find=" + sa + "*", FindQuestion{u"サ", K::StartsWith}},
        {"female/12?find=サ*", FindQuestion{u"サ", K::StartsWith}},
        {"#male/5?find=*ン", FindQuestion{u"ン", K::EndsWith}},
        {"#male/5?find=*ユモ*", FindQuestion{u"ユモ", K::Contains}},
        {"#female/1?find=ケレルシス", FindQuestion{u"ケレルシス", K::Where}},
        {"#male/5?find=さ*", FindQuestion{u"さ", K::StartsWith}},
        {"#male/5?find=Sa*&morae=2-3", FindQuestion{u"Sa", K::StartsWith, 2, 3}},
        {"#male/5?morae=3&find=*ン", FindQuestion{u"ン", K::EndsWith, 3, 3}},
        {"#male/5?find=*ン&morae=2-0", FindQuestion{u"ン", K::EndsWith, 2, 0}},
        {"#male/5?ref=x&find=*o%27n", FindQuestion{u"o'n", K::EndsWith}},
        // A whole name has one length: a range beside it is not read.
        {"#male/5?find=ケレルシス&morae=2-3", FindQuestion{u"ケレルシス", K::Where}},
        // No find, or one that does not read as one: the page alone.
        {"#female/12", std::nullopt},
        {"#female/12?", std::nullopt},
        {"#female/12?find=", std::nullopt},
        {"#female/12?find=*", std::nullopt},
        {"#female/12?find=**", std::nullopt},
        {"#female/12?find=*サ*ン", std::nullopt},
        {"#female/12?find=サ*&find=ン*", std::nullopt},
        {"#female/12?find=<script>alert(1)</script>", std::nullopt},
        {"#female/12?find=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E*", std::nullopt},
        {"#female/12?find=javascript:alert(1)", std::nullopt},
        {"#female/12?find=%E3%82", std::nullopt},
        {"#female/12?find=%zz*", std::nullopt},
        {"#female/12?find=%00*", std::nullopt},
        {"#female/12?find=サ+ン", std::nullopt},
        {"#female/12?find=サ*&morae=5-2", std::nullopt},
        {"#female/12?find=サ*&morae=21", std::nullopt},
        {"#female/12?find=サ*&morae=-3", std::nullopt},
        {"#female/12?find=サ*&morae=1-2-3", std::nullopt},
        {"#female/12?find=サ*&morae=%32", std::nullopt},
        {"#female/12?find=" + std::string(33, 'a'), std::nullopt},
        {"#female/12?find=" +
             [&] {
                 std::string s;
                 // Fifty kana at nine characters each make 450 characters of escapes, a pattern
                 // too long to be read.
                 for (int i = 0; i < 50; ++i) s += sa;
                 return s;
             }(),
         std::nullopt},
        {"#female/12?find=a*&x=" + std::string(100000, 'a'), std::nullopt},
    };
    for (const FindLinkCase& c : cases) {
        SCOPED_TRACE(c.fragment.substr(0, 80));
        EXPECT_EQ(ReadFindLink(c.fragment), c.question);
        // A find, read or not, never costs the link its page.
        const PageLink page = *ReadPageLink(c.fragment.substr(0, c.fragment.find('?')));
        // The whole fragment must give the same page as its part before the question mark. Without
        // a question mark, find returns npos and substr keeps everything, so both sides are the
        // same text.
        EXPECT_EQ(ReadPageLink(c.fragment), page);
        // No case may name the default link, or a reader that lost the page and fell back to it
        // would still pass above.
        EXPECT_NE(page, PageLink{});
    }
}

// Kana and the apostrophe have to be escaped to pass the character check, and reading the text
// back shows that nothing was lost on the way.
TEST(FindLinkTest, WrittenFindsReadBackInPlainCharacters) {
    const FindQuestion questions[] = {
        {u"サ", FindKind::StartsWith},       {u"ン", FindKind::EndsWith, 2, 0},
        {u"ユモ", FindKind::Contains, 1, 4}, {u"ケレルシス", FindKind::Where},
        {u"o'n", FindKind::EndsWith, 0, 20}, {u"さゆ", FindKind::StartsWith, 3, 3},
    };
    for (const FindQuestion& question : questions) {
        const std::string written = WriteFindLink(question);
        SCOPED_TRACE(written);
        // The allowed set is letters, digits and the few marks that the link's own grammar uses.
        // One raw byte of a kana makes the search return a position instead of npos.
        EXPECT_EQ(written.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789-*=&%"),
                  std::string::npos);
        EXPECT_EQ(ReadFindLink("#none/-1?" + written), question);
    }
    EXPECT_EQ(WriteFindLink({u"サ", FindKind::StartsWith, 2, 3}), "find=%E3%82%B5*&morae=2-3");
    // A whole name is written without its range, so such a question would not read back equal if
    // it had one. The whole name in the table above therefore has none.
    EXPECT_EQ(WriteFindLink({u"ン", FindKind::Where, 2, 3}), "find=%E3%83%B3");
}

// --- The find panel's page side ----------------------------------------------

TEST(LanguageLinkTest, ReadsOneKnownTagAndNothingElse) {
    // Tags must match exactly here: EN, en-GB and an escaped %65n are all refused, unlike in the
    // browser's list of preferred languages, where a region is accepted. A lang outside the query,
    // as in "#lang=en", does not count either.
    const struct {
        std::string_view fragment;
        std::optional<Language> language;
    } cases[] = {
        {"#female/12?lang=en", Language::English},
        {"female/12?lang=ja", Language::Japanese},
        {"#female/12?find=sa*&lang=en&morae=2-3", Language::English},
        {"#female/12", std::nullopt},
        {"#female/12?find=sa*", std::nullopt},
        {"#female/12?lang=", std::nullopt},
        {"#female/12?lang=EN", std::nullopt},
        {"#female/12?lang=en-GB", std::nullopt},
        {"#female/12?lang=fr", std::nullopt},
        {"#female/12?lang=en&lang=en", std::nullopt},  // twice: which one was meant?
        {"#female/12?lang=%65n", std::nullopt},
        {"#female/12?xlang=en", std::nullopt},
        {"#lang=en", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadLanguageLink(c.fragment), c.language) << c.fragment;
        // The page a link names is the same whatever language it asks for.
        EXPECT_EQ(ReadPageLink(c.fragment),
                  ReadPageLink(c.fragment.substr(0, c.fragment.find('?'))))
            << c.fragment;
    }
    // The same lang=en that is read in a short query is not read behind 500 characters of filler.
    const std::string longQuery = "#male/1?find=sa*&" + std::string(500, 'x') + "&lang=en";
    EXPECT_EQ(ReadLanguageLink(longQuery), std::nullopt);
}

TEST(LanguageLinkTest, TheLinkThenTheStoredChoiceThenTheBrowsersLanguages) {
    // Each row leaves out or spoils the earlier sources to let the next one decide. An unknown tag
    // in the link or in storage passes the choice on and does not force English; English comes
    // when nothing is left.
    const struct {
        std::string_view fragment, stored, preferred;
        Language language;
    } cases[] = {
        {"#male/1?lang=ja", "en", "en-US,en", Language::Japanese},
        {"#male/1", "ja", "en-US,en", Language::Japanese},
        {"#male/1", "", "en-US,ja", Language::English},
        {"#male/1", "", "qaa-XX,ja-JP,en", Language::Japanese},  // qaa: local use, no catalogue
        {"#male/1", "xx", "ja", Language::Japanese},             // an unknown choice is no choice
        {"#male/1?lang=xx", "", "ja", Language::Japanese},
        {"", "", "", Language::English},
        {"", "", "qaa,qab", Language::English},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChoosePageLanguage(c.fragment, c.stored, c.preferred), c.language)
            << c.fragment << " " << c.stored << " " << c.preferred;
    }
}

TEST(WebAppFindTest, APatternLinkMarksItsOwnPageWithoutSearching) {
    WebApp app;
    ASSERT_TRUE(app.OpenLink("#female/12?find=*%E3%83%B3&morae=2-4"));
    EXPECT_EQ(app.Shown()->page, 12);
    // The marks of the page on show are worked out at once, so a pattern link leaves no job for
    // the worker.
    EXPECT_FALSE(app.TakeFindJob());
    EXPECT_FALSE(app.Finding().Busy());
    // The expected marks come from a matcher built directly, ending in ン with 2 to 4 morae, so an
    // error in reading the link cannot hide in both sides.
    const NameMatcher matcher(Gender::Female, NamePattern{u"", u"ン", u"", 2, 4, u""});
    EXPECT_EQ(app.Marks(), matcher.MatchPage(12));
    EXPECT_EQ(app.Link(), "female/12?find=*%E3%83%B3&morae=2-4");
    // The marks follow the page; the link keeps the find.
    app.SetControls(u"12", Gender::Female);
    // Paging from 12 to 13 must work out the marks again, since they belong to the page shown.
    ASSERT_TRUE(app.Run(Command::NextPage));
    EXPECT_EQ(app.Marks(), matcher.MatchPage(13));
    EXPECT_EQ(app.Link(), "female/13?find=*%E3%83%B3&morae=2-4");
    // A link without a find, or with a bad one, is the page alone.
    for (const char* link : {"#female/12", "#female/12?find=%3Cb%3E*"}) {
        SCOPED_TRACE(link);
        // The app is reused, so these links also have to remove the find that the first link left
        // standing.
        ASSERT_TRUE(app.OpenLink(link));
        EXPECT_FALSE(app.Finding().Active());
        EXPECT_EQ(app.Marks(), (std::array<bool, kNamesPerPage>{}));
        EXPECT_EQ(app.Link(), "female/12");
    }
}

TEST(WebAppFindTest, ANameInALinkAsksForItsCount) {
    WebApp app;
    // The name is taken from a known cell, the sixth of page 3, so the find must at least mark
    // that one.
    const std::u16string name = ExpectedPage(3, Gender::None)[5];
    ASSERT_TRUE(app.OpenLink("#none/3?find=" + ToUtf8(name)));
    const std::optional<FindJob> job = app.TakeFindJob();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->type, FindJob::Type::Where);
    // The search starts from the page in the link, not from page 0.
    EXPECT_EQ(job->from, 3);
    EXPECT_FALSE(app.TakeFindJob());  // once
    // The job is run in place here; its answer is handed to AcceptFind as one from the worker
    // would be.
    ASSERT_TRUE(app.AcceptFind(RunFindJob(*job)));
    EXPECT_EQ(app.Finding().Count(), NameLocator(Gender::None, name).Count());
    EXPECT_TRUE(app.Marks()[5]);
    // An item of the list shows its page and names its cell, in the gender
    // asked, whatever the grid shows now.
    app.SetControls(u"3", Gender::Male);
    // The grid now shows male names, but the find was asked for names of no gender and keeps that.
    ASSERT_TRUE(app.Run(Command::ChangeGender));
    const auto& found = app.Finding().Addresses();
    // This is a reference, read again after OpenFound, so opening an item must leave the list as
    // it is.
    ASSERT_FALSE(found.empty());
    const std::optional<CellAddress> cell = app.OpenFound(found.size() - 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(*cell, found.back());
    EXPECT_EQ(app.Shown()->page, cell->page);
    EXPECT_EQ(app.CheckedGender(), Gender::None);
    EXPECT_EQ(app.Cell(cell->column, cell->row), name);
    // An index equal to the size is one past the last item and opens nothing.
    EXPECT_FALSE(app.OpenFound(found.size()));
}

TEST(WebAppFindTest, AnswersCrossFromTheWorkerWhole) {
    // The worker's module runs the job as it crossed, without the page's
    // compiled question, and its answer reads back as it was.
    WebApp app;
    app.OpenLink("#male/0");
    std::optional<FindJob> job = app.Find({u"クァクァクァタイガー", FindKind::StartsWith}, true);
    ASSERT_TRUE(job);
    // Without its matcher the job must carry enough in its other fields for RunFindJob to build
    // the question again.
    job->matcher.reset();
    const FindOutcome outcome = RunFindJob(*job);
    const std::optional<FindOutcome> read = ReadFindAnswer(WriteFindAnswer(outcome));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->generation, job->generation);
    // The page, total and built counts must come through the text exactly; a page this large shows
    // that no digits are lost.
    EXPECT_EQ(read->page, 36474559);
    EXPECT_EQ(read->total, 242u);
    EXPECT_EQ(read->built, 1024u);
    EXPECT_TRUE(read->solved);
    EXPECT_FALSE(read->stopped);
    // The answer is accepted because its generation is still that of the question standing in the
    // app.
    ASSERT_TRUE(app.AcceptFind(*read));
    EXPECT_EQ(app.Shown()->page, 36474559);

    // A whole name's list, pages past 2^31 included, in the panel's order;
    // nothing found and nothing known.
    FindOutcome where;
    where.generation = 7;
    where.stopped = true;
    where.nearest.count = 3;
    where.nearest.before = {{-2, 3, 7}};
    where.nearest.after = {{0, 0, 0}, {2147483647, 1, 2}};
    const std::optional<FindOutcome> listed = ReadFindAnswer(WriteFindAnswer(where));
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->stopped);
    // Unset values stay unset. Reading them as 0 would give a real page and a real count.
    EXPECT_EQ(listed->page, std::nullopt);
    EXPECT_EQ(listed->total, std::nullopt);
    EXPECT_EQ(listed->nearest.count, 3u);
    // The entries before and after are written as one list and read back into after, lowest page
    // first: -2, then 0, then 2147483647. The separate count stays 3.
    EXPECT_EQ(listed->nearest.after,
              (std::vector<CellAddress>{{-2, 3, 7}, {0, 0, 0}, {2147483647, 1, 2}}));

    // What is not such an answer is none.
    for (const char* text :
         {"", "{}", "[]", "{\"generation\":1,\"page\":-1}",
          "{\"generation\":1,\"addresses\":[[1]]}", "{\"generation\":1,\"addresses\":[[1,32]]}",
          "{\"generation\":1,\"page\":4294967296}", "{\"generation\":1,\"extra\":1}",
          "{\"generation\":1"}) {
        // The reader is strict about the whole text: a missing brace, an unknown key, an address
        // with one number or a cell of 32 each refuse the answer. A page of -1 or 4294967296 lies
        // just outside what 32 unsigned bits hold, and is refused as well.
        EXPECT_EQ(ReadFindAnswer(text), std::nullopt) << text;
    }
}

TEST(WebAppFindTest, FoundPagesAreShownAndOldAnswersDropped) {
    WebApp app;
    app.OpenLink("#female/100");
    const FindQuestion question{u"サ", FindKind::StartsWith, 3, 3};
    const NameMatcher matcher(Gender::Female, PatternOf(question));
    // The same question is asked twice, first forwards and then backwards. The second takes the
    // place of the first before either job has run.
    const std::optional<FindJob> old = app.Find(question, true);
    ASSERT_TRUE(old);
    const std::optional<FindJob> job = app.Find(question, false);
    ASSERT_TRUE(job);
    // A refused answer must also leave the page alone; the check after it still expects page 100.
    EXPECT_FALSE(app.AcceptFind(RunFindJob(*old)));  // the question before
    EXPECT_EQ(app.Shown()->page, 100);
    ASSERT_TRUE(app.AcceptFind(RunFindJob(*job)));
    // The expected page is worked out by a separate matcher, searching back from page 100 where
    // the question was asked.
    const std::int32_t back = *matcher.FindPage(100, false);
    EXPECT_EQ(app.Shown()->page, back);
    EXPECT_EQ(app.Marks(), matcher.MatchPage(back));
    // Accepting the answer moves the link to the found page and keeps the find; a single length is
    // written as 3-3.
    EXPECT_EQ(app.Link(), "female/" + std::to_string(back) + "?find=%E3%82%B5*&morae=3-3");

    // Stopped, then cleared: no answer moves the page, no find stays.
    const std::optional<FindJob> next = app.Find(question, true);
    ASSERT_TRUE(next);
    // True says that a search was running. Its job may still finish, and the next line shows that
    // the late answer is turned away.
    EXPECT_TRUE(app.StopFind());
    EXPECT_FALSE(app.AcceptFind(RunFindJob(*next)));
    EXPECT_EQ(app.Shown()->page, back);
    app.ClearFind();
    // Clearing removes the marks and the find from the link but leaves the page where the search
    // had brought it.
    EXPECT_EQ(app.Marks(), (std::array<bool, kNamesPerPage>{}));
    EXPECT_EQ(app.Link(), "female/" + std::to_string(back));
}

// The page ends its worker when a reply says the search is stale, and runs
// the reply's job: each command that asks anew, stops or clears says so once.
TEST(WebAppFindTest, EachNewQuestionStopOrClearMakesTheSearchStaleOnce) {
    WebApp app;
    app.OpenLink("#male/0");
    // Takes away whatever opening the link has set, so that the first step is judged by its own
    // effect.
    app.TakeSearchStopped();
    const FindQuestion question{u"サ", FindKind::StartsWith};
    // The expectations are separate because they can differ: stale tells the page to end its
    // worker, job says whether a new search is to be run. Stopping and clearing set the first
    // without the second.
    struct Step {
        const char* name;
        std::function<void()> run;
        bool stale;
        bool job;
    };
    // The steps share one app and build on each other, so their order matters. Progress needs the
    // search that "ask" started, and "clear" needs the question that "ask again" left standing.
    // Asking counts as stale even when, as after "stop", no search is running any more.
    const Step steps[] = {
        {"ask", [&] { app.Find(question, true); }, true, true},
        {"progress", [&] { app.FindProgress(app.Finding().Running(), 5); }, false, false},
        {"stop", [&] { app.StopFind(); }, true, false},
        {"ask again", [&] { app.Find(question, false); }, true, true},
        {"page", [&] { app.Run(Command::NextPage); }, false, false},
        {"clear", [&] { app.ClearFind(); }, true, false},
        {"link", [&] { app.OpenLink("#male/3?find=" + ToUtf8(ExpectedPage(3, Gender::Male)[0])); },
         true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(app.TakeSearchStopped(), step.stale);
        // Reading the flag resets it; were it to stay set, the next reply would end the worker
        // again.
        EXPECT_FALSE(app.TakeSearchStopped());  // once
        // Taking the job also empties it, so one step's job cannot be mistaken for the next one's.
        EXPECT_EQ(app.TakeFindJob().has_value(), step.job);
    }
}

// The page's keys by the windows' rule, with the engine's own state: F3 on
// the page asks once a question stands, Esc stops a search that runs.
TEST(WebAppFindTest, KeysFollowTheQuestionAndTheSearch) {
    using K = FindKeyPress::Key;
    WebApp app;
    app.OpenLink("#male/0");
    const FindKind starts = FindKind::StartsWith;
    // With no question standing there is nothing to repeat, and with no search running Esc has
    // nothing to stop.
    EXPECT_EQ(app.FindKey({K::F3}, FindKeyPlace::MainWindow, starts), FindKeyCommand::None);
    EXPECT_EQ(app.FindKey({K::Escape}, FindKeyPlace::MainWindow, starts), FindKeyCommand::None);
    // Find leaves the search running, since no answer is accepted in this test. That is the state
    // the next two keys are judged in.
    ASSERT_TRUE(app.Find({u"サ", starts}, true));
    EXPECT_EQ(app.FindKey({K::Escape}, FindKeyPlace::MainWindow, starts), FindKeyCommand::Stop);
    // The last flag of the key press turns F3 from the next match to the previous one.
    EXPECT_EQ(app.FindKey({K::F3, 0, false, true}, FindKeyPlace::MainWindow, starts),
              FindKeyCommand::Previous);
    app.StopFind();
    // Once the search is stopped, Esc in the panel closes it; while one runs, Esc means stop.
    EXPECT_EQ(app.FindKey({K::Escape}, FindKeyPlace::Panel, starts), FindKeyCommand::Close);
    app.ClearFind();
    // Clearing takes the question away, and F3 is without effect again as at the start.
    EXPECT_EQ(app.FindKey({K::F3}, FindKeyPlace::MainWindow, starts), FindKeyCommand::None);
}

// --- The page's commands -----------------------------------------------------

void ExpectGrid(const WebApp& app, std::int32_t page, Gender gender) {
    // The expected names are one flat list, row by row, so a cell's index is its row times the
    // columns plus its column.
    const auto expected = ExpectedPage(page, gender);
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) {
            // ASSERT ends this helper at the first wrong cell, which avoids a failure for each
            // cell of a wrong page. It does not end the calling test.
            ASSERT_EQ(app.Cell(column, row), expected[row * kPageColumns + column])
                << "cell " << column << "," << row << " of page " << page;
        }
    }
}

TEST(WebAppTest, StartsAsTheWindowDoes) {
    const WebApp app;
    // The box says 0 before any page is shown; the empty cells and the empty link tell this state
    // from page 0 itself.
    EXPECT_EQ(app.BoxText(), u"0");
    EXPECT_EQ(app.CheckedGender(), Gender::Male);
    EXPECT_EQ(app.Cell(0, 0), u"");
    EXPECT_EQ(app.Cell(3, 7), u"");
    EXPECT_EQ(app.Link(), "");
    EXPECT_EQ(app.Announcement(), u"");
    EXPECT_FALSE(app.Shown());
}

// The typed text and the gender are what the controls hold when the command runs; the remaining
// fields are what the app must show afterwards.
struct CommandCase {
    std::u16string typed;
    Gender gender;
    Command command;
    std::u16string box;  // the page box afterwards
    std::int32_t page;
    std::string link;
};

TEST(WebAppTest, CommandsFillTheGridAndTheLink) {
    // Showing a typed page keeps the spelling in the box, so $FFFFFFFF stays although it is page
    // -1, but text that is no page becomes 0. Paging rewrites the box and wraps around: 2147483647
    // goes on to -2147483648, and back again the other way. Changing the gender opens the page in
    // the box, even in an app that has shown none.
    const CommandCase cases[] = {
        {u"12", Gender::Female, Command::ShowTypedPage, u"12", 12, "female/12"},
        {u"$FFFFFFFF", Gender::None, Command::ShowTypedPage, u"$FFFFFFFF", -1, "none/-1"},
        {u"not a page", Gender::Male, Command::ShowTypedPage, u"0", 0, "male/0"},
        {u"2147483647", Gender::Male, Command::NextPage, u"-2147483648", INT32_MIN,
         "male/-2147483648"},
        {u"-2147483648", Gender::Female, Command::PreviousPage, u"2147483647", INT32_MAX,
         "female/2147483647"},
        {u"7", Gender::None, Command::ChangeGender, u"7", 7, "none/7"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(ToUtf8(c.typed));
        WebApp app;
        app.SetControls(c.typed, c.gender);
        ASSERT_TRUE(app.Run(c.command));
        EXPECT_EQ(app.BoxText(), c.box);
        EXPECT_EQ(app.Link(), c.link);
        ExpectGrid(app, c.page, c.gender);
        // The expected hint is made from the cell's name and address with the readings off, the
        // view an app starts in.
        EXPECT_EQ(app.Hint(1, 0), FaceOf(MakeNameCell(app.Cell(1, 0), {c.page, 1, 0}), false).hint);
    }
}

TEST(WebAppTest, RandomPageComesFromTheGivenTime) {
    WebApp app;
    const TimeOfDay time{13, 45, 30, 250};
    // The time is handed in before the command runs, which makes the random page repeatable.
    app.SetTime(time);
    ASSERT_TRUE(app.Run(Command::ShowRandomPage));
    // The page is worked out by the engine's own function, so this checks that the time reaches
    // it, not how the page is drawn from it.
    const std::int32_t page = RandomPageFromTime(time);
    EXPECT_EQ(app.BoxText(), FormatPage(page));
    ExpectGrid(app, page, Gender::Male);
}

TEST(WebAppTest, LinksOpenTheirPageAndHostileOnesPageZero) {
    WebApp app;
    // A link with nothing in it is refused and leaves the app as it was, with no page shown.
    EXPECT_FALSE(app.OpenLink("#"));
    EXPECT_FALSE(app.Shown());
    ASSERT_TRUE(app.OpenLink("#female/12"));
    EXPECT_EQ(app.BoxText(), u"12");
    EXPECT_EQ(app.CheckedGender(), Gender::Female);
    // The text is Japanese because no other language has been chosen.
    EXPECT_EQ(app.Announcement(), u"ページ 12、女性");
    ExpectGrid(app, 12, Gender::Female);

    // The app still shows female page 12 at this point, so both the page and the gender have to be
    // reset, not just left alone.
    ASSERT_TRUE(app.OpenLink("#<img src=x onerror=alert(1)>"));
    EXPECT_EQ(app.BoxText(), u"0");
    EXPECT_EQ(app.CheckedGender(), Gender::Male);
    EXPECT_EQ(app.Link(), "male/0");
    ExpectGrid(app, 0, Gender::Male);
}

TEST(WebAppTest, CopiesAsTheWindowsDo) {
    WebApp app;
    app.OpenLink("male/0");
    const auto row = testing_pages::kPageZeroMaleFirstRow;
    // The range is first column, first row, last column, last row. Cells of one row are joined by
    // a tab.
    EXPECT_EQ(app.Copy({1, 0, 2, 0}, false),
              std::u16string(row[1]) + u"\t" + std::u16string(row[2]));
    // The first line takes 18 units: five kana, a space, eleven for the reading with its brackets,
    // and the line break that parts the two rows.
    EXPECT_EQ(app.Copy({1, 0, 1, 1}, true).substr(0, 18), u"サユモソン (Sayumoson)\n");
}

TEST(WebAppTest, ReadingsViewChangesWhatIsShownAndCopiedOnly) {
    WebApp app;
    app.OpenLink("male/0?find=*son");
    // The link and the marks are kept from before the switch, to be compared once the readings are
    // shown.
    const std::string link = app.Link();
    const FindMarks marks = app.Marks();
    app.SetReadingsShown(true);
    EXPECT_EQ(app.Face(1, 0).text, u"Sayumoson");
    // The hint gives both forms whichever one the cell shows, followed by the address: B1 is
    // column 1, row 0.
    EXPECT_EQ(app.Face(1, 0).hint, u"サユモソン (Sayumoson) \u2014 0:B1");
    EXPECT_EQ(app.Cell(1, 0), u"サユモソン");  // the name itself, for keeping and finding
    // Without the flag a copy follows the view, so it holds readings here. With the flag, as in
    // the next line, both forms are copied whatever is shown.
    EXPECT_EQ(app.Copy({0, 0, 1, 0}, false), u"Ao\tSayumoson");
    EXPECT_EQ(app.Copy({1, 0, 1, 0}, true), u"サユモソン (Sayumoson)");
    // The link and the find's marks are the same whatever is shown.
    EXPECT_EQ(app.Link(), link);
    EXPECT_EQ(app.Marks(), marks);
    ASSERT_TRUE(app.Run(Command::NextPage));
    // The view must survive a change of page. The address passed here still says page 0, which
    // does not matter: the text alone is compared, and the address appears in the hint.
    EXPECT_EQ(app.Face(1, 0).text, FaceOf(MakeNameCell(app.Cell(1, 0), {0, 1, 0}), true).text);
    app.SetReadingsShown(false);
    EXPECT_EQ(app.Face(1, 0).text, app.Cell(1, 0));
    EXPECT_EQ(app.Face(1, 0).hint, app.Hint(1, 0));
}

// --- The shortlist in the browser's storage ----------------------------------

const KeptTime kNow{std::chrono::milliseconds{1'700'000'000'000}};

// The fixture plays the browser's storage. Each test passes the stored text in, gets a step back
// and applies it with Store, so a step that is never stored acts like a change that never reached
// storage.
class BrowserShortlistTest : public ::testing::Test {
  protected:
    // Stores a step's text as the page's script does when storage takes it.
    void Store(BrowserShortlist& list, const StorageStep& step) {
        // The old text has to be copied aside first, because the write on the next line replaces
        // it.
        if (!step.moveAsideTo.empty()) aside[step.moveAsideTo] = stored.value_or("");
        if (step.write) stored = *step.write;
        // The list learns the outcome from this call alone; with false it would go on counting its
        // changes as unsaved.
        list.Written(true);
    }

    // No value means that nothing has been stored yet, which is not the same as an empty text.
    std::optional<std::string> stored;
    std::map<std::string, std::string> aside;
};

TEST_F(BrowserShortlistTest, KeepsInTheDesktopFormat) {
    BrowserShortlist list;
    EXPECT_FALSE(list.Sync(stored, kNow).write);  // nothing stored, nothing to write
    const ShownPage shown{12, Gender::Female};
    // The range covers columns 0 and 1 of the first row, which is why two entries are expected.
    Store(list, list.Keep(shown, {0, 0, 1, 0}, stored, kNow));
    ASSERT_TRUE(stored);
    const ShortlistRead read = ShortlistFromJson(*stored);
    EXPECT_FALSE(read.problem);
    ASSERT_EQ(read.list.size(), 2u);
    EXPECT_EQ(read.list.Entries()[1].address, (CellAddress{12, 1, 0}));
    // The list read from storage must equal the one in memory, notes and times included as far as
    // the entries compare them.
    EXPECT_EQ(read.list, list.List());

    // Keeping the same names again adds nothing.
    Store(list, list.Keep(shown, {0, 0, 1, 0}, stored, kNow));
    EXPECT_EQ(list.List().size(), 2u);
}

TEST_F(BrowserShortlistTest, TwoTabsKeepEachOthersNames) {
    // Two lists over one stored text stand for two tabs, each with its own copy in memory.
    BrowserShortlist first, second;
    first.Sync(stored, kNow);
    second.Sync(stored, kNow);
    Store(first, first.Keep({1, Gender::Male}, {0, 0, 0, 0}, stored, kNow));
    // The second tab has not seen the first one's name; its change is
    // applied to what storage holds now.
    Store(second, second.Keep({2, Gender::None}, {3, 7, 3, 7}, stored, kNow));
    // The note goes to the name that the first tab kept. The second tab can find it because it
    // works on the stored text handed in, not on its earlier copy.
    Store(second, second.Apply(NoteChange{{Gender::Male, {1, 0, 0}}, "hero"}, stored, kNow));
    const ShortlistRead read = ShortlistFromJson(*stored);
    ASSERT_EQ(read.list.size(), 2u);
    EXPECT_EQ(read.list.Entries()[0].note, "hero");
    // The second tab's own copy has caught up with storage as well, the other tab's name included.
    EXPECT_EQ(second.List(), read.list);
}

TEST_F(BrowserShortlistTest, UnreadableTextIsMovedAsideNeverOverwritten) {
    BrowserShortlist list;
    // The three texts fail in different ways: no JSON at all, JSON of another format, and a byte
    // that is not valid UTF-8.
    for (const std::string& broken :
         {std::string("{not json"), std::string(R"({"format":"other"})"), std::string("\xff")}) {
        SCOPED_TRACE(broken);
        stored = broken;
        aside.clear();
        const StorageStep step = list.Sync(stored, kNow);
        ASSERT_FALSE(step.moveAsideTo.empty());
        // Under the same key the new list would be written over the text just moved.
        EXPECT_NE(step.moveAsideTo, kShortlistStorageKey);
        // The message names the key, so that the moved text can be found again.
        EXPECT_NE(ToUtf8(step.message).find(step.moveAsideTo), std::string::npos);
        Store(list, step);
        EXPECT_EQ(aside[step.moveAsideTo], broken);
        // The step must also bring a new, readable list; without a write the broken text would
        // still be in place here.
        EXPECT_FALSE(ShortlistFromJson(*stored).problem);
    }
}

TEST_F(BrowserShortlistTest, ChangesStorageRefusedAreKeptAndTriedAgain) {
    BrowserShortlist list;
    const StorageStep step = list.Keep({5, Gender::Male}, {0, 0, 0, 0}, stored, kNow);
    ASSERT_TRUE(step.write);
    // A refusal returns a message to show, and the change stays in memory. The stored text is left
    // alone here, as a full storage would leave it.
    EXPECT_NE(list.Written(false), u"");  // the quota was full
    EXPECT_EQ(list.UnsavedChanges(), 1u);
    EXPECT_EQ(list.List().size(), 1u);  // still shown
    // The next change writes both.
    Store(list, list.Keep({6, Gender::Male}, {0, 0, 0, 0}, stored, kNow));
    EXPECT_EQ(list.UnsavedChanges(), 0u);
    // Two entries show that the second write carried the whole list, not just the latest change.
    EXPECT_EQ(ShortlistFromJson(*stored).list.size(), 2u);
}

TEST_F(BrowserShortlistTest, ImportsADesktopFile) {
    Shortlist desktop;
    desktop.Keep(MakeShortlistEntry({Gender::Female, {3, 2, 1}}, "Reading", kNow));
    // This is the same name that the browser's list keeps below, so the import brings one new name
    // out of two.
    desktop.Keep(MakeShortlistEntry({Gender::Male, {4, 0, 0}}, "Other", kNow));
    BrowserShortlist list;
    Store(list, list.Keep({4, Gender::Male}, {0, 0, 0, 0}, stored, kNow));

    const StorageStep step = list.Import(ShortlistToJson(desktop), stored, kNow);
    // The count in the message is that of names added: the other one was already kept.
    EXPECT_EQ(step.message, u"1件を取り込みました。");
    Store(list, step);
    EXPECT_EQ(ShortlistFromJson(*stored).list.size(), 2u);

    const StorageStep broken = list.Import("{broken", stored, kNow);
    // With nothing read there is no write, so the stored list stays as it was, and the message
    // says that 0 names were imported.
    EXPECT_FALSE(broken.write);
    EXPECT_EQ(broken.message,
              u"ファイルが壊れていたため、全部は読めませんでした。0件を取り込みました。");
}

// The formats themselves are the engine's (name_export_test.cpp): here, that
// the kept names are what is exported.
TEST_F(BrowserShortlistTest, ExportsTheKeptNames) {
    BrowserShortlist list;
    Store(list, list.Keep({0, Gender::Male}, {1, 0, 1, 0}, stored, kNow));
    // The flag adds the reading in brackets, and the last line ends with a line break too.
    EXPECT_EQ(list.Export(ExportFormat::Lines, true), "サユモソン (Sayumoson)\n");
}

}  // namespace
}  // namespace ludrin::web
