// SPDX-License-Identifier: MIT
// The Win32 window driven through its messages, as the user drives it:
// clicks, keys and page text go in as window messages and are handled by the
// same dialog keyboard handling the application's message loop uses. The
// page-text grammar and the commands' rules are the engine's and the page
// commands' own tests; here each control and key is proven wired once.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/error.h"
#include "shortlist/shortlist_file.h"
#include "tests/support/expected_pages.h"
#include "tests/support/thread_rule.h"
#include "tests/support/window_cases.h"
#include "ui/core/dpi.h"
#include "ui/core/find_session.h"
#include "ui/core/form_description.h"
#include "ui/core/grid_actions.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/core/window_rules.h"
#include "ui/win32/application.h"
#include "ui/win32/dpi.h"
#include "ui/win32/find_panel.h"
#include "ui/win32/main_window.h"
#include "ui/win32/name_grid.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/shortlist_window.h"
#include "ui/win32/win32_text.h"

namespace ludrin::win32 {
namespace {

namespace testing_window = ludrin::testing_window;

constexpr TimeOfDay kNoon{12, 34, 56, 789};  // page 1149515519

// The density every case runs at: LUDRIN_TEST_DPI, which main() sets the
// display to, else the screen's as it is.
int RequestedDpi() {
    const wchar_t* value = _wgetenv(L"LUDRIN_TEST_DPI");
    return value ? _wtoi(value) : 0;
}

int ScreenDpi() {
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
}

Dpi TestDpi() {
    static const Dpi dpi(RequestedDpi() > 0 ? RequestedDpi() : ScreenDpi());
    return dpi;
}

// A control's place in the form's client area at `dpi`: the form's geometry
// scaled, radio buttons placed through their group box.
PixelRect FormRect(const ControlDesc& c, Dpi dpi = TestDpi()) {
    int left = c.left, top = c.top;
    for (const ControlDesc* parent = kMainForm.Find(c.parent); parent;
         parent = kMainForm.Find(parent->parent)) {
        left += parent->left;
        top += parent->top;
    }
    return dpi.Place(left, top, c.width, c.height);
}

// A window's rectangle in `parent`'s client area.
RECT RectIn(HWND hwnd, HWND parent) {
    RECT r;
    GetWindowRect(hwnd, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The size of `text` in the font the control shows.
SIZE TextSize(HWND control, std::wstring_view text) {
    SIZE size{};
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size;
}

std::wstring W(std::u16string_view text) {
    return ToWide(text);
}

std::wstring TextOf(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

using Page = std::array<std::wstring, kNamesPerPage>;

Page ExpectedPage(std::int32_t page, Gender gender) {
    const auto names = testing_pages::ExpectedPage(page, gender);
    Page out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = W(names[i]);
    return out;
}

// The centre of a cell in the grid's client area, its columns and rows as
// wide and high as the form's at the display's density.
POINT CellCentre(int column, int row, Dpi dpi = TestDpi()) {
    const int w = dpi.Scale(kMainForm.grid.ColumnPitch());
    const int h = dpi.Scale(kMainForm.grid.RowPitch());
    return {column * w + w / 2, row * h + h / 2};
}

// A readable name for a control in test output.
std::string ControlName(Role role) {
    return std::string(NameOf(role));
}

// What the grid holds as its selection; the fields start out impossible, so
// a grid that answers nothing is caught.
GridSelection SelectionOf(HWND grid) {
    GridSelection sel{-1, -1, -1, -1, -1, -1};
    EXPECT_TRUE(SendMessageW(grid, NGM_GETSELECTION, 0, reinterpret_cast<LPARAM>(&sel)));
    return sel;
}

void ExpectSelection(const GridSelection& actual, const GridSelection& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
    EXPECT_EQ(actual.column, expected.column);
    EXPECT_EQ(actual.row, expected.row);
}

// Puts `text` on the clipboard, or empties it when `text` is null.
void SetClipboardText(const std::wstring* text) {
    HGLOBAL memory = nullptr;
    if (text) {
        const SIZE_T bytes = (text->size() + 1) * sizeof(wchar_t);
        memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        ASSERT_NE(memory, nullptr);
        CopyMemory(GlobalLock(memory), text->c_str(), bytes);
        GlobalUnlock(memory);
    }
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (memory) {
        EXPECT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
    }
    CloseClipboard();
}

std::wstring Clipboard() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"<clipboard busy>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = p;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Counts the cell writes reaching the grid: 32 per refill.
LRESULT CALLBACK CountCellWrites(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR counter) {
    if (message == NGM_SETCELL) ++*reinterpret_cast<int*>(counter);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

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

// --- The form against its description ------------------------------------------------------------

std::wstring_view KindClass(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return L"Static";
        case ControlKind::Edit:
            return L"Edit";
        case ControlKind::Button:
        case ControlKind::GroupBox:
        case ControlKind::Radio:
            return L"Button";
        case ControlKind::Grid:
            return kNameGridClass;
    }
    return L"";
}

TEST_F(Window, IsBuiltAsItsFormDescription) {
    const FormDesc& desc = kMainForm;
    RECT client;
    GetClientRect(form->Hwnd(), &client);
    EXPECT_EQ(client.right, TestDpi().Scale(desc.clientWidth));
    EXPECT_EQ(client.bottom, TestDpi().Scale(desc.clientHeight));
    EXPECT_EQ(TextOf(form->Hwnd()), L"\u30EB\u30C9\u30EA\u30F3\uFF12");
    const LONG style = GetWindowLongW(form->Hwnd(), GWL_STYLE);
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, static_cast<LONG>(WS_OVERLAPPEDWINDOW));

    for (const ControlDesc& c : desc.controls) {
        SCOPED_TRACE(std::string(c.name));
        HWND hwnd = Control(c.role);
        ASSERT_NE(hwnd, nullptr);
        // Found by its id too, as another process finds it.
        EXPECT_EQ(GetDlgItem(form->Hwnd(), ControlId(c.role)), hwnd);
        EXPECT_EQ(ClassOf(hwnd), KindClass(c.kind));
        // Position in the form's client area: the form's geometry at the
        // display's density (the radio buttons through their group box).
        const RECT r = RectIn(hwnd, form->Hwnd());
        const PixelRect expected = FormRect(c);
        EXPECT_EQ(r.left, expected.left);
        EXPECT_EQ(r.top, expected.top);
        if (c.kind == ControlKind::Label) {
            // Labels may grow to fit their text in the fonts at hand.
            EXPECT_GE(r.right, expected.right);
            EXPECT_GE(r.bottom, expected.bottom);
        } else {
            EXPECT_EQ(r.right, expected.right);
            EXPECT_EQ(r.bottom, expected.bottom);
        }
        if (c.kind != ControlKind::Grid) {
            EXPECT_EQ(TextOf(hwnd), W(c.text));
        }

        // Every control shows the form's font.
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        EXPECT_EQ(font.lfHeight, -TestDpi().ScaleFont(desc.fontPixelHeight));
        EXPECT_EQ(std::wstring(font.lfFaceName), W(desc.fontFamily));

        // The hint as a tooltip, and none where there is no hint.
        std::wstring tip(1024, L'\0');
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = form->Hwnd();
        tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
        tool.lpszText = tip.data();
        const bool hasTool = SendMessageW(form->Tooltip(), TTM_GETTOOLINFOW, 0,
                                          reinterpret_cast<LPARAM>(&tool)) != 0;
        EXPECT_EQ(hasTool, !c.hint.empty());
        if (hasTool) {
            SendMessageW(form->Tooltip(), TTM_GETTEXTW, tip.size(),
                         reinterpret_cast<LPARAM>(&tool));
            EXPECT_EQ(std::wstring(tip.c_str()), W(c.hint));
        }
    }
}

// --- At the display's density --------------------------------------------------------------------

TEST_F(Window, IsLaidOutForTheDisplaysDensity) {
    if (RequestedDpi() > 0) {
        EXPECT_EQ(ScreenDpi(), RequestedDpi());
    }
    EXPECT_EQ(form->CurrentDpi(), TestDpi());
    EXPECT_EQ(DpiOfWindow(form->Hwnd()), TestDpi());
    // Hints in the system's hint font for this density, wrapping as wide.
    NONCLIENTMETRICSW metrics;
    ASSERT_TRUE(NonClientMetricsForDpi(metrics, TestDpi()));
    for (HWND tip : {form->Tooltip(), form->CellTooltip()}) {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(tip, WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        EXPECT_EQ(font.lfHeight, metrics.lfStatusFont.lfHeight);
        EXPECT_EQ(static_cast<int>(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0)),
                  TestDpi().Scale(400));
    }
}

// Every text measured in the font its control shows, against the room the
// control gives it: a button's inside its edges, a radio's beside its mark.
TEST_F(Window, EveryControlsTextFitsItsControl) {
    const Dpi dpi = TestDpi();
    const int edge = 2 * SystemMetricForDpi(SM_CXEDGE, dpi);
    for (const ControlDesc& c : kMainForm.controls) {
        SCOPED_TRACE(std::string(c.name));
        HWND hwnd = Control(c.role);
        RECT client;
        GetClientRect(hwnd, &client);
        const SIZE text = TextSize(hwnd, W(c.text));
        switch (c.kind) {
            case ControlKind::Label:
                EXPECT_LE(text.cx, client.right);
                EXPECT_LE(text.cy, client.bottom);
                break;
            case ControlKind::Button:
                // ランダマイズ is as wide as its button in these fonts, at 96
                // dpi too: the text inside the control, over its edges.
                EXPECT_LE(text.cx, client.right);
                EXPECT_LE(text.cy + 2 * edge, client.bottom);
                break;
            case ControlKind::Radio:
                EXPECT_LE(text.cx + SystemMetricForDpi(SM_CXMENUCHECK, dpi) + dpi.Scale(4),
                          client.right);
                EXPECT_LE(text.cy, client.bottom);
                break;
            case ControlKind::GroupBox:
                // The title sits in the frame's top edge, inset from its corner.
                EXPECT_LE(text.cx + 2 * dpi.Scale(8), client.right);
                break;
            case ControlKind::Edit:
                EXPECT_LE(TextSize(hwnd, L"-2147483648").cx, client.right);
                EXPECT_LE(TextSize(hwnd, L"0").cy, client.bottom);
                break;
            case ControlKind::Grid: {
                // A name below its inset, above its cell's line.
                const int inset = dpi.Scale(2);
                EXPECT_LE(inset + TextSize(hwnd, L"\u30B5\u30E6\u30E2\u30BD\u30F3").cy,
                          dpi.Scale(kMainForm.grid.RowPitch()) - 1);
                break;
            }
        }
    }
}

TEST_F(Window, AGenderClickedAtItsScaledPlaceRefillsTheGrid) {
    SetPage(L"12");
    ClickAtForm(Role::FemaleRadio);
    EXPECT_TRUE(IsChecked(Role::FemaleRadio));
    EXPECT_EQ(Cells(), ExpectedPage(12, Gender::Female));
    EXPECT_EQ(Refills(), 1);
}

// The system's message on a move to a monitor of another scale, with the
// window rectangle it suggests for the form's client area there.
void MoveToDpi(HWND hwnd, Dpi dpi, SIZE client) {
    RECT suggested{0, 0, client.cx, client.cy};
    AdjustWindowRectForDpi(suggested, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)),
                           static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)), dpi);
    RECT now;
    GetWindowRect(hwnd, &now);
    OffsetRect(&suggested, now.left - suggested.left, now.top - suggested.top);
    SendMessageW(hwnd, kDpiChangedMessage, MAKEWPARAM(dpi.Value(), dpi.Value()),
                 reinterpret_cast<LPARAM>(&suggested));
}

