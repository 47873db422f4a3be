// SPDX-License-Identifier: MIT
// The find panel of the Win32 window driven through its messages, as the
// user drives it: Ctrl+F, typing, Enter and Shift+Enter, F3, Esc, clicks in
// the panel and the main window. Its questions are answered on the panel's
// search thread, so most cases are in suites that end in Threaded.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/pattern_scanning.h"
#include "tests/win32/window_test.h"
#include "ui/core/find_session.h"
#include "ui/core/form_description.h"
#include "ui/core/name_view.h"
#include "ui/win32/dpi.h"
#include "ui/win32/find_panel.h"
#include "ui/win32/main_window.h"
#include "ui/win32/name_grid.h"
#include "ui/win32/win32_text.h"

namespace ludrin::win32 {
namespace {

using namespace window_test;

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
    // The answer from the search thread, however long it takes to come;
    // `look` (if given) reads the panel after every pump until then.
    void AwaitAnswer(const std::function<void()>& look = {}) {
        ASSERT_TRUE(PumpUntil([this] { return !Busy(); }, look)) << "no answer";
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

// Every text of the panel whole in its control, in the panel's font at the
// display's density: a button's inside it, a radio's beside its mark and
// before the next radio, every control inside the panel.
void ExpectPanelTextsFit(HWND panel, const std::function<HWND(int)>& control) {
    const Dpi dpi = TestDpi();
    const std::pair<int, std::u16string_view> texts[] = {
        {kFindKindFirstId + 0, kFindKinds[0].text}, {kFindKindFirstId + 1, kFindKinds[1].text},
        {kFindKindFirstId + 2, kFindKinds[2].text}, {kFindKindFirstId + 3, kFindKinds[3].text},
        {kFindPreviousId, find_text::kPrevious},    {kFindNextId, find_text::kNext},
        {kFindWhereId, find_text::kWhere},          {kFindClearId, find_text::kClear},
        {kFindCloseId, find_text::kClose},
    };
    RECT client;
    GetClientRect(panel, &client);
    for (const auto& [id, text] : texts) {
        SCOPED_TRACE(id);
        HWND hwnd = control(id);
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(TextOf(hwnd), W(text));
        std::wstring shown = W(text);
        shown.erase(std::remove(shown.begin(), shown.end(), L'&'), shown.end());
        const bool radio = id < kFindPreviousId;
        const RECT r = RectIn(hwnd, panel);
        const int room = TextSize(hwnd, shown).cx +
                         (radio ? SystemMetricForDpi(SM_CXMENUCHECK, dpi) + dpi.Scale(4) : 0);
        EXPECT_LE(room, r.right - r.left);
        // Its words before the next kind's mark.
        if (radio && id + 1 < kFindPreviousId) {
            EXPECT_LE(r.right, RectIn(control(id + 1), panel).left);
        }
        EXPECT_LE(r.right, client.right);
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        EXPECT_EQ(font.lfHeight, -dpi.ScaleFont(kMainForm.fontPixelHeight));
    }
}

TEST_F(Finding, PanelHasItsTextsInTabOrderAndEnablesByKind) {
    OpenPanel();
    HWND panel = form->Find()->Hwnd();
    ExpectPanelTextsFit(panel, [this](int id) { return Panel(id); });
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
        const bool exactly = kFindKinds[k].kind == FindKind::Where;
        for (const int id : {kFindMoraeFromId, kFindMoraeToId, kFindPreviousId, kFindNextId}) {
            EXPECT_EQ(IsWindowEnabled(Panel(id)) != 0, !exactly) << id;
        }
        EXPECT_EQ(IsWindowEnabled(Panel(kFindWhereId)) != 0, exactly);
        // The list holds a whole name's addresses only.
        EXPECT_EQ(IsWindowEnabled(Panel(kFindAddressesId)) != 0, exactly);
    }

    // Tab from the text box through every enabled control and back, entering
    // the kinds on the checked one.
    const int walk[] = {kFindKindFirstId, kFindMoraeFromId, kFindMoraeToId, kFindPreviousId,
                        kFindNextId,      kFindClearId,     kFindCloseId,   kFindTextId};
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
class FindingThreaded : public Finding {
  protected:
    // From page 0, 前方一致 クァクァクァクァ, which no man's name holds: with
    // page-by-page seeking on, a search of every page, which takes its time.
    void StartLongSearch() {
        Click(Role::ShowTypedPageButton);
        OpenPanel();
        SetFocus(Panel(kFindTextId));
        Type(L"\u30AF\u30A1\u30AF\u30A1\u30AF\u30A1\u30AF\u30A1");  // クァクァクァクァ
        Key(VK_RETURN);
    }
};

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

// English words are wider than the Japanese the panel was drawn for.
using FindingInEnglish = InEnglish<Finding>;
TEST_F(FindingInEnglish, PanelTextsFit) {
    OpenPanel();
    ExpectPanelTextsFit(form->Find()->Hwnd(), [this](int id) { return Panel(id); });
}

// In English, by real keys and clicks: a find from page 105 of the women's
// names, a marked name kept, another page, and the kept name's page again.
using EnglishFindingThreaded = InEnglish<FindingThreaded>;
TEST_F(EnglishFindingThreaded, AUserFindsKeepsAndOpensANameInEnglish) {
    EXPECT_EQ(TextOf(Control(Role::RandomPageButton)), L"Randomize");
    SetPage(L"105");
    Click(Role::FemaleRadio);
    FindPanel& panel = OpenPanel();
    EXPECT_EQ(TextOf(panel.Hwnd()), L"Find");
    Ask(L"sa");
    EXPECT_EQ(ShownPageNumber(), 109);
    EXPECT_EQ(Status(), L"3 matches");
    const auto marks = GridMarks(Grid());
    const int cell = int(std::find(marks.begin(), marks.end(), true) - marks.begin());
    ASSERT_LT(cell, kNamesPerPage);
    Click(Grid(), CellCentre(cell % kPageColumns, cell / kPageColumns).x,
          CellCentre(cell % kPageColumns, cell / kPageColumns).y);
    KeepByKey();
    SetPage(L"7");
    Click(Role::ShowTypedPageButton);
    ShortlistWindow& window = Open();
    EXPECT_EQ(TextOf(window.Hwnd()), L"Shortlist");
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(ListText(0, ShortlistColumn::Name), ExpectedPage(109, Gender::Female)[cell]);
    EXPECT_EQ(ListText(0, ShortlistColumn::Gender), L"Female");
    ClickListCell(0, ShortlistColumn::Name);
    Click(window.Button(ShortlistAction::OpenPage));
    EXPECT_EQ(PageText(), L"109");
    EXPECT_EQ(Cells(), ExpectedReadings(109, Gender::Female));  // in English, in Latin letters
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
    ChooseKind(FindKind::Where);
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

const std::wstring kSearching = L"\u63A2\u3057\u3066\u3044\u307E\u3059";  // 探しています

// A question few names answer is solved, not sought page by page: a rare
// prefix moves to its page, and one that no name has anywhere is told so.
struct SolvedCase {
    const char* name;
    std::wstring_view text;             // 前方一致, male, asked from page 0
    std::optional<std::int32_t> found;  // nothing: the page stays
    std::wstring_view line;
};

class SolvedFindThreaded : public FindingThreaded,
                           public ::testing::WithParamInterface<SolvedCase> {};

TEST_P(SolvedFindThreaded, EnterAnswersBySolvingNotBySeeking) {
    const SolvedCase& c = GetParam();
    Click(Role::ShowTypedPageButton);
    ASSERT_EQ(PageText(), L"0");
    OpenPanel();
    SetFocus(Panel(kFindTextId));
    Type(c.text);
    Key(VK_RETURN);
    AwaitAnswer();
    // Solved by the plan after the first pages, never sought page by page:
    // told by the job itself, whatever the machine's speed. (That an answer
    // sooner than the quiet time shows no progress is held, on its own
    // clock, by the core's tests.)
    EXPECT_TRUE(form->Find()->Session().AnswerSolved());
    EXPECT_LE(form->Find()->Session().AnswerBuilt(), NameMatcher::kQuickPages);

    const std::int32_t page = c.found.value_or(0);
    EXPECT_EQ(ShownPageNumber(), page);
    EXPECT_EQ(Cells(), ExpectedPage(page, Gender::Male));
    ExpectMarks(NameMatcher(Gender::Male, NamePattern{FromWide(c.text)}), page);
    EXPECT_EQ(Status(), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Window, SolvedFindThreaded,
    ::testing::Values(
        // クァクァクァタイガー: 242 names over all pages, one of them on its page.
        SolvedCase{"RarePrefix", L"\u30AF\u30A1\u30AF\u30A1\u30AF\u30A1\u30BF\u30A4\u30AC\u30FC",
                   36474559,
                   L"\u5168\u30DA\u30FC\u30B8\u3067 242 \u4EF6 \u2014 1 \u4EF6\u4E00\u81F4"},
        // クァクァクァクァ: no name anywhere. 一致するページはありません —
        // このページに一致はありません
        SolvedCase{"NoNameAnywhere", L"\u30AF\u30A1\u30AF\u30A1\u30AF\u30A1\u30AF\u30A1",
                   std::nullopt,
                   L"\u4E00\u81F4\u3059\u308B\u30DA\u30FC\u30B8\u306F\u3042\u308A"
                   L"\u307E\u305B\u3093 \u2014 \u3053\u306E\u30DA\u30FC\u30B8\u306B"
                   L"\u4E00\u81F4\u306F\u3042\u308A\u307E\u305B\u3093"}),
    [](const ::testing::TestParamInfo<SolvedCase>& info) { return std::string(info.param.name); });

// A pattern that passes every quick refusal and that no page holds (a man's
// name has at most three syllables before its ending, none with クァ), sought
// page by page as a pattern many names match would be: the search shows how
// far it has come once it has run a moment, leaves the window working
// meanwhile, and Esc stops it; its late answer changes nothing.
class LongSearchThreaded : public FindingThreaded, public ::testing::WithParamInterface<bool> {};

TEST_P(LongSearchThreaded, ShowsProgressLeavesTheWindowWorkingAndEscStopsIt) {
    const bool inPanel = GetParam();
    const ludrin::testing::ScopedPatternScanning scanning;
    StartLongSearch();
    ASSERT_TRUE(Busy());
    // Its progress, polled while the window goes on: still searching.
    const std::wstring searching = kSearching + L"\u2026 ";  // 探しています…
    ASSERT_TRUE(PumpUntil([&] { return !Busy() || Status().rfind(searching, 0) == 0; }));
    ASSERT_TRUE(Busy());
    ASSERT_EQ(Status().substr(0, searching.size()), searching);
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
    // The stopped search's late answer, handed over and taken: it changes
    // nothing.
    ASSERT_TRUE(PumpUntil([&] { return form->Find()->SearchesEnded(); }));
    Pump();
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
    const ludrin::testing::ScopedPatternScanning scanning;  // the first one takes its time
    StartLongSearch();
    ASSERT_TRUE(Busy());
    Ask(L"\u30B5");
    const NameMatcher matcher(Gender::Male, NamePattern{u"\u30B5"});
    EXPECT_EQ(ShownPageNumber(), *matcher.FindPage(0, true));
    ExpectMarks(matcher, ShownPageNumber());
}

}  // namespace
}  // namespace ludrin::win32
