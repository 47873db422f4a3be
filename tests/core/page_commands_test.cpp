// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/random_sequence.h"
#include "tests/support/expected_pages.h"
#include "tests/support/fake_page_view.h"
#include "tests/support/test_text.h"
#include "ui/core/name_view.h"
#include "ui/core/page_commands.h"

namespace ludrin {
namespace {

using testing_pages::ExpectedPage;
using testing_pages::PageTexts;

using FakeView = testing_pages::FakePageView;

// Runs the page commands against a fake view that stands in for the window, then checks the form's
// table of controls. A test sets the box text, the checked radio or a failure on the view, runs a
// command, and reads back the cells, the hints and the number of box writes. The view must be
// declared before the commands, since members are built in order and the commands are built from
// it. Each test gets a fixture of its own, so nothing carries over.
class Commands : public ::testing::Test {
  protected:
    FakeView view;
    PageCommands commands{view};
};

struct CommandCase {
    std::u16string before;
    Command command;
    std::u16string after;
    // The page as a number, since the box may hold the same page in another form, such as x1F for
    // 31.
    std::int32_t shown;
};

// GoogleTest finds this by the type's namespace and uses it to print a case; the box text becomes
// UTF-8 because the stream is narrow.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << '"' << testing_text::Utf8(c.before) << "\" " << NameOf(c.command);
}

// Commands is already a test class, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class CommandTable : public Commands, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTable, PageBoxAndGrid) {
    const CommandCase& c = GetParam();
    view.page = c.before;
    commands.Run(c.command);
    EXPECT_EQ(view.page, c.after);
    EXPECT_EQ(view.cells, ExpectedPage(c.shown, Gender::Male));
}

// A typed text that reads stays as written, spaces and all, and one that does not becomes "0".
// Moving writes plain decimal: $10 is 16, so the next page is "17". A text that does not read
// counts as page 0 here too, which gives 1 and -1. Numbers wrap at 32 bits, so the page after
// 2147483647 is -2147483648, and $FFFFFFFF is -1.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandTable,
    ::testing::Values(CommandCase{u"12", Command::ShowTypedPage, u"12", 12},
                      CommandCase{u" 12", Command::ShowTypedPage, u" 12", 12},
                      CommandCase{u"x1F", Command::ShowTypedPage, u"x1F", 31},
                      CommandCase{u"abc", Command::ShowTypedPage, u"0", 0},
                      CommandCase{u"", Command::ShowTypedPage, u"0", 0},
                      CommandCase{u"$FFFFFFFF", Command::ShowTypedPage, u"$FFFFFFFF", -1},
                      CommandCase{u"2147483647", Command::NextPage, u"-2147483648", INT32_MIN},
                      CommandCase{u"-2147483648", Command::PreviousPage, u"2147483647", 2147483647},
                      CommandCase{u"abc", Command::NextPage, u"1", 1},
                      CommandCase{u"abc", Command::PreviousPage, u"-1", -1},
                      CommandCase{u"$10", Command::NextPage, u"17", 17},
                      CommandCase{u"  5", Command::PreviousPage, u"4", 4},
                      CommandCase{u"5", Command::ChangeGender, u"5", 5}));

// A command that moves to a page writes its number into the box once and
// shows that number: the box is not read back, so a box that takes no text
// (or changes it) cannot change the page shown. Only a typed page is read
// from the box.
TEST_F(Commands, APageIsShownFromItsNumberWithTheBoxWrittenOnce) {
    // ShowRandomPage takes its page from this time, which keeps the expected number fixed.
    view.time = {12, 34, 56, 789};
    const struct {
        std::function<void(PageCommands&)> run;
        std::int32_t shown;
        Gender gender;
    } cases[] = {
        {[](PageCommands& c) { c.NextPage(); }, 6, Gender::Female},
        {[](PageCommands& c) { c.PreviousPage(); }, 4, Gender::Female},
        {[](PageCommands& c) { c.ShowRandomPage(); }, 1149515519, Gender::Female},
        {[](PageCommands& c) { c.ShowPageOf(-7, Gender::None); }, -7, Gender::None},
    };
    for (const auto& c : cases) {
        // The cases share one view and one set of commands, so the box, the radio and the count
        // are set again for each.
        view.page = u"5";
        view.checked = Role::FemaleRadio;
        view.pageWrites = 0;
        // The box keeps "5" whatever is written. NextPage must still show 6, which it could not do
        // by reading the box back.
        view.boxDropsWrites = true;
        c.run(commands);
        // The fake counts a write even when it drops the text.
        EXPECT_EQ(view.pageWrites, 1) << c.shown;
        EXPECT_EQ(view.page, u"5") << c.shown;
        EXPECT_EQ(view.cells, ExpectedPage(c.shown, c.gender)) << c.shown;
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(commands.Shown());
        EXPECT_EQ(commands.Shown()->page, c.shown);
        EXPECT_EQ(commands.Shown()->gender, c.gender);
    }
}

