// SPDX-License-Identifier: MIT
// The grid's hints, its context menu and keys, and the shortlist window,
// driven through their messages as the user drives them.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "shortlist/shortlist_store.h"
#include "tests/support/expected_pages.h"
#include "tests/support/widest_readings.h"
#include "tests/win32/window_test.h"
#include "ui/core/copy_text.h"
#include "ui/core/form_description.h"
#include "ui/core/grid_actions.h"
#include "ui/core/hint_timing.h"
#include "ui/core/name_view.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/win32/dpi.h"
#include "ui/win32/main_window.h"
#include "ui/win32/settings.h"
#include "ui/win32/shortlist_window.h"
#include "ui/win32/win32_text.h"

namespace ludrin::win32 {
namespace {

using namespace window_test;

// --- Cell hints ----------------------------------------------------------------------------------

TEST_F(Window, CellHintsGiveTheReadingAndAddressOfTheCellUnderThePointer) {
    // The delays are read back from the live tooltip control with TTM_GETDELAYTIME, which answers
    // in milliseconds, so a wake-up or show time that was never set on the control fails here
    // before a hint is compared.
    HWND tip = form->CellTooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), kToolTipWakeUpMs);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), kToolTipShowMs);
    // Empty cells before the first page: no hint anywhere.
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) {
            EXPECT_EQ(CellTip(tip, Grid(), column, row), L"") << column << ":" << row;
        }
    }
    SetPage(L"12");
    Click(Role::FemaleRadio);
    struct {
        int column, row;
    } const cells[] = {{0, 0}, {3, 0}, {1, 4}, {3, 7}};
    // The expected names come from the test support code and not from the window, so the grid is
    // not checked against itself. They lie row by row: with four columns, column 1 of row 4 is
    // names[17], and the last cell, column 3 of row 7, is names[31].
    const auto names = testing_pages::ExpectedPage(12, Gender::Female);
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.column) + ":" + std::to_string(c.row));
        // The tool under the cell's centre is that cell's, with its hint.
        TTHITTESTINFOW hit{};
        hit.hwnd = Grid();
        hit.pt = CellCentre(c.column, c.row);
        // The size must be set before the message goes out, because the control uses it to tell
        // which layout of the structure it may fill. The V2 size leaves out the last reserved
        // field, which older common controls do not know.
        hit.ti.cbSize = TTTOOLINFOW_V2_SIZE;
        ASSERT_TRUE(SendMessageW(tip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
        // Tool ids number the cells as the page does, row times columns plus column. Cell {3, 0}
        // is tool 3 and {1, 4} is tool 17, so a hint registered with row and column swapped is
        // found out.
        EXPECT_EQ(hit.ti.uId, static_cast<UINT_PTR>(c.row * kPageColumns + c.column));
        EXPECT_EQ(
            CellTip(tip, Grid(), c.column, c.row),
            W(FaceOf(MakeNameCell(names[c.row * kPageColumns + c.column], {12, c.column, c.row}),
                     false)
                  .hint));
    }
    // The hint as the user reads it.
    SetPage(L"0");
    Click(Role::MaleRadio);
    // An address is the page, a column letter from A and a row counted from one, so column 1 of
    // row 0 on page 0 reads 0:B1.
    EXPECT_EQ(CellTip(tip, Grid(), 1, 0), L"Sayumoson \u2014 0:B1");
}

// --- The grid's context menu and its keys -------------------------------------------------------

struct MenuOpenCase {
    // Becomes the last part of the test's name, so it must be unique and hold just letters, digits
    // and underscores.
    const char* name;
    enum { Mouse, AppsKey, ShiftF10 } how;
    GridSelection after;  // the right click moves to its cell
};

// GridMenu already brings the gtest base class, so the parameter comes from WithParamInterface and
// not from TestWithParam, which would add a second Test base.
class GridMenuOpens : public GridMenu, public ::testing::WithParamInterface<MenuOpenCase> {};

