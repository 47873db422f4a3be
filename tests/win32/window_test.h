// SPDX-License-Identifier: MIT
// What the Win32 window tests share: the display density they run at, small
// readers of windows and the clipboard, and the fixtures that drive the main
// window through its messages, its grid's menu and its shortlist. Each case
// pumps messages through the same dialog keyboard handling as the
// application's message loop.
#pragma once
#include <functional>

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "shortlist/shortlist_store.h"
#include "tests/support/expected_pages.h"
#include "tests/support/test_language.h"
#include "ui/core/dpi.h"
#include "ui/core/form_description.h"
#include "ui/core/grid_actions.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/win32/main_window.h"
#include "ui/win32/name_grid.h"
#include "ui/win32/shortlist_window.h"

namespace ludrin::win32::window_test {

inline constexpr TimeOfDay kNoon{12, 34, 56, 789};  // page 1149515519

// The density every case runs at: LUDRIN_TEST_DPI, which main() sets the
// display to, else the screen's as it is.
int RequestedDpi();
int ScreenDpi();
Dpi TestDpi();

// A control's place in the form's client area at `dpi`: the form's geometry
// scaled, radio buttons placed through their group box.
PixelRect FormRect(const ControlDesc& c, Dpi dpi = TestDpi());

// A window's rectangle in `parent`'s client area.
RECT RectIn(HWND hwnd, HWND parent);

// The size of `text` in the font the control shows.
SIZE TextSize(HWND control, std::wstring_view text);

std::wstring W(std::u16string_view text);
std::wstring TextOf(HWND hwnd);
std::wstring ClassOf(HWND hwnd);

using Page = std::array<std::wstring, kNamesPerPage>;

Page ExpectedPage(std::int32_t page, Gender gender);
// The same page as the grid shows it in Latin letters.
Page ExpectedReadings(std::int32_t page, Gender gender);

// The centre of a cell in the grid's client area, its columns and rows as
// wide and high as the form's at the display's density.
POINT CellCentre(int column, int row, Dpi dpi = TestDpi());

// A readable name for a control in test output.
std::string ControlName(Role role);

// What the grid holds as its selection; the fields start out impossible, so
// a grid that answers nothing is caught.
GridSelection SelectionOf(HWND grid);
void ExpectSelection(const GridSelection& actual, const GridSelection& expected);

// Puts `text` on the clipboard, or empties it when `text` is null.
void SetClipboardText(const std::wstring* text);
std::wstring Clipboard();

// Counts the cell writes reaching the grid: 32 per refill.
LRESULT CALLBACK CountCellWrites(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR counter);

// The system's message on a move to a monitor of another scale, with the
// window rectangle it suggests for the form's client area there.
void MoveToDpi(HWND hwnd, Dpi dpi, SIZE client);

// Another scale than the test's, and one the desktop has room for.
Dpi OtherDpi();

// The hint of a cell of the grid, as its tooltip holds it.
std::wstring CellTip(HWND tip, HWND grid, int column, int row);

// A new folder under the system's temporary folder, for one case.
std::filesystem::path NewTempFolder();

enum Modifiers : unsigned { kNone = 0, kShift = 1, kControl = 2 };

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<MainWindow>(GetModuleHandleW(nullptr));
        form->SetErrorBox([this](HWND, const std::wstring& text) { boxes.push_back(text); });
        form->SetClock([] { return kNoon; });
        SetWindowSubclass(Grid(), CountCellWrites, 1, reinterpret_cast<DWORD_PTR>(&cellWrites));
        form->Show(SW_SHOWNORMAL);
        SetForegroundWindow(form->Hwnd());
        Pump();
    }

    void TearDown() override {
        SetModifiers(kNone);
        form.reset();
        Pump();
    }

    // Pumps the window's messages until `done`, however long the machine
    // takes: the limit is only a guard against a hang, far longer than any
    // machine needs, so no verdict depends on its speed. False past it.
    bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& look = {}) {
        const ULONGLONG limit = GetTickCount64() + 240000;
        while (!done()) {
            if (GetTickCount64() > limit) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            Pump();
            if (look) look();
        }
        return true;
    }

    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;  // from a form closed by an earlier test
            if (form && form->PreTranslate(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    HWND Control(Role role) const {
        HWND hwnd = form->Control(role);
        EXPECT_NE(hwnd, nullptr) << ControlName(role);
        return hwnd;
    }
    HWND PageBox() const { return Control(Role::PageBox); }
    HWND Grid() const { return Control(Role::NameGrid); }

    static void SetModifiers(unsigned modifiers) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = keys[VK_LSHIFT] = (modifiers & kShift) ? 0x80 : 0;
        keys[VK_CONTROL] = keys[VK_LCONTROL] = (modifiers & kControl) ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    // A key pressed and released on the focused control.
    void Key(UINT vk, unsigned modifiers = kNone) {
        SetModifiers(modifiers);
        HWND target = GetFocus();
        const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
        PostMessageW(target, WM_KEYDOWN, vk, 1 | (scan << 16));
        PostMessageW(target, WM_KEYUP, vk, 1 | (scan << 16) | (1u << 30) | (1u << 31));
        Pump();
        SetModifiers(kNone);
    }

    void Type(std::wstring_view text) {
        for (wchar_t ch : text) PostMessageW(GetFocus(), WM_CHAR, ch, 1);
        Pump();
    }

    // A left click at a point of a control's client area (its centre by default).
    void Click(HWND hwnd, int x = -1, int y = -1, unsigned modifiers = kNone) {
        RECT r;
        GetClientRect(hwnd, &r);
        if (x < 0) x = r.right / 2;
        if (y < 0) y = r.bottom / 2;
        const WPARAM keys =
            ((modifiers & kShift) ? MK_SHIFT : 0) | ((modifiers & kControl) ? MK_CONTROL : 0);
        SetModifiers(modifiers);
        PostMessageW(hwnd, WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageW(hwnd, WM_LBUTTONUP, keys, MAKELPARAM(x, y));
        Pump();
        SetModifiers(kNone);
    }
    void Click(Role role) { Click(Control(role)); }

    // A left click where the form puts the control at the window's
    // density: the centre of its scaled geometry, on whatever window is
    // there.
    void ClickAtForm(Role role) {
        const PixelRect r = FormRect(*kMainForm.Find(role), form->CurrentDpi());
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        HWND hit = ChildWindowFromPointEx(form->Hwnd(), at, CWP_SKIPINVISIBLE);
        // A radio button lies over its group box: the topmost one there.
        if (HWND control = Control(role); hit != control) {
            POINT screen = at;
            ClientToScreen(form->Hwnd(), &screen);
            RECT c;
            GetWindowRect(control, &c);
            if (PtInRect(&c, screen)) hit = control;
        }
        ASSERT_EQ(hit, Control(role)) << ControlName(role) << " is not at its scaled place";
        MapWindowPoints(form->Hwnd(), hit, &at, 1);
        Click(hit, at.x, at.y);
    }

    void SetPage(std::wstring_view text) { SetWindowTextW(PageBox(), std::wstring(text).c_str()); }
    std::wstring PageText() { return TextOf(PageBox()); }

    std::wstring Cell(int column, int row) {
        std::wstring text;
        EXPECT_TRUE(SendMessageW(Grid(), NGM_GETCELL, MAKEWPARAM(column, row),
                                 reinterpret_cast<LPARAM>(&text)));
        return text;
    }
    Page Cells() {
        Page out;
        for (int row = 0; row < kPageRows; ++row) {
            for (int column = 0; column < kPageColumns; ++column) {
                out[row * kPageColumns + column] = Cell(column, row);
            }
        }
        return out;
    }
    bool IsChecked(Role radio) {
        return SendMessageW(Control(radio), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // Whole pages written to the grid; a command writes all of a page or
    // none of it.
    int Refills() const {
        EXPECT_EQ(cellWrites % kNamesPerPage, 0) << cellWrites << " cell writes";
        return cellWrites / kNamesPerPage;
    }

    std::unique_ptr<MainWindow> form;
    std::vector<std::wstring> boxes;
    int cellWrites = 0;
};

// The menu as it was shown, read while it is up, and the key that chose an
// item in it (0: closed without a choice).
struct SeenMenu {
    int opened = 0;
    std::vector<std::wstring> items;
    std::vector<bool> enabled;
    std::vector<bool> checked;
    wchar_t choose = 0;
    bool idleSeen = false;
    HMENU menu = nullptr;
    std::vector<RECT> itemRects;  // on the screen, read while it is up
};

// Counts a menu that opens and reads its items' texts and states into SEEN.
void ReadMenu(HMENU menu, SeenMenu* seen);

// Reads the grid's menu into a SeenMenu while it is up (a subclass of the
// main window).
LRESULT CALLBACK WatchMenu(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR data);

class GridMenu : public Window {
  protected:
    void SetUp() override {
        Window::SetUp();
        SetWindowSubclass(form->Hwnd(), WatchMenu, 2, reinterpret_cast<DWORD_PTR>(&menu));
    }
    void TearDown() override {
        RemoveWindowSubclass(form->Hwnd(), WatchMenu, 2);
        Window::TearDown();
    }
    void RightClick(int column, int row) {
        const POINT at = CellCentre(column, row);
        PostMessageW(Grid(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        PostMessageW(Grid(), WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        Pump();
    }
    // F10 comes as a system key.
    void ShiftF10() {
        SetModifiers(kShift);
        const UINT scan = MapVirtualKeyW(VK_F10, MAPVK_VK_TO_VSC);
        PostMessageW(GetFocus(), WM_SYSKEYDOWN, VK_F10, 1 | (scan << 16));
        PostMessageW(GetFocus(), WM_SYSKEYUP, VK_F10, 1 | (scan << 16) | (3u << 30));
        Pump();
        SetModifiers(kNone);
    }

    SeenMenu menu;
};

// The same windows in English: the form's sizes stay the Japanese ones,
// so each English text must fit them (or the rule that widens radios, LayOut).
template <typename Fixture>
class InEnglish : public Fixture {
  protected:
    void SetUp() override {
        language_.emplace(Language::English);
        Fixture::SetUp();
    }
    void TearDown() override {
        Fixture::TearDown();
        language_.reset();
    }

  private:
    std::optional<test::ScopedLanguage> language_;
};

class Shortlisting : public GridMenu {
  protected:
    void SetUp() override {
        GridMenu::SetUp();
        folder = NewTempFolder();
        path = folder / "shortlist.json";
        MakeShortlist({});
    }
    void TearDown() override {
        GridMenu::TearDown();  // the window first: it refers to the presenter
        presenter.reset();
        file.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void MakeShortlist(ShortlistStoreOptions options) {
        form->SetShortlist(nullptr);
        presenter.reset();
        file = std::make_unique<ShortlistStore>(path, std::move(options));
        presenter = std::make_unique<ShortlistPresenter>(*file);
        form->SetShortlist(presenter.get());
        form->SetWarningBox([this](HWND, const std::wstring& text) { warnings.push_back(text); });
    }

    // Selects cells (left, top) to (right, bottom) of the grid by mouse.
    void SelectCells(int left, int top, int right, int bottom) {
        Click(Grid(), CellCentre(left, top).x, CellCentre(left, top).y);
        Click(Grid(), CellCentre(right, bottom).x, CellCentre(right, bottom).y, kShift);
    }
    void KeepByKey() {
        SetFocus(Grid());
        Key('K', kControl);
    }
    ShortlistWindow& Open() {
        SetFocus(Grid());
        Key('L', kControl);
        EXPECT_NE(form->Shortlist(), nullptr);
        return *form->Shortlist();
    }
    HWND List() { return form->Shortlist()->List(); }
    int Rows() { return ListView_GetItemCount(List()); }
    std::wstring ListText(int row, ShortlistColumn column) {
        wchar_t text[256] = {};
        ListView_GetItemText(List(), row, ColumnIndex(column), text, 256);
        return text;
    }
    static int ColumnIndex(ShortlistColumn column) {
        for (int i = 0; i < int(std::size(kShortlistColumns)); ++i) {
            if (kShortlistColumns[i].column == column) return i;
        }
        return -1;
    }
    void ClickListCell(int row, ShortlistColumn column, bool twice = false) {
        RECT r{};
        ListView_GetSubItemRect(List(), row, ColumnIndex(column),
                                ColumnIndex(column) == 0 ? LVIR_LABEL : LVIR_BOUNDS, &r);
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        PostMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(List(), WM_LBUTTONUP, 0, at);
        if (twice) {
            PostMessageW(List(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            PostMessageW(List(), WM_LBUTTONUP, 0, at);
        }
        Pump();
    }
    // What the file on disk holds, read afresh.
    std::vector<ShortlistEntry> OnDisk() {
        ShortlistStore again(path);
        again.Load();
        return again.List().Entries();
    }

    std::filesystem::path folder, path;
    std::unique_ptr<ShortlistStore> file;
    std::unique_ptr<ShortlistPresenter> presenter;
    std::vector<std::wstring> warnings;
};

}  // namespace ludrin::win32::window_test
