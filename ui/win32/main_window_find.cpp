// SPDX-License-Identifier: MIT
// The main window's side of the find panel: opening it, its keys from
// anywhere in the window, and the marks it draws on every page the grid
// shows. The find commands decide which keys are the find's and which
// pages and cells to show.
#include <windows.h>

#include <commctrl.h>

#include "ui/win32/main_window.h"
#include "ui/win32/name_grid.h"
#include "ui/win32/win32_text.h"

namespace ludrin::win32 {

void MainWindow::OpenFind() {
    if (!findPanel_) {
        findPanel_ =
            std::make_unique<FindPanel>(instance_, hwnd_, form_, static_cast<FindHost&>(*this));
    }
    findPanel_->Open();
}

bool MainWindow::FindKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !hwnd_ || !(msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd))) {
        return false;
    }
    const FindKeyPress press = FindKeyOf(msg);
    if (findPanel_) return findPanel_->MainWindowKey(press);
    // Before the panel is made nothing is asked: only Ctrl+F is the find's.
    if (CommandOfKey(press, FindKeyPlace::MainWindow, kFindKinds[0].kind, false, false) !=
        FindKeyCommand::Open) {
        return false;
    }
    OpenFind();
    return true;
}

void MainWindow::PageFilled() {
    // The panel's commands draw the marks of the new page, and its line.
    if (findPanel_) {
        findPanel_->PageFilled();
    } else {
        ApplyMarks({});
    }
}

void MainWindow::ApplyMarks(const FindMarks& marks) {
    const int columns = form_.grid.columns;
    for (int row = 0; row < form_.grid.rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::size_t i = static_cast<std::size_t>(row * columns + column);
            const bool marked = i < marks.size() && marks[i];
            SendMessageW(grid_, NGM_SETMARK, MAKEWPARAM(column, row), marked);
            if (i >= cells_.size()) continue;
            // What a screen reader says of the cell, and the pointer shows.
            std::wstring text = ShownHint(i);
            if (marked) text += ToWide(find_text::kMarkedCell);
            SetCellTip(i, std::move(text));
        }
    }
}

void MainWindow::ShowMarks(const FindMarks& marks) {
    ApplyMarks(marks);
}

void MainWindow::SelectCell(const CellAddress& address) {
    // Selected and focused, so Ctrl+K keeps it like any cell.
    SendMessageW(grid_, NGM_SETCURRENT, MAKEWPARAM(address.column, address.row), 0);
    lastFocus_ = grid_;
    SetForegroundWindow(hwnd_);
    SetFocus(grid_);
}

}  // namespace ludrin::win32