// Another scale than the test's, and one the desktop has room for.
Dpi OtherDpi() {
    return Dpi(TestDpi().Value() >= 192 ? 144 : TestDpi().Value() >= 144 ? 192 : 144);
}

TEST_F(Window, MovingToAMonitorOfAnotherScaleLaysItOutAgain) {
    for (const Dpi dpi : {OtherDpi(), TestDpi()}) {
        SCOPED_TRACE(dpi.Value());
        MoveToDpi(form->Hwnd(), dpi,
                  {dpi.Scale(kMainForm.clientWidth), dpi.Scale(kMainForm.clientHeight)});
        Pump();
        EXPECT_EQ(form->CurrentDpi(), dpi);
        for (const ControlDesc& c : kMainForm.controls) {
            SCOPED_TRACE(std::string(c.name));
            HWND hwnd = Control(c.role);
            const RECT r = RectIn(hwnd, form->Hwnd());
            const PixelRect expected = FormRect(c, dpi);
            EXPECT_EQ(r.left, expected.left);
            EXPECT_EQ(r.top, expected.top);
            if (c.kind != ControlKind::Label) {
                EXPECT_EQ(r.right, expected.right);
            }
            LOGFONTW font{};
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font,
                       &font);
            EXPECT_EQ(font.lfHeight, -dpi.ScaleFont(kMainForm.fontPixelHeight));
        }
        // The grid's cells and their hints' areas moved with it.
        const POINT at = CellCentre(2, 5, dpi);
        Click(Grid(), at.x, at.y);
        ExpectSelection(SelectionOf(Grid()), {2, 5, 2, 5, 2, 5});
        TTHITTESTINFOW hit{};
        hit.hwnd = Grid();
        hit.pt = at;
        hit.ti.cbSize = TTTOOLINFOW_V2_SIZE;
        ASSERT_TRUE(
            SendMessageW(form->CellTooltip(), TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
        EXPECT_EQ(hit.ti.uId, static_cast<UINT_PTR>(5 * kPageColumns + 2));
        // And the buttons still run their commands where the form puts them.
        SetPage(L"12");
        ClickAtForm(Role::NextPageButton);
        EXPECT_EQ(PageText(), L"13");
    }
}

TEST_F(Window, CarriesTheApplicationIcon) {
    // This program carries the application's icon resource too; the window
    // must show that one, not the system's default.
    const HICON app = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(LUDRIN_IDI_APP));
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(form->Hwnd(), GCLP_HICON)), app);
    EXPECT_NE(GetClassLongPtrW(form->Hwnd(), GCLP_HICONSM), 0);
}

TEST_F(Window, TooltipsFollowTheSharedTimingAndSwitchAtOnce) {
    HWND tip = form->Tooltip();
    int hints = 0;
    for (const ControlDesc& c : kMainForm.controls) hints += !c.hint.empty();
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), hints);  // one tool a hint
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), kToolTipWakeUpMs);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), kToolTipShowMs);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 0);
}

