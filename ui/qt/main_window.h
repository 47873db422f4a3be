// SPDX-License-Identifier: MIT
// The main window on Qt: the controls of the form description, with the
// shared page commands behind them.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "texts/text.h"
#include "ui/core/copy_text.h"
#include "ui/core/form_description.h"
#include "ui/core/grid_actions.h"
#include "ui/core/menu_bar.h"
#include "ui/core/name_view.h"
#include "ui/core/page_commands.h"
#include "ui/core/shortlist_commands.h"

class QLineEdit;
class QRadioButton;
class QSettings;

namespace ludrin::qt {

class FindPanel;
class GridMenu;
class MenuBar;
class NameGrid;
class ShortlistWindow;

// The object names a screen reader or a test finds widgets by: the program's
// own, from the role ("pageBox", "nameGrid"); the form's object names stay in
// the Designer file. Empty for a control without a role.
inline const QString kMainWindowName = QStringLiteral("mainWindow");
QString ObjectName(Role role);

// The form's font, and where it is missing, sans families with Japanese
// glyphs so no name shows as empty boxes.
QFont FormFont(const FormDesc& form);

class MainWindow : public QWidget, public PageView, private ShortlistHostView {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Where the random page takes the time of day from; the local clock
    // unless replaced.
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // The shortlist the grid keeps names in, read on first use; it must
    // outlive the window. Without one, keeping and the shortlist are greyed.
    void SetShortlist(ShortlistPresenter* shortlist) { shortlist_.SetPresenter(shortlist); }
    // The shortlist window, once it has been opened.
    ShortlistWindow* Shortlist() const { return shortlistWindow_; }
    GridMenu* Menu() const { return gridMenu_; }
    MenuBar* Menus() const { return menuBar_; }
    // The form's client area, under the menu bar: the controls' parent.
    QWidget* Client() const { return client_; }
    NameGrid* Grid() const { return grid_; }

    // Where the grid's view (katakana or readings) is kept between runs; it
    // must outlive the window. Read now; without one the view starts as the
    // language's default and is not kept.
    void SetSettings(QSettings* settings);
    // Shows the names' readings in the grid, or their katakana, and keeps
    // the choice where it can.
    void SetReadingsShown(bool shown);
    // The find panel, once it has been opened.
    FindPanel* Finder() const { return findPanel_; }

    std::u16string PageText() const override;
    void SetPageText(std::u16string_view text) override;
    bool IsChecked(Role radio) const override;
    void SetCell(int column, int row, const NameCell& cell) override;
    void CheckRadio(Role radio) override;
    TimeOfDay Time() const override { return clock_(); }

  signals:
    // A command has run, successfully or not.
    void commandRan(ludrin::Command command);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls(const FormDesc& form);
    void SetTabOrder(const FormDesc& form);
    void BindCommands(const FormDesc& form);
    void Run(Command command);
    void UpdateRadioTabStops(QWidget* group);
    // Moves to the next (+1) or previous (-1) radio button of the group, round
    // the group, and selects it.
    void MoveInGroup(QRadioButton* from, int step);

    // The grid's actions that reach beyond the grid and the menu bar's
    // commands (main_window_commands.cpp).
    bool CanRun(GridAction action) const;
    bool CanRun(const MenuItemDesc& item) const;
    void RunGridAction(GridAction action);
    void RunMenuCommand(MenuCommand command);
    void BuildMenuBar();
    void ChooseLanguage(Language language);
    void ShowHelp();
    void ShowAbout();
    // The shortlist window's export, from the File menu.
    void ExportShortlist();
    void OpenPage(const ShortlistEntry& entry);
    // Ctrl+F: opens the find panel, built on first use.
    void OpenFind();
    // After every fill of the grid: the find's marks follow the page.
    void PageFilled();

    // ShortlistHostView
    std::optional<CellRange> SelectedCells() const override;
    void ShowShortlistWarning(std::u16string_view text) override;
    void ShowShortlistWindow(ShortlistPresenter& presenter) override;
    void RefreshShortlistWindow() override;

    PageCommands commands_{*this};
    Clock clock_ = LocalTimeOfDay;
    std::map<std::string_view, QWidget*> controls_;  // by object name
    std::map<Role, QWidget*> byRole_;
    std::map<const QWidget*, const ControlDesc*> descOf_;
    std::map<QWidget*, std::vector<QRadioButton*>> radioGroups_;  // in tab order
    QLineEdit* pageBox_ = nullptr;
    NameGrid* grid_ = nullptr;
    GridMenu* gridMenu_ = nullptr;
    MenuBar* menuBar_ = nullptr;
    QWidget* client_ = nullptr;
    ShortlistHost shortlist_{*this, commands_};
    ShortlistWindow* shortlistWindow_ = nullptr;  // built when first opened
    FindPanel* findPanel_ = nullptr;              // built when first opened
    // The window's language, which chooses the grid's view until the user
    // does.
    bool japanese_ = CurrentLanguage() == Language::Japanese;
    QSettings* settings_ = nullptr;
    bool settingsWritable_ = false;  // what they hold reads, or nothing is there
};

}  // namespace ludrin::qt
