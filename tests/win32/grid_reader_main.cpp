// SPDX-License-Identifier: MIT
// grid_reader GRID: another process that reads the name grid as a screen
// reader does, for the window tests. It hooks the grid's WinEvents, then
// answers each line on its standard input, taking its messages meanwhile
// (events arrive as messages, and COM's calls wait on them):
//
//   read    the grid's object as grid_reading.h reads it
//   events  the events seen since the last time
//   menu    the main window's menu bar (ReadMenuBar)
//   quit    the end
//
// Each answer ends with a line "end". GRID is the window's handle in
// decimal, or "window" for the grid of the first main window found (to read
// a running ludrin2.exe by hand: echo read | wine grid_reader.exe window).
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "tests/win32/grid_reading.h"

namespace {

using namespace ludrin::win32::grid_reading;

void TakeMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The next line of the pipe, messages taken while it comes; false at its end.
bool NextLine(HANDLE in, std::string& pending, std::string& line) {
    for (;;) {
        if (const auto end = pending.find('\n'); end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        DWORD available = 0;
        // Not a pipe (a terminal, a file): read as it comes.
        if (!PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr)) available = 1;
        if (available == 0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            TakeMessages();
            continue;
        }
        char buffer[256];
        DWORD got = 0;
        if (!ReadFile(in, buffer, sizeof buffer, &got, nullptr) || got == 0) return false;
        pending.append(buffer, got);
    }
}

void Answer(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fputs("end\n", stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string which = argv[1];
    HWND grid = nullptr;
    if (which == "window") {
        grid = FindWindowExW(FindWindowW(L"Ludrin2MainWindow", nullptr), nullptr,
                             L"Ludrin2NameGrid", nullptr);
    } else {
        grid = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::stoll(which)));
    }
    if (!IsWindow(grid)) return 3;
    _setmode(_fileno(stdout), _O_BINARY);  // lines end in \n alone
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HookGridEvents(grid);
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    std::string pending, line;
    while (NextLine(in, pending, line)) {
        TakeMessages();  // the events of what the window did before it asked
        if (line == "read") {
            Answer(ToText(ReadGrid(grid)));
        } else if (line == "events") {
            Answer(ToText(TakeEvents()));
        } else if (line == "menu") {
            Answer(ReadMenuBar(GetAncestor(grid, GA_ROOT)));
        } else if (line == "quit") {
            break;
        } else {
            Answer("unknown\n");
        }
    }
    UnhookGridEvents();
    CoUninitialize();
    return 0;
}
