// The Win32 window driven through its messages, as the user drives it:
// clicks, keys and page text go in as window messages and are handled by the
// same dialog keyboard handling the application's message loop uses.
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
#include "ui/core/form_description.h"
#include "ui/win32/main_window.h"
#include "ui/core/page_commands.h"
#include "ui/win32/string_grid.h"
#include "tests/support/expected_pages.h"

namespace ludrin::win32 {
namespace {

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

std::array<std::wstring, kNamesPerPage> ExpectedPage(std::int32_t page, Gender gender) {
    const auto names = testing_pages::ExpectedPage(page, gender);
    std::array<std::wstring, kNamesPerPage> out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = W(names[i]);
    return out;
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
        form->SetClock([this] {
            if (clockFails)
                throw Error(u"\u6642\u8A08\u304C\u8AAD\u3081\u307E\u305B\u3093\u3002");
            return clock;
        });
        SetWindowSubclass(Ctl("SgrNames"), CountCellWrites, 1,
                          reinterpret_cast<DWORD_PTR>(&cellWrites));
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

    HWND Ctl(std::string_view name) const {
        HWND hwnd = form->Control(name);
        EXPECT_NE(hwnd, nullptr) << name;
        return hwnd;
    }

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
    void Click(std::string_view name) { Click(Ctl(name)); }

    void SetPage(std::wstring_view text) {
        SetWindowTextW(Ctl("EdtPage"), std::wstring(text).c_str());
    }
    std::wstring Page() { return TextOf(Ctl("EdtPage")); }

    std::wstring Cell(int column, int row) {
        std::wstring text;
        EXPECT_TRUE(SendMessageW(Ctl("SgrNames"), SGM_GETCELL, MAKEWPARAM(column, row),
                                 reinterpret_cast<LPARAM>(&text)));
        return text;
    }
    std::array<std::wstring, kPageRows * kPageColumns> Cells() {
        std::array<std::wstring, kPageRows * kPageColumns> out;
        for (int row = 0; row < kPageRows; ++row) {
            for (int column = 0; column < kPageColumns; ++column) {
                out[row * kPageColumns + column] = Cell(column, row);
            }
        }
        return out;
    }
    bool IsChecked(std::string_view radio) {
        return SendMessageW(Ctl(radio), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    int Refills() const { return cellWrites / (kPageRows * kPageColumns); }

    std::unique_ptr<MainWindow> form;
    std::vector<std::wstring> boxes;
    TimeOfDay clock{};
    bool clockFails = false;
    int cellWrites = 0;
};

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
        HWND hwnd = Ctl(c.name);
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(ClassOf(hwnd), KindClass(c.kind));
        // Position in the parent's client area: the form, or the group box
        // for the radio buttons.
        HWND parent = c.parent.empty() ? form->Hwnd() : Ctl(c.parent);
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
    // This program carries the application's icon resource too.
    EXPECT_NE(GetClassLongPtrW(form->Hwnd(), GCLP_HICON), 0);
    EXPECT_NE(GetClassLongPtrW(form->Hwnd(), GCLP_HICONSM), 0);
}

TEST_F(Window, TooltipsComeAfterHalfASecondStayTwoAndAHalfAndSwitchAtOnce) {
    HWND tip = form->Tooltip();
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2500);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 0);
}

TEST_F(Window, StartsEmptyOnPageZeroMaleWithThePageBoxFocusedAndSelected) {
    for (const std::wstring& cell : Cells()) EXPECT_EQ(cell, L"");
    EXPECT_EQ(Page(), L"0");
    EXPECT_TRUE(IsChecked("RadMale"));
    EXPECT_FALSE(IsChecked("RadFemale"));
    EXPECT_FALSE(IsChecked("RadRandom"));
    EXPECT_EQ(GetFocus(), Ctl("EdtPage"));
    DWORD start = 1, end = 0;
    SendMessageW(Ctl("EdtPage"), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 1u);
    GridSelection sel{};
    SendMessageW(Ctl("SgrNames"), SGM_GETSELECTION, 0, reinterpret_cast<LPARAM>(&sel));
    EXPECT_EQ(sel.column, 0);
    EXPECT_EQ(sel.row, 0);
    EXPECT_EQ(Refills(), 0);
}

TEST_F(Window, TypingTwelveAndConfirmingShowsPageTwelve) {
    Type(L"12");  // replaces the selected "0"
    EXPECT_EQ(Page(), L"12");
    Click("BtnSetPage");
    EXPECT_EQ(Cells(), ExpectedPage(12, Gender::Male));
}

TEST_F(Window, PageZeroStartsWithTheKnownMaleNames) {
    Click("BtnSetPage");
    EXPECT_EQ(Cell(0, 0), L"\u30A2\u30AA");                    // アオ
    EXPECT_EQ(Cell(1, 0), L"\u30B5\u30E6\u30E2\u30BD\u30F3");  // サユモソン
    EXPECT_EQ(Cell(2, 0), L"\u30E1\u30B7\u30CB\u30FC");        // メシニー
    EXPECT_EQ(Cell(3, 0), L"\u30B6\u30AB\u30FC\u30F3");        // ザカーン
}

struct CommandCase {
    const wchar_t* before;
    const char* button;
    const wchar_t* after;
    std::int32_t shown;
};

class Commands : public Window, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, WriteThePageBoxAndShowThatPage) {
    const CommandCase& c = GetParam();
    clock = {12, 34, 56, 789};
    SetPage(c.before);
    Click(c.button);
    EXPECT_EQ(Page(), c.after);
    EXPECT_EQ(Cells(), ExpectedPage(c.shown, Gender::Male));
    EXPECT_EQ(Refills(), 1);
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Window, Commands,
    ::testing::Values(
        CommandCase{L"12", "BtnSetPage", L"12", 12}, CommandCase{L"abc", "BtnSetPage", L"0", 0},
        CommandCase{L"$FFFFFFFF", "BtnSetPage", L"$FFFFFFFF", -1},
        CommandCase{L" 12", "BtnSetPage", L" 12", 12},
        CommandCase{L"2147483647", "BtnUp", L"-2147483648", INT32_MIN},
        CommandCase{L"-2147483648", "BtnDown", L"2147483647", INT32_MAX},
        CommandCase{L"abc", "BtnUp", L"1", 1}, CommandCase{L"abc", "BtnDown", L"-1", -1},
        CommandCase{L"$10", "BtnUp", L"17", 17}, CommandCase{L"  5", "BtnDown", L"4", 4},
        CommandCase{L"abc", "BtnRandomize", L"1149515519", 1149515519}));

