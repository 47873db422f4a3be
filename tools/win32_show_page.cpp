// SPDX-License-Identifier: MIT
// Starts ludrin2.exe and shows a page in it the way a user would: the gender
// chosen, the page typed into the page box, then the confirm button. Leaves
// it running, for a screenshot (tools/make-screenshot-windows.sh). With READY
// given, creates that file once the window has painted the page, holding the
// window's process id. With
// "menu", the grid's context menu is left open; with "shortlist", a few
// names are kept through that menu, two of them noted and one marked used,
// and the shortlist window is left open; with "tooltip", the pointer rests on
// the second name and its hint is up; with "find", the find panel is opened
// from the grid's menu and サ asked (前方一致), so the page it finds shows
// its marked names beside the open panel; with "romaji", the grid is shown in
// Latin letters from its menu. With `--lang TAG` first, the window speaks
// that language for this run, and what is typed into it is what a user of
// that language types: in English, the find asks "sa" in rōmaji and the
// notes are English ones.
// Usage: win32_show_page [--lang TAG] LUDRIN2_EXE PAGE
//            [male|female|none [READY [menu|menubar|shortlist|tooltip|find|romaji]]]
#include <windows.h>

#include <commctrl.h>

#include <climits>
#include <cstdio>
#include <cwchar>
#include <string>

#include "ui/core/dpi.h"
#include "ui/core/form_description.h"
#include "ui/win32/dpi.h"
#include "ui/win32/find_panel.h"
#include "ui/win32/main_window.h"

