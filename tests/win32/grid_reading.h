// SPDX-License-Identifier: MIT
// The name grid as a screen reader reads it over MSAA: the table, each
// cell's name, description, role, states and place, and the WinEvents it
// sends. Read the same way in the window's own process and by grid_reader,
// the other process that stands in for a screen reader; the reading travels
// between them as lines of text.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

namespace ludrin::win32::grid_reading {

struct CellReading {
    std::wstring name, description;
    LONG role = -1, state = 0;
    RECT location{};  // on the screen: left, top, right, bottom
    LONG hit = -1;    // the child accHitTest names at the location's centre
};

struct GridReading {
    HRESULT got = E_FAIL;  // the object from the window
    LONG count = -1, role = -1, state = 0;
    RECT location{};              // the grid's own, on the screen
    LONG focus = -1;              // get_accFocus: a child id, or -1 for none
    std::vector<LONG> selection;  // get_accSelection, as child ids
    std::vector<CellReading> cells;
};

// Asks the grid window for its object (AccessibleObjectFromWindow, that is
// WM_GETOBJECT) and reads it all.
GridReading ReadGrid(HWND grid);

std::string ToText(const GridReading& reading);
GridReading GridFromText(const std::string& text);

// The menu bar of `window`, as GetMenu gives it to any process: a line with
// the menu's handle, then each menu's title on a line and its items' texts
// each after a tab (a submenu's items after two), separators as "-"; UTF-8.
std::string ReadMenuBar(HWND window);

// The grid's WinEvents as an out-of-context hook sees them: they arrive
// while the hooking thread takes its messages.
struct SeenEvent {
    DWORD event;
    LONG child;
    bool operator==(const SeenEvent&) const = default;
};

// Hooks the events of `grid`'s client object (in the process that owns it)
// from now until the end; Take hands over what came since the last time.
void HookGridEvents(HWND grid);
void UnhookGridEvents();
std::vector<SeenEvent> TakeEvents();

std::string ToText(const std::vector<SeenEvent>& events);
std::vector<SeenEvent> EventsFromText(const std::string& text);

}  // namespace ludrin::win32::grid_reading
