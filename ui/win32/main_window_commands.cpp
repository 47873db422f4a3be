// SPDX-License-Identifier: MIT
// What the main window runs beyond the page commands: the grid's actions
// and the menu bar's commands (export, quit, the find's steps, every
// address of a name, the language, help and about).
#include "texts/language.h"
#include "ui/core/error_box.h"
#include "ui/win32/main_window.h"
#include "ui/win32/name_grid.h"
#include "ui/win32/settings.h"
#include "ui/win32/win32_text.h"

namespace ludrin::win32 {

// The namespace is spelled out because this member's name hides the free function that holds the
// rule.
bool MainWindow::CanRun(GridAction action) const {
    return ludrin::CanRun(action, shortlist_.State());
}

bool MainWindow::CanRun(const MenuItemDesc& item) const {
    // Before the first OpenFind there is no panel, so the find counts as not asked.
    const bool asked = findPanel_ && findPanel_->Session().Active();
    return ludrin::CanRun(item, MenuStateOf(shortlist_.State(), asked, SelectedCells()));
}

// Tests CanRun itself, so callers such as ShowGridMenu may pass an action unchecked; one that
// can't run is dropped without a word.
void MainWindow::RunGridAction(GridAction action) {
    if (!CanRun(action)) return;
    switch (action) {
        case GridAction::Copy:
        case GridAction::CopyWithReading:
            // One message serves both copies: wParam is 1 for CopyWithReading and 0 for Copy.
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
            SetReadingsShown(!readingsShown_);
            break;
    }
}

// Makes no CanRun test of its own, unlike RunGridAction: MenuBarCommand and MenuKey test the item
// before they call it.
void MainWindow::RunMenuCommand(MenuCommand command) {
    switch (command) {
        case MenuCommand::Export:
            ExportShortlist();
            break;
        case MenuCommand::Quit:
            // Posted rather than sent, so the window closes after this command has returned, not
            // in the middle of it.
            PostMessageW(hwnd_, WM_CLOSE, 0, 0);
            break;
        case MenuCommand::NextMatch:
        case MenuCommand::PreviousMatch:
            if (findPanel_) findPanel_->Ask(command == MenuCommand::NextMatch);
            break;
        case MenuCommand::FindAddresses:
            if (const std::optional<CellRange> cells = SelectedCells()) {
                // The selection's top left cell gives the name, counted row by row: with 4
                // columns, top 2 and left 1 give 2 * 4 + 1 = 9.
                const std::size_t cell =
                    static_cast<std::size_t>(cells->top * form_.grid.columns + cells->left);
                if (cell < cells_.size()) {
                    // Makes the panel if there is none yet, so the next line can use findPanel_
                    // untested.
                    OpenFind();
                    findPanel_->FindEveryAddress(cells_[cell].name);
                }
            }
            break;
        case MenuCommand::Help:
            if (infoBox_) infoBox_(hwnd_, ToWide(HelpTitle()), ToWide(HelpText()));
            break;
        case MenuCommand::About: {
            const ShortlistPresenter* presenter = shortlist_.Presenter();
            const std::u16string path =
                presenter ? presenter->FilePath().u16string() : std::u16string();
            if (infoBox_) infoBox_(hwnd_, ToWide(AboutTitle()), ToWide(AboutText(path)));
            break;
        }
        case MenuCommand::None:
            break;
    }
}

void MainWindow::ExportShortlist() {
    shortlist_.Open();
    if (!shortlistWindow_) return;
    // The shortlist window's own button, as a click on it.
    HWND button = shortlistWindow_->Button(ShortlistAction::Export);
    // Control id and BN_CLICKED in wParam, the button's handle in lParam, as a button notifies its
    // parent; the export thus runs through the shortlist window's own handler, before this
    // returns.
    SendMessageW(shortlistWindow_->Hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

void MainWindow::ChooseLanguage(Language language) {
    // UpdateMenu checks the item that matches this value. With no settings key the choice is not
    // written down.
    chosenLanguage_ = language;
    // Read at the next start, before the user's UI languages (main_win32.cpp).
    if (!settingsKey_.empty()) {
        const std::string_view tag = TagOf(language);
        WriteSetting(settingsKey_, kLanguageKey, std::u16string(tag.begin(), tag.end()));
    }
    if (infoBox_) infoBox_(hwnd_, ToWide(WindowTitle(form_)), ToWide(LanguageChosenText()));
}

}  // namespace ludrin::win32