TEST_P(GridMenuOpens, WithItsJapaneseItemsAndKeys) {
    const MenuOpenCase& c = GetParam();
    Click(Role::ShowTypedPageButton);
    // Puts the selection on column 1, row 1 before the menu opens. The two keyboard cases must
    // leave it there, while the right click lands outside it, on column 2, row 3, and has to move
    // it.
    Click(Grid(), CellCentre(1, 1).x, CellCentre(1, 1).y);
    switch (c.how) {
        case MenuOpenCase::Mouse:
            RightClick(2, 3);
            break;
        case MenuOpenCase::AppsKey:
            Key(VK_APPS);
            break;
        case MenuOpenCase::ShiftF10:
            ShiftF10();
            break;
    }
    ASSERT_EQ(menu.opened, 1);  // once, not again on the key's release
    const std::vector<std::wstring> items = {
        L"\u30B3\u30D4\u30FC(&C)\tCtrl+C",
        L"\u30ED\u30FC\u30DE\u5B57\u4ED8\u304D\u3067\u30B3\u30D4\u30FC(&R)\tCtrl+Shift+C",
        L"\u3059\u3079\u3066\u9078\u629E(&A)\tCtrl+A",
        L"\u5019\u88DC\u30EA\u30B9\u30C8\u306B\u8FFD\u52A0(&K)\tCtrl+K",
        L"\u5019\u88DC\u30EA\u30B9\u30C8\u3092\u958B\u304F(&L)\tCtrl+L",
        L"\u691C\u7D22(&F)\tCtrl+F",
        L"\u30ED\u30FC\u30DE\u5B57\u3067\u8868\u793A(&N)\tCtrl+R"};
    EXPECT_EQ(menu.items, items);
    // No shortlist given: keeping and opening it are greyed.
    EXPECT_EQ(menu.enabled, (std::vector<bool>{true, true, true, false, false, true, true}));
    // Each item as high and as wide as its text in the menu font at the
    // display's density.
    NONCLIENTMETRICSW metrics;
    ASSERT_TRUE(NonClientMetricsForDpi(metrics, TestDpi()));
    HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    ASSERT_EQ(menu.itemRects.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The key after the tab is left out of the measure. The ampersand stays in and
        // GetTextExtentPoint32W counts it as a character, so the width asked for is slightly more
        // than the label needs when drawn with its access key underlined.
        const std::wstring label = items[i].substr(0, items[i].find(L'\t'));
        SIZE text{};
        GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &text);
        EXPECT_GE(menu.itemRects[i].bottom - menu.itemRects[i].top, text.cy) << i;
        EXPECT_GE(menu.itemRects[i].right - menu.itemRects[i].left, text.cx) << i;
    }
    // The old font goes back into the device context first, since GDI does not delete a font
    // properly while it is still selected into one. The screen context is then released, not
    // deleted, as it came from GetDC.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    ExpectSelection(SelectionOf(Grid()), c.after);
    // The one refill is the page shown at the start. Opening the menu or moving the selection must
    // not compute the page again.
    EXPECT_EQ(Refills(), 1);
}

