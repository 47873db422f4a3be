// SPDX-License-Identifier: MIT
// The main window's grid menu: its actions, from the context menu and by
// their keys.
#include <iterator>

#include "ui/win32/main_window.h"
#include "ui/win32/name_grid.h"
#include "ui/win32/win32_text.h"

namespace ludrin::win32 {

bool MainWindow::CanRun(GridAction action) const {
    // Qualified because the bare name would find the CanRun members first and hide the shared
    // rule.
    return ludrin::CanRun(action, shortlist_.State());
}

void MainWindow::RunGridAction(GridAction action) {
    // NGN_ACTION comes straight here, without passing a greyed menu item, so the check is
    // repeated.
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
            shortlist_.Keep();
            break;
        case GridAction::OpenShortlist:
            shortlist_.Open();
            break;
        case GridAction::Find:
            OpenFind();
            break;
        case GridAction::ShowReadings:
            // Goes through SetReadingsShown rather than ShowReadings, so the choice is also stored
            // where it can be.
            SetReadingsShown(!readingsShown_);
            break;
    }
}

void MainWindow::ShowGridMenu(LPARAM at) {
    // Signed, as a screen left of or above the primary one has negative coordinates: 0xFFF6 is
    // -10, not 65526.
    POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    if (at == -1) {
        // From the keyboard: below the current cell.
        GridSelection selection{};
        SendMessageW(grid_, NGM_GETSELECTION, 0, reinterpret_cast<LPARAM>(&selection));
        // Each pitch is scaled before multiplying, as ApplyDpi does for the cells, so rounding
        // cannot drift from them.
        point = {selection.column * dpi_.Scale(form_.grid.ColumnPitch()),
                 (selection.row + 1) * dpi_.Scale(form_.grid.RowPitch())};
        ClientToScreen(grid_, &point);
    }
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (std::size_t i = 0; i < std::size(kGridActions); ++i) {
        const GridActionDesc& desc = kGridActions[i];
        const std::wstring text = ToWide(desc.text) + L"\t" + ToWide(desc.keyText);
        const bool checked = desc.checkable && readingsShown_;
        // Ids start at 1 because TrackPopupMenu returns 0 when nothing is chosen.
        AppendMenuW(menu,
                    MF_STRING | (CanRun(desc.action) ? MF_ENABLED : MF_GRAYED) |
                        (checked ? MF_CHECKED : MF_UNCHECKED),
                    i + 1, text.c_str());
    }
    // TPM_RETURNCMD hands the id back instead of sending WM_COMMAND, where OnMessage would take id
    // 1 for IDOK.
    const int chosen =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                       point.x, point.y, 0, hwnd_, nullptr);
    DestroyMenu(menu);
    if (chosen >= 1 && chosen <= static_cast<int>(std::size(kGridActions))) {
        RunGridAction(kGridActions[chosen - 1].action);
    }
}

}  // namespace ludrin::win32
