// SPDX-License-Identifier: MIT
// The name grid as screen readers read it over MSAA: the names of the page
// shown, each cell's description, role, states and place, and the events
// that let a reader follow the keys, the clicks and a new page. One script
// of steps, read twice: in the window's own process through the same
// WM_GETOBJECT road, and by grid_reader, a second process as a screen
// reader is, whose calls cross by COM.
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/name_pattern.h"
#include "engine/utf8.h"
#include "tests/win32/grid_reading.h"
#include "tests/win32/window_test.h"
#include "ui/core/find_session.h"
#include "ui/core/grid_actions.h"
#include "ui/core/menu_bar.h"
#include "ui/core/name_view.h"
#include "ui/win32/find_panel.h"

namespace ludrin::win32 {
namespace {

using namespace window_test;
using namespace grid_reading;

using Marks = std::array<bool, kNamesPerPage>;

// Who reads the grid: the window's own process or another one.
class Reader {
  public:
    virtual ~Reader() = default;
    virtual GridReading Read() = 0;
    virtual std::vector<SeenEvent> Events() = 0;
};

class InProcessReader final : public Reader {
  public:
    InProcessReader(HWND grid, std::function<void()> pump) : grid_(grid), pump_(std::move(pump)) {
        HookGridEvents(grid);
    }
    ~InProcessReader() override { UnhookGridEvents(); }
    GridReading Read() override { return ReadGrid(grid_); }
    std::vector<SeenEvent> Events() override {
        pump_();
        return TakeEvents();
    }

  private:
    HWND grid_;
    std::function<void()> pump_;
};

// grid_reader.exe beside this program, asked over its standard input and
// output while this thread takes its messages: the reader's calls are
// messages to the grid's thread.
class OtherProcessReader final : public Reader {
  public:
    OtherProcessReader(HWND grid, std::function<void()> pump) : pump_(std::move(pump)) {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring exe = self;
        exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"grid_reader.exe";
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE childIn = nullptr, childOut = nullptr;
        if (!CreatePipe(&childIn, &toChild_, &inherit, 0) ||
            !CreatePipe(&fromChild_, &childOut, &inherit, 0)) {
            return;
        }
        SetHandleInformation(toChild_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(fromChild_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childIn;
        startup.hStdOutput = childOut;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        std::wstring commandLine =
            L"\"" + exe + L"\" " + std::to_wstring(reinterpret_cast<INT_PTR>(grid));
        PROCESS_INFORMATION pi{};
        if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                           CREATE_NO_WINDOW, nullptr, nullptr, &startup, &pi)) {
            process_ = pi.hProcess;
            CloseHandle(pi.hThread);
        } else {
            ADD_FAILURE() << "cannot start grid_reader.exe (error " << GetLastError() << ")";
        }
        CloseHandle(childIn);
        CloseHandle(childOut);
    }
    ~OtherProcessReader() override {
        if (process_) {
            Write("quit\n");
            // The reader ends as soon as it has read "quit"; an emulated one
            // may take its time, so the limit is only a guard against a hang.
            const ULONGLONG limit = GetTickCount64() + 240000;
            while (WaitForSingleObject(process_, 10) == WAIT_TIMEOUT && GetTickCount64() < limit) {
                pump_();
            }
            CloseHandle(process_);
        }
        if (toChild_) CloseHandle(toChild_);
        if (fromChild_) CloseHandle(fromChild_);
    }
    bool Started() const { return process_ != nullptr; }
    GridReading Read() override { return GridFromText(Ask("read")); }
    std::vector<SeenEvent> Events() override { return EventsFromText(Ask("events")); }
    std::string MenuBar() { return Ask("menu"); }

