// SPDX-License-Identifier: MIT
// The find panel's commands against a panel reduced to what they touch:
// which controls each kind allows, what each key does where, and the round
// of a question: asked, answered (or dropped), its page shown in the gender
// it was asked in, the marks, the line and the list drawn.
#include "ui/core/find_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/name_pattern.h"
#include "engine/page.h"
#include "tests/support/expected_pages.h"
#include "tests/support/fake_page_view.h"
#include "tests/support/test_text.h"

namespace ludrin {
namespace {

// A moment the running search's progress is told at.
std::chrono::steady_clock::time_point AfterTheQuiet() {
    return std::chrono::steady_clock::now() + kQuietBeforeProgress;
}

using testing_pages::ExpectedPage;

// --- Which controls a kind allows ----------------------------------------------

TEST(FindControls, FollowTheKind) {
    struct Case {
        FindControl control;
        bool pattern;  // for 前方一致, 後方一致 and 含む
        bool whole;    // for 完全一致
    };
    const Case cases[] = {
        {FindControl::MoraeFrom, true, false}, {FindControl::MoraeTo, true, false},
        {FindControl::Previous, true, false},  {FindControl::Next, true, false},
        {FindControl::Where, false, true},     {FindControl::Addresses, false, true},
        {FindControl::Clear, true, true},      {FindControl::Close, true, true},
    };
    ASSERT_EQ(std::size(cases), kFindControls.size());
    for (const Case& c : cases) {
        for (const FindKindDesc& k : kFindKinds) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(c.control) << " " << k.name);
            EXPECT_EQ(IsEnabled(c.control, k.kind),
                      k.kind == FindKind::Where ? c.whole : c.pattern);
        }
    }
    EXPECT_EQ(DefaultButton(FindKind::Where), FindControl::Where);
    for (const FindKind kind : {FindKind::StartsWith, FindKind::EndsWith, FindKind::Contains}) {
        EXPECT_EQ(DefaultButton(kind), FindControl::Next);
        EXPECT_TRUE(IsEnabled(DefaultButton(kind), kind));
    }
}

// --- What each key does --------------------------------------------------------

struct KeyCase {
    const char* name;
    FindKeyPress press;
    FindKeyPlace place;
    FindKind kind;
    bool busy;
    bool asked;
    FindKeyCommand command;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class FindKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FindKeys, DoTheirCommand) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(CommandOfKey(c.press, c.place, c.kind, c.busy, c.asked), c.command);
}

using K = FindKeyPress::Key;
constexpr FindKeyPlace kPanel = FindKeyPlace::Panel;
constexpr FindKeyPlace kMain = FindKeyPlace::MainWindow;
constexpr FindKind kStarts = FindKind::StartsWith;
constexpr FindKind kWhole = FindKind::Where;