TEST_F(Commands, GenderIsReadForEveryPage) {
    // The page stays at 5 throughout, so only the gender can change the cells.
    view.page = u"5";
    const std::pair<Role, Gender> cases[] = {{Role::MaleRadio, Gender::Male},
                                             {Role::FemaleRadio, Gender::Female},
                                             {Role::NoGenderRadio, Gender::None}};
    for (const auto& [radio, gender] : cases) {
        view.checked = radio;
        commands.ShowPage();
        EXPECT_EQ(view.cells, ExpectedPage(5, gender));
    }
    view.anyChecked = false;  // nothing checked counts as no gender
    commands.ShowPage();
    EXPECT_EQ(view.cells, ExpectedPage(5, Gender::None));
}

TEST_F(Commands, PageZeroMaleFirstRow) {
    // The fake's box starts with a text that reads as page 0.
    commands.ShowTypedPage();
    EXPECT_EQ((std::vector<std::u16string_view>(view.cells.begin(), view.cells.begin() + 4)),
              (std::vector<std::u16string_view>(testing_pages::kPageZeroMaleFirstRow.begin(),
                                                testing_pages::kPageZeroMaleFirstRow.end())));
    EXPECT_EQ(view.pageWrites, 0);  // a good text is left alone
}

TEST_F(Commands, ShowPageLeavesTheSharedSequenceAlone) {
    // A page is built on a sequence of its own, so nothing else that draws
    // from the shared one can change it, nor it them.
    SetRandomSeed(&RandomSeed, 12345);
    view.page = u"-1";
    commands.ShowPage();
    // A single draw from the shared sequence would have moved the seed.
    EXPECT_EQ(RandomSeed, 12345u);
    EXPECT_EQ(view.cells, ExpectedPage(-1, Gender::Male));
}

TEST_F(Commands, AViewThatFailsToReadIsAnErrorNotPageZero) {
    // Only a page text that does not read means page 0; a failure to read
    // the box at all reaches the error box with the page box untouched.
    view.failRead = true;
    view.page = u"7";
    std::u16string shown;
    // RunGuarded hands the error's text to the callback and answers false instead of letting the
    // exception out.
    EXPECT_FALSE(
        commands.RunGuarded(Command::ShowTypedPage, [&](const std::u16string& t) { shown = t; }));
    EXPECT_EQ(shown, u"box gone.");
    EXPECT_EQ(view.page, u"7");
    // Had the failure been taken for a text that does not read, "0" would have been written here.
    EXPECT_EQ(view.pageWrites, 0);
}

TEST_F(Commands, CellsGetReadingAndAddressAndThePageIsRemembered) {
    // Nothing counts as shown until a first page has been built.
    EXPECT_FALSE(commands.Shown());
    view.page = u"$FF";
    view.checked = Role::FemaleRadio;
    commands.ShowPage();
    ASSERT_TRUE(commands.Shown());
    EXPECT_EQ(commands.Shown()->page, 255);
    EXPECT_EQ(commands.Shown()->gender, Gender::Female);
    const PageTexts names = ExpectedPage(255, Gender::Female);
    for (int i = 0; i < kNamesPerPage; ++i) {
        // Cells run along a row first: with four to a row, i = 5 is column 1, row 1, which reads
        // as B2.
        const CellAddress address{255, i % kPageColumns, i / kPageColumns};
        // The hint is found by i and the name by address.Index(), so this also holds the two to
        // the same order.
        EXPECT_EQ(view.hints[static_cast<std::size_t>(i)],
                  FaceOf(MakeNameCell(names[address.Index()], address), false).hint);
    }
    // What is typed later does not change what the grid shows.
    view.page = u"7";
    EXPECT_EQ(commands.Shown()->page, 255);
}