TEST_F(Window, StartsEmptyOnPageZeroMaleWithThePageBoxFocusedAndSelected) {
    for (const std::wstring& cell : Cells()) EXPECT_EQ(cell, L"");
    EXPECT_EQ(PageText(), L"0");
    EXPECT_TRUE(IsChecked(Role::MaleRadio));
    EXPECT_FALSE(IsChecked(Role::FemaleRadio));
    EXPECT_FALSE(IsChecked(Role::NoGenderRadio));
    EXPECT_EQ(GetFocus(), PageBox());
    DWORD start = 1, end = 0;
    SendMessageW(PageBox(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 1u);
    ExpectSelection(SelectionOf(Grid()), {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Refills(), 0);  // building the window ran no command
}

// --- Commands ------------------------------------------------------------------------------------

TEST_F(Window, TypingTwelveAndConfirmingShowsPageTwelve) {
    Type(L"12");  // replaces the selected "0"
    EXPECT_EQ(PageText(), L"12");
    Click(Role::ShowTypedPageButton);
    EXPECT_EQ(Cells(), ExpectedPage(12, Gender::Male));
}

TEST_F(Window, ConfirmingPageZeroShowsItsKnownFirstRow) {
    Click(Role::ShowTypedPageButton);
    for (int column = 0; column < kPageColumns; ++column) {
        EXPECT_EQ(Cell(column, 0), W(testing_pages::kPageZeroMaleFirstRow[column])) << column;
    }
}

// One row per button: the page-text grammar and the wrap are the page
// commands' own tests.
struct ButtonCase {
    Role button;
    const wchar_t* after;  // the page box, from "12"
    std::int32_t shown;
};

class Buttons : public Window, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(Buttons, RunTheirCommandOnceOnThePageBox) {
    const ButtonCase& c = GetParam();
    SetPage(L"12");
    ClickAtForm(c.button);
    EXPECT_EQ(PageText(), c.after);
    EXPECT_EQ(Cells(), ExpectedPage(c.shown, Gender::Male));
    EXPECT_EQ(Refills(), 1);
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Window, Buttons,
                         ::testing::Values(ButtonCase{Role::ShowTypedPageButton, L"12", 12},
                                           ButtonCase{Role::NextPageButton, L"13", 13},
                                           ButtonCase{Role::PreviousPageButton, L"11", 11},
                                           ButtonCase{Role::RandomPageButton, L"1149515519",
                                                      1149515519}),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) {
                             return std::string(NameOf(kMainForm.Find(info.param.button)->onClick));
                         });

TEST_F(Window, PageBoxHasNoLengthLimit) {
    // Pasted, as a long text arrives from the user: an edit control's
    // default limit, 30000 characters, stops pasting and typing, not text
    // the program sets. Digits after forty thousand spaces still read as a
    // page.
    const std::wstring text = std::wstring(40000, L' ') + L"7";
    SetClipboardText(&text);
    SetFocus(PageBox());
    SendMessageW(PageBox(), EM_SETSEL, 0, -1);
    Key('V', kControl);
    EXPECT_EQ(PageText().size(), text.size());
    Click(Role::ShowTypedPageButton);
    // Compared whole, but not printed whole.
    EXPECT_TRUE(PageText() == text) << "the page box holds " << PageText().size() << " characters";
    EXPECT_EQ(Cells(), ExpectedPage(7, Gender::Male));
    EXPECT_TRUE(boxes.empty());
}

// --- Keyboard ------------------------------------------------------------------------------------

// Space or Enter on a focused button clicks it; Enter and Escape in the page
// box do nothing (there is no default or cancel button), nor close the window.
struct KeyCase {
    const char* name;
    Role focus;
    UINT key;
    const wchar_t* after;  // the page box, from "7"
    int refills;
};

class Keys : public Window, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, OnAFocusedControl) {
    const KeyCase& c = GetParam();
    SetPage(L"7");
    SetFocus(Control(c.focus));
    Pump();
    Key(c.key);
    EXPECT_EQ(PageText(), c.after);
    EXPECT_EQ(Refills(), c.refills);
    EXPECT_TRUE(IsWindowVisible(form->Hwnd()));
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Window, Keys,
    ::testing::Values(KeyCase{"SpaceOnAButton", Role::NextPageButton, VK_SPACE, L"8", 1},
                      KeyCase{"EnterOnAButton", Role::PreviousPageButton, VK_RETURN, L"6", 1},
                      KeyCase{"EnterInThePageBox", Role::PageBox, VK_RETURN, L"7", 0},
                      KeyCase{"EscapeInThePageBox", Role::PageBox, VK_ESCAPE, L"7", 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(Window, TabRunsThroughTheControlsInOrderAndEntersTheGroupOnItsCheckedButton) {
    for (Role expected : testing_window::TabWalk(Role::MaleRadio)) {
        Key(VK_TAB);
        EXPECT_EQ(GetFocus(), Control(expected)) << "Tab to " << ControlName(expected);
    }
    // With another gender chosen, the group is entered on that one, from
    // both sides, and entering it chooses nothing.
    Click(Role::NoGenderRadio);
    ASSERT_EQ(Refills(), 1);
    const std::vector<Role> walk = testing_window::TabWalk(Role::NoGenderRadio);
    const auto at = std::find(walk.begin(), walk.end(), Role::NoGenderRadio);
    const Role before = *(at - 1), after = *(at + 1);
    SetFocus(Control(before));
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Control(Role::NoGenderRadio));
    SetFocus(Control(after));
    Key(VK_TAB, kShift);
    EXPECT_EQ(GetFocus(), Control(Role::NoGenderRadio));
    Key(VK_TAB, kShift);
    EXPECT_EQ(GetFocus(), Control(before));
    EXPECT_TRUE(IsChecked(Role::NoGenderRadio));
    EXPECT_EQ(Refills(), 1);
}

TEST_F(Window, TabIntoThePageBoxSelectsItsText) {
    SetPage(L"12345");
    SetFocus(Grid());
    Key(VK_TAB);
    ASSERT_EQ(GetFocus(), PageBox());
    DWORD start = 1, end = 0;
    SendMessageW(PageBox(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
}

// --- The gender group ----------------------------------------------------------------------------

// A gender's command runs only when its button becomes checked: one refill
// per click or arrow press that changes the gender, none otherwise.
struct RadioStep {
    enum Kind { ClickOn, ArrowKey, SpaceKey } kind;
    Role control;  // clicked, or focused before the key (None: the focus stays)
    UINT key;
    Role checked;  // afterwards
    Gender shown;  // the gender of the page shown afterwards
    int refills;   // in total so far
};

struct RadioCase {
    const char* name;
    std::vector<RadioStep> steps;
};

void PrintTo(const RadioCase& c, std::ostream* os) {
    *os << c.name;
}

class Radios : public Window, public ::testing::WithParamInterface<RadioCase> {};

TEST_P(Radios, RefillOnlyWhenTheCheckedButtonChanges) {
    SetPage(L"5");
    int step = 0;
    for (const RadioStep& s : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++step));
        if (s.kind == RadioStep::ClickOn) {
            Click(s.control);
        } else {
            if (s.control != Role::None) SetFocus(Control(s.control));
            Key(s.kind == RadioStep::SpaceKey ? VK_SPACE : s.key);
        }
        for (Role r : {Role::MaleRadio, Role::FemaleRadio, Role::NoGenderRadio}) {
            EXPECT_EQ(IsChecked(r), r == s.checked) << ControlName(r);
        }
        EXPECT_EQ(Refills(), s.refills);
        EXPECT_EQ(Cells(), s.refills > 0 ? ExpectedPage(5, s.shown) : Page{});
        if (s.kind == RadioStep::ArrowKey) {
            EXPECT_EQ(GetFocus(), Control(s.checked));
        }
    }
}

using S = RadioStep;
constexpr Role kMale = Role::MaleRadio, kFemale = Role::FemaleRadio,
               kNoGender = Role::NoGenderRadio;
INSTANTIATE_TEST_SUITE_P(
    Window, Radios,
    ::testing::Values(RadioCase{"ClickChecked", {{S::ClickOn, kMale, 0, kMale, Gender::Male, 0}}},
                      RadioCase{"ClickEachThenAgain",
                                {{S::ClickOn, kFemale, 0, kFemale, Gender::Female, 1},
                                 {S::ClickOn, kFemale, 0, kFemale, Gender::Female, 1},
                                 {S::ClickOn, kNoGender, 0, kNoGender, Gender::None, 2},
                                 {S::ClickOn, kMale, 0, kMale, Gender::Male, 3}}},
                      RadioCase{"SpaceOnChecked",
                                {{S::SpaceKey, kMale, 0, kMale, Gender::Male, 0}}}),
    [](const ::testing::TestParamInfo<RadioCase>& info) { return std::string(info.param.name); });

UINT KeyOf(testing_window::Arrow arrow) {
    switch (arrow) {
        case testing_window::Arrow::Left:
            return VK_LEFT;
        case testing_window::Arrow::Up:
            return VK_UP;
        case testing_window::Arrow::Right:
            return VK_RIGHT;
        case testing_window::Arrow::Down:
            return VK_DOWN;
    }
    return 0;
}

// An arrow key in the group checks the radio it moves to, round the group,
// and refills the grid in that gender.
class RadioArrows : public Window,
                    public ::testing::WithParamInterface<std::tuple<Role, testing_window::Arrow>> {
};

TEST_P(RadioArrows, CheckTheNextRadioRoundTheGroup) {
    const auto [from, arrow] = GetParam();
    const Role to = testing_window::RadioAfter(from, arrow);
    SetPage(L"5");
    Click(from);
    cellWrites = 0;
    SetFocus(Control(from));
    Key(KeyOf(arrow));
    for (Role r : testing_window::GenderRadios())
        EXPECT_EQ(IsChecked(r), r == to) << ControlName(r);
    EXPECT_EQ(GetFocus(), Control(to));
    EXPECT_EQ(Refills(), 1);
    EXPECT_EQ(Cells(), ExpectedPage(5, testing_window::GenderOf(to)));
}

INSTANTIATE_TEST_SUITE_P(
    Window, RadioArrows,
    ::testing::Combine(::testing::ValuesIn(testing_window::GenderRadios()),
                       ::testing::ValuesIn(testing_window::kArrows)),
    [](const ::testing::TestParamInfo<std::tuple<Role, testing_window::Arrow>>& info) {
        return ControlName(std::get<0>(info.param)) +
               testing_window::ArrowName(std::get<1>(info.param));
    });

// --- The grid ------------------------------------------------------------------------------------

// Selection by the shared gestures, and by a drag, and Ctrl+C copying the
// selected cells.
struct GridStep {
    testing_window::GridGesture gesture;
    bool drag = false;  // a drag from the current cell to the gesture's cell
};

struct GridCase {
    std::string name;
    std::vector<GridStep> steps;
    GridSelection selection;
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<GridCase> GridCases() {
    std::vector<GridCase> cases;
    for (const testing_window::SelectionCase& c : testing_window::SelectionCases()) {
        GridCase g{c.name, {}, {}};
        for (const testing_window::GridGesture& gesture : c.gestures) g.steps.push_back({gesture});
        g.selection = {c.selected.left,   c.selected.top, c.selected.right,
                       c.selected.bottom, c.anchorColumn, c.anchorRow};
        cases.push_back(g);
    }
    // This grid's own: it starts with its first cell current, and follows a
    // drag that the pointer ends outside the cell it began in.
    cases.push_back({"FirstCell", {}, {0, 0, 0, 0, 0, 0}});
    cases.push_back({"Drag",
                     {{testing_window::ClickOn(0, 7)}, {testing_window::ClickOn(3, 6), true}},
                     {0, 6, 3, 7, 0, 7}});
    return cases;
}

class GridSelect : public Window, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridSelect, SelectsAndCopies) {
    const GridCase& c = GetParam();
    Click(Role::ShowTypedPageButton);
    HWND grid = Grid();
    auto centre = [&](int column, int row) {
        const POINT at = CellCentre(column, row);
        return MAKELPARAM(at.x, at.y);
    };
    using G = testing_window::GridGesture;
    for (const GridStep& step : c.steps) {
        const G& s = step.gesture;
        const LPARAM at = centre(s.column, s.row);
        if (step.drag) {
            const GridSelection from = SelectionOf(grid);
            PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, centre(from.column, from.row));
            PostMessageW(grid, WM_MOUSEMOVE, MK_LBUTTON, at);
            PostMessageW(grid, WM_LBUTTONUP, 0, at);
            Pump();
            continue;
        }
        switch (s.kind) {
            case G::Click:
                Click(grid, LOWORD(at), HIWORD(at));
                break;
            case G::ShiftClick:
                Click(grid, LOWORD(at), HIWORD(at), kShift);
                break;
            case G::ControlClick:
                Click(grid, LOWORD(at), HIWORD(at), kControl);
                break;
            case G::Key:
                SetFocus(grid);
                Key(KeyOf(s.arrow));
                break;
            case G::ShiftKey:
                SetFocus(grid);
                Key(KeyOf(s.arrow), kShift);
                break;
        }
    }
    ExpectSelection(SelectionOf(grid), c.selection);

    SetClipboardText(nullptr);
    SetFocus(grid);
    Key('C', kControl);
    const Page cells = ExpectedPage(0, Gender::Male);
    const GridSelection& s = c.selection;
    EXPECT_EQ(Clipboard(),
              ToWide(SelectionText(
                  {s.left, s.top, s.right, s.bottom},
                  [&](int column, int row) { return FromWide(cells[row * kPageColumns + column]); },
                  u"\r\n")));
    // The grid cannot be typed into.
    Type(L"x");
    EXPECT_EQ(Cells(), cells);
}

INSTANTIATE_TEST_SUITE_P(Window, GridSelect, ::testing::ValuesIn(GridCases()),
                         [](const ::testing::TestParamInfo<GridCase>& info) {
                             return info.param.name;
                         });

// A drawing of the grid: cell text 2 pixels in from the corner and clipped to
// its cell, 1-pixel lines, the current cell in selection colours.
class GridPicture {
  public:
    explicit GridPicture(HWND grid) {
        GetClientRect(grid, &size_);
        HDC screen = GetDC(grid);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, size_.right, size_.bottom);
        ReleaseDC(grid, screen);
        old_ = SelectObject(dc_, bitmap_);
        SendMessageW(grid, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
    }
    ~GridPicture() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    // Whether every pixel of [left, right) x [top, bottom) has this colour.
    bool All(int left, int top, int right, int bottom, COLORREF colour) const {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (At(x, y) != colour) return false;
            }
        }
        return true;
    }

  private:
    RECT size_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