  private:
    void Write(const std::string& text) {
        DWORD written = 0;
        WriteFile(toChild_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    // The answer up to its line "end", however long an emulated start takes.
    std::string Ask(const std::string& command) {
        if (!process_) return {};
        Write(command + "\n");
        const ULONGLONG limit = GetTickCount64() + 240000;
        for (;;) {
            if (const auto end = pending_.find("end\n"); end != std::string::npos) {
                std::string answer = pending_.substr(0, end);
                pending_.erase(0, end + 4);
                return answer;
            }
            DWORD available = 0;
            if (!PeekNamedPipe(fromChild_, nullptr, 0, nullptr, &available, nullptr) ||
                GetTickCount64() > limit) {
                ADD_FAILURE() << "grid_reader gave no answer to " << command;
                return {};
            }
            if (available == 0) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                pump_();
                continue;
            }
            char buffer[4096];
            DWORD got = 0;
            if (!ReadFile(fromChild_, buffer, sizeof buffer, &got, nullptr)) return {};
            pending_.append(buffer, got);
        }
    }

    std::function<void()> pump_;
    HANDLE toChild_ = nullptr, fromChild_ = nullptr, process_ = nullptr;
    std::string pending_;
};

bool Has(const std::vector<SeenEvent>& events, DWORD event, LONG child) {
    return std::find(events.begin(), events.end(), SeenEvent{event, child}) != events.end();
}

// Every case hands the grid's object out through COM's marshalling, which
// starts Wine's RPC threads in the window's process (and the reader's), even
// within one process; so the suite is Threaded: it runs on the 64-bit
// stand-in and native 32-bit Wine, not under qemu-i386.
class GridAccessibilityThreaded : public Window {
  protected:
    std::int32_t ShownPage() { return std::stoi(PageText()); }
    Gender ShownGender() {
        for (std::size_t i = 0; i < std::size(kFormRadios); ++i) {
            if (IsChecked(kFormRadios[i])) return static_cast<Gender>(i);
        }
        return Gender::Male;
    }