// A selection is written as first column, first row, last column, last row, then the column and
// row of the cell it started from. For a single cell the three pairs are equal, as in {2, 3, 2, 3,
// 2, 3}.
INSTANTIATE_TEST_SUITE_P(
    Window, GridMenuOpens,
    ::testing::Values(MenuOpenCase{"RightClick", MenuOpenCase::Mouse, {2, 3, 2, 3, 2, 3}},
                      MenuOpenCase{"MenuKey", MenuOpenCase::AppsKey, {1, 1, 1, 1, 1, 1}},
                      MenuOpenCase{"ShiftF10", MenuOpenCase::ShiftF10, {1, 1, 1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<MenuOpenCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(GridMenu, ARightClickInsideTheSelectionKeepsIt) {
    Click(Role::ShowTypedPageButton);
    Click(Grid(), CellCentre(0, 0).x, CellCentre(0, 0).y);
    Click(Grid(), CellCentre(2, 2).x, CellCentre(2, 2).y, kShift);
    // Column 1, row 1 lies within the block from {0, 0} to {2, 2}, so the block survives and still
    // starts from {0, 0}. GridMenuOpens covers the other case, a right click outside the
    // selection.
    RightClick(1, 1);
    EXPECT_EQ(menu.opened, 1);
    ExpectSelection(SelectionOf(Grid()), {0, 0, 2, 2, 0, 0});
}

// --- The shortlist -------------------------------------------------------------------------------

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Binary mode keeps line ends and bytes as they are on disk, which the export tests need for
    // an exact comparison. A file that does not open gives an empty string and no error of its
    // own.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and the code under test can open it at once. Earlier content is replaced.
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST_F(Shortlisting, IsReadOnFirstUseOnlyAndABrokenFileIsToldOnce) {
    // The broken file has to be in place before anything touches the shortlist. Showing a page
    // does not count as a use, so there is neither a window nor a warning until Open.
    WriteFile(path, "{ not json");
    Click(Role::ShowTypedPageButton);
    EXPECT_EQ(form->Shortlist(), nullptr);
    EXPECT_TRUE(warnings.empty());
    Open();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(warnings[0].empty());
    EXPECT_TRUE(IsWindowVisible(form->Shortlist()->Hwnd()));
    EXPECT_EQ(TextOf(form->Shortlist()->Hwnd()), L"\u5019\u88DC\u30EA\u30B9\u30C8");
    EXPECT_EQ(Rows(), 0);
    // The broken file went aside; keeping now works and says nothing.
    SelectCells(1, 0, 1, 0);
    KeepByKey();
    // The count is still the one from Open: keeping a name must not read the broken file again or
    // fail on saving over it.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(Rows(), 1);
}

using ShortlistingInEnglish = InEnglish<Shortlisting>;
TEST_F(ShortlistingInEnglish, TextsFit) {
    Open();
    ShortlistWindow& window = *form->Shortlist();
    const Dpi dpi = TestDpi();
    // Two edge metrics are allowed on each side of the text. Where SM_CXEDGE is 2 pixels, edge is
    // 4 and a button must be at least 8 pixels wider than its label.
    const int edge = 2 * SystemMetricForDpi(SM_CXEDGE, dpi);
    for (const ShortlistActionDesc& action : kShortlistActions) {
        HWND button = window.Button(action.action);
        RECT r;
        GetClientRect(button, &r);
        EXPECT_LE(TextSize(button, W(action.text)).cx + 2 * edge, r.right) << TextOf(button).size();
    }
    EXPECT_EQ(TextOf(window.Button(ShortlistAction::OpenPage)), L"&Open Page");
    HWND header = ListView_GetHeader(List());
    for (int i = 0; i < int(std::size(kShortlistColumns)); ++i) {
        // The title needs a scaled gap of 6 on both sides, 12 pixels at 96 dpi, or the header
        // would cut it short.
        EXPECT_LE(TextSize(header, W(kShortlistColumns[i].title)).cx + 2 * dpi.Scale(6),
                  ListView_GetColumnWidth(List(), i))
            << i;
    }
}

TEST_F(Shortlisting, TextsFitAndTheWindowFollowsTheDensity) {
    Open();
    ShortlistWindow& window = *form->Shortlist();
    const Dpi dpi = TestDpi();
    EXPECT_EQ(window.CurrentDpi(), dpi);
    const int edge = 2 * SystemMetricForDpi(SM_CXEDGE, dpi);
    for (const ShortlistActionDesc& action : kShortlistActions) {
        HWND button = window.Button(action.action);
        SCOPED_TRACE(TextOf(button).size());
        RECT r;
        GetClientRect(button, &r);
        const SIZE text = TextSize(button, W(action.text));
        EXPECT_LE(text.cx + 2 * edge, r.right);
        EXPECT_LE(text.cy + 2 * edge, r.bottom);
        // The height is compared exactly, not as a minimum: it is the scaled 25 whatever the font,
        // and the check above makes sure the text still fits into it.
        EXPECT_EQ(r.bottom, dpi.Scale(25));
    }
    // The list a margin in from the window's corner, each column's title
    // in its width.
    const RECT list = RectIn(List(), window.Hwnd());
    EXPECT_EQ(list.left, dpi.Scale(8));
    EXPECT_EQ(list.top, dpi.Scale(8));
    HWND header = ListView_GetHeader(List());
    for (int i = 0; i < int(std::size(kShortlistColumns)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(TextSize(header, W(kShortlistColumns[i].title)).cx + 2 * dpi.Scale(6),
                  ListView_GetColumnWidth(List(), i));
    }

    // Moved to another scale: columns keep their share, buttons and font follow.
    const Dpi other = OtherDpi();
    // The widths are taken before the move, as they are the only record of the old scale to
    // compare with afterwards.
    std::vector<int> widths;
    for (int i = 0; i < int(std::size(kShortlistColumns)); ++i) {
        widths.push_back(ListView_GetColumnWidth(List(), i));
    }
    MoveToDpi(window.Hwnd(), other, {other.Scale(600), other.Scale(320)});
    Pump();
    EXPECT_EQ(window.CurrentDpi(), other);
    for (int i = 0; i < int(std::size(kShortlistColumns)); ++i) {
        // A column 100 pixels wide at 96 dpi must be 150 at 144 dpi. Equality holds only if the
        // window scales the old width with the same rounding as Rescale, once and from the same
        // starting density.
        EXPECT_EQ(ListView_GetColumnWidth(List(), i), other.Rescale(widths[i], dpi)) << i;
    }
    RECT button;
    GetClientRect(window.Button(ShortlistAction::Remove), &button);
    EXPECT_EQ(button.bottom, other.Scale(25));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(List(), WM_GETFONT, 0, 0)), sizeof font, &font);
    // A negative lfHeight asks for the height of the characters without the internal leading. The
    // sign is therefore part of the check: a positive value would give a smaller font.
    EXPECT_EQ(font.lfHeight, -other.ScaleFont(kMainForm.fontPixelHeight));
}

TEST_F(Shortlisting, KeepingTheSelectionAddsEachNameOnce) {
    SetPage(L"0");
    Click(Role::ShowTypedPageButton);
    // The block spans columns 1 to 2 and rows 0 to 1, which makes the four names expected below.
    SelectCells(1, 0, 2, 1);
    KeepByKey();
    Open();
    ASSERT_EQ(Rows(), 4);
    const auto names = testing_pages::ExpectedPage(0, Gender::Male);
    // Row by row, as the grid reads.
    const std::wstring addresses[] = {L"0:B1", L"0:C1", L"0:B2", L"0:C2"};
    // Places in the page for those addresses, row times four plus column: 0:B1 is 1, and 0:C2 is 1
    // * 4 + 2 = 6.
    const int indexes[] = {1, 2, 5, 6};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(ListText(row, ShortlistColumn::Name), W(names[indexes[row]]));
        EXPECT_EQ(ListText(row, ShortlistColumn::Address), addresses[row]);
        EXPECT_EQ(ListText(row, ShortlistColumn::Gender), L"\u7537\u6027");
        EXPECT_EQ(ListText(row, ShortlistColumn::Note), L"");
        EXPECT_EQ(ListText(row, ShortlistColumn::Used), L"");
    }
    EXPECT_EQ(ListText(0, ShortlistColumn::Reading), L"Sayumoson");
    // Again, and through the menu: nothing new; one more name beside them.
    SelectCells(1, 0, 3, 0);
    // The choice is set before the right click, because the menu is opened and answered within it.
    // The click falls on column 2, inside the selection, so B1, C1 and D1 stay selected. B1 and C1
    // are already in the list, which leaves D1 as the fifth row.
    menu.choose = L'k';
    RightClick(2, 0);
    EXPECT_EQ(Rows(), 5);
    EXPECT_EQ(ListText(4, ShortlistColumn::Address), L"0:D1");
    EXPECT_EQ(OnDisk().size(), 5u);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Shortlisting, ANoteTypedInAndTheUsedMarkAreSaved) {
    Click(Role::ShowTypedPageButton);
    SelectCells(0, 0, 1, 0);
    KeepByKey();
    Open();
    ASSERT_EQ(Rows(), 2);

    // F2 on the selected row types its note; Enter keeps it.
    ClickListCell(1, ShortlistColumn::Name);
    Key(VK_F2);
    ASSERT_NE(form->Shortlist()->NoteEditor(), nullptr);
    Type(L"\u4E3B\u4EBA\u516C");  // 主人公
    Key(VK_RETURN);
    EXPECT_EQ(form->Shortlist()->NoteEditor(), nullptr);
    EXPECT_EQ(ListText(1, ShortlistColumn::Note), L"\u4E3B\u4EBA\u516C");
    // A double click on the note opens it too; Escape drops what was typed.
    ClickListCell(0, ShortlistColumn::Note, true);
    ASSERT_NE(form->Shortlist()->NoteEditor(), nullptr);
    Type(L"x");
    Key(VK_ESCAPE);
    EXPECT_EQ(ListText(0, ShortlistColumn::Note), L"");
    EXPECT_TRUE(IsWindowVisible(form->Shortlist()->Hwnd()));  // Escape ended the note only

    // A click on the mark ticks it; Space on the row unticks it.
    ClickListCell(0, ShortlistColumn::Used);
    EXPECT_EQ(ListText(0, ShortlistColumn::Used), L"\u2713");
    // This click ticks row 1, so the Space that follows has a mark to take away. An empty cell at
    // the end then shows that both steps took effect on the same row.
    ClickListCell(1, ShortlistColumn::Used);
    SetFocus(List());
    Key(VK_SPACE);
    EXPECT_EQ(ListText(1, ShortlistColumn::Used), L"");

    const std::vector<ShortlistEntry> disk = OnDisk();
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_EQ(disk[0].note, "");
    EXPECT_TRUE(disk[0].used);
    // The three typed characters as the store gives them back, in UTF-8 with three bytes each,
    // where the list showed them in UTF-16.
    EXPECT_EQ(disk[1].note, "\xE4\xB8\xBB\xE4\xBA\xBA\xE5\x85\xAC");
    EXPECT_FALSE(disk[1].used);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Shortlisting, RemoveTakesTheSelectedRows) {
    Click(Role::ShowTypedPageButton);
    SelectCells(0, 0, 3, 0);
    KeepByKey();
    ShortlistWindow& window = Open();
    ASSERT_EQ(Rows(), 4);
    // Row 1 is 0:B1. After the removal 0:C1 moves up into its place, so the order of the remaining
    // names is checked along with their number.
    ClickListCell(1, ShortlistColumn::Name);
    Click(window.Button(ShortlistAction::Remove));
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(ListText(0, ShortlistColumn::Address), L"0:A1");
    EXPECT_EQ(ListText(1, ShortlistColumn::Address), L"0:C1");
    EXPECT_EQ(OnDisk().size(), 3u);
}

TEST_F(Shortlisting, ButtonsFollowTheSelection) {
    Click(Role::ShowTypedPageButton);
    SelectCells(0, 0, 2, 0);
    KeepByKey();
    ShortlistWindow& window = Open();
    const auto enabled = [&] {
        std::vector<bool> states;
        // The states follow the order of kShortlistActions. IsWindowEnabled returns a BOOL,
        // nonzero for enabled, hence the comparison with FALSE.
        for (const ShortlistActionDesc& a : kShortlistActions) {
            states.push_back(IsWindowEnabled(window.Button(a.action)) != FALSE);
        }
        return states;
    };
    // Remove, open page, export.
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
    ClickListCell(1, ShortlistColumn::Name);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
    // A second name selected: no one page to open.
    ListView_SetItemState(List(), 2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, true}));
    Click(window.Button(ShortlistAction::Remove));
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(ListView_GetSelectedCount(List()), 0u);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));
}