TEST_F(Window, RandomPageAtMidnightIsOne) {
    clock = {0, 0, 0, 0};
    Click("BtnRandomize");
    EXPECT_EQ(Page(), L"1");
    EXPECT_EQ(Cells(), ExpectedPage(1, Gender::Male));
}

// Keyboard: Space or Enter on a focused button clicks it; Enter and Escape in
// the page box do nothing (there is no default or cancel button).
struct KeyCase {
    const char* focus;
    UINT key;
    const wchar_t* after;
    int refills;
};

class Keys : public Window, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, OnAFocusedControl) {
    const KeyCase& c = GetParam();
    SetPage(L"7");
    SetFocus(Ctl(c.focus));
    Pump();
    Key(c.key);
    EXPECT_EQ(Page(), c.after);
    EXPECT_EQ(Refills(), c.refills);
}

INSTANTIATE_TEST_SUITE_P(Window, Keys,
                         ::testing::Values(KeyCase{"BtnUp", VK_SPACE, L"8", 1},
                                           KeyCase{"BtnUp", VK_RETURN, L"8", 1},
                                           KeyCase{"BtnDown", VK_SPACE, L"6", 1},
                                           KeyCase{"BtnSetPage", VK_RETURN, L"7", 1},
                                           KeyCase{"EdtPage", VK_RETURN, L"7", 0},
                                           KeyCase{"EdtPage", VK_ESCAPE, L"7", 0}));

TEST_F(Window, TabRunsThroughTheControlsInOrderAndEntersTheGroupOnItsCheckedButton) {
    const char* forward[] = {"BtnSetPage", "BtnRandomize", "BtnUp",  "BtnDown",
                             "RadMale",    "SgrNames",     "EdtPage"};
    for (const char* expected : forward) {
        Key(VK_TAB);
        EXPECT_EQ(GetFocus(), Ctl(expected)) << "Tab to " << expected;
    }
    // With another gender chosen, the group is entered on that one, from
    // both sides, and entering it chooses nothing.
    Click("RadRandom");
    ASSERT_EQ(Refills(), 1);
    SetFocus(Ctl("BtnDown"));
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Ctl("RadRandom"));
    SetFocus(Ctl("SgrNames"));
    Key(VK_TAB, kShift);
    EXPECT_EQ(GetFocus(), Ctl("RadRandom"));
    Key(VK_TAB, kShift);
    EXPECT_EQ(GetFocus(), Ctl("BtnDown"));
    EXPECT_TRUE(IsChecked("RadRandom"));
    EXPECT_EQ(Refills(), 1);
}