INSTANTIATE_TEST_SUITE_P(
    Table, FindKeys,
    ::testing::Values(
        // Ctrl+F opens the panel from anywhere; with Shift or Alt, or another
        // letter, it is not the find's.
        KeyCase{"CtrlF",
                {K::Letter, kFindKeyLetter, true},
                kMain,
                kStarts,
                false,
                false,
                FindKeyCommand::Open},
        KeyCase{"CtrlFInPanel",
                {K::Letter, kFindKeyLetter, true},
                kPanel,
                kStarts,
                true,
                true,
                FindKeyCommand::Open},
        KeyCase{"CtrlShiftF",
                {K::Letter, kFindKeyLetter, true, true},
                kMain,
                kStarts,
                false,
                false,
                FindKeyCommand::None},
        KeyCase{"CtrlAltF",
                {K::Letter, kFindKeyLetter, true, false, true},
                kMain,
                kStarts,
                false,
                false,
                FindKeyCommand::None},
        KeyCase{"PlainF",
                {K::Letter, kFindKeyLetter},
                kPanel,
                kStarts,
                false,
                false,
                FindKeyCommand::None},
        KeyCase{
            "CtrlG", {K::Letter, 'G', true}, kMain, kStarts, false, false, FindKeyCommand::None},
        // Enter and F3 in the panel ask, Shift the page before; a whole name
        // is counted either way.
        KeyCase{"Enter", {K::Enter}, kPanel, kStarts, false, false, FindKeyCommand::Next},
        KeyCase{"ShiftEnter",
                {K::Enter, 0, false, true},
                kPanel,
                kStarts,
                false,
                false,
                FindKeyCommand::Previous},
        KeyCase{"ShiftEnterWhole",
                {K::Enter, 0, false, true},
                kPanel,
                kWhole,
                false,
                false,
                FindKeyCommand::Next},
        KeyCase{
            "CtrlEnter", {K::Enter, 0, true}, kPanel, kStarts, false, false, FindKeyCommand::None},
        KeyCase{"EnterInMain", {K::Enter}, kMain, kStarts, false, true, FindKeyCommand::None},
        // On a focused button Enter presses it, in the list it shows the
        // address chosen, whatever Shift says.
        KeyCase{"EnterOnButton",
                {K::Enter, 0, false, true, false, KeyFocus::Button},
                kPanel,
                kStarts,
                false,
                false,
                FindKeyCommand::Press},
        KeyCase{"EnterInList",
                {K::Enter, 0, false, false, false, KeyFocus::List},
                kPanel,
                kWhole,
                false,
                true,
                FindKeyCommand::OpenAddress},
        KeyCase{"F3InList",
                {K::F3, 0, false, false, false, KeyFocus::List},
                kPanel,
                kWhole,
                false,
                true,
                FindKeyCommand::Next},
        KeyCase{"F3InPanel", {K::F3}, kPanel, kStarts, false, false, FindKeyCommand::Next},
        KeyCase{"ShiftF3InPanel",
                {K::F3, 0, false, true},
                kPanel,
                kStarts,
                false,
                false,
                FindKeyCommand::Previous},
        // F3 in the main window asks again only once a question stands.
        KeyCase{"F3InMainAsked", {K::F3}, kMain, kStarts, false, true, FindKeyCommand::Next},
        KeyCase{"ShiftF3InMainAsked",
                {K::F3, 0, false, true},
                kMain,
                kStarts,
                false,
                true,
                FindKeyCommand::Previous},
        KeyCase{"F3InMainNotAsked", {K::F3}, kMain, kStarts, false, false, FindKeyCommand::None},
        KeyCase{"CtrlF3", {K::F3, 0, true}, kPanel, kStarts, false, true, FindKeyCommand::None},
        // Esc stops a search that runs; in the panel, with none, it closes.
        KeyCase{"EscBusy", {K::Escape}, kPanel, kStarts, true, true, FindKeyCommand::Stop},
        KeyCase{"EscIdle", {K::Escape}, kPanel, kStarts, false, true, FindKeyCommand::Close},
        KeyCase{"EscInMainBusy", {K::Escape}, kMain, kStarts, true, true, FindKeyCommand::Stop},
        KeyCase{"EscInMainIdle", {K::Escape}, kMain, kStarts, false, true, FindKeyCommand::None},
        KeyCase{"ShiftEsc",
                {K::Escape, 0, false, true},
                kPanel,
                kStarts,
                true,
                true,
                FindKeyCommand::None},
        KeyCase{"Other", {K::Other}, kPanel, kStarts, true, true, FindKeyCommand::None}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// --- The round of a question ---------------------------------------------------

// A panel reduced to what the commands touch: its question, and what it is
// told, in order. A search is not run: the test runs the job and hands the
// answer back, as the window's thread would get it.
class FakeFindView : public FindView {
  public:
    FindQuestion question;
    std::vector<FindJob> jobs;
    FindMarks marks{};
    std::u16string line;
    std::vector<std::u16string> items;
    std::vector<std::string> events;

    FindQuestion Question() const override { return question; }
    void StartSearch(const FindJob& job) override {
        jobs.push_back(job);
        events.push_back("start");
    }
    void StopSearch() override { events.push_back("stop"); }
    void ShowMarks(const FindMarks& m) override { marks = m; }
    void ShowLine(std::u16string_view text) override { line = text; }
    void ShowAddresses(const std::vector<std::u16string>& list) override {
        items = list;
        events.push_back("list");
    }
    void Enable(FindControl control, bool enabled) override {
        events.push_back(std::string(enabled ? "on " : "off ") +
                         std::string(kFindControls[static_cast<std::size_t>(control)].name));
    }
    void SetDefaultButton(FindControl button) override {
        events.push_back("default " +
                         std::string(kFindControls[static_cast<std::size_t>(button)].name));
    }
    void OpenPanel() override { events.push_back("open"); }
    void ClosePanel() override { events.push_back("close"); }
    void SelectCell(const CellAddress& address) override {
        events.push_back("select " + FormatCellAddress(address));
    }
    void ShowError(std::u16string_view text) override {
        events.push_back("error " + testing_text::Utf8(text));
    }
};

class FindRound : public ::testing::Test {
  protected:
    testing_pages::FakePageView page;
    PageCommands pages{page};
    FakeFindView view;
    FindCommands commands{view, pages};

    std::optional<std::int32_t> Shown() const {
        if (!pages.Shown()) return std::nullopt;
        return pages.Shown()->page;
    }
    // The last job, run to its end.
    FindOutcome Answer() const { return RunFindJob(view.jobs.back()); }
};

TEST_F(FindRound, AnAnswerShowsItsPageInTheAskedGenderAndMarksIt) {
    // Nothing shown yet: the page box's page is shown first and asked from.
    page.page = u"12";
    page.checked = Role::FemaleRadio;
    view.question = {u"サ", FindKind::StartsWith};
    commands.Find(true);
    EXPECT_EQ(Shown(), 12);
    ASSERT_EQ(view.jobs.size(), 1u);
    EXPECT_EQ(view.jobs[0].from, 12);
    EXPECT_EQ(view.jobs[0].gender, Gender::Female);
    EXPECT_EQ(view.line, u"");  // no progress until the search has run a moment
    const NameMatcher female(Gender::Female, PatternOf(view.question));
    EXPECT_EQ(view.marks, female.MatchPage(12));  // marked at once, while it runs

    // The progress moves the line; an older question's does not.
    commands.Progress(view.jobs[0].generation, std::uint64_t{1} << 31, AfterTheQuiet());
    EXPECT_EQ(view.line, u"探しています… 50.0% (2,147,483,648 ページ)");
    commands.Progress(view.jobs[0].generation - 1, 0, AfterTheQuiet());
    EXPECT_EQ(view.line, u"探しています… 50.0% (2,147,483,648 ページ)");

    // The gender changed meanwhile: the answer is still the female one's.
    page.checked = Role::MaleRadio;
    pages.ShowPage();
    ASSERT_TRUE(commands.Accept(Answer()));
    const std::int32_t found = *female.FindPage(12, true);
    EXPECT_EQ(Shown(), found);
    EXPECT_EQ(page.cells, ExpectedPage(found, Gender::Female));
    EXPECT_EQ(page.checked, Role::FemaleRadio);
    EXPECT_EQ(commands.Marks(), female.MatchPage(found));
    EXPECT_EQ(view.marks, commands.Marks());
    EXPECT_EQ(view.line, commands.Session().MarksText({found, Gender::Female}));

    // Shift: the page before, from the page found.
    commands.Find(false);
    ASSERT_TRUE(commands.Accept(Answer()));
    EXPECT_EQ(Shown(), female.FindPage(found, false));

    // The marks follow any page shown, until 消去.
    pages.NextPage();
    commands.PageShown();
    EXPECT_EQ(view.marks, female.MatchPage(*Shown()));
    commands.Clear();
    EXPECT_EQ(view.marks, FindMarks{});
    EXPECT_EQ(view.line, u"");
    EXPECT_FALSE(commands.Asked());
}

TEST_F(FindRound, OldAndStoppedAnswersChangeNothing) {
    pages.ShowPageOf(0, Gender::Male);
    view.question = {u"サ", FindKind::StartsWith};
    commands.Find(true);
    const FindOutcome old = Answer();
    view.question = {u"ン", FindKind::EndsWith};
    commands.Find(true);
    view.events.clear();
    EXPECT_FALSE(commands.Accept(old));
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(view.events.empty());

    const FindOutcome late = Answer();
    EXPECT_TRUE(commands.Stop());
    EXPECT_EQ(view.events, std::vector<std::string>{"stop"});
    EXPECT_EQ(view.line, u"中止しました — " + commands.Session().MarksText({0, Gender::Male}));
    EXPECT_FALSE(commands.Stop());  // nothing runs now
    EXPECT_FALSE(commands.Accept(late));
    EXPECT_EQ(Shown(), 0);
}

TEST_F(FindRound, AWholeNameListsItsAddressesAndOpensTheOneChosen) {
    pages.ShowPageOf(12, Gender::Female);
    const std::u16string name = page.cells[14];     // 12:C4
    view.question = {name, FindKind::Where, 3, 3};  // the morae do not apply
    commands.Find(false);                           // counted either way
    ASSERT_EQ(view.jobs.size(), 1u);
    EXPECT_EQ(view.jobs[0].type, FindJob::Type::Where);
    EXPECT_EQ(view.line, u"数えています…");
    ASSERT_TRUE(commands.Accept(Answer()));
    EXPECT_EQ(Shown(), 12);  // counting moves no page
    EXPECT_TRUE(view.marks[14]);
    ASSERT_EQ(view.items, commands.AddressTexts());
    ASSERT_GT(view.items.size(), 2u);
    EXPECT_NE(std::find(view.items.begin(), view.items.end(), u"12:C4"), view.items.end());

    // An item: its page in the asked gender, its cell selected; the list is
    // not drawn again.
    page.checked = Role::NoGenderRadio;
    const CellAddress last = commands.Session().Addresses().back();
    view.events.clear();
    commands.OpenAddress(view.items.size() - 1);
    EXPECT_EQ(view.events, std::vector<std::string>{"select " + FormatCellAddress(last)});
    EXPECT_EQ(Shown(), last.page);
    EXPECT_EQ(page.cells[last.Index()], name);
    EXPECT_TRUE(view.marks[last.Index()]);
    view.events.clear();
    commands.OpenAddress(view.items.size());  // past the end: nothing
    EXPECT_TRUE(view.events.empty());

    // 消去 empties the list.
    commands.Clear();
    EXPECT_TRUE(view.items.empty());
}

TEST_F(FindRound, APageThatCannotBeShownIsToldAndNothingElseHappens) {
    pages.ShowPageOf(0, Gender::Male);
    view.question = {u"サユモソン", FindKind::Where};  // 0:B1
    commands.Find(true);
    ASSERT_TRUE(commands.Accept(Answer()));
    page.failCells = true;
    view.events.clear();
    commands.OpenAddress(0);
    ASSERT_EQ(view.events.size(), 1u);
    EXPECT_EQ(view.events[0].rfind("error ", 0), 0u) << view.events[0];

    // Nothing shown and the page box cannot be shown: nothing is asked.
    testing_pages::FakePageView broken;
    broken.failCells = true;
    PageCommands none{broken};
    FakeFindView panel;
    FindCommands find{panel, none};
    panel.question = {u"サ", FindKind::StartsWith};
    find.Find(true);
    EXPECT_TRUE(panel.jobs.empty());
    ASSERT_EQ(panel.events.size(), 1u);
    EXPECT_EQ(panel.events[0].rfind("error ", 0), 0u);
}

TEST_F(FindRound, ALinksQuestionIsMarkedWhereItStands) {
    pages.ShowPageOf(12, Gender::Female);
    struct Case {
        FindQuestion question;
        bool asked;  // a question that stands
        bool job;    // a count to run
    };
    const Case cases[] = {
        {{u"ン", FindKind::EndsWith, 2, 3}, true, false},
        {{page.cells[3], FindKind::Where}, true, true},
        {{u"サ", FindKind::StartsWith, 5, 3}, false, false},  // no question
        {{u"ヲ", FindKind::Contains}, true, false},           // one that matches nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing_text::Utf8(c.question.text));
        view.jobs.clear();
        commands.FindHere(c.question);
        EXPECT_EQ(Shown(), 12);
        EXPECT_EQ(commands.Asked(), c.asked);
        EXPECT_EQ(view.jobs.size(), c.job ? 1u : 0u);
        const FindMarks expected =
            c.asked ? NameMatcher(Gender::Female, PatternOf(c.question)).MatchPage(12)
                    : FindMarks{};
        EXPECT_EQ(view.marks, expected);
    }
}

TEST(FindQuestionText, LosesTheSpaceAroundIt) {
    EXPECT_EQ(TrimmedQuestionText(u" \u30B5 "), u"\u30B5");
    EXPECT_EQ(TrimmedQuestionText(u"\u3000\t\u30B5\u30E6\r\n"), u"\u30B5\u30E6");
    EXPECT_EQ(TrimmedQuestionText(u"\u30B5 \u30E6"), u"\u30B5 \u30E6");  // inside, it stays
    EXPECT_EQ(TrimmedQuestionText(u" \u3000 "), u"");
}

TEST_F(FindRound, TheButtonsAskTheTrimmedQuestion) {
    pages.ShowPageOf(12, Gender::Male);
    view.question = {u" \u30B5\u3000", FindKind::StartsWith};
    commands.Press(FindControl::Previous);
    ASSERT_EQ(view.jobs.size(), 1u);
    EXPECT_EQ(view.jobs.back().question.text, u"\u30B5");
    EXPECT_FALSE(view.jobs.back().forward);
    commands.Press(FindControl::Next);
    EXPECT_TRUE(view.jobs.back().forward);
    view.question = {u"\u30B5\u30E6\u30E2\u30BD\u30F3 ", FindKind::Where};
    commands.Press(FindControl::Where);
    EXPECT_EQ(view.jobs.back().type, FindJob::Type::Where);
    EXPECT_EQ(view.jobs.back().question.text, u"\u30B5\u30E6\u30E2\u30BD\u30F3");
    view.events.clear();
    commands.Press(FindControl::Clear);
    EXPECT_FALSE(commands.Asked());
    commands.Press(FindControl::Close);
    EXPECT_EQ(view.events.back(), "close");
    // Enter on a button or in the list is the toolkit's to do.
    EXPECT_FALSE(commands.Key({FindKeyPress::Key::Enter, 0, false, false, false, KeyFocus::Button},
                              FindKeyPlace::Panel));
    EXPECT_EQ(view.jobs.size(), 3u);
}

TEST_F(FindRound, KeysAndKindsReachThePanel) {
    pages.ShowPageOf(0, Gender::Male);
    view.question = {u"", FindKind::Where};
    commands.KindChanged();
    EXPECT_EQ(view.events, (std::vector<std::string>{"off moraeMin", "off moraeMax", "off previous",
                                                     "off next", "on where", "on clear", "on close",
                                                     "on addresses", "default where"}));
    view.events.clear();
    // F3 in the main window before any question: not the find's key.
    EXPECT_FALSE(commands.Key({FindKeyPress::Key::F3}, FindKeyPlace::MainWindow));
    EXPECT_TRUE(commands.Key({FindKeyPress::Key::Escape}, FindKeyPlace::Panel));
    EXPECT_TRUE(
        commands.Key({FindKeyPress::Key::Letter, kFindKeyLetter, true}, FindKeyPlace::MainWindow));
    EXPECT_EQ(view.events, (std::vector<std::string>{"close", "open"}));
}

}  // namespace
}  // namespace ludrin