TEST_F(Shortlisting, OpenPageShowsTheNamesPageGenderAndCell) {
    SetPage(L"12");
    Click(Role::FemaleRadio);
    SelectCells(3, 2, 3, 2);
    KeepByKey();
    // Page, gender and selected cell are all moved away from those of the kept name, so a field
    // that OpenPage forgets to restore shows up in the checks.
    SetPage(L"5");
    Click(Role::MaleRadio);
    Click(Grid(), CellCentre(0, 0).x, CellCentre(0, 0).y);
    // Counted after the set-up, so that the single refill allowed below belongs to OpenPage alone.
    // Setting page and gender as separate steps would fill the grid more than once.
    const int before = Refills();
    ShortlistWindow& window = Open();
    ClickListCell(0, ShortlistColumn::Name);
    Click(window.Button(ShortlistAction::OpenPage));
    EXPECT_EQ(PageText(), L"12");
    EXPECT_TRUE(IsChecked(Role::FemaleRadio));
    EXPECT_FALSE(IsChecked(Role::MaleRadio));
    EXPECT_FALSE(IsChecked(Role::NoGenderRadio));
    EXPECT_EQ(Cells(), ExpectedPage(12, Gender::Female));
    EXPECT_EQ(Refills(), before + 1);  // checking the radio ran no command of its own
    ExpectSelection(SelectionOf(Grid()), {3, 2, 3, 2, 3, 2});
    // Tab enters the gender group on the radio now checked.
    SetFocus(Control(Role::PreviousPageButton));
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Control(Role::FemaleRadio));
}

