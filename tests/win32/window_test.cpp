// SPDX-License-Identifier: MIT
// The window tests' shared helpers, and their main(): every case at the
// display density LUDRIN_TEST_DPI asks for.
#include "tests/win32/window_test.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

#include "engine/romaji.h"
#include "tests/support/thread_rule.h"
#include "ui/win32/application.h"
#include "ui/win32/dpi.h"
#include "ui/win32/name_grid.h"
#include "ui/win32/win32_text.h"

namespace ludrin::win32::window_test {

// Places, reads and drives the main window's controls for the test cases, and starts the test
// program at the wanted density. Expected positions come from the form's unscaled geometry put
// through a Dpi, while actual ones are asked of the live windows by messages, so the two can be
// compared. The menu and cell-write watchers are subclass procedures that record into data owned
// by the fixture and pass every message on. When the screen differs from the requested density,
// main() runs no case itself: RunAtDpi changes the setting, starts the same command line as a
// child and hands back its exit code.
int RequestedDpi() {
    const wchar_t* value = _wgetenv(L"LUDRIN_TEST_DPI");
    // Zero stands for no request; _wtoi also gives 0 for text that is not a number.
    return value ? _wtoi(value) : 0;
}

int ScreenDpi() {
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
}

Dpi TestDpi() {
    // Worked out on the first call and kept, so the density cannot change between cases of one
    // process.
    static const Dpi dpi(RequestedDpi() > 0 ? RequestedDpi() : ScreenDpi());
    return dpi;
}

PixelRect FormRect(const ControlDesc& c, Dpi dpi) {
    int left = c.left, top = c.top;
    // Offsets are added up in form units and scaled once at the end, so rounding does not pile up:
    // a control at 10 in a parent at 100 is placed from 110. The walk ends when Find gives null.
    for (const ControlDesc* parent = kMainForm.Find(c.parent); parent;
         parent = kMainForm.Find(parent->parent)) {
        left += parent->left;
        top += parent->top;
    }
    return dpi.Place(left, top, c.width, c.height);
}

RECT RectIn(HWND hwnd, HWND parent) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // A RECT is laid out as two POINTs, so both corners are mapped in one call; the null source
    // window means screen coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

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
    // One more than the length, for the terminator GetWindowTextW writes. The resize then cuts the
    // string to the characters really copied, as the length reported may be larger than the text.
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

Page ExpectedPage(std::int32_t page, Gender gender) {
    const auto names = testing_pages::ExpectedPage(page, gender);
    Page out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = W(names[i]);
    return out;
}

Page ExpectedReadings(std::int32_t page, Gender gender) {
    const auto names = testing_pages::ExpectedPage(page, gender);
    Page out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::string reading = Romanize(names[i]);
        // Widens byte by byte, which is right only while Romanize returns ASCII.
        out[i].assign(reading.begin(), reading.end());
    }
    return out;
}

POINT CellCentre(int column, int row, Dpi dpi) {
    // The pitch is scaled before it is multiplied, so every column has the same whole pixel width:
    // at a scaled pitch of 50, column 2 has its centre at 125.
    const int w = dpi.Scale(kMainForm.grid.ColumnPitch());
    const int h = dpi.Scale(kMainForm.grid.RowPitch());
    return {column * w + w / 2, row * h + h / 2};
}

std::string ControlName(Role role) {
    return std::string(NameOf(role));
}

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

void SetClipboardText(const std::wstring* text) {
    HGLOBAL memory = nullptr;
    if (text) {
        // Counts the terminator, which CF_UNICODETEXT needs: two characters take 6 bytes.
        const SIZE_T bytes = (text->size() + 1) * sizeof(wchar_t);
        memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        ASSERT_NE(memory, nullptr);
        CopyMemory(GlobalLock(memory), text->c_str(), bytes);
        GlobalUnlock(memory);
    }
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (memory) {
        // Once this succeeds the system owns the memory, so it must not be freed here.
        EXPECT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
    }
    CloseClipboard();
}

std::wstring Clipboard() {
    std::wstring text;
    // A marker instead of an empty string, so a failed comparison tells a locked clipboard from
    // one without text.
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

LRESULT CALLBACK CountCellWrites(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR counter) {
    // The counter is the address of an int handed over with the subclass, so that int must outlive
    // the subclassing.
    if (message == NGM_SETCELL) ++*reinterpret_cast<int*>(counter);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

void MoveToDpi(HWND hwnd, Dpi dpi, SIZE client) {
    RECT suggested{0, 0, client.cx, client.cy};
    AdjustWindowRectForDpi(suggested, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)),
                           static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)), dpi);
    RECT now;
    GetWindowRect(hwnd, &now);
    // The adjusted rectangle starts at or left of and above 0,0; shifting it keeps the window's
    // top left corner where it is. With left at -8 and the window at 100, it moves by 108.
    OffsetRect(&suggested, now.left - suggested.left, now.top - suggested.top);
    // Sent, not posted: the rectangle is on this stack and must live until the window has handled
    // it.
    SendMessageW(hwnd, kDpiChangedMessage, MAKEWPARAM(dpi.Value(), dpi.Value()),
                 reinterpret_cast<LPARAM>(&suggested));
}

