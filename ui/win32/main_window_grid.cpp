// SPDX-License-Identifier: MIT
// The main window's grid actions: the context menu and its keys, keeping the
// selection in the shortlist, the shortlist window, and showing a kept
// name's page.
#include <exception>
#include <iterator>

#include "ui/core/window_rules.h"
#include "ui/win32/main_window.h"
#include "ui/win32/name_grid.h"
#include "ui/win32/win32_text.h"

namespace ludrin::win32 {

// The one test behind both the greyed menu items and RunGridAction, so the two agree. The shared
// rule gets two facts: whether a shortlist is set and whether a page is shown.
bool MainWindow::CanRun(GridAction action) const {
    return ludrin::CanRun(action, shortlist_ != nullptr, commands_.Shown().has_value());
}

// Checked here as well as in the menu, because NGN_ACTION from the grid arrives without passing
// through it.
void MainWindow::RunGridAction(GridAction action) {
    if (!CanRun(action)) return;
    switch (action) {
        case GridAction::Copy:
        case GridAction::CopyWithReading:
            SendMessageW(grid_, NGM_COPY, action == GridAction::CopyWithReading, 0);
            break;
        case GridAction::SelectAll:
            SendMessageW(grid_, NGM_SELECTALL, 0, 0);
            break;
        case GridAction::Keep:
            Keep();
            break;
        case GridAction::OpenShortlist:
            OpenShortlist();
            break;
    }
}

void MainWindow::ShowGridMenu(LPARAM at) {
    // Screen coordinates are signed: left of the primary monitor a low word of 65436 must be read
    // as -100.
    POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    if (at == -1) {
        // From the keyboard: below the current cell.
        GridSelection selection{};
        SendMessageW(grid_, NGM_GETSELECTION, 0, reinterpret_cast<LPARAM>(&selection));
        point = {selection.column * form_.grid.ColumnPitch(),
                 (selection.row + 1) * form_.grid.RowPitch()};
        ClientToScreen(grid_, &point);
    }
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (std::size_t i = 0; i < std::size(kGridActions); ++i) {
        const GridActionDesc& desc = kGridActions[i];
        const std::wstring text = ToWide(desc.text) + L"\t" + ToWide(desc.keyText);
        AppendMenuW(menu, MF_STRING | (CanRun(desc.action) ? MF_ENABLED : MF_GRAYED), i + 1,
                    text.c_str());
    }
    // TPM_RETURNCMD hands the choice back instead of sending WM_COMMAND, where id 1 would be taken
    // for IDOK. Ids are the table index plus one, so 0 is left to mean that nothing was chosen.
    const int chosen =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                       point.x, point.y, 0, hwnd_, nullptr);
    DestroyMenu(menu);
    if (chosen >= 1 && chosen <= static_cast<int>(std::size(kGridActions))) {
        RunGridAction(kGridActions[chosen - 1].action);
    }
}

// No message means nothing to report. The box is tested too, since SetWarningBox can leave it
// empty.
void MainWindow::Warn(const std::optional<std::u16string>& message) {
    if (message && warningBox_) warningBox_(hwnd_, ToWide(*message));
}

void MainWindow::Keep() {
    GridSelection s{};
    if (!shortlist_ || !commands_.Shown() ||
        !SendMessageW(grid_, NGM_GETSELECTION, 0, reinterpret_cast<LPARAM>(&s))) {
        return;
    }
    if (!shortlistRead_) {
        // Read on first use, not at start-up: the window opens no slower for
        // a long list.
        shortlistRead_ = true;
        Warn(shortlist_->Load());
    }
    const auto message = shortlist_->Keep(*commands_.Shown(), {s.left, s.top, s.right, s.bottom});
    // An open list takes in the change before the message is shown, so it does not wait for the
    // box to be closed.
    if (shortlistWindow_) shortlistWindow_->Refresh();
    Warn(message);
}

void MainWindow::OpenShortlist() {
    if (!shortlist_) return;
    // Made once and then reused. Its callbacks hold `this`, so the destructor resets it before the
    // main window goes.
    if (!shortlistWindow_) {
        shortlistWindow_ = std::make_unique<ShortlistWindow>(
            instance_, hwnd_, font_, *shortlist_,
            [this](const ShortlistEntry& entry) { OpenPage(entry); },
            [this](HWND owner, const std::wstring& text) {
                if (warningBox_) warningBox_(owner, text);
            });
    }
    // A later Keep then skips its own Load.
    shortlistRead_ = true;  // showing the window reads the file
    shortlistWindow_->Show();
}

// If the page cannot be opened, the error is shown and the grid's current cell and the focus stay
// as they were.
void MainWindow::OpenPage(const ShortlistEntry& entry) {
    try {
        OpenPageOf(commands_, entry);
    } catch (...) {
        ShowError(ErrorBoxText(MessageOf(std::current_exception())));
        return;
    }
    SendMessageW(grid_, NGM_SETCURRENT, MAKEWPARAM(entry.address.column, entry.address.row), 0);
    // Set before the window is activated: WM_ACTIVATE calls RestoreFocus, which would otherwise
    // focus the previous control.
    lastFocus_ = grid_;
    SetForegroundWindow(hwnd_);
    SetFocus(grid_);
}

}  // namespace ludrin::win32