TEST_F(Shortlisting, ShowingTheWindowAgainReadsTheFileAgain) {
    Click(Role::ShowTypedPageButton);
    SelectCells(0, 0, 0, 0);
    KeepByKey();
    ShortlistWindow& window = Open();
    ASSERT_EQ(Rows(), 1);
    // Closing hides the window and does not destroy it, which is why the reference taken from Open
    // can still be used below. The message is posted, so it takes effect in Pump.
    PostMessageW(window.Hwnd(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindowVisible(window.Hwnd()));
    {
        // Another program keeps a name meanwhile.
        ShortlistStore other(path);
        ShortlistPresenter otherPresenter(other);
        otherPresenter.Load();
        otherPresenter.Keep({7, Gender::None}, {2, 5, 2, 5});
    }
    Open();
    EXPECT_EQ(&window, form->Shortlist());  // one window per program
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(ListText(1, ShortlistColumn::Address), L"7:C6");
}

TEST_F(Shortlisting, TabRunsFromTheListThroughTheButtons) {
    Click(Role::ShowTypedPageButton);
    SelectCells(0, 0, 0, 0);
    KeepByKey();
    ShortlistWindow& window = Open();
    // Besides giving the list the focus, one selected row enables all three buttons. With none
    // selected, Remove and Open Page are disabled and Tab would skip them, which would break the
    // loop below.
    ClickListCell(0, ShortlistColumn::Name);
    ASSERT_EQ(GetFocus(), List());
    for (const ShortlistActionDesc& a : kShortlistActions) {
        Key(VK_TAB);
        EXPECT_EQ(GetFocus(), window.Button(a.action));
    }
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), List());
}

TEST_F(Shortlisting, AChangeThatCannotBeSavedIsTold) {
    ShortlistStoreOptions options;
    // The store asks this hook at its writing steps. Creating the temporary file is made to fail
    // with permission_denied; for the other steps the empty error_code means go on.
    options.fault = [](ShortlistWriteStep step) {
        return step == ShortlistWriteStep::CreateTemp
                   ? std::make_error_code(std::errc::permission_denied)
                   : std::error_code();
    };
    // The shortlist is set up again with the failing options before its first use, so the very
    // first save meets the fault.
    MakeShortlist(std::move(options));
    Click(Role::ShowTypedPageButton);
    SelectCells(0, 0, 1, 0);
    KeepByKey();
    ASSERT_EQ(warnings.size(), 1u);  // one box for both names
    EXPECT_FALSE(warnings[0].empty());
}

// Each format, written where the chooser says and read back.
class Exports : public Shortlisting, public ::testing::WithParamInterface<int> {};

TEST_P(Exports, WriteTheWholeListInTheChosenFormat) {
    const ExportChoice& choice = kExportChoices[GetParam()];
    Click(Role::ShowTypedPageButton);
    SelectCells(0, 0, 1, 1);
    KeepByKey();
    ShortlistWindow& window = Open();
    const std::filesystem::path target = folder / (L"out." + W(choice.suffix));
    // -1 is no index of kExportChoices, so if the chooser is not asked at all the check on offered
    // fails. For parameter 2 the value runs from -1 to 0 on the first export and to 2 on the
    // second.
    int offered = -1;
    // Takes the place of the file dialog, which would wait for a user. The lambda holds offered
    // and target by reference, so both must live until the last click on Export.
    window.SetExportChooser([&](HWND, int last) -> std::optional<ExportTarget> {
        offered = last;
        return ExportTarget{target, GetParam()};
    });
    Click(window.Button(ShortlistAction::Export));
    EXPECT_EQ(offered, 0);
    const std::string written = ReadFile(target);
    EXPECT_EQ(written, presenter->ExportText(choice.format, true));
    EXPECT_NE(written.find("Sayumoson"), std::string::npos);
    EXPECT_TRUE(warnings.empty());
    // The next export offers the format of this one.
    Click(window.Button(ShortlistAction::Export));
    EXPECT_EQ(offered, GetParam());
}

