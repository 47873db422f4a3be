// SPDX-License-Identifier: MIT
#include "ui/qt/menu_bar.h"

#include <QActionGroup>
#include <QMenu>
#include <array>
#include <iterator>

#include "ui/qt/grid_menu.h"
#include "ui/qt/qt_text.h"

namespace ludrin::qt {

// Builds the window's menus in one walk over kMenuBar, done in the constructor. Each entry becomes
// a separator, one of the grid menu's own actions, a new command action or a submenu of languages.
// Command and language actions end in the callbacks passed in: run for a command, once enabled
// agrees, and choose for a language. The same enabled callback decides what is greyed while a menu
// is open.
QString MenuObjectName(std::size_t menu) {
    static constexpr std::array<const char*, 5> kNames = {"menuFile", "menuEdit", "menuView",
                                                          "menuFind", "menuHelp"};
    // Index 5 is the first without a fixed name and gives "menu5".
    return menu < kNames.size() ? QString::fromLatin1(kNames[menu])
                                : QStringLiteral("menu%1").arg(menu);
}

MenuBar::MenuBar(const GridMenu& grid, Run run, IsEnabled enabled, ChooseLanguage choose,
                 Language chosen, QWidget* window)
    : QMenuBar(window) {
    setObjectName(QStringLiteral("menuBar"));
    for (std::size_t m = 0; m < kMenuBar.size(); ++m) {
        const MenuDesc& desc = kMenuBar[m];
        QMenu* menu = addMenu(ToQString(desc.title));
        menu->setObjectName(MenuObjectName(m));
        // What this menu greys out. Separators and the language submenu are never added, so they
        // stay enabled.
        std::vector<std::pair<const MenuItemDesc*, QAction*>> items;
        for (const MenuItemDesc& item : desc.items) {
            switch (item.kind) {
                case MenuItemKind::Separator:
                    menu->addSeparator();
                    break;
                case MenuItemKind::Grid: {
                    // The grid menu's own action: its key and check mark.
                    QAction* action = grid.Action(item.grid);
                    menu->addAction(action);
                    items.emplace_back(&item, action);
                    break;
                }
                case MenuItemKind::Command: {
                    auto* action = new QAction(ToQString(item.text), window);
                    action->setObjectName(QString::fromLatin1(
                        NameOf(item.command).data(), qsizetype(NameOf(item.command).size())));
                    // A second shortcut on the same key in one window would be ambiguous to Qt,
                    // which then triggers neither; text after a tab is only drawn in the shortcut
                    // column.
                    if (item.command == MenuCommand::NextMatch ||
                        item.command == MenuCommand::PreviousMatch) {
                        // F3 is the window's own key for the find (main_window.cpp);
                        // the menu only shows it.
                        action->setText(ToQString(item.text) + u'\t' + ToQString(item.keyText));
                    } else if (!item.keyText.empty()) {
                        action->setShortcut(QKeySequence(ToQString(item.keyText)));
                        action->setShortcutContext(Qt::WindowShortcut);
                    }
                    if (item.command == MenuCommand::About) action->setMenuRole(QAction::AboutRole);
                    if (item.command == MenuCommand::Quit) action->setMenuRole(QAction::QuitRole);
                    // Asked again here because a key can arrive while the menu is closed, when the
                    // action is enabled whatever the state. The captured item is the entry in
                    // kMenuBar, not a loop copy, so it outlasts the constructor.
                    connect(action, &QAction::triggered, this, [run, enabled, &item] {
                        if (enabled(item)) run(item.command);
                    });
                    window->addAction(action);
                    menu->addAction(action);
                    commands_[item.command] = action;
                    items.emplace_back(&item, action);
                    break;
                }
                case MenuItemKind::Languages: {
                    QMenu* languages = menu->addMenu(ToQString(item.text));
                    languages->setObjectName(QStringLiteral("menuLanguage"));
                    // An action group is exclusive by default, so checking one language unchecks
                    // the last.
                    auto* group = new QActionGroup(languages);
                    for (std::size_t i = 0; i < kLanguageTags.size(); ++i) {
                        const auto language = static_cast<Language>(i);
                        QAction* action = languages->addAction(ToQString(LanguageName(language)));
                        action->setCheckable(true);
                        action->setChecked(language == chosen);
                        action->setActionGroup(group);
                        // setChecked above does not emit triggered, so building the menu never
                        // calls choose. Picking the language already marked does call it.
                        connect(action, &QAction::triggered, this,
                                [choose, language] { choose(language); });
                        languages_[language] = action;
                    }
                    break;
                }
            }
        }
        // Greyed out while the menu is open, as the grid's menu is; a key
        // pressed later asks again.
        connect(menu, &QMenu::aboutToShow, this, [items, enabled] {
            for (const auto& [item, action] : items) action->setEnabled(enabled(*item));
        });
        // A disabled action ignores its shortcut, so one left grey would keep its key dead after
        // the menu closes, even once the command is possible again.
        connect(menu, &QMenu::aboutToHide, this, [items] {
            for (const auto& [item, action] : items) action->setEnabled(true);
        });
        menus_.push_back(menu);
    }
}

}  // namespace ludrin::qt