TEST_F(Commands, RandomizeWritesThePageOfTheTime) {
    view.time = {12, 34, 56, 789};
    commands.ShowRandomPage();
    EXPECT_EQ(view.page, u"1149515519");
    EXPECT_EQ(view.cells, ExpectedPage(1149515519, Gender::Male));

    // down then up comes back to the same page and names
    const auto cells = view.cells;
    // Each step starts from the number the one before it wrote into the box.
    commands.PreviousPage();
    commands.NextPage();
    EXPECT_EQ(view.page, u"1149515519");
    EXPECT_EQ(view.cells, cells);

    // Even a time of all zeros gives page 1, not page 0.
    view.time = {0, 0, 0, 0};
    commands.ShowRandomPage();
    EXPECT_EQ(view.page, u"1");
}

TEST_F(Commands, GuardedHandlerReportsAndRecovers) {
    std::vector<std::u16string> shown;
    auto show = [&](const std::u16string& text) { shown.push_back(text); };

    view.failCells = true;
    EXPECT_FALSE(commands.RunGuarded(Command::ShowTypedPage, show));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], u"cell write failed.");

    view.failCells = false;
    view.page = u"3";
    // The same commands object must work again after a failure. A run that succeeds does not call
    // show, so the single message from before is still the only one.
    EXPECT_TRUE(commands.RunGuarded(Command::NextPage, show));
    EXPECT_EQ(view.page, u"4");
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Commands, NonExceptionErrorsShowAnEmptyBox) {
    view.failClock = true;
    // A starting text that is not empty tells an empty message from a callback that was never
    // called.
    std::u16string shown = u"unset";
    EXPECT_FALSE(
        commands.RunGuarded(Command::ShowRandomPage, [&](const std::u16string& t) { shown = t; }));
    EXPECT_EQ(shown, u"");
}

TEST(FormDescription, EachControlRunsItsCommand) {
    const std::pair<Role, Command> bound[] = {
        {Role::ShowTypedPageButton, Command::ShowTypedPage},
        {Role::MaleRadio, Command::ChangeGender},
        {Role::FemaleRadio, Command::ChangeGender},
        {Role::NoGenderRadio, Command::ChangeGender},
        {Role::RandomPageButton, Command::ShowRandomPage},
        {Role::NextPageButton, Command::NextPage},
        {Role::PreviousPageButton, Command::PreviousPage},
    };
    int withCommand = 0;
    for (const ControlDesc& c : kMainForm.controls) withCommand += c.onClick != Command::None;
    // The table below checks only the controls it lists; the count makes sure no other control has
    // a command.
    EXPECT_EQ(withCommand, 7);
    for (const auto& [role, command] : bound) {
        const ControlDesc* c = kMainForm.Find(role);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(NameOf(c->onClick), NameOf(command)) << c->name;
    }
}

TEST(FormDescription, RolesAndTabOrder) {
    EXPECT_EQ(kMainForm.controls.size(), 13u);
    for (const ControlDesc& c : kMainForm.controls) {
        EXPECT_NE(c.role, Role::None) << c.name;
        // Find gives one address for a role, so if two controls shared it, at least one of them
        // would fail here.
        EXPECT_EQ(kMainForm.Find(c.role), &c) << c.name;  // one control per role
    }
    // Orders inside the group are its own: FemaleRadio's 1 makes it second among the gender
    // buttons, not on the form. TabChain puts those buttons where the group's 5 stands, ahead of
    // the grid's 6. An order of -1 keeps the label out of the chain.
    EXPECT_EQ(kMainForm.Find(Role::GenderGroup)->tabOrder, 5);
    EXPECT_EQ(kMainForm.Find(Role::NameGrid)->tabOrder, 6);
    EXPECT_EQ(kMainForm.Find(Role::FemaleRadio)->tabOrder, 1);
    EXPECT_EQ(kMainForm.Find(Role::PageLabel)->tabOrder, -1);

    // One chain: page box, the four buttons, the gender buttons where their
    // group stands, then the grid.
    std::vector<Role> chain;
    for (const ControlDesc* c : TabChain(kMainForm)) chain.push_back(c->role);
    EXPECT_EQ(chain,
              (std::vector<Role>{Role::PageBox, Role::ShowTypedPageButton, Role::RandomPageButton,
                                 Role::NextPageButton, Role::PreviousPageButton, Role::MaleRadio,
                                 Role::FemaleRadio, Role::NoGenderRadio, Role::NameGrid}));
}

}  // namespace
}  // namespace ludrin