// Range leaves out its upper end, so the parameters are the valid indexes of kExportChoices and a
// format added there is tested without a change here.
INSTANTIATE_TEST_SUITE_P(Window, Exports, ::testing::Range(0, int(std::size(kExportChoices))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The suffix serves as the test's name, which works as long as it is
                             // plain ASCII letters or digits and differs between the choices. Each
                             // UTF-16 unit is simply narrowed to a char.
                             const std::u16string_view s = kExportChoices[info.param].suffix;
                             return std::string(s.begin(), s.end());
                         });

TEST_F(Shortlisting, AnExportThatCannotBeWrittenIsTold) {
    Click(Role::ShowTypedPageButton);
    SelectCells(0, 0, 0, 0);
    KeepByKey();
    ShortlistWindow& window = Open();
    // The folder in between is not created, so the target cannot be opened for writing and the
    // export has to fail.
    const std::filesystem::path target = folder / "missing" / "out.csv";
    window.SetExportChooser([&](HWND, int) -> std::optional<ExportTarget> {
        return ExportTarget{target, 2};
    });
    Click(window.Button(ShortlistAction::Export));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(target.wstring()), std::wstring::npos) << "names the file";
    EXPECT_FALSE(std::filesystem::exists(target));
}

// --- Names in Latin letters ----------------------------------------------------------------------

TEST_F(Shortlisting, ReadingsViewShowsCopiesAndKeepsAsItShould) {
    Click(Role::ShowTypedPageButton);
    EXPECT_EQ(Cell(1, 0), L"\u30B5\u30E6\u30E2\u30BD\u30F3");  // off by default
    SetFocus(Grid());
    Key('R', kControl);
    EXPECT_EQ(Cell(0, 0), L"Ao");
    EXPECT_EQ(Cell(1, 0), L"Sayumoson");
    // The hint keeps the katakana one step away.
    EXPECT_EQ(CellTip(form->CellTooltip(), Grid(), 1, 0),
              L"\u30B5\u30E6\u30E2\u30BD\u30F3 (Sayumoson) \u2014 0:B1");

    // Copy copies what the grid shows, copy with readings both.
    SelectCells(0, 0, 1, 1);
    Key('C', kControl);
    // The first line is 2 + 1 + 9 + 2 = 14 characters: Ao, a tab, Sayumoson and the line end. The
    // selection has a second row, so only the start of the text is compared.
    EXPECT_EQ(Clipboard().substr(0, 14), L"Ao\tSayumoson\r\n");
    Key('C', kControl | kShift);
    const std::wstring both = L"\u30A2\u30AA (Ao)\t\u30B5\u30E6\u30E2\u30BD\u30F3 (Sayumoson)\r\n";
    EXPECT_EQ(Clipboard().substr(0, both.size()), both);

    // A kept name is the name, whatever the grid shows.
    SelectCells(1, 0, 1, 0);
    KeepByKey();
    ASSERT_EQ(presenter->RowCount(), 1u);
    EXPECT_EQ(OnDisk().at(0).name, "\u30B5\u30E6\u30E2\u30BD\u30F3");

    // The next page comes in Latin letters; the menu shows the mark, and its
    // item turns the view back.
    Click(Role::NextPageButton);
    const Page next = ExpectedPage(1, Gender::Male);
    // Column 2 of row 3 is place 3 * 4 + 2 = 14 in the page. The same functions as in the product
    // build the expected text, with true for the Latin view.
    EXPECT_EQ(Cell(2, 3),
              W(FaceOf(MakeNameCell(FromWide(next[3 * kPageColumns + 2]), {1, 2, 3}), true).text));
    SetFocus(Grid());
    menu.choose = L'n';
    Key(VK_APPS);
    ASSERT_EQ(menu.opened, 1);
    ASSERT_EQ(menu.checked.size(), std::size(kGridActions));
    // The marks were recorded when the menu opened, before its item ran. The view was still on
    // then, so the last item is checked here although ReadingsShown is already false below.
    EXPECT_TRUE(menu.checked.back());
    EXPECT_FALSE(menu.checked.front());
    EXPECT_FALSE(form->ReadingsShown());
    EXPECT_EQ(Cells(), next);
    EXPECT_EQ(CellTip(form->CellTooltip(), Grid(), 1, 0).find(L" ("), std::wstring::npos);
}

