// SPDX-License-Identifier: MIT
// The Win32 window driven through its messages, as the user drives it:
// clicks, keys and page text go in as window messages and are handled by the
// same dialog keyboard handling the application's message loop uses. The
// page-text grammar and the commands' rules are the engine's and the page
// commands' own tests; here each control and key is proven wired once.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/error.h"
#include "tests/support/expected_pages.h"
#include "ui/core/form_description.h"
#include "ui/core/window_rules.h"
#include "ui/win32/main_window.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/string_grid.h"

namespace ludrin::win32 {
namespace {

using testing_pages::CommandName;

constexpr TimeOfDay kNoon{12, 34, 56, 789};  // page 1149515519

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

// A readable name for a control in test output: the form's own name for it.
std::string NameOf(Role role) {
    const ControlDesc* c = kMainForm.Find(role);
    return c ? std::string(c->name) : "(no control)";
}

// What the grid holds as its selection; the fields start out impossible, so
// a grid that answers nothing is caught.
GridSelection SelectionOf(HWND grid) {
    GridSelection sel{-1, -1, -1, -1, -1, -1};
    EXPECT_TRUE(SendMessageW(grid, SGM_GETSELECTION, 0, reinterpret_cast<LPARAM>(&sel)));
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
    if (message == SGM_SETCELL) ++*reinterpret_cast<int*>(counter);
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
        EXPECT_NE(hwnd, nullptr) << NameOf(role);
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
        const WPARAM keys = (modifiers & kShift) ? MK_SHIFT : 0;
        PostMessageW(hwnd, WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageW(hwnd, WM_LBUTTONUP, keys, MAKELPARAM(x, y));
        Pump();
    }
    void Click(Role role) { Click(Control(role)); }

    void SetPage(std::wstring_view text) { SetWindowTextW(PageBox(), std::wstring(text).c_str()); }
    std::wstring PageText() { return TextOf(PageBox()); }

    std::wstring Cell(int column, int row) {
        std::wstring text;
        EXPECT_TRUE(SendMessageW(Grid(), SGM_GETCELL, MAKEWPARAM(column, row),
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
            return kStringGridClass;
    }
    return L"";
}

TEST_F(Window, IsBuiltAsItsFormDescription) {
    const FormDesc& desc = kMainForm;
    RECT client;
    GetClientRect(form->Hwnd(), &client);
    EXPECT_EQ(client.right, desc.clientWidth);
    EXPECT_EQ(client.bottom, desc.clientHeight);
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
        // Position in the parent's client area: the form, or the group box
        // for the radio buttons.
        HWND parent = c.parent.empty() ? form->Hwnd() : Control(desc.Find(c.parent)->role);
        RECT r;
        GetWindowRect(hwnd, &r);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        if (c.kind == ControlKind::Label) {
            // Labels may grow to fit their text in the fonts at hand.
            EXPECT_GE(r.right - r.left, c.width);
            EXPECT_GE(r.bottom - r.top, c.height);
        } else {
            EXPECT_EQ(r.right - r.left, c.width);
            EXPECT_EQ(r.bottom - r.top, c.height);
        }
        if (c.kind != ControlKind::Grid) {
            EXPECT_EQ(TextOf(hwnd), W(c.text));
        }

        // Every control shows the form's font.
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        EXPECT_EQ(font.lfHeight, -desc.fontPixelHeight);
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
    Click(c.button);
    EXPECT_EQ(PageText(), c.after);
    EXPECT_EQ(Cells(), ExpectedPage(c.shown, Gender::Male));
    EXPECT_EQ(Refills(), 1);
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Window, Buttons,
    ::testing::Values(ButtonCase{Role::ShowTypedPageButton, L"12", 12},
                      ButtonCase{Role::NextPageButton, L"13", 13},
                      ButtonCase{Role::PreviousPageButton, L"11", 11},
                      ButtonCase{Role::RandomPageButton, L"1149515519", 1149515519}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) {
        return std::string(CommandName(kMainForm.Find(info.param.button)->onClick));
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
    const Role forward[] = {Role::ShowTypedPageButton,
                            Role::RandomPageButton,
                            Role::NextPageButton,
                            Role::PreviousPageButton,
                            Role::MaleRadio,
                            Role::NameGrid,
                            Role::PageBox};
    for (Role expected : forward) {
        Key(VK_TAB);
        EXPECT_EQ(GetFocus(), Control(expected)) << "Tab to " << NameOf(expected);
    }
    // With another gender chosen, the group is entered on that one, from
    // both sides, and entering it chooses nothing.
    Click(Role::NoGenderRadio);
    ASSERT_EQ(Refills(), 1);
    SetFocus(Control(Role::PreviousPageButton));
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Control(Role::NoGenderRadio));
    SetFocus(Grid());
    Key(VK_TAB, kShift);
    EXPECT_EQ(GetFocus(), Control(Role::NoGenderRadio));
    Key(VK_TAB, kShift);
    EXPECT_EQ(GetFocus(), Control(Role::PreviousPageButton));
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
            EXPECT_EQ(IsChecked(r), r == s.checked) << NameOf(r);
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
                      RadioCase{"ArrowsForwardWrap",
                                {{S::ArrowKey, kMale, VK_RIGHT, kFemale, Gender::Female, 1},
                                 {S::ArrowKey, Role::None, VK_DOWN, kNoGender, Gender::None, 2},
                                 {S::ArrowKey, Role::None, VK_RIGHT, kMale, Gender::Male, 3}}},
                      RadioCase{"ArrowsBackwardWrap",
                                {{S::ArrowKey, kMale, VK_LEFT, kNoGender, Gender::None, 1},
                                 {S::ArrowKey, Role::None, VK_UP, kFemale, Gender::Female, 2},
                                 {S::ArrowKey, Role::None, VK_LEFT, kMale, Gender::Male, 3}}},
                      RadioCase{"SpaceOnChecked",
                                {{S::SpaceKey, kMale, 0, kMale, Gender::Male, 0}}}),
    [](const ::testing::TestParamInfo<RadioCase>& info) { return std::string(info.param.name); });

// --- The grid ------------------------------------------------------------------------------------

// Selection by click, Shift+click, drag and Shift+arrows, and Ctrl+C copying
// the selected cells.
struct GridStep {
    enum Kind { ClickCell, ShiftClickCell, DragTo, Arrow, ShiftArrow } kind;
    int column, row;  // the cell for clicks and drags
    UINT key;
};

struct GridCase {
    const char* name;
    std::vector<GridStep> steps;
    GridSelection selection;
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

class GridSelect : public Window, public ::testing::WithParamInterface<GridCase> {};

// The cells of a range as the clipboard should get them: tabs between
// columns, CR LF between rows.
std::wstring Range(const Page& cells, const GridSelection& s) {
    std::wstring text;
    for (int row = s.top; row <= s.bottom; ++row) {
        if (row != s.top) text += L"\r\n";
        for (int column = s.left; column <= s.right; ++column) {
            if (column != s.left) text += L'\t';
            text += cells[row * kPageColumns + column];
        }
    }
    return text;
}

TEST_P(GridSelect, SelectsAndCopies) {
    const GridCase& c = GetParam();
    Click(Role::ShowTypedPageButton);
    HWND grid = Grid();
    const GridDesc& g = kMainForm.grid;
    auto centre = [&](int column, int row) {
        return MAKELPARAM(column * g.ColumnPitch() + g.ColumnPitch() / 2,
                          row * g.RowPitch() + g.RowPitch() / 2);
    };
    for (const GridStep& s : c.steps) {
        switch (s.kind) {
            case GridStep::ClickCell:
                Click(grid, LOWORD(centre(s.column, s.row)), HIWORD(centre(s.column, s.row)));
                break;
            case GridStep::ShiftClickCell:
                Click(grid, LOWORD(centre(s.column, s.row)), HIWORD(centre(s.column, s.row)),
                      kShift);
                break;
            case GridStep::DragTo: {
                const GridSelection from = SelectionOf(grid);
                PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, centre(from.column, from.row));
                PostMessageW(grid, WM_MOUSEMOVE, MK_LBUTTON, centre(s.column, s.row));
                PostMessageW(grid, WM_LBUTTONUP, 0, centre(s.column, s.row));
                Pump();
                break;
            }
            case GridStep::Arrow:
                SetFocus(grid);
                Key(s.key);
                break;
            case GridStep::ShiftArrow:
                SetFocus(grid);
                Key(s.key, kShift);
                break;
        }
    }
    ExpectSelection(SelectionOf(grid), c.selection);

    SetClipboardText(nullptr);
    SetFocus(grid);
    Key('C', kControl);
    const Page cells = ExpectedPage(0, Gender::Male);
    EXPECT_EQ(Clipboard(), Range(cells, c.selection));
    // The grid cannot be typed into.
    Type(L"x");
    EXPECT_EQ(Cells(), cells);
}

using G = GridStep;
INSTANTIATE_TEST_SUITE_P(
    Window, GridSelect,
    ::testing::Values(
        GridCase{"FirstCell", {}, {0, 0, 0, 0, 0, 0}},
        GridCase{"Click", {{G::ClickCell, 2, 3, 0}}, {2, 3, 2, 3, 2, 3}},
        GridCase{"ShiftClick",
                 {{G::ClickCell, 3, 1, 0}, {G::ShiftClickCell, 1, 4, 0}},
                 {1, 1, 3, 4, 3, 1}},
        GridCase{"Drag", {{G::ClickCell, 0, 7, 0}, {G::DragTo, 3, 6, 0}}, {0, 6, 3, 7, 0, 7}},
        GridCase{"ShiftArrows",
                 {{G::ClickCell, 1, 1, 0},
                  {G::ShiftArrow, 0, 0, VK_RIGHT},
                  {G::ShiftArrow, 0, 0, VK_DOWN},
                  {G::ShiftArrow, 0, 0, VK_DOWN}},
                 {1, 1, 2, 3, 1, 1}},
        GridCase{"ArrowsStopAtTheEdgeAndCollapse",
                 {{G::ClickCell, 3, 0, 0},
                  {G::ShiftArrow, 0, 0, VK_DOWN},
                  {G::Arrow, 0, 0, VK_RIGHT},
                  {G::Arrow, 0, 0, VK_UP}},
                 {3, 0, 3, 0, 3, 0}},
        GridCase{"WholeGrid",
                 {{G::ClickCell, 0, 0, 0}, {G::ShiftClickCell, 3, 7, 0}},
                 {0, 0, 3, 7, 0, 0}}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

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
    SendMessageW(grid, SGM_SETCELL, MAKEWPARAM(3, 1),
                 reinterpret_cast<LPARAM>(L"\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37"
                                          L"\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37"));
    SetFocus(PageBox());  // no focus rectangle in the grid
    GridPicture picture(grid);
    const int w = kMainForm.grid.ColumnPitch(), h = kMainForm.grid.RowPitch();
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF line = GetSysColor(COLOR_BTNFACE);

    // The current cell, empty, in the selection colour; then its lines.
    EXPECT_TRUE(picture.All(0, 0, w - 1, h - 1, GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_TRUE(picture.All(w - 1, 0, w, 4 * h, line));
    EXPECT_TRUE(picture.All(0, h - 1, 4 * w, h, line));

    // The long text: nothing in the 2-pixel margin, something inside, and
    // nothing beyond the cell's right edge.
    const int left = 3 * w, top = h;
    RECT client;
    GetClientRect(grid, &client);
    ASSERT_GT(client.right, 4 * w);
    EXPECT_TRUE(picture.All(left, top, left + 2, top + h - 1, window));
    EXPECT_TRUE(picture.All(left, top, left + w - 1, top + 2, window));
    EXPECT_FALSE(picture.All(left + 2, top + 2, left + w - 1, top + h - 1, window));
    EXPECT_TRUE(picture.All(left + w - 1, top, left + w, top + h, line));
    EXPECT_TRUE(picture.All(4 * w, 0, client.right, client.bottom, window));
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
    bool errorIcon = false;
};
SeenBox g_seen;
HHOOK g_hook = nullptr;

BOOL CALLBACK InspectBoxChild(HWND child, LPARAM) {
    const std::wstring cls = ClassOf(child);
    if (cls == L"Button") {
        ++g_seen.buttons;
        if (GetDlgCtrlID(child) == IDOK) g_seen.okButton = true;
    } else if (cls == L"Static") {
        const HICON icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        if (icon && icon == LoadIconW(nullptr, IDI_ERROR)) g_seen.errorIcon = true;
        if (!icon && GetWindowTextLengthW(child) > 0) g_seen.text = TextOf(child);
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

TEST(ErrorBox, HasTheTitleAnErrorIconAndOneOkButton) {
    g_seen = {};
    g_hook = SetWindowsHookExW(WH_CBT, WatchForBox, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_hook, nullptr);
    ShowErrorBox(nullptr, L"\u30DA\u30FC\u30B8.");
    UnhookWindowsHookEx(g_hook);
    EXPECT_EQ(g_seen.caption, L"\u30EB\u30C9\u30EA\u30F3\uFF12");
    EXPECT_EQ(g_seen.text, L"\u30DA\u30FC\u30B8.");
    EXPECT_EQ(g_seen.buttons, 1);
    EXPECT_TRUE(g_seen.okButton);
    EXPECT_TRUE(g_seen.errorIcon);
}

// --- The application -----------------------------------------------------------------------------

struct AppWindow {
    DWORD pid;
    HWND hwnd;
};

BOOL CALLBACK FindAppWindow(HWND hwnd, LPARAM p) {
    auto* found = reinterpret_cast<AppWindow*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == found->pid && ClassOf(hwnd) == WindowClassName() && IsWindowVisible(hwnd)) {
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
    EXPECT_EQ(client.right, kMainForm.clientWidth);
    EXPECT_EQ(client.bottom, kMainForm.clientHeight);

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

int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
