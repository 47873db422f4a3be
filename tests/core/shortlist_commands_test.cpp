// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/utf8.h"
#include "tests/support/shortlist_files.h"
#include "tests/support/test_text.h"
#include "ui/core/shortlist_commands.h"

namespace ludrin {
namespace {

using testing_shortlist::ReadBytes;
using testing_shortlist::TempFolder;
using testing_shortlist::WriteBytes;

// --- Which format an export is written in ------------------------------------

struct EndingCase {
    const char* file;
    int listed;  // chosen in the dialog's list
    ExportFormat format;
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << '"' << c.file << "\" listed " << c.listed;
}

class ExportEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(ExportEnding, ChoosesTheFormat) {
    const EndingCase& c = GetParam();
    EXPECT_EQ(kExportChoices[ExportChoiceFor(c.file, c.listed)].format, c.format);
}

INSTANTIATE_TEST_SUITE_P(Table, ExportEnding,
                         ::testing::Values(
                             // Each ending chooses its format whatever the list says...
                             EndingCase{"names.tsv", 4, ExportFormat::Tsv},
                             EndingCase{"names.txt", 0, ExportFormat::Lines},
                             EndingCase{"names.csv", 0, ExportFormat::Csv},
                             EndingCase{"names.json", 0, ExportFormat::Json},
                             EndingCase{"names.md", 0, ExportFormat::Markdown},
                             // ...in any case, as Windows names files...
                             EndingCase{"NAMES.CSV", 0, ExportFormat::Csv},
                             EndingCase{"names.Md", 1, ExportFormat::Markdown},
                             // ...and only the last one counts.
                             EndingCase{"names.json.txt", 0, ExportFormat::Lines},
                             // Otherwise the list decides.
                             EndingCase{"names.xlsx", 2, ExportFormat::Csv},
                             EndingCase{"names", 3, ExportFormat::Json},
                             EndingCase{"names.", 1, ExportFormat::Lines},
                             EndingCase{"a.json/names", 0, ExportFormat::Tsv},
                             EndingCase{"names.csvx", 0, ExportFormat::Tsv}));

TEST(ExportFailure, NamesTheFileThenTheSystemsReason) {
    EXPECT_EQ(ExportFailureText(u"C:\\out\\names.csv", u"Access is denied."),
              u"「C:\\out\\names.csv」に書き出せませんでした。\nAccess is denied.");
}

TEST(ExportFile, IsOfferedUnderOneNameAndListedWithItsPattern) {
    EXPECT_EQ(ExportFileName(kExportChoices[0]), u"候補リスト.tsv");
    EXPECT_EQ(ExportFileName(kExportChoices[2]), u"候補リスト.csv");
    EXPECT_EQ(ExportFilterText(kExportChoices[0]), u"タブ区切り (*.tsv)");
    EXPECT_EQ(ExportFilterText(kExportChoices[4]), u"Markdown (*.md)");
    for (int i = 0; i < int(std::size(kExportChoices)); ++i) {
        // The name offered chooses the format it was offered for.
        EXPECT_EQ(ExportChoiceFor(ExportFileName(kExportChoices[i]), 0), i);
    }
}

// --- Which buttons can be used ---------------------------------------------------

struct ButtonCase {
    ShortlistState state;
    bool remove, openPage, exportList;
};

TEST(ShortlistButtons, FollowTheRowsAndTheSelection) {
    const ButtonCase cases[] = {
        {{0, 0}, false, false, false},  // an empty list
        {{3, 0}, false, false, true},   // nothing selected: only the whole list
        {{3, 1}, true, true, true},     // one name: its page
        {{3, 2}, true, false, true},    // several: which page would be meant?
        {{3, 3}, true, false, true},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.state.rows << " rows, " << c.state.selected);
        EXPECT_EQ(CanRun(ShortlistAction::Remove, c.state), c.remove);
        EXPECT_EQ(CanRun(ShortlistAction::OpenPage, c.state), c.openPage);
        EXPECT_EQ(CanRun(ShortlistAction::Export, c.state), c.exportList);
    }
}

// --- The shortlist window's commands ---------------------------------------------

// A shortlist window reduced to what its commands touch; what it is told,
// in order.
class FakeShortlistView : public ShortlistView {
  public:
    std::vector<std::size_t> selected;
    std::optional<ExportTarget> target;  // what the export dialog answers
    std::vector<int> offered;            // the formats the dialog offered
    std::vector<std::string> events;