namespace {

using ludrin::Role;
using ludrin::win32::ControlId;

// The density the window is laid out for: points in it are scaled by it.
ludrin::Dpi g_dpi;

// What is typed into the window, in the language it speaks.
struct Typed {
    const wchar_t* question;  // the find's name
    const wchar_t* firstNote;
    const wchar_t* thirdNote;
};
// サ; 主人公, 兄の友人
constexpr Typed kJapanese{L"\u30B5", L"\u4E3B\u4EBA\u516C", L"\u5144\u306E\u53CB\u4EBA"};
constexpr Typed kEnglish{L"sa", L"the hero", L"her brother's friend"};
Typed g_typed = kJapanese;

struct Search {
    DWORD pid;
    std::wstring windowClass;
    HWND form = nullptr;
};

BOOL CALLBACK FindForm(HWND hwnd, LPARAM p) {
    auto* s = reinterpret_cast<Search*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    if (pid == s->pid && s->windowClass == cls && IsWindowVisible(hwnd)) {
        s->form = hwnd;
        return FALSE;
    }
    return TRUE;
}

Role GenderRadio(const wchar_t* gender) {
    if (std::wcscmp(gender, L"female") == 0) return Role::FemaleRadio;
    if (std::wcscmp(gender, L"none") == 0) return Role::NoGenderRadio;
    return Role::MaleRadio;
}

// A click as the control's own notification, the way a mouse click ends.
void Click(HWND form, Role role) {
    SendMessageW(GetDlgItem(form, ControlId(role)), BM_CLICK, 0, 0);
}

// Another process's window answers posted input in its own time.
void Settle() {
    Sleep(1500);
}

// The centre of a grid cell in the grid's client area.
POINT CellPoint(int column, int row) {
    const ludrin::GridDesc& g = ludrin::kMainForm.grid;
    const int w = g_dpi.Scale(g.ColumnPitch()), h = g_dpi.Scale(g.RowPitch());
    return {column * w + w / 2, row * h + h / 2};
}

LPARAM CellCentre(int column, int row) {
    const POINT p = CellPoint(column, row);
    return MAKELPARAM(p.x, p.y);
}

void RightClick(HWND grid, int column, int row) {
    PostMessageW(grid, WM_RBUTTONDOWN, MK_RBUTTON, CellCentre(column, row));
    PostMessageW(grid, WM_RBUTTONUP, 0, CellCentre(column, row));
    Settle();
}

// Chooses an item of the open menu by its access key.
void Choose(HWND form, wchar_t access) {
    PostMessageW(form, WM_CHAR, access, 1);
    Settle();
}

void Key(HWND hwnd, UINT vk) {
    PostMessageW(hwnd, WM_KEYDOWN, vk, 1);
    PostMessageW(hwnd, WM_KEYUP, vk, 1 | (3u << 30));
}

// The note of the focused row, typed in place (F2) and kept (Enter).
void TypeNote(HWND list, const wchar_t* note) {
    Key(list, VK_F2);
    Settle();
    HWND editor = FindWindowExW(list, nullptr, L"Edit", nullptr);
    if (!editor) return;
    for (const wchar_t* c = note; *c; ++c) PostMessageW(editor, WM_CHAR, *c, 1);
    Key(editor, VK_RETURN);
    Settle();
}

// The form's tooltip of the grid's cells: the one with a tool for each.
struct TipSearch {
    HWND form;
    HWND tip = nullptr;
};

BOOL CALLBACK FindCellTip(HWND hwnd, LPARAM p) {
    auto* s = reinterpret_cast<TipSearch*>(p);
    const ludrin::GridDesc& g = ludrin::kMainForm.grid;
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    if (std::wcscmp(cls, TOOLTIPS_CLASSW) == 0 && GetWindow(hwnd, GW_OWNER) == s->form &&
        SendMessageW(hwnd, TTM_GETTOOLCOUNT, 0, 0) == g.rows * g.columns) {
        s->tip = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The pointer rests on a cell until its hint is up. The hint then stays as
// long as a tooltip can: under emulated Wine the picture comes seconds later.
void RestOn(HWND form, HWND grid, int column, int row) {
    TipSearch s{form};
    EnumWindows(FindCellTip, reinterpret_cast<LPARAM>(&s));
    if (s.tip) SendMessageW(s.tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(SHRT_MAX, 0));
    POINT screen = CellPoint(column, row);
    ClientToScreen(grid, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageW(grid, WM_MOUSEMOVE, 0, CellCentre(column, row));
    for (int waited = 0; waited < 100 && s.tip && !IsWindowVisible(s.tip); ++waited) Sleep(100);
    Settle();
}

std::wstring TextOf(HWND hwnd) {
    wchar_t text[256] = {};
    SendMessageW(hwnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
}

// 検索 from the grid's menu, サ (or "sa") typed into the panel and 次のページ clicked;
// returns once the page it found is shown.
void Find(HWND form, HWND grid) {
    RightClick(grid, 0, 0);  // the cell that is already the current one
    Choose(form, L'f');
    HWND panel = FindWindowW(ludrin::win32::kFindPanelClass, nullptr);
    if (!panel) return;
    HWND pageBox = GetDlgItem(form, ControlId(Role::PageBox));
    const std::wstring before = TextOf(pageBox);
    SendMessageW(GetDlgItem(panel, ludrin::win32::kFindTextId), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(g_typed.question));
    SendMessageW(GetDlgItem(panel, ludrin::win32::kFindNextId), BM_CLICK, 0, 0);
    for (int waited = 0; waited < 300 && TextOf(pageBox) == before; ++waited) Sleep(100);
    Settle();
}

void ShowFeature(HWND form, const wchar_t* feature) {
    HWND grid = GetDlgItem(form, ControlId(Role::NameGrid));
    if (std::wcscmp(feature, L"find") == 0) {
        Find(form, grid);
        return;
    }
    if (std::wcscmp(feature, L"menu") == 0) {
        RightClick(grid, 1, 2);
        return;
    }
    if (std::wcscmp(feature, L"menubar") == 0) {
        // The Edit menu, by Alt and its letter; it stays open for the picture.
        PostMessageW(grid, WM_SYSCHAR, L'e', 1 | (1u << 29));
        Settle();
        return;
    }
    if (std::wcscmp(feature, L"tooltip") == 0) {
        RestOn(form, grid, 1, 0);
        return;
    }
    if (std::wcscmp(feature, L"romaji") == 0) {
        RightClick(grid, 0, 0);
        Choose(form, L'n');  // ローマ字で表示
        return;
    }
    if (std::wcscmp(feature, L"shortlist") != 0) return;
    // The first two columns of the first three rows, kept; then the list.
    PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, CellCentre(0, 0));
    PostMessageW(grid, WM_LBUTTONUP, 0, CellCentre(0, 0));
    PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, CellCentre(1, 2));
    PostMessageW(grid, WM_LBUTTONUP, MK_SHIFT, CellCentre(1, 2));
    Settle();
    RightClick(grid, 0, 0);
    Choose(form, L'k');
    RightClick(grid, 0, 0);
    Choose(form, L'l');
    HWND shortlist = FindWindowW(ludrin::win32::kShortlistWindowClass, nullptr);
    HWND list = shortlist ? FindWindowExW(shortlist, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
    if (!list) return;
    // The first row, by a click just under the column titles.
    const LPARAM firstRow = MAKELPARAM(g_dpi.Scale(30), g_dpi.Scale(32));
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, firstRow);
    PostMessageW(list, WM_LBUTTONUP, 0, firstRow);
    Settle();
    TypeNote(list, g_typed.firstNote);
    Key(list, VK_SPACE);  // used
    Key(list, VK_DOWN);
    Key(list, VK_DOWN);
    Settle();
    TypeNote(list, g_typed.thirdNote);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring language;
    if (argc > 2 && std::wcscmp(argv[1], L"--lang") == 0) {
        language = argv[2];
        if (language == L"en") g_typed = kEnglish;
        argv += 2;
        argc -= 2;
    }
    if (argc < 3 || argc > 6) {
        std::fwprintf(
            stderr,
            L"usage: win32_show_page [--lang TAG] LUDRIN2_EXE PAGE [male|female|none [READY "
            L"[menu|menubar|shortlist|tooltip|find|romaji]]]\n");
        return 2;
    }
    // The window's own pixels, not ones the system scales for this program.
    ludrin::win32::MakeThreadPerMonitorAware();
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    if (!language.empty()) commandLine += L" --lang " + language;
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
        std::fwprintf(stderr, L"win32_show_page: cannot start %ls (error %lu)\n", argv[1],
                      GetLastError());
        return 1;
    }
    CloseHandle(pi.hThread);
    Search s{pi.dwProcessId, ludrin::win32::kMainWindowClass};
    // Looked for until it shows or the program ends, however slowly an
    // emulated program starts; the caller's time limit guards a hang.
    for (;;) {
        EnumWindows(FindForm, reinterpret_cast<LPARAM>(&s));
        if (s.form || WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0) break;
    }
    CloseHandle(pi.hProcess);
    if (!s.form) {
        std::fwprintf(stderr, L"win32_show_page: no window\n");
        return 1;
    }
    g_dpi = ludrin::win32::DpiOfWindow(s.form);
    if (argc > 3) Click(s.form, GenderRadio(argv[3]));
    SendMessageW(GetDlgItem(s.form, ControlId(Role::PageBox)), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(argv[2]));
    Click(s.form, Role::ShowTypedPageButton);
    // Painted before this returns: the window's thread handles the paint
    // messages this sends it.
    RedrawWindow(s.form, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (argc > 5) ShowFeature(s.form, argv[5]);
    if (argc > 4) {
        HANDLE ready = CreateFileW(argv[4], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready == INVALID_HANDLE_VALUE) {
            std::fwprintf(stderr, L"win32_show_page: cannot create %ls (error %lu)\n", argv[4],
                          GetLastError());
            return 1;
        }
        // The window's process id, so a script can close that window: by
        // name, Wine finds no process it cannot read, and under emulation
        // it cannot read a 32-bit one.
        char pid[16];
        const int length = std::snprintf(pid, sizeof pid, "%lu\n", s.pid);
        DWORD written = 0;
        WriteFile(ready, pid, static_cast<DWORD>(length), &written, nullptr);
        CloseHandle(ready);
    }
    return 0;
}
