// SPDX-License-Identifier: MIT
// The name grid: a small read-only grid of fixed cells with 1-pixel lines, a
// current cell, range selection by mouse and keyboard, and the keys of the
// grid's actions, which the parent runs. The common controls have nothing
// this plain (a list view has no cell selection). Screen readers read it
// through its MSAA object (grid_accessible.h) and follow it by WinEvents.
#pragma once

#include <windows.h>

#include <string>

#include "ui/core/name_view.h"

namespace ludrin::win32 {

inline constexpr wchar_t kNameGridClass[] = L"Ludrin2NameGrid";

// Passed as the creation parameter (lpParam of CreateWindowExW), and with
// NGM_SETLAYOUT when the window's density changes. In the grid's pixels.
struct NameGridLayout {
    int columns;
    int rows;
    int columnPitch;  // a cell with its line to the right
    int rowPitch;     // a cell with its line below
    int textInset;    // a cell's text from its top-left corner
};

// The selection: an inclusive cell range, and the current cell inside it.
struct GridSelection {
    int left, top, right, bottom;
    int column, row;
};

// Messages of the grid. Cell addresses are MAKEWPARAM(column, row).
enum : UINT {
    // lParam: const ludrin::NameCell*, the cell as its page gives it; the
    // grid shows it, hints and says it as its view asks (ludrin::FaceOf).
    // Returns TRUE, or FALSE for a cell outside the grid.
    NGM_SETCELL = WM_APP + 0x100,
    // lParam: std::wstring* that receives the text the cell shows. Returns
    // FALSE for a cell outside the grid.
    NGM_GETCELL,
    // lParam: GridSelection* that receives the selection.
    NGM_GETSELECTION,
    // Makes MAKEWPARAM(column, row) the current cell, selected alone.
    NGM_SETCURRENT,
    // Selects every cell, the first one current.
    NGM_SELECTALL,
    // Copies the selection to the clipboard as it is shown, CR LF between
    // rows; with wParam TRUE each name followed by its reading. Returns FALSE when the
    // clipboard would not take it.
    NGM_COPY,
    // Sent to the parent for a key of the grid's actions (Ctrl+C, Ctrl+A,
    // ...): wParam is the ludrin::GridAction. The parent runs it.
    NGN_ACTION,
    // lParam: const NameGridLayout*, new cell sizes for the same columns and
    // rows (another display density). Returns FALSE for a layout it cannot
    // take.
    NGM_SETLAYOUT,
    // Marks MAKEWPARAM(column, row) as matching a find (lParam TRUE) or not:
    // drawn tinted and in bold. Returns FALSE for a cell outside the grid.
    NGM_SETMARK,
    // Whether MAKEWPARAM(column, row) is marked.
    NGM_GETMARK,
    // wParam TRUE: the cells show the names' readings (ludrin::FaceOf), FALSE:
    // the names in katakana. NGM_GETCELL, NGM_COPY and what a screen reader
    // hears follow.
    NGM_SETVIEW,
    // lParam: std::wstring* that receives the text as the cell draws it:
    // whole, or cut short with "…" where it is wider than the cell. Returns
    // FALSE for a cell outside the grid.
    NGM_GETDRAWN,
};

// Registers the window class once per process; returns false on failure.
bool RegisterNameGrid(HINSTANCE instance);

}  // namespace ludrin::win32