TEST_F(Window, GridDrawsTextInsetAndClippedWithLinesAndTheCurrentCellSelected) {
    HWND grid = Grid();
    // Far wider than its cell: the last column of the second row, so what
    // is not clipped would spill past the last line.
    SendMessageW(grid, NGM_SETCELL, MAKEWPARAM(3, 1),
                 reinterpret_cast<LPARAM>(L"\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37"
                                          L"\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37"));
    SetFocus(PageBox());  // no focus rectangle in the grid
    GridPicture picture(grid);
    const int w = TestDpi().Scale(kMainForm.grid.ColumnPitch());
    const int h = TestDpi().Scale(kMainForm.grid.RowPitch());
    const int inset = TestDpi().Scale(2);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF line = GetSysColor(COLOR_BTNFACE);

    // The current cell, empty, in the selection colour; then its lines.
    EXPECT_TRUE(picture.All(0, 0, w - 1, h - 1, GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_TRUE(picture.All(w - 1, 0, w, 4 * h, line));
    EXPECT_TRUE(picture.All(0, h - 1, 4 * w, h, line));

    // The long text: nothing in the margin (2 pixels at 96 dpi), something
    // inside, and nothing beyond the cell's right edge.
    const int left = 3 * w, top = h;
    RECT client;
    GetClientRect(grid, &client);
    ASSERT_GT(client.right, 4 * w);
    ASSERT_GE(client.bottom, 8 * h);
    EXPECT_TRUE(picture.All(left, top, left + inset, top + h - 1, window));
    EXPECT_TRUE(picture.All(left, top, left + w - 1, top + inset, window));
    EXPECT_FALSE(picture.All(left + inset, top + inset, left + w - 1, top + h - 1, window));
    EXPECT_TRUE(picture.All(left + w - 1, top, left + w, top + h, line));
    EXPECT_TRUE(picture.All(4 * w, 0, client.right, client.bottom, window));
}

// A cell marked by a find: tinted, and its text in bold, so the mark shows
// without its colour too.
TEST_F(Window, GridDrawsMarkedCellsTintedAndBold) {
    HWND grid = Grid();
    const wchar_t* name = L"\u30B5\u30E6\u30E2\u30BD\u30F3";
    for (const int column : {1, 2}) {
        SendMessageW(grid, NGM_SETCELL, MAKEWPARAM(column, 2), reinterpret_cast<LPARAM>(name));
    }
    EXPECT_TRUE(SendMessageW(grid, NGM_SETMARK, MAKEWPARAM(2, 2), TRUE));
    EXPECT_FALSE(SendMessageW(grid, NGM_SETMARK, MAKEWPARAM(4, 0), TRUE));  // outside
    EXPECT_TRUE(SendMessageW(grid, NGM_GETMARK, MAKEWPARAM(2, 2), 0));
    EXPECT_FALSE(SendMessageW(grid, NGM_GETMARK, MAKEWPARAM(1, 2), 0));
    SetFocus(PageBox());
    GridPicture picture(grid);
    const int w = TestDpi().Scale(kMainForm.grid.ColumnPitch());
    const int h = TestDpi().Scale(kMainForm.grid.RowPitch());
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF tint = picture.At(2 * w, 2 * h);
    EXPECT_NE(tint, window);
    EXPECT_NE(tint, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(picture.At(w, 2 * h), window);
    // The same name, more ink in bold.
    const auto ink = [&](int column, COLORREF background) {
        int n = 0;
        for (int y = 2 * h; y < 3 * h - 1; ++y) {
            for (int x = column * w; x < (column + 1) * w - 1; ++x)
                n += picture.At(x, y) != background;
        }
        return n;
    };
    EXPECT_GT(ink(1, window), 0);
    EXPECT_GT(ink(2, tint), ink(1, window));
}

// --- Cell hints ----------------------------------------------------------------------------------

std::wstring CellTip(HWND tip, HWND grid, int column, int row) {
    std::wstring text(1024, L'\0');
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = grid;
    tool.uId = static_cast<UINT_PTR>(row * kPageColumns + column);
    tool.lpszText = text.data();
    SendMessageW(tip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    return text.c_str();
}

TEST_F(Window, CellHintsGiveTheReadingAndAddressOfTheCellUnderThePointer) {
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
    const auto names = testing_pages::ExpectedPage(12, Gender::Female);
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.column) + ":" + std::to_string(c.row));
        // The tool under the cell's centre is that cell's, with its hint.
        TTHITTESTINFOW hit{};
        hit.hwnd = Grid();
        hit.pt = CellCentre(c.column, c.row);
        hit.ti.cbSize = TTTOOLINFOW_V2_SIZE;
        ASSERT_TRUE(SendMessageW(tip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)));
        EXPECT_EQ(hit.ti.uId, static_cast<UINT_PTR>(c.row * kPageColumns + c.column));
        EXPECT_EQ(CellTip(tip, Grid(), c.column, c.row),
                  W(CellHint(names[c.row * kPageColumns + c.column], {12, c.column, c.row})));
    }
    // The hint as the user reads it.
    SetPage(L"0");
    Click(Role::MaleRadio);
    EXPECT_EQ(CellTip(tip, Grid(), 1, 0), L"Sayumoson \u2014 0:B1");
}

// --- The grid's context menu and its keys -------------------------------------------------------

// The menu as it was shown, read while it is up, and the key that chose an
// item in it (0: closed without a choice).
struct SeenMenu {
    int opened = 0;
    std::vector<std::wstring> items;
    std::vector<bool> enabled;
    wchar_t choose = 0;
    bool idleSeen = false;
    HMENU menu = nullptr;
    std::vector<RECT> itemRects;  // on the screen, read while it is up
};

LRESULT CALLBACK WatchMenu(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR data) {
    auto* seen = reinterpret_cast<SeenMenu*>(data);
    if (message == WM_INITMENUPOPUP) {
        HMENU menu = reinterpret_cast<HMENU>(wParam);
        ++seen->opened;
        seen->idleSeen = false;
        seen->menu = menu;
        seen->items.clear();
        seen->enabled.clear();
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[128] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            seen->items.push_back(text);
            seen->enabled.push_back(
                !(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED));
        }
    } else if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !seen->idleSeen) {
        // The menu is up and waiting for the user: type its access key, or
        // close it.
        seen->idleSeen = true;
        seen->itemRects.clear();
        for (int i = 0; seen->menu && i < GetMenuItemCount(seen->menu); ++i) {
            RECT r{};
            GetMenuItemRect(nullptr, seen->menu, static_cast<UINT>(i), &r);
            seen->itemRects.push_back(r);
        }
        if (seen->choose) {
            PostMessageW(hwnd, WM_CHAR, seen->choose, 1);
        } else {
            EndMenu();
        }
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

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

struct MenuOpenCase {
    const char* name;
    enum { Mouse, AppsKey, ShiftF10 } how;
    GridSelection after;  // the right click moves to its cell
};

class GridMenuOpens : public GridMenu, public ::testing::WithParamInterface<MenuOpenCase> {};

TEST_P(GridMenuOpens, WithItsJapaneseItemsAndKeys) {
    const MenuOpenCase& c = GetParam();
    Click(Role::ShowTypedPageButton);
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
        L"\u691C\u7D22(&F)\tCtrl+F"};
    EXPECT_EQ(menu.items, items);
    // No shortlist given: keeping and opening it are greyed.
    EXPECT_EQ(menu.enabled, (std::vector<bool>{true, true, true, false, false, true}));
    // Each item as high and as wide as its text in the menu font at the
    // display's density.
    NONCLIENTMETRICSW metrics;
    ASSERT_TRUE(NonClientMetricsForDpi(metrics, TestDpi()));
    HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    ASSERT_EQ(menu.itemRects.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::wstring label = items[i].substr(0, items[i].find(L'\t'));
        SIZE text{};
        GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &text);
        EXPECT_GE(menu.itemRects[i].bottom - menu.itemRects[i].top, text.cy) << i;
        EXPECT_GE(menu.itemRects[i].right - menu.itemRects[i].left, text.cx) << i;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    ExpectSelection(SelectionOf(Grid()), c.after);
    EXPECT_EQ(Refills(), 1);
}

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
    RightClick(1, 1);
    EXPECT_EQ(menu.opened, 1);
    ExpectSelection(SelectionOf(Grid()), {0, 0, 2, 2, 0, 0});
}

// --- The shortlist -------------------------------------------------------------------------------

