// SPDX-License-Identifier: MIT
// The main window's side of the shortlist: keeping the grid's selection,
// opening the shortlist window, and showing a kept name's page.
#include "ui/core/shortlist_presenter.h"
#include "ui/qt/application.h"
#include "ui/qt/grid_menu.h"
#include "ui/qt/main_window.h"
#include "ui/qt/name_grid.h"
#include "ui/qt/shortlist_window.h"

namespace ludrin::qt {

std::optional<CellRange> MainWindow::SelectedCells() const {
    return gridMenu_->Selection();
}

void MainWindow::ShowShortlistWarning(std::u16string_view text) {
    ShowShortlistMessage(this, std::u16string(text));
}

void MainWindow::ShowShortlistWindow(ShortlistPresenter& presenter) {
    if (shortlistWindow_ == nullptr) {
        shortlistWindow_ = new ShortlistWindow(
            presenter, [this](const ShortlistEntry& entry) { OpenPage(entry); }, this);
    }
    if (shortlistWindow_->isVisible()) {
        shortlistWindow_->Reload();
    } else {
        shortlistWindow_->show();  // which reads the file
    }
    shortlistWindow_->raise();
    shortlistWindow_->activateWindow();
}

void MainWindow::RefreshShortlistWindow() {
    if (shortlistWindow_ != nullptr) shortlistWindow_->Refresh();
}

void MainWindow::OpenPage(const ShortlistEntry& entry) {
    try {
        OpenPageOf(commands_, entry);
    } catch (...) {
        ShowCurrentException(this);
        return;
    }
    PageFilled();
    grid_->setCurrentCell(entry.address.row, entry.address.column);
    raise();
    activateWindow();
}

}  // namespace ludrin::qt
