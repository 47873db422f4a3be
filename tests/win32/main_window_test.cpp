// SPDX-License-Identifier: MIT
// The Win32 main window driven through its messages, as the user drives it:
// clicks, keys and page text go in as window messages and are handled by the
// same dialog keyboard handling the application's message loop uses. The
// page-text grammar and the commands' rules are the engine's and the page
// commands' own tests; here each control and key is proven wired once. Also
// the boxes every window shows, and the application itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/error.h"
#include "tests/support/window_cases.h"
#include "tests/win32/window_test.h"
#include "ui/core/copy_text.h"
#include "ui/core/dpi.h"
#include "ui/core/form_description.h"
#include "ui/core/hint_timing.h"
#include "ui/win32/application.h"
#include "ui/win32/dpi.h"
#include "ui/win32/main_window.h"
#include "ui/win32/name_grid.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/win32_text.h"

namespace ludrin::win32 {
namespace {

using namespace window_test;

namespace testing_window = ludrin::testing_window;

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
void ExpectEveryControlsTextFits(const std::function<HWND(Role)>& control) {
    const Dpi dpi = TestDpi();
    const int edge = 2 * SystemMetricForDpi(SM_CXEDGE, dpi);
    for (const ControlDesc& c : kMainForm.controls) {
        SCOPED_TRACE(std::string(c.name));
        HWND hwnd = control(c.role);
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

TEST_F(Window, EveryControlsTextFitsItsControl) {
    ExpectEveryControlsTextFits([this](Role role) { return Control(role); });
}

using WindowInEnglish = InEnglish<Window>;
TEST_F(WindowInEnglish, EveryControlsTextFitsItsControl) {
    EXPECT_EQ(TextOf(Control(Role::NoGenderRadio)), L"None");
    ExpectEveryControlsTextFits([this](Role role) { return Control(role); });
}

TEST_F(Window, AGenderClickedAtItsScaledPlaceRefillsTheGrid) {
    SetPage(L"12");
    ClickAtForm(Role::FemaleRadio);
    EXPECT_TRUE(IsChecked(Role::FemaleRadio));
    EXPECT_EQ(Cells(), ExpectedPage(12, Gender::Female));
    EXPECT_EQ(Refills(), 1);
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
    const NameCell wide{
        u"\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37"
        u"\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37",
        u"", u""};
    SendMessageW(grid, NGM_SETCELL, MAKEWPARAM(3, 1), reinterpret_cast<LPARAM>(&wide));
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
    for (const int column : {1, 2}) {
        const NameCell name = MakeNameCell(u"\u30B5\u30E6\u30E2\u30BD\u30F3", {0, column, 2});
        SendMessageW(grid, NGM_SETCELL, MAKEWPARAM(column, 2), reinterpret_cast<LPARAM>(&name));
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
    AppWindow found{pi.dwProcessId, nullptr};
    // Looked for until it shows or the program ends, however slowly an
    // emulated program starts; the limit is only a guard against a hang.
    const ULONGLONG limit = GetTickCount64() + 240000;
    for (;;) {
        EnumWindows(FindAppWindow, reinterpret_cast<LPARAM>(&found));
        if (found.hwnd || GetTickCount64() > limit) break;
        if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0) break;
    }
    ASSERT_NE(found.hwnd, nullptr);
    EXPECT_EQ(TextOf(found.hwnd), L"\u30EB\u30C9\u30EA\u30F3\uFF12");
    RECT client;
    GetClientRect(found.hwnd, &client);
    EXPECT_EQ(client.right, TestDpi().Scale(kMainForm.clientWidth));
    EXPECT_EQ(client.bottom, TestDpi().Scale(kMainForm.clientHeight));

    PostMessageW(found.hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 240000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0u);
    if (code == STILL_ACTIVE) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

}  // namespace
}  // namespace ludrin::win32
