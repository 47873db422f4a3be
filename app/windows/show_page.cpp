// SPDX-License-Identifier: MIT
// Starts ludrin2.exe and shows a page in it the way a user would: the gender
// chosen, the page typed into the page box, then the confirm button. Leaves
// it running, for a screenshot (app/windows/make-screenshot.sh). With READY
// given, creates that file once the window has painted the page.
// Usage: show_page LUDRIN2_EXE PAGE [male|female|none [READY]]
#include <windows.h>

#include <cwchar>
#include <string>

#include "ui/core/form_description.h"
#include "ui/win32/main_window.h"

namespace {

using ludrin::Role;
using ludrin::win32::ControlId;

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

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3 || argc > 5) {
        std::fwprintf(stderr, L"usage: show_page LUDRIN2_EXE PAGE [male|female|none [READY]]\n");
        return 2;
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
        std::fwprintf(stderr, L"show_page: cannot start %ls (error %lu)\n", argv[1],
                      GetLastError());
        return 1;
    }
    CloseHandle(pi.hThread);
    WaitForInputIdle(pi.hProcess, 30000);
    Search s{pi.dwProcessId, ludrin::win32::WindowClassName()};
    for (int attempt = 0; attempt < 300 && !s.form; ++attempt) {
        EnumWindows(FindForm, reinterpret_cast<LPARAM>(&s));
        if (!s.form) Sleep(100);
    }
    CloseHandle(pi.hProcess);
    if (!s.form) {
        std::fwprintf(stderr, L"show_page: no window\n");
        return 1;
    }
    if (argc > 3) Click(s.form, GenderRadio(argv[3]));
    SendMessageW(GetDlgItem(s.form, ControlId(Role::PageBox)), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(argv[2]));
    Click(s.form, Role::ShowTypedPageButton);
    // Painted before this returns: the window's thread handles the paint
    // messages this sends it.
    RedrawWindow(s.form, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (argc > 4) {
        HANDLE ready = CreateFileW(argv[4], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready == INVALID_HANDLE_VALUE) {
            std::fwprintf(stderr, L"show_page: cannot create %ls (error %lu)\n", argv[4],
                          GetLastError());
            return 1;
        }
        CloseHandle(ready);
    }
    return 0;
}