std::filesystem::path NewTempFolder() {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    static int counter = 0;
    std::filesystem::path folder =
        std::filesystem::path(base) / (L"ludrin-win32-" + std::to_wstring(GetCurrentProcessId()) +
                                       L"-" + std::to_wstring(++counter));
    std::filesystem::create_directories(folder);
    return folder;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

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
    void MakeShortlist(ShortlistFileOptions options) {
        form->SetShortlist(nullptr);
        presenter.reset();
        file = std::make_unique<ShortlistFile>(path, std::move(options));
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
        ShortlistFile again(path);
        again.Load();
        return again.List().Entries();
    }

    std::filesystem::path folder, path;
    std::unique_ptr<ShortlistFile> file;
    std::unique_ptr<ShortlistPresenter> presenter;
    std::vector<std::wstring> warnings;
};

TEST_F(Shortlisting, IsReadOnFirstUseOnlyAndABrokenFileIsToldOnce) {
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
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(Rows(), 1);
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
    std::vector<int> widths;
    for (int i = 0; i < int(std::size(kShortlistColumns)); ++i) {
        widths.push_back(ListView_GetColumnWidth(List(), i));
    }
    MoveToDpi(window.Hwnd(), other, {other.Scale(600), other.Scale(320)});
    Pump();
    EXPECT_EQ(window.CurrentDpi(), other);
    for (int i = 0; i < int(std::size(kShortlistColumns)); ++i) {
        EXPECT_EQ(ListView_GetColumnWidth(List(), i), other.Rescale(widths[i], dpi)) << i;
    }
    RECT button;
    GetClientRect(window.Button(ShortlistAction::Remove), &button);
    EXPECT_EQ(button.bottom, other.Scale(25));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(List(), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -other.ScaleFont(kMainForm.fontPixelHeight));
}

TEST_F(Shortlisting, KeepingTheSelectionAddsEachNameOnce) {
    SetPage(L"0");
    Click(Role::ShowTypedPageButton);
    SelectCells(1, 0, 2, 1);
    KeepByKey();
    Open();
    ASSERT_EQ(Rows(), 4);
    const auto names = testing_pages::ExpectedPage(0, Gender::Male);
    // Row by row, as the grid reads.
    const std::wstring addresses[] = {L"0:B1", L"0:C1", L"0:B2", L"0:C2"};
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
    ClickListCell(1, ShortlistColumn::Used);
    SetFocus(List());
    Key(VK_SPACE);
    EXPECT_EQ(ListText(1, ShortlistColumn::Used), L"");

    const std::vector<ShortlistEntry> disk = OnDisk();
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_EQ(disk[0].note, "");
    EXPECT_TRUE(disk[0].used);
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
    SetPage(L"5");
    Click(Role::MaleRadio);
    Click(Grid(), CellCentre(0, 0).x, CellCentre(0, 0).y);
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
    PostMessageW(window.Hwnd(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindowVisible(window.Hwnd()));
    {
        // Another program keeps a name meanwhile.
        ShortlistFile other(path);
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
    ShortlistFileOptions options;
    options.fault = [](ShortlistWriteStep step) {
        return step == ShortlistWriteStep::CreateTemp
                   ? std::make_error_code(std::errc::permission_denied)
                   : std::error_code();
    };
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
    int offered = -1;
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

INSTANTIATE_TEST_SUITE_P(Window, Exports, ::testing::Range(0, int(std::size(kExportChoices))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const std::u16string_view s = kExportChoices[info.param].suffix;
                             return std::string(s.begin(), s.end());
                         });

TEST_F(Shortlisting, AnExportThatCannotBeWrittenIsTold) {
    Click(Role::ShowTypedPageButton);
    SelectCells(0, 0, 0, 0);
    KeepByKey();
    ShortlistWindow& window = Open();
    const std::filesystem::path target = folder / "missing" / "out.csv";
    window.SetExportChooser([&](HWND, int) -> std::optional<ExportTarget> {
        return ExportTarget{target, 2};
    });
    Click(window.Button(ShortlistAction::Export));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(target.wstring()), std::wstring::npos) << "names the file";
    EXPECT_FALSE(std::filesystem::exists(target));
}

// --- The grid's actions, by menu and by key ------------------------------------------------------

struct ActionCase {
    const char* name;
    wchar_t access;  // the menu item's access key
    UINT key;        // with Ctrl
    bool shift;
};

class GridActions : public Shortlisting,
                    public ::testing::WithParamInterface<std::tuple<ActionCase, bool>> {};

TEST_P(GridActions, RunFromTheMenuAndFromTheirKeys) {
    const auto& [c, byMenu] = GetParam();
    Click(Role::ShowTypedPageButton);
    SelectCells(1, 0, 2, 1);
    SetClipboardText(nullptr);
    if (byMenu) {
        menu.choose = c.access;
        Key(VK_APPS);
        ASSERT_EQ(menu.opened, 1);
    } else {
        SetFocus(Grid());
        Key(c.key, c.shift ? kShift | kControl : kControl);
    }
    const Page cells = ExpectedPage(0, Gender::Male);
    const auto cell = [&](int column, int row) {
        return FromWide(cells[row * kPageColumns + column]);
    };
    const std::string action = c.name;
    if (action == "Copy") {
        EXPECT_EQ(Clipboard(), W(CopyText({1, 0, 2, 1}, cell, u"\r\n", false)));
    } else if (action == "CopyWithReading") {
        const std::wstring first = L"\u30B5\u30E6\u30E2\u30BD\u30F3 (Sayumoson)";
        EXPECT_EQ(Clipboard().substr(0, first.size() + 1), first + L"\t");
        EXPECT_NE(Clipboard().find(L"\r\n"), std::wstring::npos);
        EXPECT_EQ(Clipboard(), W(CopyText({1, 0, 2, 1}, cell, u"\r\n", true)));
    } else if (action == "SelectAll") {
        ExpectSelection(SelectionOf(Grid()), {0, 0, 3, 7, 0, 0});
    } else if (action == "Keep") {
        EXPECT_EQ(presenter->RowCount(), 4u);
        EXPECT_EQ(form->Shortlist(), nullptr);  // kept without opening the window
    } else if (action == "OpenShortlist") {
        ASSERT_NE(form->Shortlist(), nullptr);
        EXPECT_TRUE(IsWindowVisible(form->Shortlist()->Hwnd()));
    } else if (action == "Find") {
        ASSERT_NE(form->Find(), nullptr);
        EXPECT_TRUE(IsWindowVisible(form->Find()->Hwnd()));
        EXPECT_EQ(GetFocus(), form->Find()->Control(kFindTextId));
    }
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

INSTANTIATE_TEST_SUITE_P(
    Window, GridActions,
    ::testing::Combine(::testing::Values(ActionCase{"Copy", L'c', 'C', false},
                                         ActionCase{"CopyWithReading", L'r', 'C', true},
                                         ActionCase{"SelectAll", L'a', 'A', false},
                                         ActionCase{"Keep", L'k', 'K', false},
                                         ActionCase{"OpenShortlist", L'l', 'L', false},
                                         ActionCase{"Find", L'f', 'F', false}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<ActionCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "ByMenu" : "ByKey");
    });

// --- The find panel ------------------------------------------------------------------------------

// The marks the grid holds, row by row.
std::array<bool, kNamesPerPage> GridMarks(HWND grid) {
    std::array<bool, kNamesPerPage> marks{};
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) {
            marks[row * kPageColumns + column] =
                SendMessageW(grid, NGM_GETMARK, MAKEWPARAM(column, row), 0) != 0;
        }
    }
    return marks;
}

int Count(const std::array<bool, kNamesPerPage>& marks) {
    return static_cast<int>(std::count(marks.begin(), marks.end(), true));
}

std::vector<std::wstring> ListItems(HWND list) {
    std::vector<std::wstring> items;
    const int n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1,
                          L'\0');
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        items.push_back(text.c_str());
    }
    return items;
}

// The status line's name changes, as a screen reader hears of them.
std::vector<HWND> g_nameChanges;

void CALLBACK NameChanged(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                          DWORD) {
    if (event == EVENT_OBJECT_NAMECHANGE && object == OBJID_CLIENT && child == CHILDID_SELF) {
        g_nameChanges.push_back(hwnd);
    }
}

class Finding : public Shortlisting {
  protected:
    FindPanel& OpenPanel() {
        SetFocus(PageBox());
        Key('F', kControl);
        EXPECT_NE(form->Find(), nullptr);
        return *form->Find();
    }
    HWND Panel(int id) { return form->Find()->Control(id); }
    std::wstring Status() { return TextOf(Panel(kFindStatusId)); }
    bool Busy() { return form->Find()->Session().Busy(); }
    // The answer from the search thread, however long it takes to come.
    void AwaitAnswer() {
        for (int i = 0; i < 3000 && Busy(); ++i) {
            Sleep(10);
            Pump();
        }
        ASSERT_FALSE(Busy()) << "no answer";
    }
    // A question typed into the panel and asked with Enter.
    void Ask(std::wstring_view text, unsigned modifiers = kNone) {
        SetFocus(Panel(kFindTextId));
        SendMessageW(Panel(kFindTextId), EM_SETSEL, 0, -1);
        Type(text);
        Key(VK_RETURN, modifiers);
        AwaitAnswer();
    }
    void ChooseKind(FindKind kind) {
        for (std::size_t i = 0; i < std::size(kFindKinds); ++i) {
            if (kFindKinds[i].kind == kind) Click(Panel(kFindKindFirstId + int(i)));
        }
    }
    std::int32_t ShownPageNumber() { return std::stoi(PageText()); }
    // The marks on the grid and in the cells' hints are the matches of the
    // page shown.
    void ExpectMarks(const NameMatcher& matcher, std::int32_t page) {
        const auto expected = matcher.MatchPage(page);
        EXPECT_EQ(GridMarks(Grid()), expected) << page;
        const std::wstring suffix = W(find_text::kMarkedCell);
        for (int i = 0; i < kNamesPerPage; ++i) {
            const std::wstring tip =
                CellTip(form->CellTooltip(), Grid(), i % kPageColumns, i / kPageColumns);
            const bool said = tip.size() > suffix.size() &&
                              tip.compare(tip.size() - suffix.size(), suffix.size(), suffix) == 0;
            EXPECT_EQ(said, bool(expected[i])) << i << ": " << FromWide(tip).size();
        }
    }
};

