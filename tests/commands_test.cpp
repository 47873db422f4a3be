/*
 * Drives the form's commands through a fake window and checks the page box and the grid of names
 * they leave behind. The expected grid comes from BuildPage, called directly with the page and
 * gender the command should have used. Further tests pin literal names, the state of the global
 * random sequence, the page made from a time of day, and how errors reach the user. The last one
 * checks the form's description, with no window at all.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "exception.h"
#include "frmludrin.h"
#include "myrandom.h"
#include "test_text.h"

namespace ludrin {
namespace {

// A window reduced to what the commands touch.
class FakeForm : public FormPort {
  public:
    std::u16string page = u"0";
    RadioButton checked = RadioButton::RadMale;
    bool anyChecked = true;
    std::array<std::u16string, kPageRows * kPageColumns> cells;
    TimeOfDay time;
    // Counts the writes, so a test can tell a box left alone from one rewritten with the same
    // text.
    int pageWrites = 0;
    bool failCells = false;

    std::u16string PageText() const override { return page; }
    void SetPageText(std::u16string_view text) override {
        page = text;
        ++pageWrites;
    }
    bool Checked(RadioButton radio) const override { return anyChecked && radio == checked; }
    void SetCell(int column, int row, std::u16string_view text) override {
        if (failCells) throw Exception(u"cell write failed");
        // Cells are stored row by row: with four columns, column 2 of row 3 is index 14. An index
        // past the array makes at() throw.
        cells.at(static_cast<std::size_t>(row * kPageColumns + column)) = text;
    }
    TimeOfDay Time() const override { return time; }
};

// Shares the name generator with the code under test, so it proves which page and gender were
// drawn, not that the names are right; PageZeroMaleFirstRow pins some of those.
std::array<std::u16string, kPageRows * kPageColumns> Expected(std::int32_t page, Gender g) {
    NameText names[kPageRows * kPageColumns];
    BuildPage(page, g, names);
    std::array<std::u16string, kPageRows * kPageColumns> out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = names[i].str();
    return out;
}

class Commands : public ::testing::Test {
  protected:
    // Must be declared before frm, which is built from it.
    FakeForm form;
    TFrmLudrin frm{form};
};

// The text left in the box and the page drawn are kept apart because a readable text stays as
// typed: "x1F" remains while page 31 is shown.
struct CommandCase {
    std::u16string before;
    Handler handler;
    std::u16string after;
    std::int32_t shown;
};

// GoogleTest finds this by its name and argument type, and prints a failing case as its text and
// handler.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << '"' << testing_text::Utf8(c.before) << "\" " << HandlerName(c.handler);
}

class CommandTable : public Commands, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTable, PageBoxAndGrid) {
    const CommandCase& c = GetParam();
    form.page = c.before;
    frm.Invoke(c.handler);
    EXPECT_EQ(form.page, c.after);
    EXPECT_EQ(form.cells, Expected(c.shown, Gender::Male));
}

// Unreadable text counts as page 0, so "abc" goes up to 1 and down to -1. Stepping writes plain
// decimal, "$10" becoming 17, and wraps at both ends of the 32-bit range. The RadFemaleClick row
// still expects male names, because the fake's checked button stays male and the handler reads the
// gender from there.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandTable,
    ::testing::Values(CommandCase{u"12", Handler::BtnSetPageClick, u"12", 12},
                      CommandCase{u" 12", Handler::BtnSetPageClick, u" 12", 12},
                      CommandCase{u"x1F", Handler::BtnSetPageClick, u"x1F", 31},
                      CommandCase{u"abc", Handler::BtnSetPageClick, u"0", 0},
                      CommandCase{u"", Handler::BtnSetPageClick, u"0", 0},
                      CommandCase{u"$FFFFFFFF", Handler::BtnSetPageClick, u"$FFFFFFFF", -1},
                      CommandCase{u"2147483647", Handler::BtnUpClick, u"-2147483648", INT32_MIN},
                      CommandCase{u"-2147483648", Handler::BtnDownClick, u"2147483647", 2147483647},
                      CommandCase{u"abc", Handler::BtnUpClick, u"1", 1},
                      CommandCase{u"abc", Handler::BtnDownClick, u"-1", -1},
                      CommandCase{u"$10", Handler::BtnUpClick, u"17", 17},
                      CommandCase{u"  5", Handler::BtnDownClick, u"4", 4},
                      CommandCase{u"5", Handler::RadFemaleClick, u"5", 5}));

// The page stays at 5 while the checked button changes between calls, so a form that remembered an
// earlier gender would fail here.
TEST_F(Commands, GenderIsReadForEveryPage) {
    form.page = u"5";
    const std::pair<RadioButton, Gender> cases[] = {{RadioButton::RadMale, Gender::Male},
                                                    {RadioButton::RadFemale, Gender::Female},
                                                    {RadioButton::RadRandom, Gender::None}};
    for (const auto& [radio, gender] : cases) {
        form.checked = radio;
        frm.ShowPage();
        EXPECT_EQ(form.cells, Expected(5, gender));
    }
    form.anyChecked = false;  // nothing checked counts as no gender
    frm.ShowPage();
    EXPECT_EQ(form.cells, Expected(5, Gender::None));
}

TEST_F(Commands, PageZeroMaleFirstRow) {
    frm.BtnSetPageClick();
    EXPECT_EQ((std::vector<std::u16string>(form.cells.begin(), form.cells.begin() + 4)),
              (std::vector<std::u16string>{u"アオ", u"サユモソン", u"メシニー", u"ザカーン"}));
    EXPECT_EQ(form.pageWrites, 0);  // a good text is left alone
}

// Replays the page on a local state: seed with the page number, then draw 32 male names, one for
// each cell. The global RandomSeed must end equal to it, so one draw more or fewer while showing a
// page fails.
TEST_F(Commands, ShowPageSeedsTheGlobalSequence) {
    form.page = u"-1";
    frm.ShowPage();
    std::uint32_t state = 0;
    SetRandomSeed(&state, -1);
    for (int i = 0; i < 32; ++i) NameGen.MaleName(&state);
    EXPECT_EQ(RandomSeed, state);
}

// The clock comes from the fake form, which makes the page repeatable. A time of all zeros gives
// page 1, not 0.
TEST_F(Commands, RandomizeWritesThePageOfTheTime) {
    form.time = {12, 34, 56, 789};
    frm.BtnRandomizeClick();
    EXPECT_EQ(form.page, u"1149515519");
    EXPECT_EQ(form.cells, Expected(1149515519, Gender::Male));

    // down then up comes back to the same page and names
    const auto cells = form.cells;
    frm.BtnDownClick();
    frm.BtnUpClick();
    EXPECT_EQ(form.page, u"1149515519");
    EXPECT_EQ(form.cells, cells);

    form.time = {0, 0, 0, 0};
    frm.BtnRandomizeClick();
    EXPECT_EQ(form.page, u"1");
}

// The exception's text is shown with a full stop added, and the call returns false. The same form
// must then work again, with no second message.
TEST_F(Commands, GuardedHandlerReportsAndRecovers) {
    std::vector<std::u16string> shown;
    auto show = [&](const std::u16string& text) { shown.push_back(text); };

    form.failCells = true;
    EXPECT_FALSE(frm.InvokeGuarded(Handler::BtnSetPageClick, show));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], u"cell write failed.");

    form.failCells = false;
    form.page = u"3";
    EXPECT_TRUE(frm.InvokeGuarded(Handler::BtnUpClick, show));
    EXPECT_EQ(form.page, u"4");
    EXPECT_EQ(shown.size(), 1u);
}

// An error that is not an Exception still opens the box, but with no text. Starting from "unset"
// tells an empty message from a callback that did not run.
TEST_F(Commands, NonExceptionErrorsShowAnEmptyBox) {
    class ThrowingClock : public FakeForm {
        TimeOfDay Time() const override { throw std::logic_error("not for the user"); }
    } throwing;
    TFrmLudrin other(throwing);
    std::u16string shown = u"unset";
    EXPECT_FALSE(other.InvokeGuarded(Handler::BtnRandomizeClick,
                                     [&](const std::u16string& t) { shown = t; }));
    EXPECT_EQ(shown, u"");
}

// A handler's name must be its control's name followed by "Click". The count of 7 keeps the loop
// from passing with controls left unbound.
TEST(FormDescription, HandlersBoundByName) {
    int bound = 0;
    for (const ControlDesc& c : kFrmLudrinForm.controls) {
        if (c.onClick != Handler::None) {
            ++bound;
            EXPECT_EQ(HandlerName(c.onClick), std::string(c.name) + "Click");
        }
    }
    EXPECT_EQ(bound, 7);
    EXPECT_EQ(kFrmLudrinForm.controls.size(), 13u);
    // Asserted, not just expected, because the next line dereferences the result.
    ASSERT_NE(kFrmLudrinForm.Find("GrpSex"), nullptr);
    EXPECT_EQ(kFrmLudrinForm.Find("GrpSex")->tabOrder, 5);
    EXPECT_EQ(kFrmLudrinForm.Find("SgrNames")->tabOrder, 6);
    EXPECT_EQ(kFrmLudrinForm.Find("RadFemale")->tabOrder, 1);
    EXPECT_EQ(kFrmLudrinForm.Find("LblPage")->tabOrder, -1);
}

}  // namespace
}  // namespace ludrin
