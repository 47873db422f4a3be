// SPDX-License-Identifier: MIT
// The main window's menu bar on Qt, built from kMenuBar: the grid's actions
// are the grid menu's own QActions (one key, one check mark), the menu
// bar's commands actions of their own.
#pragma once

#include <QMenuBar>
#include <functional>
#include <map>
#include <vector>

#include "texts/text.h"
#include "ui/core/menu_bar.h"

class QActionGroup;

namespace ludrin::qt {

class GridMenu;

class MenuBar : public QMenuBar {
    Q_OBJECT
  public:
    using Run = std::function<void(MenuCommand)>;
    using IsEnabled = std::function<bool(const MenuItemDesc&)>;
    using ChooseLanguage = std::function<void(Language)>;

    // `window` takes the commands' keys; `chosen` is the language the
    // language menu marks.
    MenuBar(const GridMenu& grid, Run run, IsEnabled enabled, ChooseLanguage choose,
            Language chosen, QWidget* window);

    // The menus, left to right, as kMenuBar has them.
    const std::vector<QMenu*>& Menus() const { return menus_; }
    QAction* CommandAction(MenuCommand command) const { return commands_.at(command); }
    QAction* LanguageAction(Language language) const { return languages_.at(language); }

  private:
    std::vector<QMenu*> menus_;
    std::map<MenuCommand, QAction*> commands_;
    std::map<Language, QAction*> languages_;
};

// "ファイル": the object name of a menu, for tests and screen readers:
// "menuFile", "menuEdit", … in kMenuBar's order.
QString MenuObjectName(std::size_t menu);

}  // namespace ludrin::qt