struct OpenCase {
    const char* name;
    Role focus;   // where Ctrl+F is pressed
    bool byMenu;  // the grid's menu instead
};

class FindOpens : public Finding, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(FindOpens, WithTheFocusInItsTextBoxAndItsTextSelected) {
    const OpenCase& c = GetParam();
    Click(Role::ShowTypedPageButton);
    const auto open = [&] {
        if (c.byMenu) {
            menu.choose = L'f';
            SetFocus(Grid());
            Key(VK_APPS);
        } else {
            SetFocus(Control(c.focus));
            Key('F', kControl);
        }
    };
    open();
    ASSERT_NE(form->Find(), nullptr);
    HWND panel = form->Find()->Hwnd();
    EXPECT_TRUE(IsWindowVisible(panel));
    EXPECT_EQ(TextOf(panel), W(find_text::kTitle));
    EXPECT_EQ(GetWindow(panel, GW_OWNER), form->Hwnd());
    EXPECT_EQ(GetFocus(), Panel(kFindTextId));
    // Beside the main window, not over its grid, where the screen has room.
    RECT main, beside, work;
    GetWindowRect(form->Hwnd(), &main);
    GetWindowRect(panel, &beside);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    if ((main.right - main.left) + (beside.right - beside.left) <= work.right - work.left) {
        RECT grid = RectIn(Grid(), nullptr), overlap;
        EXPECT_FALSE(IntersectRect(&overlap, &grid, &beside));
    }
    // Closed by Esc and opened again: the text typed before is selected.
    Type(L"\u30B5");
    Key(VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(panel));
    open();
    EXPECT_TRUE(IsWindowVisible(panel));
    EXPECT_EQ(GetFocus(), Panel(kFindTextId));
    DWORD from = 9, to = 9;
    SendMessageW(Panel(kFindTextId), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                 reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 1u);
    EXPECT_EQ(Refills(), 1);  // opening it shows no page
}