Dpi OtherDpi() {
    // Differs from the test's density in each range: below 144 gives 144, 144 to 191 gives 192,
    // and 192 or more gives 144 again.
    return Dpi(TestDpi().Value() >= 192 ? 144 : TestDpi().Value() >= 144 ? 192 : 144);
}

std::wstring CellTip(HWND tip, HWND grid, int column, int row) {
    std::wstring text(1024, L'\0');
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = grid;
    // Tools are numbered row by row, the same order as the names of a Page; the grid must register
    // its cells under these ids.
    tool.uId = static_cast<UINT_PTR>(row * kPageColumns + column);
    tool.lpszText = text.data();
    SendMessageW(tip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    // Going through c_str() ends the result at the terminator instead of returning all 1024
    // characters.
    return text.c_str();
}

void ReadMenu(HMENU menu, SeenMenu* seen) {
    ++seen->opened;
    // Lets WatchMenu act once more, for this opening of the menu.
    seen->idleSeen = false;
    seen->menu = menu;
    seen->items.clear();
    seen->enabled.clear();
    seen->checked.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        seen->items.push_back(text);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        seen->enabled.push_back(!(state & (MF_GRAYED | MF_DISABLED)));
        seen->checked.push_back((state & MF_CHECKED) != 0);
    }
}

LRESULT CALLBACK WatchMenu(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR data) {
    auto* seen = reinterpret_cast<SeenMenu*>(data);
    // Arrives before the menu is shown, so texts and states can be read here, but the items'
    // places only once it is up.
    if (message == WM_INITMENUPOPUP) {
        ReadMenu(reinterpret_cast<HMENU>(wParam), seen);
    } else if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !seen->idleSeen) {
        // The menu is up and waiting for the user: type its access key, or
        // close it.
        seen->idleSeen = true;
        seen->itemRects.clear();
        for (int i = 0; seen->menu && i < GetMenuItemCount(seen->menu); ++i) {
            RECT r{};
            // With a null window the rectangle of a popup menu's item comes in screen coordinates.
            GetMenuItemRect(nullptr, seen->menu, static_cast<UINT>(i), &r);
            seen->itemRects.push_back(r);
        }
        if (seen->choose) {
            // Posted so that the menu's own message loop takes it from the queue. Without a key
            // the menu has to be ended, or that loop would go on waiting for a user.
            PostMessageW(hwnd, WM_CHAR, seen->choose, 1);
        } else {
            EndMenu();
        }
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

std::filesystem::path NewTempFolder() {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    static int counter = 0;
    // The process id keeps test programs running side by side apart, the counter the cases within
    // one.
    std::filesystem::path folder =
        std::filesystem::path(base) / (L"ludrin-win32-" + std::to_wstring(GetCurrentProcessId()) +
                                       L"-" + std::to_wstring(++counter));
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace ludrin::win32::window_test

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
    // Remembers whether there was a value at all, so that afterwards an absent one is deleted
    // again rather than written as 0.
    const bool had = RegQueryValueExW(key, L"LogPixels", nullptr, &type,
                                      reinterpret_cast<BYTE*>(&old), &size) == ERROR_SUCCESS &&
                     type == REG_DWORD;
    const DWORD value = static_cast<DWORD>(dpi);
    RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                   sizeof value);
    // The child inherits this environment, and main() reads the mark there to stop instead of
    // starting yet another child.
    SetEnvironmentVariableW(L"LUDRIN_TEST_DPI_SET", L"1");
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // A copy, because CreateProcessW may write to the buffer. It is the whole command line, so
    // test filters reach the child too.
    std::wstring commandLine = GetCommandLineW();
    // Stays 1 when the child cannot be started, so the run counts as failed.
    DWORD code = 1;
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &si, &pi)) {
        // The old setting may only be put back after the child has read the new one; waiting for
        // its end ensures that.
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
    if (const int dpi = ludrin::win32::window_test::RequestedDpi();
        dpi > 0 && ludrin::win32::window_test::ScreenDpi() != dpi) {
        // Already the restarted child, yet the density is still wrong: fail rather than run the
        // cases at another density than asked.
        if (_wgetenv(L"LUDRIN_TEST_DPI_SET")) {
            std::fprintf(stderr, "the display is at %d dpi, not %d: LogPixels was not taken\n",
                         ludrin::win32::window_test::ScreenDpi(), dpi);
            return 1;
        }
        return RunAtDpi(dpi);
    }
    ludrin::win32::SetUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    ludrin::test::ApplyThreadRule();
    return RUN_ALL_TESTS();
}