    // What a reader hears is the page the grid shows, cell by cell: its
    // names (marked ones followed by 「 一致」), their hints, the roles, the
    // selected and focused cells, and each cell where it is drawn.
    void ExpectReading(const GridReading& r, const Marks& marks = {}) {
        ASSERT_EQ(r.got, S_OK);
        ASSERT_EQ(r.count, kNamesPerPage);
        ASSERT_EQ(r.cells.size(), std::size_t(kNamesPerPage));
        EXPECT_EQ(r.role, ROLE_SYSTEM_TABLE);
        EXPECT_TRUE(r.state & STATE_SYSTEM_MULTISELECTABLE);
        // The table's own place is the system's answer for the window: its
        // client area on the screen.
        RECT client;
        GetClientRect(Grid(), &client);
        MapWindowPoints(Grid(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        EXPECT_TRUE(EqualRect(&r.location, &client))
            << r.location.left << "," << r.location.top << " " << r.location.right << ","
            << r.location.bottom;
        const bool focused = GetFocus() == Grid();
        EXPECT_EQ(bool(r.state & STATE_SYSTEM_FOCUSED), focused);
        const std::int32_t page = ShownPage();
        const Page names = ExpectedPage(page, ShownGender());
        const GridSelection s = SelectionOf(Grid());
        const LONG current = s.row * kPageColumns + s.column + 1;
        EXPECT_EQ(r.focus, focused ? current : -1);
        std::vector<LONG> selected;
        std::vector<std::wstring> heard, expected, described, hints;
        for (int i = 0; i < kNamesPerPage; ++i) {
            const int column = i % kPageColumns, row = i / kPageColumns;
            const CellReading& c = r.cells[std::size_t(i)];
            const std::u16string name(reinterpret_cast<const char16_t*>(names[i].data()),
                                      names[i].size());
            const CellSpeech speech =
                SpeechOf(MakeNameCell(name, CellAddress{page, column, row}), false, marks[i]);
            heard.push_back(c.name);
            expected.push_back(W(speech.name));
            described.push_back(c.description);
            hints.push_back(W(speech.description));
            EXPECT_EQ(c.role, ROLE_SYSTEM_CELL) << i;
            const bool isSelected =
                column >= s.left && column <= s.right && row >= s.top && row <= s.bottom;
            if (isSelected) selected.push_back(i + 1);
            EXPECT_EQ(bool(c.state & STATE_SYSTEM_SELECTED), isSelected) << i;
            EXPECT_EQ(bool(c.state & STATE_SYSTEM_FOCUSED), focused && i + 1 == current) << i;
            EXPECT_TRUE(c.state & STATE_SYSTEM_SELECTABLE) << i;
            // The place on the screen holds the cell's centre as drawn, and
            // hit-testing it names the cell.
            POINT centre = CellCentre(column, row);
            ClientToScreen(Grid(), &centre);
            EXPECT_TRUE(PtInRect(&c.location, centre)) << i;
            EXPECT_EQ(c.hit, i + 1) << i;
        }
        EXPECT_EQ(heard, expected) << "page " << page;
        EXPECT_EQ(described, hints) << "page " << page;
        EXPECT_EQ(r.selection, selected);
    }

    // One script for either reader; `mark` marks some cells of the page
    // shown and says which.
    void FollowTheGrid(Reader& reader, const std::function<Marks()>& mark) {
        // Before a page is shown every cell is there, and says nothing.
        const GridReading empty = reader.Read();
        ASSERT_EQ(empty.cells.size(), std::size_t(kNamesPerPage));
        for (const CellReading& c : empty.cells) EXPECT_EQ(c.name, L"");
        Click(Role::ShowTypedPageButton);
        ExpectReading(reader.Read());

        // The keys move the focus, and a reader hears each cell it lands on.
        SetFocus(Grid());
        Pump();
        reader.Events();
        struct Step {
            UINT key;
            unsigned modifiers;
            LONG child;  // the current cell after it
        };
        const Step steps[] = {{VK_RIGHT, kNone, 2},  {VK_DOWN, kNone, 6}, {VK_END, kNone, 8},
                              {VK_LEFT, kNone, 7},   {VK_UP, kNone, 3},   {VK_END, kControl, 32},
                              {VK_HOME, kControl, 1}};
        for (const Step& step : steps) {
            Key(step.key, step.modifiers);
            const std::vector<SeenEvent> events = reader.Events();
            EXPECT_TRUE(Has(events, EVENT_OBJECT_FOCUS, step.child)) << step.child;
            EXPECT_TRUE(Has(events, EVENT_OBJECT_SELECTION, step.child)) << step.child;
        }
        const GridReading afterKeys = reader.Read();
        EXPECT_EQ(afterKeys.focus, 1);
        ExpectReading(afterKeys);

        // Shift stretches the selection without moving the focus.
        Key(VK_RIGHT, kShift);
        Key(VK_DOWN, kShift);
        const std::vector<SeenEvent> stretched = reader.Events();
        EXPECT_TRUE(Has(stretched, EVENT_OBJECT_SELECTIONWITHIN, CHILDID_SELF));
        EXPECT_FALSE(Has(stretched, EVENT_OBJECT_FOCUS, 1));
        const GridReading range = reader.Read();
        EXPECT_EQ(range.selection, (std::vector<LONG>{1, 2, 5, 6}));
        ExpectReading(range);

        // A click where the reader says a cell is lands on that cell.
        for (const LONG child : {LONG(23), LONG(12)}) {
            const RECT& at = range.cells[std::size_t(child - 1)].location;
            POINT centre{(at.left + at.right) / 2, (at.top + at.bottom) / 2};
            ScreenToClient(Grid(), &centre);
            Click(Grid(), centre.x, centre.y);
            EXPECT_TRUE(Has(reader.Events(), EVENT_OBJECT_FOCUS, child)) << child;
            const GridSelection s = SelectionOf(Grid());
            EXPECT_EQ(s.row * kPageColumns + s.column + 1, child);
        }
        ExpectReading(reader.Read());

        // A new page is announced, and read as the grid shows it: after ↑,
        // after another gender.
        for (const Role control : {Role::NextPageButton, Role::FemaleRadio}) {
            Click(control);
            const std::vector<SeenEvent> events = reader.Events();
            EXPECT_TRUE(Has(events, EVENT_OBJECT_REORDER, CHILDID_SELF)) << ControlName(control);
            EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const SeenEvent& e) {
                return e.event == EVENT_OBJECT_NAMECHANGE && e.child >= 1 && e.child <= 32;
            })) << ControlName(control);
            ExpectReading(reader.Read());
        }