TEST_F(Window, ReadingsChoiceIsKeptInTheRegistry) {
    // The process id in the key keeps test runs going on at the same time from changing each
    // other's setting, and the tests stay away from the program's own key.
    const std::wstring key =
        L"Software\\Ludrin2Tests\\Run" + std::to_wstring(GetCurrentProcessId());
    // Stands for the next start of the program: a new main window that shares nothing with the
    // first but the registry key.
    const auto nextRun = [&key] {
        auto window = std::make_unique<MainWindow>(GetModuleHandleW(nullptr));
        window->SetSettingsKey(key);
        return window;
    };
    form->SetSettingsKey(key);
    EXPECT_FALSE(form->ReadingsShown());
    SetFocus(Grid());
    Key('R', kControl);
    EXPECT_TRUE(form->ReadingsShown());
    EXPECT_EQ(ReadSetting(key, kReadingsShownKey), std::u16string(u"1"));
    {
        const auto window = nextRun();
        EXPECT_TRUE(window->ReadingsShown());
        window->SetReadingsShown(false);
    }
    EXPECT_FALSE(nextRun()->ReadingsShown());

    // What does not read is the default, and is left as it was.
    for (const std::u16string_view stored : {u"yes", u""}) {
        ASSERT_TRUE(WriteSetting(key, kReadingsShownKey, stored));
        const auto window = nextRun();
        EXPECT_FALSE(window->ReadingsShown());
        window->SetReadingsShown(true);
        EXPECT_TRUE(window->ReadingsShown());
        // Turning the view on works for this window, but a stored value that does not read, such
        // as yes, must not be replaced by 1.
        EXPECT_EQ(ReadSetting(key, kReadingsShownKey), std::u16string(stored));
    }
    // The inner key goes first, since RegDeleteKeyW does not delete a key that still has subkeys.
    // For the same reason the outer one stays while another run has its key there, and the result
    // is not checked.
    RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Ludrin2Tests");
}

// Each gender's widest readings (WidestNames) fit the cell at this density,
// in the grid's font, or are cut short with "…".
TEST_F(Window, EveryReadingFitsItsCell) {
    Click(Role::ShowTypedPageButton);
    form->SetReadingsShown(true);
    const Dpi dpi = TestDpi();
    // At 96 dpi this is the column pitch less 3 pixels, 1 for the line and 2 for the inset.
    const int room =
        dpi.Scale(kMainForm.grid.ColumnPitch()) - 1 - dpi.Scale(2);  // the line, the inset
    // Handed to WidestNames as its measure, so the candidates are judged in the grid's real font
    // at this density and not by their number of letters.
    const auto width = [this](std::u16string_view text) {
        return double(TextSize(Grid(), W(text)).cx);
    };
    int cut = 0;
    for (const Gender gender : {Gender::Male, Gender::Female, Gender::None}) {
        for (const auto& widest : testing_readings::WidestNames(gender, width)) {
            const NameCell cell = MakeNameCell(widest.kana, {0, 0, 0});
            // Writes the name straight into the first cell, so it need not be found on a page.
            // SendMessageW returns after the grid has handled the message, so the local cell is
            // still alive while it is read.
            SendMessageW(Grid(), NGM_SETCELL, MAKEWPARAM(0, 0), reinterpret_cast<LPARAM>(&cell));
            const std::wstring reading = Cell(0, 0);
            // The reading shown must be no wider than the bound that came with the name; otherwise
            // the search for the widest ones would have worked with too small a figure.
            EXPECT_LE(width(FromWide(reading)), width(widest.bound));
            std::wstring drawn;
            ASSERT_TRUE(SendMessageW(Grid(), NGM_GETDRAWN, MAKEWPARAM(0, 0),
                                     reinterpret_cast<LPARAM>(&drawn)));
            EXPECT_LE(TextSize(Grid(), drawn).cx, room) << FromWide(drawn).size();
            if (drawn == reading) continue;
            ++cut;
            ASSERT_FALSE(drawn.empty());
            EXPECT_EQ(drawn.back(), L'\u2026');
            // Without its last character, the ellipsis, the drawn text must be the start of the
            // reading. If Sayumoson were drawn as Sayum and an ellipsis, the first five letters
            // would be compared.
            EXPECT_EQ(reading.substr(0, drawn.size() - 1), drawn.substr(0, drawn.size() - 1));
        }
    }
    std::printf("%d of the widest readings cut to fit %d pixels at %d dpi\n", cut, room,
                dpi.Value());
    // A hint holds the whole reading.
    EXPECT_NE(CellTip(form->CellTooltip(), Grid(), 1, 0).find(L"(Sayumoson)"), std::wstring::npos);
    // The katakana are never cut.
    form->SetReadingsShown(false);
    for (const Gender gender : {Gender::Male, Gender::Female, Gender::None}) {
        // The string is copied out, because the vector returned by WidestNames is gone at the end
        // of this statement and a view into it would dangle.
        const std::u16string widest = testing_readings::WidestNames(gender, width).back().kana;
        const std::wstring kana = W(widest);
        const NameCell cell = MakeNameCell(widest, {0, 0, 0});
        SendMessageW(Grid(), NGM_SETCELL, MAKEWPARAM(0, 0), reinterpret_cast<LPARAM>(&cell));
        std::wstring drawn;
        SendMessageW(Grid(), NGM_GETDRAWN, MAKEWPARAM(0, 0), reinterpret_cast<LPARAM>(&drawn));
        EXPECT_EQ(drawn, kana);
    }
}

