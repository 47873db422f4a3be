// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "engine/page.h"
#include "engine/utf8.h"
#include "tests/support/expected_pages.h"
#include "tests/support/fake_page_view.h"
#include "tests/support/shortlist_files.h"
#include "ui/core/shortlist_presenter.h"

namespace ludrin {
namespace {

using testing_shortlist::TempFolder;

class Presenter : public ::testing::Test {
  protected:
    TempFolder folder;
    ShortlistStore file{folder.path() / "shortlist.json"};
    ShortlistPresenter presenter{file};
};

TEST_F(Presenter, KeepsARangeOnceWithItsTexts) {
    EXPECT_EQ(presenter.Load(), std::nullopt);  // no file yet is an empty list
    const ShownPage page0{0, Gender::Male};
    EXPECT_EQ(presenter.Keep(page0, {1, 0, 2, 1}), std::nullopt);
    ASSERT_EQ(presenter.RowCount(), 4u);
    // Row by row, left to right, as the grid reads.
    const auto names = testing_pages::ExpectedPage(0, Gender::Male);
    const char* cells[] = {"0:B1", "0:C1", "0:B2", "0:C2"};
    const std::size_t index[] = {1, 2, 5, 6};
    for (std::size_t row = 0; row < 4; ++row) {
        EXPECT_EQ(presenter.Text(row, ShortlistColumn::Name), names[index[row]]);
        EXPECT_EQ(ToUtf8(presenter.Text(row, ShortlistColumn::Address)), cells[row]);
        EXPECT_EQ(presenter.Text(row, ShortlistColumn::Gender), u"男性");
        EXPECT_EQ(presenter.Text(row, ShortlistColumn::Note), u"");
        EXPECT_EQ(presenter.Text(row, ShortlistColumn::Used), u"");
    }
    EXPECT_EQ(presenter.Text(0, ShortlistColumn::Reading), u"Sayumoson");

    // Keeping them again, with one more, adds only the new one.
    EXPECT_EQ(presenter.Keep(page0, {1, 0, 3, 0}), std::nullopt);
    EXPECT_EQ(presenter.RowCount(), 5u);
    // The same cell in another gender is another name.
    EXPECT_EQ(presenter.Keep({0, Gender::Female}, {1, 0, 1, 0}), std::nullopt);
    EXPECT_EQ(presenter.RowCount(), 6u);
    EXPECT_EQ(presenter.Text(5, ShortlistColumn::Gender), u"女性");
}

TEST_F(Presenter, NoteUsedAndRemoveReachTheFile) {
    presenter.Keep({12, Gender::None}, {2, 3, 2, 3});
    EXPECT_EQ(presenter.SetNote(0, u"悪役, \"たぶん\""), std::nullopt);
    EXPECT_EQ(presenter.SetUsed(0, true), std::nullopt);
    EXPECT_EQ(presenter.Text(0, ShortlistColumn::Note), u"悪役, \"たぶん\"");
    EXPECT_EQ(presenter.Text(0, ShortlistColumn::Used), u"\u2713");

    // Another program reading the file sees the same.
    ShortlistStore other(file.Path());
    other.Load();
    ASSERT_EQ(other.List().size(), 1u);
    EXPECT_EQ(other.List().Entries()[0].note, "悪役, \"たぶん\"");
    EXPECT_TRUE(other.List().Entries()[0].used);
    EXPECT_EQ(presenter.RowOf({Gender::None, {12, 2, 3}}), 0u);

    EXPECT_EQ(presenter.Remove(0), std::nullopt);
    EXPECT_EQ(presenter.RowCount(), 0u);
    other.Load();
    EXPECT_TRUE(other.List().empty());

    // Several rows at once, by the names they show; a row past the end is
    // passed over.
    presenter.Keep({12, Gender::None}, {0, 0, 3, 0});
    EXPECT_EQ(presenter.RemoveRows({3, 1, 9}), std::nullopt);
    ASSERT_EQ(presenter.RowCount(), 2u);
    EXPECT_EQ(ToUtf8(presenter.Text(0, ShortlistColumn::Address)), "12:A1");
    EXPECT_EQ(ToUtf8(presenter.Text(1, ShortlistColumn::Address)), "12:C1");
    other.Load();
    EXPECT_EQ(other.List().size(), 2u);
}

TEST_F(Presenter, AnUnreadableFileIsToldAboutAndKept) {
    testing_shortlist::WriteBytes(file.Path(), "{ not json");
    const std::optional<std::u16string> message = presenter.Load();
    ASSERT_TRUE(message);
    EXPECT_EQ(presenter.RowCount(), 0u);
    // The message says where the file went, and the file is still there.
    int kept = 0;
    for (const auto& f : std::filesystem::directory_iterator(folder.path())) {
        if (testing_shortlist::ReadBytes(f.path()) != "{ not json") continue;
        ++kept;
        EXPECT_NE(f.path(), file.Path());
        EXPECT_NE(message->find(FromUtf8(f.path().filename().string())), std::u16string::npos)
            << ToUtf8(*message);
    }
    EXPECT_EQ(kept, 1);
}

// The formats themselves are the engine's (name_export_test.cpp): here, that
// the kept names go out in their order, with their readings when asked.
TEST_F(Presenter, ExportsTheKeptNamesInOrder) {
    presenter.Keep({0, Gender::Male}, {0, 0, 1, 0});
    EXPECT_EQ(presenter.ExportText(ExportFormat::Tsv, false), "アオ\tサユモソン\n");
    EXPECT_EQ(presenter.ExportText(ExportFormat::Lines, true),
              "アオ (Ao)\nサユモソン (Sayumoson)\n");
}

TEST(OpenPage, ShowsTheKeptNamesPageInItsGender) {
    testing_pages::FakePageView view;
    view.page = u"5";
    PageCommands commands(view);
    ShortlistEntry entry = MakeShortlistEntry({Gender::Female, {-7, 3, 7}}, "x");
    OpenPageOf(commands, entry);
    EXPECT_EQ(view.page, u"-7");
    EXPECT_EQ(view.checked, Role::FemaleRadio);
    EXPECT_EQ(view.cells, testing_pages::ExpectedPage(-7, Gender::Female));
    EXPECT_EQ(ToUtf8(view.cells[entry.address.Index()]), entry.name);
}

// Selecting a whole page and keeping it is one change of the file, as is
// removing many rows: the file is replaced once per action, not per name.
TEST(PresenterRounds, OneActionIsOneWrite) {
    TempFolder folder;
    int writes = 0;
    std::error_code failReplace;
    ShortlistStoreOptions options;
    options.fault = [&](ShortlistWriteStep step) {
        if (step != ShortlistWriteStep::Replace) return std::error_code{};
        ++writes;
        return failReplace;
    };
    ShortlistStore file(folder.path() / "shortlist.json", options);
    ShortlistPresenter presenter(file);
    const CellRange all{0, 0, kPageColumns - 1, kPageRows - 1};

    EXPECT_EQ(presenter.Keep({3, Gender::Female}, all), std::nullopt);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(presenter.RowCount(), std::size_t(kNamesPerPage));
    // Already kept: nothing to write.
    EXPECT_EQ(presenter.Keep({3, Gender::Female}, all), std::nullopt);
    EXPECT_EQ(writes, 1);

    // A failed write: one message for the page, every name still unsaved,
    // and the next action writes them all with its own in one go.
    failReplace = std::make_error_code(std::errc::io_error);
    EXPECT_TRUE(presenter.Keep({4, Gender::None}, all));
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(file.UnsavedChanges(), std::size_t(kNamesPerPage));
    failReplace = {};
    std::vector<std::size_t> rows(kNamesPerPage);
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = row;
    EXPECT_EQ(presenter.RemoveRows(rows), std::nullopt);
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(file.UnsavedChanges(), 0u);

    ShortlistStore other(file.Path());
    other.Load();
    EXPECT_EQ(other.List(), file.List());
    ASSERT_EQ(other.List().size(), std::size_t(kNamesPerPage));
    EXPECT_EQ(other.List().Entries()[0].address.page, 4);
}

}  // namespace
}  // namespace ludrin
