// SPDX-License-Identifier: MIT
// The name grid as a screen reader sees it: an MSAA object (IAccessible)
// that the grid hands out on WM_GETOBJECT. A table whose 32 children, ids 1
// to 32 in the grid's row-by-row order, are its cells, each with what the
// cell says (ui/core's SpokenName), its hint as description, its place on
// the screen and its states. MSAA rather than UI Automation: NVDA and JAWS
// read it directly and Narrator through the system's MSAA proxy, and
// everything a cell has to say fits its properties.
//
// Written by hand: mingw-w64 has the interfaces' headers but no library
// that implements them for a control of one's own.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>

namespace ludrin::win32 {

// What the object asks the grid. Cells are numbered 0 to Count() - 1, row by
// row; the child id of cell i is i + 1.
class GridAccessSource {
  public:
    virtual int Columns() const = 0;
    virtual int Count() const = 0;
    virtual std::wstring Name(int cell) const = 0;
    virtual std::wstring Description(int cell) const = 0;
    // In the grid's client area, without the grid lines.
    virtual RECT Rect(int cell) const = 0;
    virtual bool IsSelected(int cell) const = 0;
    virtual int Current() const = 0;
    // The cell under a point of the client area, or -1 (a line, or beyond
    // the cells).
    virtual int CellAt(POINT client) const = 0;
    // accSelect: the cell made current and selected alone, or the selection
    // extended to it.
    virtual void Select(int cell, bool extend) = 0;

  protected:
    ~GridAccessSource() = default;
};

// A new object for the grid window `hwnd`, with one reference, or null when
// there is no memory. It asks `source` until Disconnect, then answers every
// question with RPC_E_DISCONNECTED: a screen reader may hold it after the
// window is gone.
IAccessible* NewGridAccessible(HWND hwnd, GridAccessSource* source);
void DisconnectGridAccessible(IAccessible* accessible);

// The child id of cell i, as events and the object name it.
inline LONG ChildIdOf(int cell) {
    return cell + 1;
}

}  // namespace ludrin::win32
