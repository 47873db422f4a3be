// SPDX-License-Identifier: MIT
// What the main window runs beyond the page commands: the grid's actions
// that reach past the grid, and the menu bar's commands.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include "texts/language.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/qt/application.h"
#include "ui/qt/find_panel.h"
#include "ui/qt/grid_menu.h"
#include "ui/qt/main_window.h"
#include "ui/qt/menu_bar.h"
#include "ui/qt/name_grid.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/shortlist_window.h"

namespace ludrin::qt {

// The menu's enabled test, answered from the shortlist's state at each call, so nothing here needs
// updating when that state changes. The `ludrin::` is needed: inside the class, the plain name
// finds only the two one-argument members and hides the shared function.
bool MainWindow::CanRun(GridAction action) const {
    return ludrin::CanRun(action, shortlist_.State());
}

bool MainWindow::CanRun(const MenuItemDesc& item) const {
    // The panel is built on the first OpenFind and kept, so its existence alone does not mean a
    // question stands; its session must be active too.
    const bool asked = findPanel_ != nullptr && findPanel_->Session().Active();
    return ludrin::CanRun(item, MenuStateOf(shortlist_.State(), asked, SelectedCells()));
}

// Runs the grid actions that GridMenu hands on. An action not tested here does nothing.
void MainWindow::RunGridAction(GridAction action) {
    // No exception may cross Qt's event dispatch.
    try {
        if (action == GridAction::Keep) shortlist_.Keep();
        if (action == GridAction::OpenShortlist) shortlist_.Open();
        if (action == GridAction::Find) OpenFind();
        // The new state is the reverse of what the grid shows, not of the check mark, which
        // SetReadingsShown then sets to match.
        if (action == GridAction::ShowReadings) SetReadingsShown(!grid_->ReadingsShown());
    } catch (...) {
        ShowCurrentException(this);
    }
}

void MainWindow::BuildMenuBar() {
    // Needs `gridMenu_` already built, as it is dereferenced here. The constructor then puts the
    // bar in its layout and adds its height to the window's.
    menuBar_ = new MenuBar(
        *gridMenu_, [this](MenuCommand command) { RunMenuCommand(command); },
        [this](const MenuItemDesc& item) { return CanRun(item); },
        [this](Language language) { ChooseLanguage(language); }, CurrentLanguage(), this);
    // The system's menu font, not the form's small one.
    menuBar_->setFont(QApplication::font("QMenuBar"));
}

void MainWindow::RunMenuCommand(MenuCommand command) {
    try {
        switch (command) {
            case MenuCommand::Export:
                ExportShortlist();
                break;
            case MenuCommand::Quit:
                close();
                break;
            case MenuCommand::NextMatch:
            case MenuCommand::PreviousMatch:
                // NextMatch passes true and PreviousMatch false. Before the panel has been opened
                // there is nothing to repeat, so both do nothing.
                if (findPanel_ != nullptr) findPanel_->Find(command == MenuCommand::NextMatch);
                break;
            case MenuCommand::FindAddresses:
                if (const std::optional<CellRange> cells = SelectedCells()) {
                    // Must come before the next line, since `findPanel_` is null until the first
                    // opening. With no cells selected, the panel is not opened at all.
                    OpenFind();
                    // Only the top left cell counts: with columns 2 to 4 and rows 1 to 3 selected,
                    // the name at column 2, row 1 is searched for.
                    findPanel_->FindEveryAddress(grid_->Name(cells->left, cells->top));
                }
                break;
            case MenuCommand::Help:
                ShowHelp();
                break;
            case MenuCommand::About:
                ShowAbout();
                break;
            case MenuCommand::None:
                break;
        }
    } catch (...) {
        ShowCurrentException(this);
    }
}

void MainWindow::ExportShortlist() {
    shortlist_.Open();
    // Clicking the window's own button keeps a single export path, and a disabled button ignores
    // the click. The pointer stays null if no shortlist window has been built.
    if (shortlistWindow_ != nullptr) shortlistWindow_->Button(ShortlistAction::Export)->click();
}

// Stores the choice and tells the user; nothing in the open window is relabelled here. Without
// settings only the message appears.
void MainWindow::ChooseLanguage(Language language) {
    if (settings_ != nullptr) {
        settings_->setValue(
            QString::fromLatin1(kLanguageKey),
            QString::fromLatin1(TagOf(language).data(), qsizetype(TagOf(language).size())));
        // Writes the choice out now, before the message box blocks.
        settings_->sync();
    }
    QMessageBox box(QMessageBox::Information, windowTitle(), ToQString(LanguageChosenText()),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("languageBox"));
    box.exec();
}

void MainWindow::ShowHelp() {
    // Each menu a heading, each item a row with its key.
    QString html = QStringLiteral("<table cellspacing=\"2\">");
    for (const QString& line : ToQString(HelpText()).split(u'\n')) {
        const QStringList parts = line.trimmed().split(u'\t');
        // Tests the untrimmed line, because the leading space is what tells an item from a
        // heading. " Copy\tCtrl+C" becomes a row with the cells "Copy" and "Ctrl+C".
        if (!line.startsWith(u' ')) {
            html += QStringLiteral("<tr><td colspan=\"2\"><b>%1</b></td></tr>")
                        .arg(parts.front().toHtmlEscaped());
        } else {
            // An item without a tab gets an empty second cell.
            html += QStringLiteral("<tr><td>%1&nbsp;&nbsp;</td><td>%2</td></tr>")
                        .arg(parts.front().toHtmlEscaped(),
                             parts.size() > 1 ? parts[1].toHtmlEscaped() : QString());
        }
    }
    html += QStringLiteral("</table>");
    QMessageBox box(QMessageBox::NoIcon, ToQString(HelpTitle()), html, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("helpBox"));
    box.setTextFormat(Qt::RichText);
    box.exec();
}

void MainWindow::ShowAbout() {
    const ShortlistPresenter* presenter = shortlist_.Presenter();
    // Without a presenter the about text is given an empty path.
    const std::u16string path =
        presenter != nullptr ? presenter->FilePath().u16string() : std::u16string();
    QMessageBox box(QMessageBox::Information, ToQString(AboutTitle()), ToQString(AboutText(path)),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("aboutBox"));
    // Shows a path holding "<" or "&" as written; the default format would guess whether the text
    // is markup.
    box.setTextFormat(Qt::PlainText);
    box.setIconPixmap(QApplication::windowIcon().pixmap(48, 48));
    box.exec();
}

}  // namespace ludrin::qt