// --- The grid's actions, by menu and by key ------------------------------------------------------

struct ActionCase {
    const char* name;
    wchar_t access;  // the menu item's access key
    // A virtual key code; for letters it equals the capital letter, so 'C' will do, while the
    // access key above is given in lower case.
    UINT key;        // with Ctrl
    bool shift;
};

class GridActions : public Shortlisting,
                    public ::testing::WithParamInterface<std::tuple<ActionCase, bool>> {};

TEST_P(GridActions, RunFromTheMenuAndFromTheirKeys) {
    const auto& [c, byMenu] = GetParam();
    Click(Role::ShowTypedPageButton);
    SelectCells(1, 0, 2, 1);
    // Emptied first, so that the check near the end can tell whether an action other than the two
    // copies wrote to the clipboard.
    SetClipboardText(nullptr);
    if (byMenu) {
        menu.choose = c.access;
        Key(VK_APPS);
        ASSERT_EQ(menu.opened, 1);
    } else {
        SetFocus(Grid());
        // Ctrl is part of each key here, and Shift is what tells CopyWithReading from Copy, as
        // both use C.
        Key(c.key, c.shift ? kShift | kControl : kControl);
    }
    const Page cells = ExpectedPage(0, Gender::Male);
    const auto cell = [&](int column, int row) {
        return FromWide(cells[row * kPageColumns + column]);
    };
    const std::string action = c.name;
    if (action == "Copy") {
        // The expected text comes from CopyText over the block that was selected, with its last
        // argument false for the names as shown and true for names with their readings.
        EXPECT_EQ(Clipboard(), W(CopyText({1, 0, 2, 1}, cell, u"\r\n", false)));
    } else if (action == "CopyWithReading") {
        const std::wstring first = L"\u30B5\u30E6\u30E2\u30BD\u30F3 (Sayumoson)";
        EXPECT_EQ(Clipboard().substr(0, first.size() + 1), first + L"\t");
        EXPECT_NE(Clipboard().find(L"\r\n"), std::wstring::npos);
        EXPECT_EQ(Clipboard(), W(CopyText({1, 0, 2, 1}, cell, u"\r\n", true)));
    } else if (action == "SelectAll") {
        ExpectSelection(SelectionOf(Grid()), {0, 0, 3, 7, 0, 0});
    } else if (action == "Keep") {
        // The selected block is two columns by two rows, which makes four names.
        EXPECT_EQ(presenter->RowCount(), 4u);
        EXPECT_EQ(form->Shortlist(), nullptr);  // kept without opening the window
    } else if (action == "OpenShortlist") {
        ASSERT_NE(form->Shortlist(), nullptr);
        EXPECT_TRUE(IsWindowVisible(form->Shortlist()->Hwnd()));
    } else if (action == "ShowReadings") {
        EXPECT_TRUE(form->ReadingsShown());
        EXPECT_EQ(Cell(1, 0), L"Sayumoson");
    } else if (action == "Find") {
        ASSERT_NE(form->Find(), nullptr);
        EXPECT_TRUE(IsWindowVisible(form->Find()->Hwnd()));
        EXPECT_EQ(GetFocus(), form->Find()->Control(kFindTextId));
    }
    // From here on the side effects are checked the other way round: an action that is not meant
    // to open Find, fill the clipboard or keep names must not have done so. This catches a key or
    // menu item wired to the wrong action.
    if (action != "Find") {
        EXPECT_EQ(form->Find(), nullptr);
    }
    if (action != "Copy" && action != "CopyWithReading") {
        EXPECT_EQ(Clipboard(), L"");
    }
    if (action != "Keep") {
        EXPECT_EQ(presenter->RowCount(), 0u);
    }
    EXPECT_TRUE(warnings.empty());
}

// Combine pairs the seven actions with both values of the flag, which gives fourteen tests with
// names such as CopyByKey and CopyByMenu.
INSTANTIATE_TEST_SUITE_P(
    Window, GridActions,
    ::testing::Combine(::testing::Values(ActionCase{"Copy", L'c', 'C', false},
                                         ActionCase{"CopyWithReading", L'r', 'C', true},
                                         ActionCase{"SelectAll", L'a', 'A', false},
                                         ActionCase{"Keep", L'k', 'K', false},
                                         ActionCase{"OpenShortlist", L'l', 'L', false},
                                         ActionCase{"Find", L'f', 'F', false},
                                         ActionCase{"ShowReadings", L'n', 'R', false}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<ActionCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "ByMenu" : "ByKey");
    });

}  // namespace
}  // namespace ludrin::win32