        // A find's marks are in what the marked cells say.
        const Marks marks = mark();
        ASSERT_TRUE(std::count(marks.begin(), marks.end(), true) > 0);
        const std::vector<SeenEvent> events = reader.Events();
        for (int i = 0; i < kNamesPerPage; ++i) {
            if (marks[i]) {
                EXPECT_TRUE(Has(events, EVENT_OBJECT_NAMECHANGE, i + 1)) << i;
            }
        }
        ExpectReading(reader.Read(), marks);
    }
};

// In the window's own process, with the marks the find panel would draw.
TEST_F(GridAccessibilityThreaded, ReadInItsOwnProcessFollowsKeysClicksAndPages) {
    InProcessReader reader(Grid(), [this] { Pump(); });
    FollowTheGrid(reader, [this] {
        Marks marks{};
        marks[0] = marks[9] = marks[31] = true;
        for (int i = 0; i < kNamesPerPage; ++i) {
            SendMessageW(Grid(), NGM_SETMARK, MAKEWPARAM(i % kPageColumns, i / kPageColumns),
                         marks[i]);
        }
        Pump();
        return marks;
    });
}

// A reader walks the table cell by cell, and can move the focus itself.
TEST_F(GridAccessibilityThreaded, NavigatesTheTableAndSelectsACell) {
    IAccessible* object = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(Grid(), static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&object)),
              S_OK);
    struct Step {
        LONG from, direction, to;  // to 0: nowhere
    };
    const Step steps[] = {
        {CHILDID_SELF, NAVDIR_FIRSTCHILD, 1},
        {CHILDID_SELF, NAVDIR_LASTCHILD, 32},
        {1, NAVDIR_RIGHT, 2},
        {1, NAVDIR_DOWN, 5},
        {1, NAVDIR_LEFT, 0},
        {1, NAVDIR_UP, 0},
        {4, NAVDIR_RIGHT, 0},
        {4, NAVDIR_NEXT, 5},
        {5, NAVDIR_PREVIOUS, 4},
        {5, NAVDIR_LEFT, 0},
        {32, NAVDIR_DOWN, 0},
        {32, NAVDIR_NEXT, 0},
        {32, NAVDIR_UP, 28},
        {32, NAVDIR_FIRSTCHILD, 0},
    };
    for (const Step& step : steps) {
        VARIANT start, end;
        VariantInit(&start);
        start.vt = VT_I4;
        start.lVal = step.from;
        VariantInit(&end);
        const HRESULT hr = object->accNavigate(step.direction, start, &end);
        const LONG to = hr == S_OK && end.vt == VT_I4 ? end.lVal : 0;
        EXPECT_EQ(to, step.to) << step.from << " towards " << step.direction;
        EXPECT_EQ(hr, step.to ? S_OK : S_FALSE) << step.from << " towards " << step.direction;
        VariantClear(&end);
    }
    VARIANT cell;
    VariantInit(&cell);
    cell.vt = VT_I4;
    cell.lVal = 10;
    EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, cell), S_OK);
    EXPECT_EQ(GetFocus(), Grid());
    ExpectSelection(SelectionOf(Grid()), {1, 2, 1, 2, 1, 2});
    cell.lVal = 33;
    EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, cell), E_INVALIDARG);
    object->Release();
}

// The window's object is gone with it: a reader still holding it is told
// so rather than reading freed memory.
TEST_F(GridAccessibilityThreaded, AnObjectHeldAfterTheWindowAnswersNothing) {
    IAccessible* object = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(Grid(), static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&object)),
              S_OK);
    LONG count = 0;
    EXPECT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, kNamesPerPage);
    form.reset();
    Pump();
    EXPECT_EQ(object->get_accChildCount(&count), RPC_E_DISCONNECTED);
    object->Release();
}