    std::vector<std::size_t> SelectedRows() const override { return selected; }
    void ClearSelection() override {
        selected.clear();
        events.push_back("clear");
    }
    std::optional<ExportTarget> ChooseExportFile(int lastChoice) override {
        offered.push_back(lastChoice);
        return target;
    }
    std::u16string SystemMessage(const std::error_code&) const override { return u"(system)"; }
    void ShowWarning(std::u16string_view text) override {
        events.push_back("warn " + testing_text::Utf8(text));
    }
    void Refresh() override { events.push_back("refresh"); }
};

class ShortlistWindowCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        presenter.Keep({0, Gender::Male}, {0, 0, 3, 0});  // 0:A1 to 0:D1
        view.events.clear();
    }
    // Another program, changing the file meanwhile.
    void Elsewhere(const ShortlistChange& change) {
        ShortlistStore other(file.Path());
        other.Load();
        other.Apply(change);
    }
    std::vector<std::string> OnDisk() const {
        ShortlistStore other(file.Path());
        other.Load();
        std::vector<std::string> cells;
        for (const ShortlistEntry& e : other.List().Entries()) {
            cells.push_back(FormatCellAddress(e.address));
        }
        return cells;
    }
    static ShortlistKey At(int column) { return {Gender::Male, {0, column, 0}}; }

    TempFolder folder;
    ShortlistStore file{folder.path() / "shortlist.json"};
    ShortlistPresenter presenter{file};
    FakeShortlistView view;
    std::vector<ShortlistEntry> opened;
    ShortlistCommands commands{presenter, view, [this](const ShortlistEntry& entry) {
                                   // The main window's side may change the list
                                   // before it looks at the name.
                                   presenter.RemoveRows({0, 1, 2, 3});
                                   opened.push_back(entry);
                               }};
};

TEST_F(ShortlistWindowCommands, RemoveTakesTheNamesShownThoughAnotherProgramMovedTheRows) {
    view.selected = {3, 1};  // 0:D1 and 0:B1, as the window shows them
    Elsewhere(RemoveChange{At(0)});
    Elsewhere(KeepChange{MakeShortlistEntry({Gender::Female, {9, 0, 0}}, "x")});
    commands.Run(ShortlistAction::Remove);
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"0:C1", "9:A1"}));
    // Drawn once, with nothing selected: the rows now in their places are others.
    EXPECT_EQ(view.events, (std::vector<std::string>{"clear", "refresh"}));
}

TEST_F(ShortlistWindowCommands, OpenPageShowsTheOneSelectedName) {
    view.selected = {1};
    Elsewhere(RemoveChange{At(0)});  // not yet read: the window still shows 0:A1 first
    commands.Run(ShortlistAction::OpenPage);
    ASSERT_EQ(opened.size(), 1u);
    // A copy, whole after the list it came from changed.
    EXPECT_EQ(opened[0].Key(), At(1));
    EXPECT_EQ(presenter.RowCount(), 0u);

    // Several selected, or none: no page is meant.
    for (const std::vector<std::size_t>& selected :
         {std::vector<std::size_t>{0, 1}, std::vector<std::size_t>{}}) {
        presenter.Keep({0, Gender::Male}, {0, 0, 3, 0});
        view.selected = selected;
        commands.Run(ShortlistAction::OpenPage);
        EXPECT_EQ(opened.size(), 1u);
    }
}

TEST_F(ShortlistWindowCommands, ExportWritesTheFormatOfTheEndingAndOffersItNextTime) {
    const std::filesystem::path target = folder.path() / "names.JSON";
    view.target = ExportTarget{target, 0};
    commands.Run(ShortlistAction::Export);
    EXPECT_EQ(ReadBytes(target), presenter.ExportText(ExportFormat::Json, true));
    EXPECT_TRUE(view.events.empty());
    // Cancelled: nothing written, and the format stays the last one written.
    view.target.reset();
    commands.Run(ShortlistAction::Export);
    commands.Run(ShortlistAction::Export);
    EXPECT_EQ(view.offered, (std::vector<int>{0, 3, 3}));
}