INSTANTIATE_TEST_SUITE_P(Window, FindOpens,
                         ::testing::Values(OpenCase{"CtrlFInPageBox", Role::PageBox, false},
                                           OpenCase{"CtrlFOnGrid", Role::NameGrid, false},
                                           OpenCase{"CtrlFOnButton", Role::NextPageButton, false},
                                           OpenCase{"GridMenu", Role::NameGrid, true}),
                         [](const ::testing::TestParamInfo<OpenCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Finding, PanelHasItsTextsInTabOrderAndEnablesByKind) {
    OpenPanel();
    HWND panel = form->Find()->Hwnd();
    const std::pair<int, std::u16string_view> texts[] = {
        {kFindKindFirstId + 0, kFindKinds[0].text}, {kFindKindFirstId + 1, kFindKinds[1].text},
        {kFindKindFirstId + 2, kFindKinds[2].text}, {kFindKindFirstId + 3, kFindKinds[3].text},
        {kFindPreviousId, find_text::kPrevious},    {kFindNextId, find_text::kNext},
        {kFindWhereId, find_text::kWhere},          {kFindClearId, find_text::kClear},
        {kFindCloseId, find_text::kClose},
    };
    for (const auto& [id, text] : texts) {
        SCOPED_TRACE(id);
        HWND control = Panel(id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(TextOf(control), W(text));
        // The whole text fits, in the panel's font at the display's density.
        std::wstring shown = W(text);
        shown.erase(std::remove(shown.begin(), shown.end(), L'&'), shown.end());
        RECT r;
        GetClientRect(control, &r);
        const int mark = id < kFindPreviousId ? GetSystemMetrics(SM_CXMENUCHECK) : 0;
        EXPECT_LE(TextSize(control, shown).cx + mark, r.right) << FromWide(shown).size();
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        EXPECT_EQ(font.lfHeight, -TestDpi().ScaleFont(kMainForm.fontPixelHeight));
    }
    // 0 is no bound, then 1 to the limit.
    for (const int id : {kFindMoraeFromId, kFindMoraeToId}) {
        ASSERT_EQ(SendMessageW(Panel(id), CB_GETCOUNT, 0, 0), kFindMoraeLimit + 1);
        wchar_t text[32] = {};
        SendMessageW(Panel(id), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(std::wstring(text), W(find_text::kMoraeAny));
        SendMessageW(Panel(id), CB_GETLBTEXT, kFindMoraeLimit, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(std::wstring(text), std::to_wstring(kFindMoraeLimit));
        EXPECT_EQ(SendMessageW(Panel(id), CB_GETCURSEL, 0, 0), 0);
    }
    // The empty text box says what to type.
    wchar_t cue[128] = {};
    SendMessageW(Panel(kFindTextId), EM_GETCUEBANNER, reinterpret_cast<WPARAM>(cue), 128);
    EXPECT_EQ(std::wstring(cue), W(find_text::kTextHint));
    // 前方一致 first and checked.
    EXPECT_EQ(SendMessageW(Panel(kFindKindFirstId), BM_GETCHECK, 0, 0), BST_CHECKED);

    // Per kind: 完全一致 asks over every page, the others page by page.
    for (std::size_t k : {3u, 1u, 0u}) {
        SCOPED_TRACE(k);
        Click(Panel(kFindKindFirstId + int(k)));
        const bool exactly = kFindKinds[k].kind == FindKind::Exactly;
        for (const int id : {kFindMoraeFromId, kFindMoraeToId, kFindPreviousId, kFindNextId}) {
            EXPECT_EQ(IsWindowEnabled(Panel(id)) != 0, !exactly) << id;
        }
        EXPECT_EQ(IsWindowEnabled(Panel(kFindWhereId)) != 0, exactly);
    }

    // Tab from the text box through every enabled control and back, entering
    // the kinds on the checked one.
    const int walk[] = {kFindKindFirstId, kFindMoraeFromId, kFindMoraeToId,
                        kFindPreviousId,  kFindNextId,      kFindClearId,
                        kFindCloseId,     kFindAddressesId, kFindTextId};
    SetFocus(Panel(kFindTextId));
    for (const int id : walk) {
        Key(VK_TAB);
        EXPECT_EQ(GetFocus(), Panel(id)) << id;
    }
    for (auto it = std::rbegin(walk) + 1; it != std::rend(walk); ++it) {
        Key(VK_TAB, kShift);
        EXPECT_EQ(GetFocus(), Panel(*it)) << *it;
    }
    EXPECT_TRUE(IsWindowVisible(panel));
}

TEST_F(Finding, PanelIsLaidOutAgainOnAMonitorOfAnotherScale) {
    FindPanel& panel = OpenPanel();
    RECT client;
    GetClientRect(panel.Hwnd(), &client);
    const RECT text = RectIn(Panel(kFindTextId), panel.Hwnd());
    const RECT list = RectIn(Panel(kFindAddressesId), panel.Hwnd());
    for (const Dpi dpi : {OtherDpi(), TestDpi()}) {
        SCOPED_TRACE(dpi.Value());
        MoveToDpi(panel.Hwnd(), dpi,
                  {dpi.Rescale(client.right, TestDpi()), dpi.Rescale(client.bottom, TestDpi())});
        Pump();
        EXPECT_EQ(panel.CurrentDpi(), dpi);
        for (const auto& [id, was] : {std::pair{kFindTextId, text}, {kFindAddressesId, list}}) {
            const RECT r = RectIn(Panel(id), panel.Hwnd());
            EXPECT_NEAR(r.left, dpi.Rescale(was.left, TestDpi()), 1) << id;
            EXPECT_NEAR(r.right, dpi.Rescale(was.right, TestDpi()), 1) << id;
            EXPECT_NEAR(r.bottom, dpi.Rescale(was.bottom, TestDpi()), 1) << id;
        }
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Panel(kFindNextId), WM_GETFONT, 0, 0)),
                   sizeof font, &font);
        EXPECT_EQ(font.lfHeight, -dpi.ScaleFont(kMainForm.fontPixelHeight));
    }
}

// The cases below ask questions that the panel's search thread answers:
// left out where threads are unreliable (tests/support/thread_rule.h).
class FindingThreaded : public Finding {};

TEST_F(FindingThreaded, EnterFindsTheNextPageWithAMatchAndMarksItShiftEnterGoesBack) {
    Click(Role::ShowTypedPageButton);
    OpenPanel();
    const NameMatcher matcher(Gender::Male, NamePattern{u"\u30B5"});
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, NameChanged,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    g_nameChanges.clear();

    Ask(L"\u30B5");
    const auto found = matcher.FindPage(0, true);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(ShownPageNumber(), *found);
    EXPECT_EQ(Cells(), ExpectedPage(*found, Gender::Male));
    ExpectMarks(matcher, *found);
    const int n = Count(matcher.MatchPage(*found));
    ASSERT_GT(n, 0);
    EXPECT_EQ(Status(), W(MatchCountText(n)));
    // The status line is told to a screen reader as it changes.
    UnhookWinEvent(hook);
    Pump();
    EXPECT_NE(std::find(g_nameChanges.begin(), g_nameChanges.end(), Panel(kFindStatusId)),
              g_nameChanges.end());

    // Back with Shift+Enter, on with F3 from the main window, back with Shift+F3.
    const std::int32_t back = *matcher.FindPage(*found, false);
    Key(VK_RETURN, kShift);
    AwaitAnswer();
    EXPECT_EQ(ShownPageNumber(), back);
    ExpectMarks(matcher, back);
    SetFocus(Grid());
    Key(VK_F3);
    AwaitAnswer();
    EXPECT_EQ(ShownPageNumber(), *matcher.FindPage(back, true));
    Key(VK_F3, kShift);
    AwaitAnswer();
    EXPECT_EQ(ShownPageNumber(), back);
    EXPECT_EQ(GetFocus(), Grid());  // F3 leaves the focus where it was
}

TEST_F(FindingThreaded, MarksFollowEveryPageUntilClearedAndClosingKeepsThem) {
    Click(Role::ShowTypedPageButton);
    OpenPanel();
    ChooseKind(FindKind::EndsWith);
    Ask(L"\u30F3");
    const NameMatcher matcher(Gender::Male, NamePattern{{}, u"\u30F3"});
    const std::int32_t found = ShownPageNumber();
    ExpectMarks(matcher, found);
    // Closed with Esc: the marks stay and follow the page, in any gender.
    Key(VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(form->Find()->Hwnd()));
    Click(Role::NextPageButton);
    ExpectMarks(matcher, found + 1);
    Click(Role::FemaleRadio);
    const NameMatcher female(Gender::Female, NamePattern{{}, u"\u30F3"});
    EXPECT_EQ(GridMarks(Grid()), female.MatchPage(found + 1));
    EXPECT_EQ(Status(), W(form->Find()->Session().MarksText({found + 1, Gender::Female})));
    // 消去: no marks, no status, on this page or the next.
    OpenPanel();
    Click(Panel(kFindClearId));
    EXPECT_EQ(Count(GridMarks(Grid())), 0);
    EXPECT_EQ(Status(), L"");
    Click(Role::NextPageButton);
    EXPECT_EQ(Count(GridMarks(Grid())), 0);
    EXPECT_EQ(CellTip(form->CellTooltip(), Grid(), 0, 0).find(W(find_text::kMarkedCell)),
              std::wstring::npos);
}

TEST_F(FindingThreaded, TheMoraeRangeIsRespected) {
    Click(Role::ShowTypedPageButton);
    OpenPanel();
    // Four morae exactly, chosen by the keyboard in both boxes.
    for (const int id : {kFindMoraeFromId, kFindMoraeToId}) {
        SetFocus(Panel(id));
        for (int i = 0; i < 4; ++i) Key(VK_DOWN);
        EXPECT_EQ(SendMessageW(Panel(id), CB_GETCURSEL, 0, 0), 4);
    }
    Ask(L"\u30B5");
    NamePattern pattern{u"\u30B5"};
    pattern.moraeMin = pattern.moraeMax = 4;
    const NameMatcher matcher(Gender::Male, pattern);
    EXPECT_EQ(ShownPageNumber(), *matcher.FindPage(0, true));
    ExpectMarks(matcher, ShownPageNumber());
    // A range that cannot hold is told at once and asks nothing.
    SetFocus(Panel(kFindMoraeToId));
    Key(VK_UP);
    const std::int32_t before = ShownPageNumber();
    Ask(L"\u30B5");
    EXPECT_EQ(Status(),
              L"\u30E2\u30FC\u30E9\u6570\u306E\u7BC4\u56F2\u304C\u6B63\u3057\u304F"
              L"\u3042\u308A\u307E\u305B\u3093");  // モーラ数の範囲が正しくありません
    EXPECT_EQ(ShownPageNumber(), before);
}

// 完全一致: the count over all pages and the nearest addresses; an address
// chosen shows its page with its cell selected, ready to keep.
class FindWhereThreaded : public FindingThreaded, public ::testing::WithParamInterface<bool> {};

TEST_P(FindWhereThreaded, CountsAndListsTheAddressesAndShowsTheOneChosen) {
    const bool byEnter = GetParam();
    SetPage(L"12");
    Click(Role::FemaleRadio);
    const std::wstring name = Cell(2, 3);
    OpenPanel();
    ChooseKind(FindKind::Exactly);
    Ask(name);
    const NameLocator locator(Gender::Female, FromWide(name));
    const NearestAddresses nearest = locator.Nearest(12, kNearestAddresses);
    EXPECT_EQ(Status().substr(0, 6), L"\u5168\u30DA\u30FC\u30B8\u3067 ");  // 全ページで
    EXPECT_NE(Status().find(W(GroupedNumber(locator.Count())) + L" \u4EF6"), std::wstring::npos);
    std::vector<std::wstring> expected;
    for (const auto* side : {&nearest.before, &nearest.after}) {
        for (const CellAddress& a : *side) expected.push_back(W(FindSession::AddressText(a)));
    }
    ASSERT_EQ(ListItems(Panel(kFindAddressesId)), expected);
    EXPECT_NE(std::find(expected.begin(), expected.end(), L"12:C4"), expected.end());
    // The cell itself is marked, on its page.
    EXPECT_TRUE(SendMessageW(Grid(), NGM_GETMARK, MAKEWPARAM(2, 3), 0));

    // The last address, by a double click or by Enter in the list.
    const int last = static_cast<int>(expected.size()) - 1;
    const CellAddress chosen = nearest.after.empty() ? nearest.before.back() : nearest.after.back();
    HWND list = Panel(kFindAddressesId);
    SendMessageW(list, LB_SETCURSEL, last, 0);
    if (byEnter) {
        SetFocus(list);
        Key(VK_RETURN);
    } else {
        RECT item{};
        SendMessageW(list, LB_GETITEMRECT, last, reinterpret_cast<LPARAM>(&item));
        const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(list, WM_LBUTTONUP, 0, at);
        PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMessageW(list, WM_LBUTTONUP, 0, at);
        Pump();
    }
    EXPECT_EQ(ShownPageNumber(), chosen.page);
    EXPECT_TRUE(IsChecked(Role::FemaleRadio));
    EXPECT_EQ(Cell(chosen.column, chosen.row), name);
    ExpectSelection(SelectionOf(Grid()), {chosen.column, chosen.row, chosen.column, chosen.row,
                                          chosen.column, chosen.row});
    EXPECT_EQ(GetFocus(), Grid());
    EXPECT_TRUE(SendMessageW(Grid(), NGM_GETMARK, MAKEWPARAM(chosen.column, chosen.row), 0));
    Key('K', kControl);
    ASSERT_EQ(presenter->RowCount(), 1u);
    EXPECT_EQ(presenter->Entry(0).address, chosen);

    // 消去: no list, no count, no mark.
    Click(Panel(kFindClearId));
    EXPECT_TRUE(ListItems(Panel(kFindAddressesId)).empty());
    EXPECT_EQ(Status(), L"");
    EXPECT_FALSE(SendMessageW(Grid(), NGM_GETMARK, MAKEWPARAM(chosen.column, chosen.row), 0));
}

INSTANTIATE_TEST_SUITE_P(Window, FindWhereThreaded, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ByEnter" : "ByDoubleClick";
                         });

// A pattern that passes every quick refusal and that no page holds (a man's
// name has at most three syllables before its ending, none with クァ): the
// search shows how far it has come, leaves the window working meanwhile, and
// Esc stops it; its late answer changes nothing.
class LongSearchThreaded : public FindingThreaded, public ::testing::WithParamInterface<bool> {};

TEST_P(LongSearchThreaded, ShowsProgressLeavesTheWindowWorkingAndEscStopsIt) {
    const bool inPanel = GetParam();
    Click(Role::ShowTypedPageButton);
    OpenPanel();
    SetFocus(Panel(kFindTextId));
    Type(L"\u30AF\u30A1\u30AF\u30A1\u30AF\u30A1\u30AF\u30A1");  // クァクァクァクァ
    Key(VK_RETURN);
    ASSERT_TRUE(Busy());
    const std::wstring searching = L"\u63A2\u3057\u3066\u3044\u307E\u3059\u2026 ";  // 探しています…
    EXPECT_EQ(Status().rfind(searching, 0), 0u);
    // Its progress polled while the window goes on: still searching.
    for (int i = 0; i < 30; ++i) {
        Sleep(10);
        Pump();
    }
    ASSERT_TRUE(Busy());
    EXPECT_EQ(Status().substr(0, searching.size()), searching);
    EXPECT_EQ(Status().back(), L')');  // "… 0.0% (1,048,576 ページ)"

    // The page buttons work while it runs.
    const int refills = Refills();
    Click(Role::NextPageButton);
    EXPECT_EQ(PageText(), L"1");
    EXPECT_EQ(Refills(), refills + 1);
    EXPECT_TRUE(Busy());

    // Esc stops it, in the panel or in the main window, and leaves the panel open.
    SetFocus(inPanel ? Panel(kFindTextId) : PageBox());
    Key(VK_ESCAPE);
    EXPECT_FALSE(Busy());
    const std::wstring stopped = L"\u4E2D\u6B62\u3057\u307E\u3057\u305F";  // 中止しました
    EXPECT_EQ(Status().substr(0, stopped.size()), stopped);
    EXPECT_TRUE(IsWindowVisible(form->Find()->Hwnd()));
    for (int i = 0; i < 30; ++i) {
        Sleep(10);
        Pump();
    }
    EXPECT_EQ(PageText(), L"1");
    EXPECT_EQ(Refills(), refills + 1);
    EXPECT_EQ(Status().substr(0, stopped.size()), stopped);
    // A second Esc closes the panel; the main window takes no notice of it.
    Key(VK_ESCAPE);
    EXPECT_EQ(IsWindowVisible(form->Find()->Hwnd()) != 0, !inPanel);
}