// Another process, as a screen reader is, with the marks of a real find
// (answered on the panel's search thread).
TEST_F(GridAccessibilityThreaded, AnotherProcessReadsEveryNameAndFollowsKeysClicksAndPages) {
    OtherProcessReader reader(Grid(), [this] { Pump(); });
    ASSERT_TRUE(reader.Started());
    FollowTheGrid(reader, [this] {
        SetFocus(PageBox());
        Key('F', kControl);
        EXPECT_NE(form->Find(), nullptr);
        if (!form->Find()) return Marks{};
        HWND text = form->Find()->Control(kFindTextId);
        SetFocus(text);
        SendMessageW(text, EM_SETSEL, 0, -1);
        Type(L"サ");
        Key(VK_RETURN);
        EXPECT_TRUE(PumpUntil([this] { return !form->Find()->Session().Busy(); }));
        NamePattern pattern;
        pattern.startsWith = u"サ";
        const NameMatcher matcher(ShownGender(), pattern);
        const auto found = matcher.MatchPage(ShownPage());
        Marks marks{};
        std::copy(found.begin(), found.end(), marks.begin());
        return marks;
    });
}

// The menu bar as another process reads it (GetMenu and each item's text),
// in the window's language: the description's menus, items and keys.
std::string ExpectedMenuBar(HWND window) {
    const auto utf8 = [](std::u16string_view text) { return ToUtf8(text); };
    std::string out = "menu\t" + std::to_string(reinterpret_cast<INT_PTR>(GetMenu(window))) + "\n";
    for (const MenuDesc& menu : kMenuBar) {
        out += utf8(menu.title.Shown()) + "\n";
        for (const MenuItemDesc& item : menu.items) {
            switch (item.kind) {
                case MenuItemKind::Separator:
                    out += "\t-\n";
                    break;
                case MenuItemKind::Languages:
                    out += "\t" + utf8(item.text.Shown()) + "\n";
                    for (std::size_t l = 0; l < kLanguageTags.size(); ++l) {
                        out += "\t\t" + utf8(LanguageName(static_cast<Language>(l))) + "\n";
                    }
                    break;
                default:
                    out += "\t" + utf8(item.text.Shown()) +
                           (item.keyText.empty() ? "" : "\t" + utf8(item.keyText)) + "\n";
                    break;
            }
        }
    }
    return out;
}

// Windows keeps menus where every process reads them; Wine 8 keeps a
// window's menus in its own process, so another one gets the handle and
// nothing behind it. There only the handle is compared.
bool MenusAreShared() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr;
}

void ExpectMenuBarRead(const std::string& read, HWND window) {
    const std::string expected = ExpectedMenuBar(window);
    EXPECT_EQ(ReadMenuBar(window), expected);  // in the window's own process
    if (MenusAreShared()) {
        EXPECT_EQ(read, expected);
    } else {
        EXPECT_EQ(read.substr(0, read.find('\n')), expected.substr(0, expected.find('\n')));
        std::printf("under Wine another process reads the menu bar's handle only\n");
    }
}

TEST_F(GridAccessibilityThreaded, AnotherProcessReadsTheMenuBar) {
    OtherProcessReader reader(Grid(), [this] { Pump(); });
    ASSERT_TRUE(reader.Started());
    ExpectMenuBarRead(reader.MenuBar(), form->Hwnd());
}

class MenuBarReadInEnglishThreaded : public InEnglish<GridAccessibilityThreaded> {};

TEST_F(MenuBarReadInEnglishThreaded, AnotherProcessReadsTheMenuBar) {
    OtherProcessReader reader(Grid(), [this] { Pump(); });
    ASSERT_TRUE(reader.Started());
    ExpectMenuBarRead(reader.MenuBar(), form->Hwnd());
    EXPECT_NE(ReadMenuBar(form->Hwnd()).find("&File\n"), std::string::npos);
}

}  // namespace
}  // namespace ludrin::win32
