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

bool MainWindow::CanRun(GridAction action) const {
    return ludrin::CanRun(action, shortlist_ != nullptr, commands_.Shown().has_value());
}

void MainWindow::RunGridAction(GridAction action) {
    // No exception may cross Qt's event dispatch.
    try {
        if (action == GridAction::Keep) Keep();
        if (action == GridAction::OpenShortlist) OpenShortlist();
    } catch (...) {
        ShowCurrentException(this);
    }
}

void MainWindow::Keep() {
    const std::optional<CellRange> range = gridMenu_->Selection();
    if (!range || !commands_.Shown()) return;
    if (!shortlistRead_) {
        // Read on first use, not at start-up: the window opens no slower for
        // a long list.
        shortlistRead_ = true;
        ShowShortlistMessage(this, shortlist_->Load());
    }
    const std::optional<std::u16string> message = shortlist_->Keep(*commands_.Shown(), *range);
    if (shortlistWindow_ != nullptr) shortlistWindow_->Refresh();
    ShowShortlistMessage(this, message);
}

void MainWindow::OpenShortlist() {
    if (shortlistWindow_ == nullptr) {
        shortlistWindow_ = new ShortlistWindow(
            *shortlist_, [this](const ShortlistEntry& entry) { OpenPage(entry); }, this);
    }
    shortlistRead_ = true;  // showing the window reads the file
    if (shortlistWindow_->isVisible()) {
        shortlistWindow_->Reload();
    } else {
        shortlistWindow_->show();
    }
    shortlistWindow_->raise();
    shortlistWindow_->activateWindow();
}

void MainWindow::OpenPage(const ShortlistEntry& entry) {
    try {
        OpenPageOf(commands_, entry);
    } catch (...) {
        ShowCurrentException(this);
        return;
    }
    grid_->setCurrentCell(entry.address.row, entry.address.column);
    raise();
    activateWindow();
}

}  // namespace ludrin::qt