INSTANTIATE_TEST_SUITE_P(Window, LongSearchThreaded, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "EscInThePanel" : "EscInTheMainWindow";
                         });

// A new question stops the one before: only the last one's answer counts.
TEST_F(FindingThreaded, ANewQuestionReplacesARunningSearch) {
    Click(Role::ShowTypedPageButton);
    OpenPanel();
    SetFocus(Panel(kFindTextId));
    Type(L"\u30AF\u30A1\u30AF\u30A1\u30AF\u30A1\u30AF\u30A1");  // クァクァクァクァ
    Key(VK_RETURN);
    ASSERT_TRUE(Busy());
    Ask(L"\u30B5");
    const NameMatcher matcher(Gender::Male, NamePattern{u"\u30B5"});
    EXPECT_EQ(ShownPageNumber(), *matcher.FindPage(0, true));
    ExpectMarks(matcher, ShownPageNumber());
}

// --- Errors inside a command ---------------------------------------------------------------------

// An error that escapes a command is shown in the error box with the shared
// rules' text (the full-stop rule itself is their test), and the window goes
// on working.
struct ErrorCase {
    const char* name;
    bool ownError;
    std::u16string message;
    std::wstring boxText;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class Errors : public Window, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(Errors, AreShownAndTheWindowGoesOn) {
    const ErrorCase& c = GetParam();
    form->SetClock([&c]() -> TimeOfDay {
        if (c.ownError) throw Error(c.message);
        throw std::runtime_error("not for the user");
    });
    Click(Role::RandomPageButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], c.boxText);
    EXPECT_EQ(PageText(), L"0");
    EXPECT_EQ(Refills(), 0);

    Click(Role::NextPageButton);
    EXPECT_EQ(PageText(), L"1");
    EXPECT_EQ(Cells(), ExpectedPage(1, Gender::Male));
    EXPECT_EQ(boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Window, Errors,
    ::testing::Values(
        // 時刻が読めません
        ErrorCase{"OwnError", true, u"\u6642\u523B\u304C\u8AAD\u3081\u307E\u305B\u3093",
                  L"\u6642\u523B\u304C\u8AAD\u3081\u307E\u305B\u3093."},
        ErrorCase{"OtherException", false, u"", L""}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// The real box, found while it is up and closed with its OK button.
struct SeenBox {
    std::wstring caption, text;
    int buttons = 0;
    bool okButton = false;
    HICON icon = nullptr;
    bool textFits = false;  // in the box's font, at the display's density
    bool buttonTextFits = false;
};
SeenBox g_seen;
HHOOK g_hook = nullptr;

BOOL CALLBACK InspectBoxChild(HWND child, LPARAM) {
    const std::wstring cls = ClassOf(child);
    if (cls == L"Button") {
        ++g_seen.buttons;
        if (GetDlgCtrlID(child) == IDOK) g_seen.okButton = true;
        RECT r;
        GetClientRect(child, &r);
        const SIZE text = TextSize(child, TextOf(child));
        g_seen.buttonTextFits = text.cx <= r.right && text.cy <= r.bottom;
    } else if (cls == L"Static") {
        const HICON icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        if (icon) g_seen.icon = icon;
        if (!icon && GetWindowTextLengthW(child) > 0) {
            g_seen.text = TextOf(child);
            RECT r;
            GetClientRect(child, &r);
            const SIZE text = TextSize(child, g_seen.text);
            g_seen.textFits = text.cx <= r.right && text.cy <= r.bottom;
        }
    }
    return TRUE;
}

LRESULT CALLBACK WatchForBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        if (ClassOf(box) == L"#32770") {
            g_seen.caption = TextOf(box);
            EnumChildWindows(box, InspectBoxChild, 0);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

// Every window's errors and the shortlist's warnings go through one box.
struct BoxCase {
    const char* name;
    void (*show)(HWND owner, const std::wstring& text);
    const wchar_t* icon;
};

class Boxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(Boxes, HaveTheTitleTheirIconAndOneOkButton) {
    g_seen = {};
    g_hook = SetWindowsHookExW(WH_CBT, WatchForBox, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_hook, nullptr);
    GetParam().show(nullptr, L"\u30DA\u30FC\u30B8.");
    UnhookWindowsHookEx(g_hook);
    EXPECT_EQ(g_seen.caption, L"\u30EB\u30C9\u30EA\u30F3\uFF12");
    EXPECT_EQ(g_seen.text, L"\u30DA\u30FC\u30B8.");
    EXPECT_EQ(g_seen.buttons, 1);
    EXPECT_TRUE(g_seen.okButton);
    EXPECT_EQ(g_seen.icon, LoadIconW(nullptr, GetParam().icon));
    EXPECT_TRUE(g_seen.textFits);
    EXPECT_TRUE(g_seen.buttonTextFits);
}

INSTANTIATE_TEST_SUITE_P(Application, Boxes,
                         ::testing::Values(BoxCase{"Error", ShowErrorBox, IDI_ERROR},
                                           BoxCase{"Warning", ShowWarningBox, IDI_WARNING}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                             return std::string(info.param.name);
                         });

// --- The application -----------------------------------------------------------------------------

struct AppWindow {
    DWORD pid;
    HWND hwnd;
};

BOOL CALLBACK FindAppWindow(HWND hwnd, LPARAM p) {
    auto* found = reinterpret_cast<AppWindow*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == found->pid && ClassOf(hwnd) == kMainWindowClass && IsWindowVisible(hwnd)) {
        found->hwnd = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The application itself: starts with its window, and closing the window
// ends it with exit code 0. LUDRIN2_EXE names the executable.
TEST(Application, OpensItsWindowAndExitsWithZeroWhenClosed) {
    const wchar_t* exe = _wgetenv(L"LUDRIN2_EXE");
    if (!exe || !*exe) GTEST_SKIP() << "LUDRIN2_EXE not set";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring commandLine = L"\"" + std::wstring(exe) + L"\"";
    ASSERT_TRUE(CreateProcessW(exe, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &si, &pi))
        << "error " << GetLastError();
    WaitForInputIdle(pi.hProcess, 30000);

    AppWindow found{pi.dwProcessId, nullptr};
    // The window may show a little after the process goes idle: look a few
    // times before giving up.
    for (int attempt = 0; attempt < 300 && !found.hwnd; ++attempt) {
        EnumWindows(FindAppWindow, reinterpret_cast<LPARAM>(&found));
        if (!found.hwnd) Sleep(100);
    }
    ASSERT_NE(found.hwnd, nullptr);
    EXPECT_EQ(TextOf(found.hwnd), L"\u30EB\u30C9\u30EA\u30F3\uFF12");
    RECT client;
    GetClientRect(found.hwnd, &client);
    EXPECT_EQ(client.right, TestDpi().Scale(kMainForm.clientWidth));
    EXPECT_EQ(client.bottom, TestDpi().Scale(kMainForm.clientHeight));

    PostMessageW(found.hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0u);
    if (code == STILL_ACTIVE) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

}  // namespace
}  // namespace ludrin::win32

namespace {

// Runs this program again with the display at `dpi`: Wine's LogPixels, which
// a program reads as it starts. The setting is put back afterwards, so the
// prefix's other runs see the display as it was.
int RunAtDpi(int dpi) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        std::fprintf(stderr, "cannot open the display settings\n");
        return 1;
    }
    DWORD old = 0, size = sizeof old, type = 0;
    const bool had = RegQueryValueExW(key, L"LogPixels", nullptr, &type,
                                      reinterpret_cast<BYTE*>(&old), &size) == ERROR_SUCCESS &&
                     type == REG_DWORD;
    const DWORD value = static_cast<DWORD>(dpi);
    RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                   sizeof value);
    SetEnvironmentVariableW(L"LUDRIN_TEST_DPI_SET", L"1");
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring commandLine = GetCommandLineW();
    DWORD code = 1;
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &si, &pi)) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    } else {
        std::fprintf(stderr, "cannot start the tests again (error %lu)\n", GetLastError());
    }
    if (had) {
        RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old),
                       sizeof old);
    } else {
        RegDeleteValueW(key, L"LogPixels");
    }
    RegCloseKey(key);
    return static_cast<int>(code);
}

}  // namespace

int main(int argc, char** argv) {
    // LUDRIN_TEST_DPI=144 runs every case with the display at 144 dpi.
    if (const int dpi = ludrin::win32::RequestedDpi();
        dpi > 0 && ludrin::win32::ScreenDpi() != dpi) {
        if (_wgetenv(L"LUDRIN_TEST_DPI_SET")) {
            std::fprintf(stderr, "the display is at %d dpi, not %d: LogPixels was not taken\n",
                         ludrin::win32::ScreenDpi(), dpi);
            return 1;
        }
        return RunAtDpi(dpi);
    }
    ludrin::win32::SetUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    ludrin::test::ApplyThreadRule();
    return RUN_ALL_TESTS();
}
