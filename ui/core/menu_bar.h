// SPDX-License-Identifier: MIT
// The windows' menu bar, the same in every window: its menus and their items
// as the main form's Designer file has them, which items can run now, and
// the two texts made from it, the help (each feature and its keys) and the
// about box.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <optional>
#include "texts/text.h"

#include "ui/core/copy_text.h"
#include "ui/core/grid_actions.h"
#include "ui/form/form_vocabulary.h"

namespace ludrin {

// What an item of a menu is: one of the grid's actions (the same action as
// in the grid's menu, with its key), a command of the menu bar's own
// (MenuCommand: Export, Quit, NextMatch, PreviousMatch, FindAddresses,
// Help, About), a line between groups, or the submenu of the program's
// languages (one item per Language, each in its own words).
enum class MenuItemKind { Grid, Command, Separator, Languages };

struct MenuItemDesc {
    MenuItemKind kind;
    GridAction grid{};
    MenuCommand command = MenuCommand::None;
    Text text;                    // "(&E)" marking its access key; a submenu's title
    std::u16string_view keyText;  // as the menu shows it ("Ctrl+E", "F1"); may be empty
};

struct MenuDesc {
    Text title;  // "ファイル(&F)"
    std::span<const MenuItemDesc> items;
};

// The menus from left to right (generated from the form).
extern const std::span<const MenuDesc> kMenuBar;

// What the menu bar's items depend on beyond the grid's.
struct MenuState {
    GridState grid;
    bool asked = false;            // a find question stands: the next and previous match
    bool oneNameSelected = false;  // every address of one name
};

// The state the items' rules read, as every window knows it: its
// shortlist's, whether a find question stands, and the grid's selection.
MenuState MenuStateOf(const GridState& grid, bool asked, const std::optional<CellRange>& selected);

// Whether an item can run now: a grid action as the grid's menu says,
// exporting needs a shortlist, the next and previous match a question asked,
// every address one selected name on a page shown; the rest always.
bool CanRun(const MenuItemDesc& item, const MenuState& state);

// A menu's text without its access key and the dots of a dialog:
// "候補リストをエクスポート(&E)..." is "候補リストをエクスポート",
// "&Export Shortlist..." is "Export Shortlist".
std::u16string PlainMenuText(std::u16string_view text);

// The help, in the current language: every menu's items with their keys,
// then the keys the menus do not show, one line each.
std::u16string HelpText();

// The about box: the name, the version, the licence, where the shortlist is
// kept (`shortlistPath`, empty when there is none) and the promise that a
// page never changes within a major version.
std::u16string AboutText(std::u16string_view shortlistPath);
// The about box's and the help's titles.
std::u16string AboutTitle();
std::u16string HelpTitle();

// The language menu's item for `language`: its name in its own words.
std::u16string_view LanguageName(Language language);
// The message after a language is chosen: it is kept for the next start.
std::u16string_view LanguageChosenText();

// Where the chosen language is kept between runs (Qt's settings, the
// registry): its tag, "ja" or "en".
inline constexpr char kLanguageKey[] = "Language";

}  // namespace ludrin
