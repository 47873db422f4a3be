// SPDX-License-Identifier: MIT
// The main window's menus, built from their descriptions: the grid's context
// menu (kGridActions) and the menu bar (kMenuBar), each item enabled and
// checked when it opens, and the menu bar's own keys.
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/error.h"
#include "ui/win32/main_window.h"
#include "ui/win32/name_grid.h"
#include "ui/win32/win32_text.h"

namespace ludrin::win32 {

namespace {

// The menu bar's items are numbered from here, in kMenuBar's order, a
// menu's items after the one before's; the languages follow them. Far above
// the form's controls' ids.
constexpr int kFirstMenuId = 0x7000;
// Leaves 0x800 (2048) numbers for the items before the two ranges would meet. MenuBarCommand tests
// the language range first, so an item numbered this high would be taken for a language.
constexpr int kFirstLanguageId = 0x7800;

// The item is not owned: it points to the description reached through kMenuBar.
struct MenuItemAt {
    const MenuItemDesc* item;
    int id;
};

// Built on the first call and shared from then on. Building the bar, updating it and finding a
// command by id or key all read this one list, which keeps their ids in agreement.
const std::vector<MenuItemAt>& MenuItems() {
    static const std::vector<MenuItemAt> items = [] {
        std::vector<MenuItemAt> out;
        int id = kFirstMenuId;
        for (const MenuDesc& menu : kMenuBar) {
            // Separators and the languages item use up a number too, though no menu entry gets it.
            // A first menu of 3 items takes 0x7000 to 0x7002, and the next menu starts at 0x7003.
            for (const MenuItemDesc& item : menu.items) out.push_back({&item, id++});
        }
        return out;
    }();
    return items;
}

// A menu item's text with its key after a tab, where the menu shows keys.
std::wstring ItemText(const Text& text, std::u16string_view key) {
    std::wstring out = ToWide(text);
    if (!key.empty()) out += L"\t" + ToWide(key);
    return out;
}

// Whether a key down is the one a menu item shows: "F1", "Ctrl+E",
// "Ctrl+Shift+C".
bool IsKey(std::u16string_view keyText, WPARAM key, bool control, bool shift) {
    bool wantControl = false;
    bool wantShift = false;
    // Takes off one modifier each turn: "Ctrl+Shift+C" sets wantControl, then wantShift, and
    // leaves "C".
    for (;;) {
        const std::size_t plus = keyText.find(u'+');
        if (plus == std::u16string_view::npos) break;
        const std::u16string_view modifier = keyText.substr(0, plus);
        wantControl = wantControl || modifier == u"Ctrl";
        wantShift = wantShift || modifier == u"Shift";
        keyText.remove_prefix(plus + 1);
    }
    // The match is exact both ways: with Shift also held, "Ctrl+E" does not match.
    if (control != wantControl || shift != wantShift) return false;
    // The virtual-key codes of letters and digits equal their ASCII capitals and digits, so the
    // key text must have its letter in upper case.
    if (keyText.size() == 1) return key == static_cast<WPARAM>(keyText[0]);
    if (keyText.size() >= 2 && keyText[0] == u'F') {
        int n = 0;
        // For "F12" n goes from 1 to 12, and VK_F1 + 11 is VK_F12.
        for (char16_t c : keyText.substr(1)) n = n * 10 + (c - u'0');
        return key == static_cast<WPARAM>(VK_F1 + n - 1);
    }
    return false;
}

}  // namespace

void MainWindow::ShowGridMenu(LPARAM at) {
    // The halves are read as signed, since screen coordinates are negative on a monitor left of or
    // above the primary one: -10 would otherwise become 65526.
    POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    if (at == -1) {
        // From the keyboard: below the current cell.
        GridSelection selection{};
        SendMessageW(grid_, NGM_GETSELECTION, 0, reinterpret_cast<LPARAM>(&selection));
        // Uses the current cell, not the selection's corner. With scaled pitches of 100 and 20,
        // column 2 and row 3 give (200, 80), the lower left of that cell, still in the grid's
        // client coordinates.
        point = {selection.column * dpi_.Scale(form_.grid.ColumnPitch()),
                 (selection.row + 1) * dpi_.Scale(form_.grid.RowPitch())};
        ClientToScreen(grid_, &point);
    }
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (std::size_t i = 0; i < std::size(kGridActions); ++i) {
        const GridActionDesc& desc = kGridActions[i];
        const bool checked = desc.checkable && readingsShown_;
        AppendMenuW(menu,
                    MF_STRING | (CanRun(desc.action) ? MF_ENABLED : MF_GRAYED) |
                        (checked ? MF_CHECKED : MF_UNCHECKED),
                    i + 1, ItemText(desc.text, desc.keyText).c_str());
    }
    // With TPM_RETURNCMD the chosen id is returned and no WM_COMMAND is sent, so these small ids
    // can't be mistaken for a control's. 0 means nothing was chosen, which is why the items count
    // from 1.
    const int chosen =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                       point.x, point.y, 0, hwnd_, nullptr);
    // The choice is a plain number by now, so the menu can go first and is not leaked if the
    // action throws.
    DestroyMenu(menu);
    if (chosen >= 1 && chosen <= static_cast<int>(std::size(kGridActions))) {
        RunGridAction(kGridActions[chosen - 1].action);
    }
}

