// SPDX-License-Identifier: MIT
// The main window's side of the find panel: opening it, its keys from
// anywhere in the window, the pages and cells its answers show, and the
// marks drawn on every page the grid shows.
#include <windows.h>

#include <commctrl.h>

#include <exception>

#include "ui/core/window_rules.h"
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
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (msg.wParam == static_cast<WPARAM>(kFindKeyLetter) && control && !shift && !alt) {
        OpenFind();
        return true;
    }
    if (msg.wParam == VK_F3 && !control && !alt && findPanel_ && findPanel_->Asked()) {
        findPanel_->Ask(!shift);
        return true;
    }
    // Esc stops a running search here too; otherwise the window ignores it.
    if (msg.wParam == VK_ESCAPE && findPanel_ && findPanel_->Session().Busy()) {
        findPanel_->Stop();
        return true;
    }
    return false;
}

void MainWindow::Refilled() {
    ApplyMarks();
    if (findPanel_) findPanel_->Refresh();
}

void MainWindow::ApplyMarks() {
    const std::optional<ShownPage>& shown = commands_.Shown();
    std::array<bool, kNamesPerPage> marks{};
    if (shown && findPanel_) marks = findPanel_->Session().MarksFor(*shown);
    const int columns = form_.grid.columns;
    for (int row = 0; row < form_.grid.rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::size_t i = static_cast<std::size_t>(row * columns + column);
            const bool marked = i < marks.size() && marks[i];
            SendMessageW(grid_, NGM_SETMARK, MAKEWPARAM(column, row), marked);
            if (i >= hints_.size()) continue;
            // What a screen reader says of the cell, and the pointer shows.
            std::wstring text = hints_[i];
            if (marked) text += ToWide(kMarkedSuffix);
            TTTOOLINFOW tool{};
            tool.cbSize = TTTOOLINFOW_V2_SIZE;
            tool.hwnd = grid_;
            tool.uId = static_cast<UINT_PTR>(i);
            tool.lpszText = text.data();
            SendMessageW(cellTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
}

std::optional<ShownPage> MainWindow::PageToAsk() {
    // Before the first page, the one in the page box is shown first.
    if (!commands_.Shown()) Run(Command::ShowTypedPage);
    return commands_.Shown();
}

std::optional<ShownPage> MainWindow::Shown() const {
    return commands_.Shown();
}

void MainWindow::ShowFoundPage(std::int32_t page, Gender gender) {
    try {
        commands_.ShowPageOf(page, gender);
    } catch (...) {
        ShowError(ErrorBoxText(MessageOf(std::current_exception())));
    }
    Refilled();
}

void MainWindow::ShowFoundCell(const CellAddress& address, Gender gender) {
    ShowFoundPage(address.page, gender);
    // Selected and focused, so Ctrl+K keeps it like any cell.
    SendMessageW(grid_, NGM_SETCURRENT, MAKEWPARAM(address.column, address.row), 0);
    lastFocus_ = grid_;
    SetForegroundWindow(hwnd_);
    SetFocus(grid_);
}

void MainWindow::MarksChanged() {
    ApplyMarks();
}

}  // namespace ludrin::win32