TEST_F(Window, TabIntoThePageBoxSelectsItsText) {
    SetPage(L"12345");
    SetFocus(Ctl("SgrNames"));
    Key(VK_TAB);
    ASSERT_EQ(GetFocus(), Ctl("EdtPage"));
    DWORD start = 1, end = 0;
    SendMessageW(Ctl("EdtPage"), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
}

// The gender group: a handler runs only when its button becomes checked, one
// refill per click or arrow press.
struct RadioStep {
    enum Kind { ClickOn, ArrowKey, SpaceKey } kind;
    const char* control;  // clicked, or focused before the key
    UINT key;
    const char* checked;  // afterwards
    Gender shown;         // the gender of the page shown afterwards
    int refills;          // in total so far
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
    Gender shown = Gender::Male;
    int step = 0;
    for (const RadioStep& s : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++step));
        if (s.kind == RadioStep::ClickOn) {
            Click(s.control);
        } else {
            if (s.control) SetFocus(Ctl(s.control));
            Key(s.kind == RadioStep::SpaceKey ? VK_SPACE : s.key);
        }
        for (const char* r : {"RadMale", "RadFemale", "RadRandom"}) {
            EXPECT_EQ(IsChecked(r), std::string_view(r) == s.checked) << r;
        }
        EXPECT_EQ(Refills(), s.refills);
        if (s.refills > 0) {
            shown = s.shown;
            EXPECT_EQ(Cells(), ExpectedPage(5, shown));
        }
        if (s.kind == RadioStep::ArrowKey) {
            EXPECT_EQ(GetFocus(), Ctl(s.checked));
        }
    }
}

using S = RadioStep;
INSTANTIATE_TEST_SUITE_P(
    Window, Radios,
    ::testing::Values(
        RadioCase{"ClickChecked", {{S::ClickOn, "RadMale", 0, "RadMale", Gender::Male, 0}}},
        RadioCase{"ClickEachThenAgain",
                  {{S::ClickOn, "RadFemale", 0, "RadFemale", Gender::Female, 1},
                   {S::ClickOn, "RadFemale", 0, "RadFemale", Gender::Female, 1},
                   {S::ClickOn, "RadRandom", 0, "RadRandom", Gender::None, 2},
                   {S::ClickOn, "RadMale", 0, "RadMale", Gender::Male, 3}}},
        RadioCase{"ArrowsForwardWrap",
                  {{S::ArrowKey, "RadMale", VK_RIGHT, "RadFemale", Gender::Female, 1},
                   {S::ArrowKey, nullptr, VK_DOWN, "RadRandom", Gender::None, 2},
                   {S::ArrowKey, nullptr, VK_RIGHT, "RadMale", Gender::Male, 3}}},
        RadioCase{"ArrowsBackwardWrap",
                  {{S::ArrowKey, "RadMale", VK_LEFT, "RadRandom", Gender::None, 1},
                   {S::ArrowKey, nullptr, VK_UP, "RadFemale", Gender::Female, 2},
                   {S::ArrowKey, nullptr, VK_LEFT, "RadMale", Gender::Male, 3}}},
        RadioCase{"SpaceOnChecked", {{S::SpaceKey, "RadMale", 0, "RadMale", Gender::Male, 0}}}),
    [](const ::testing::TestParamInfo<RadioCase>& info) { return std::string(info.param.name); });

// The grid: selection by click, Shift+click, drag and Shift+arrows, and
// Ctrl+C copying the selected cells.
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