// Throws Error if the bar can't be made or attached. Nothing is greyed or checked here; UpdateMenu
// does that.
void MainWindow::BuildMenuBar() {
    menuBar_ = CreateMenu();
    if (!menuBar_) throw Error(u"CreateMenu failed");
    auto item = MenuItems().begin();
    for (const MenuDesc& desc : kMenuBar) {
        HMENU menu = CreatePopupMenu();
        for (const MenuItemDesc& i : desc.items) {
            // Steps on for each kind of item, even those that don't use the id, to stay level with
            // MenuItems. Skipping one would give the items after it the wrong ids.
            const int id = (item++)->id;
            switch (i.kind) {
                case MenuItemKind::Separator:
                    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
                    break;
                case MenuItemKind::Grid:
                case MenuItemKind::Command:
                    AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id),
                                ItemText(i.text, i.keyText).c_str());
                    break;
                case MenuItemKind::Languages: {
                    HMENU languages = CreatePopupMenu();
                    for (std::size_t l = 0; l < kLanguageTags.size(); ++l) {
                        AppendMenuW(languages, MF_STRING,
                                    static_cast<UINT_PTR>(kFirstLanguageId + int(l)),
                                    ToWide(LanguageName(static_cast<Language>(l))).c_str());
                    }
                    // With MF_POPUP this argument is the submenu's handle, so the languages item
                    // has no id to be found by. The submenu is destroyed along with the menu that
                    // holds it.
                    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(languages),
                                ToWide(i.text).c_str());
                    break;
                }
            }
        }
        AppendMenuW(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(menu),
                    ToWide(desc.title).c_str());
    }
    if (!SetMenu(hwnd_, menuBar_)) throw Error(u"SetMenu failed");
}

// Goes through the whole bar's items whichever menu is given: MF_BYCOMMAND also searches submenus,
// and an id that isn't there changes nothing.
void MainWindow::UpdateMenu(HMENU menu) {
    for (const MenuItemAt& at : MenuItems()) {
        const MenuItemDesc& item = *at.item;
        if (item.kind != MenuItemKind::Grid && item.kind != MenuItemKind::Command) continue;
        const auto id = static_cast<UINT>(at.id);
        EnableMenuItem(menu, id, MF_BYCOMMAND | (CanRun(item) ? MF_ENABLED : MF_GRAYED));
        if (item.kind == MenuItemKind::Grid && DescOf(item.grid).checkable) {
            CheckMenuItem(menu, id, MF_BYCOMMAND | (readingsShown_ ? MF_CHECKED : MF_UNCHECKED));
        }
    }
    // Sets or clears each language's mark, so the one chosen before loses its own.
    for (std::size_t l = 0; l < kLanguageTags.size(); ++l) {
        CheckMenuItem(menu, static_cast<UINT>(kFirstLanguageId + int(l)),
                      MF_BYCOMMAND | (static_cast<Language>(l) == chosenLanguage_ ? MF_CHECKED
                                                                                  : MF_UNCHECKED));
    }
}

// Returns whether the id belongs to the menu bar, not whether a command ran: an item that can't
// run now still gives true.
bool MainWindow::MenuBarCommand(int id) {
    if (id >= kFirstLanguageId && id < kFirstLanguageId + int(kLanguageTags.size())) {
        // Undoes the numbering of BuildMenuBar: 0x7802 is the language with value 2.
        ChooseLanguage(static_cast<Language>(id - kFirstLanguageId));
        return true;
    }
    for (const MenuItemAt& at : MenuItems()) {
        if (at.id != id) continue;
        if (!CanRun(*at.item)) return true;
        if (at.item->kind == MenuItemKind::Grid) RunGridAction(at.item->grid);
        if (at.item->kind == MenuItemKind::Command) RunMenuCommand(at.item->command);
        return true;
    }
    return false;
}

bool MainWindow::MenuKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !hwnd_ || !(msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd))) {
        return false;
    }
    // GetKeyState sets the high bit while a key is down, which makes the result negative.
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    for (const MenuItemAt& at : MenuItems()) {
        const MenuItemDesc& item = *at.item;
        // The grid's keys are the grid's; F3 is the find's (FindKey).
        if (item.kind != MenuItemKind::Command || item.keyText.empty() ||
            item.command == MenuCommand::NextMatch || item.command == MenuCommand::PreviousMatch) {
            continue;
        }
        if (!IsKey(item.keyText, msg.wParam, control, shift)) continue;
        // The key counts as taken even when its command can't run now.
        if (CanRun(item)) RunMenuCommand(item.command);
        return true;
    }
    return false;
}

}  // namespace ludrin::win32
