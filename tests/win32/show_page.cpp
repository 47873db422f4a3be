// Starts ludrin2.exe and shows a page in it the way a user would: page text
// typed into the page box, then the confirm button. Leaves it running, for a
// screenshot. Usage: show_page LUDRIN2_EXE PAGE [female|none]
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

// Carries data both ways through the single LPARAM of EnumWindows: wmain fills in the process id,
// FindForm stores the window it matched, and a form still null after a pass means another try.
struct Search {
    DWORD pid;
    HWND form = nullptr;
};

BOOL CALLBACK FindForm(HWND hwnd, LPARAM p) {
    auto* s = reinterpret_cast<Search*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    // A process can own several top-level windows, so the class is compared as well as the process
    // id, and a form not yet visible is left for a later pass.
    if (pid == s->pid && std::wcscmp(cls, L"PageCommands") == 0 && IsWindowVisible(hwnd)) {
        s->form = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The child with this class and (when given) this text.
HWND Child(HWND form, const wchar_t* cls, const wchar_t* text) {
    // Walks direct children only and returns the first match, so the null text used for the edit
    // box takes the first Edit in z-order.
    for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t name[64] = {}, caption[64] = {};
        GetClassNameW(c, name, 64);
        GetWindowTextW(c, caption, 64);
        if (_wcsicmp(name, cls) == 0 && (!text || std::wcscmp(caption, text) == 0)) return c;
    }
    return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: show_page LUDRIN2_EXE PAGE [female|none]\n");
        return 2;
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The quotes keep a path with spaces in one piece, and the string is a local copy because
    // CreateProcessW may write to its command line.
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
        std::fwprintf(stderr, L"show_page: cannot start %ls (error %lu)\n", argv[1],
                      GetLastError());
        return 1;
    }
    WaitForInputIdle(pi.hProcess, 30000);
    Search s{pi.dwProcessId};
    // Input idle does not promise a visible form, so this polls: 300 tries 100 ms apart, about 30
    // seconds.
    for (int attempt = 0; attempt < 300 && !s.form; ++attempt) {
        EnumWindows(FindForm, reinterpret_cast<LPARAM>(&s));
        if (!s.form) Sleep(100);
    }
    if (!s.form) {
        std::fwprintf(stderr, L"show_page: no window\n");
        return 1;
    }
    if (argc > 3) {
        const wchar_t* radio =
            std::wcscmp(argv[3], L"female") == 0 ? L"\u5973\u6027" : L"\u7121\u6027\u5225";
        SendMessageW(Child(s.form, L"Button", radio), BM_CLICK, 0, 0);
    }
    HWND edit = Child(s.form, L"Edit", nullptr);
    // The system carries WM_SETTEXT's string across processes, and SendMessageW returns only once
    // it is handled, so the page is in place before the confirm click.
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[2]));
    SendMessageW(Child(s.form, L"Button", L"\u2190\u78BA\u5B9A"), BM_CLICK, 0, 0);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}
