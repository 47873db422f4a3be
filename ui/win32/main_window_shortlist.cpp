// SPDX-License-Identifier: MIT
// The main window's side of the shortlist: keeping the grid's selection,
// opening the shortlist window, and showing a kept name's page.
#include <exception>

#include "ui/core/copy_text.h"
#include "ui/core/error_box.h"
#include "ui/win32/main_window.h"
#include "ui/win32/name_grid.h"
#include "ui/win32/win32_text.h"

namespace ludrin::win32 {

// Both corners belong to the range, so a single cell has left equal to right and top equal to
// bottom. Empty when the grid does not answer the message.
std::optional<CellRange> MainWindow::SelectedCells() const {
    GridSelection s{};
    if (!SendMessageW(grid_, NGM_GETSELECTION, 0, reinterpret_cast<LPARAM>(&s))) {
        return std::nullopt;
    }
    return CellRange{s.left, s.top, s.right, s.bottom};
}

void MainWindow::ShowShortlistWarning(std::u16string_view text) {
    if (warningBox_) warningBox_(hwnd_, ToWide(text));
}

// The window is made on the first call and kept, and the presenter is handed over only then. Its
// callbacks hold this main window, so it must not outlive it.
void MainWindow::ShowShortlistWindow(ShortlistPresenter& presenter) {
    if (!shortlistWindow_) {
        shortlistWindow_ = std::make_unique<ShortlistWindow>(
            instance_, hwnd_, form_, presenter,
            [this](const ShortlistEntry& entry) { OpenPage(entry); },
            [this](HWND owner, const std::wstring& text) {
                if (warningBox_) warningBox_(owner, text);
            });
    }
    shortlistWindow_->Show();  // which reads the file
}

void MainWindow::RefreshShortlistWindow() {
    if (shortlistWindow_) shortlistWindow_->Refresh();
}

void MainWindow::OpenPage(const ShortlistEntry& entry) {
    try {
        OpenPageOf(commands_, entry);
    } catch (...) {
        // On failure the grid's current cell and the focus stay as they were.
        ShowError(ErrorBoxText(MessageOf(std::current_exception())));
        return;
    }
    // The find's marks have to be drawn anew for the page now shown.
    PageFilled();
    SendMessageW(grid_, NGM_SETCURRENT, MAKEWPARAM(entry.address.column, entry.address.row), 0);
    lastFocus_ = grid_;
    SetForegroundWindow(hwnd_);
    SetFocus(grid_);
}

}  // namespace ludrin::win32