TEST_F(ShortlistWindowCommands, ExportThatCannotBeWrittenIsTold) {
    WriteBytes(folder.path() / "plain", "x");  // a file, where a folder should be
    const std::filesystem::path target = folder.path() / "plain" / "names.csv";
    view.target = ExportTarget{target, 0};
    commands.Run(ShortlistAction::Export);
    EXPECT_EQ(view.events,
              (std::vector<std::string>{"warn " + testing_text::Utf8(ExportFailureText(
                                                      target.u16string(), u"(system)"))}));
}

TEST_F(ShortlistWindowCommands, ReloadDrawsTheRowsBeforeTellingWhatWentWrong) {
    WriteBytes(file.Path(), "{ not json");
    commands.Reload();
    ASSERT_EQ(view.events.size(), 2u);
    EXPECT_EQ(view.events[0], "refresh");
    EXPECT_EQ(view.events[1].rfind("warn ", 0), 0u);
}

TEST_F(ShortlistWindowCommands, AnUnchangedNoteIsNoChange) {
    commands.SetNote(1, u"");
    EXPECT_TRUE(view.events.empty());
    commands.SetNote(1, u"主人公");
    commands.SetUsed(2, true);
    commands.SetNote(9, u"past the end");
    EXPECT_EQ(view.events, (std::vector<std::string>{"refresh", "refresh"}));
    ShortlistStore other(file.Path());
    other.Load();
    EXPECT_EQ(other.List().Entries()[1].note, "主人公");
    EXPECT_TRUE(other.List().Entries()[2].used);
}

// --- The main window's side ------------------------------------------------------

class FakePageView : public PageView {
  public:
    std::u16string page = u"0";
    std::u16string PageText() const override { return page; }
    void SetPageText(std::u16string_view text) override { page = text; }
    bool IsChecked(Role radio) const override { return radio == Role::MaleRadio; }
    void SetCell(int, int, const NameCell&) override {}
    void CheckRadio(Role) override {}
    TimeOfDay Time() const override { return {}; }
};

class FakeHostView : public ShortlistHostView {
  public:
    std::optional<CellRange> cells = CellRange{1, 0, 2, 0};
    std::vector<std::string> events;

    std::optional<CellRange> SelectedCells() const override { return cells; }
    void ShowShortlistWarning(std::u16string_view) override { events.push_back("warn"); }
    void ShowShortlistWindow(ShortlistPresenter& presenter) override {
        presenter.Load();  // as the window does when shown
        events.push_back("show");
    }
    void RefreshShortlistWindow() override { events.push_back("refresh"); }
};

class ShortlistHostTest : public ::testing::Test {
  protected:
    TempFolder folder;
    ShortlistStore file{folder.path() / "shortlist.json"};
    ShortlistPresenter presenter{file};
    FakePageView page;
    PageCommands pages{page};
    FakeHostView view;
    ShortlistHost host{view, pages};
};

TEST_F(ShortlistHostTest, WithoutAShortlistOrAPageNothingIsKept) {
    EXPECT_FALSE(host.State().haveShortlist);
    host.Keep();
    host.Open();
    EXPECT_TRUE(view.events.empty());

    host.SetPresenter(&presenter);
    EXPECT_TRUE(host.State().haveShortlist);
    EXPECT_FALSE(host.State().pageShown);
    host.Keep();  // no page shown: no name is meant
    view.cells.reset();
    pages.ShowPage();
    EXPECT_TRUE(host.State().pageShown);
    host.Keep();  // nothing selected
    EXPECT_TRUE(view.events.empty());
    EXPECT_FALSE(std::filesystem::exists(file.Path()));
}

TEST_F(ShortlistHostTest, TheFileIsReadOnFirstUseAndToldOnce) {
    WriteBytes(file.Path(), "{ not json");
    host.SetPresenter(&presenter);
    pages.ShowPage();
    EXPECT_TRUE(view.events.empty());  // not read yet
    host.Keep();
    host.Keep();
    host.Open();
    EXPECT_EQ(view.events, (std::vector<std::string>{"warn", "refresh", "refresh", "show"}));
    EXPECT_EQ(presenter.RowCount(), 2u);  // 0:B1 and 0:C1, once
}

}  // namespace
}  // namespace ludrin