std::wstring Range(const std::array<std::wstring, 32>& cells, int left, int top, int right,
                   int bottom) {
    std::wstring text;
    for (int row = top; row <= bottom; ++row) {
        if (row != top) text += L"\r\n";
        for (int column = left; column <= right; ++column) {
            if (column != left) text += L'\t';
            text += cells[row * 4 + column];
        }
    }
    return text;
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

TEST_P(GridSelect, SelectsAndCopies) {
    const GridCase& c = GetParam();
    Click("BtnSetPage");
    HWND grid = Ctl("SgrNames");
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
                GridSelection sel{};
                SendMessageW(grid, SGM_GETSELECTION, 0, reinterpret_cast<LPARAM>(&sel));
                PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, centre(sel.column, sel.row));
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
    GridSelection sel{};
    SendMessageW(grid, SGM_GETSELECTION, 0, reinterpret_cast<LPARAM>(&sel));
    EXPECT_EQ(sel.left, c.selection.left);
    EXPECT_EQ(sel.top, c.selection.top);
    EXPECT_EQ(sel.right, c.selection.right);
    EXPECT_EQ(sel.bottom, c.selection.bottom);
    EXPECT_EQ(sel.column, c.selection.column);
    EXPECT_EQ(sel.row, c.selection.row);

    SetFocus(grid);
    Key('C', kControl);
    const auto cells = ExpectedPage(0, Gender::Male);
    EXPECT_EQ(Clipboard(), Range(cells, c.selection.left, c.selection.top, c.selection.right,
                                 c.selection.bottom));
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
    HWND grid = Ctl("SgrNames");
    // Far wider than its cell: the last column of the second row, so what
    // is not clipped would spill past the last line.
    SendMessageW(grid, SGM_SETCELL, MAKEWPARAM(3, 1),
                 reinterpret_cast<LPARAM>(L"\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37"
                                          L"\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37"));
    SetFocus(Ctl("EdtPage"));  // no focus rectangle in the grid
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

// An error inside a handler is shown in the error box, and the window keeps
// working.
TEST_F(Window, AnErrorInAHandlerIsShownAndTheNextClickWorks) {
    clockFails = true;
    Click("BtnRandomize");
    ASSERT_EQ(boxes.size(), 1u);
    // The message ends in the Japanese full stop, which still gets a ".".
    EXPECT_EQ(boxes[0], L"\u6642\u8A08\u304C\u8AAD\u3081\u307E\u305B\u3093\u3002.");
    EXPECT_EQ(Page(), L"0");
    EXPECT_EQ(Refills(), 0);

    Click("BtnUp");
    EXPECT_EQ(Page(), L"1");
    EXPECT_EQ(Cells(), ExpectedPage(1, Gender::Male));
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(Window, AnErrorOfAnotherKindShowsAnEmptyBox) {
    form->SetClock([]() -> TimeOfDay { throw std::runtime_error("not shown"); });
    Click("BtnRandomize");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"");
}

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

// The page box has no length limit, and no text can upset the commands.
struct LongTextCase {
    const char* name;
    std::wstring text;
    const char* button;
    std::wstring after;
    std::int32_t shown;
};

void PrintTo(const LongTextCase& c, std::ostream* os) {
    *os << c.name;
}

class LongText : public Window, public ::testing::WithParamInterface<LongTextCase> {};

TEST_P(LongText, IsKeptWholeAndJudgedOnlyByTheCommand) {
    const LongTextCase& c = GetParam();
    SetPage(c.text);
    EXPECT_EQ(Page().size(), c.text.size());
    Click(c.button);
    EXPECT_EQ(Page(), c.after);
    EXPECT_EQ(Cells(), ExpectedPage(c.shown, Gender::Male));
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Window, LongText,
    ::testing::Values(LongTextCase{"SpacesThenSeven", std::wstring(40000, L' ') + L"7",
                                   "BtnSetPage", std::wstring(40000, L' ') + L"7", 7},
                      LongTextCase{"ManyDigits", std::wstring(100000, L'9'), "BtnSetPage", L"0", 0},
                      LongTextCase{"ManyDigitsUp", std::wstring(100000, L'9'), "BtnUp", L"1", 1},
                      LongTextCase{"Katakana", std::wstring(50000, L'\u30A2'), "BtnDown", L"-1",
                                   -1},
                      LongTextCase{"ControlCharacters", L"1\t\x01\x7F2", "BtnSetPage", L"0", 0}),
    [](const ::testing::TestParamInfo<LongTextCase>& info) {
        return std::string(info.param.name);
    });

struct AppWindow {
    DWORD pid;
    HWND hwnd;
};

BOOL CALLBACK FindAppWindow(HWND hwnd, LPARAM p) {
    auto* found = reinterpret_cast<AppWindow*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == found->pid && ClassOf(hwnd) == L"PageCommands" && IsWindowVisible(hwnd)) {
        found->hwnd = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The application itself: starts with its window, and closing the
// window ends it with exit code 0. LUDRIN2_EXE names the executable.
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
