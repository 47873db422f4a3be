// SPDX-License-Identifier: MIT
// The main window's menu bar by real input, in each language: every menu
// opened by a click on the bar and by Alt and its letter, read while it is
// up; a name kept from Edit, the shortlist exported from File, a find from
// Find, About and the keys' help from Help; and the form's client area as
// the description has it, under the bar.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/utf8.h"
#include "tests/support/expected_pages.h"
#include "tests/win32/window_test.h"
#include "ui/core/menu_bar.h"
#include "ui/win32/main_window.h"
#include "ui/win32/win32_text.h"

namespace ludrin::win32 {
namespace {

using namespace window_test;

// A menu of the bar as it was shown, read once the window has set its
// items' states, and the access key that then chose an item (0: closed):
// the grid's menu is read the same way.
using SeenBarMenu = SeenMenu;

LRESULT CALLBACK WatchBarMenu(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR data) {
    auto* seen = reinterpret_cast<SeenBarMenu*>(data);
    if (message == WM_INITMENUPOPUP && !HIWORD(lParam)) {
        // After the window has enabled and checked the items.
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        HMENU menu = reinterpret_cast<HMENU>(wParam);
        if (GetMenu(hwnd) && menu == GetSubMenu(GetMenu(hwnd), LOWORD(lParam))) {
            ReadMenu(menu, seen);
        }
        return result;
    }
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !seen->idleSeen) {
        seen->idleSeen = true;
        if (seen->choose) {
            PostMessageW(hwnd, WM_CHAR, seen->choose, 1);
        } else {
            EndMenu();
        }
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// The access key of a menu's text: "ファイル(&F)" and "&File" give F.
wchar_t AccessKey(std::u16string_view text) {
    const std::size_t at = text.find(u'&');
    return static_cast<wchar_t>(towlower(static_cast<wint_t>(text.at(at + 1))));
}

// Where an item of the description is: its menu and its place there.
struct ItemPlace {
    std::size_t menu;
    std::size_t item;
};
template <typename Is>
ItemPlace Place(Is is) {
    for (std::size_t m = 0; m < kMenuBar.size(); ++m) {
        for (std::size_t i = 0; i < kMenuBar[m].items.size(); ++i) {
            if (is(kMenuBar[m].items[i])) return {m, i};
        }
    }
    ADD_FAILURE() << "no such item";
    return {};
}
ItemPlace PlaceOf(MenuCommand command) {
    return Place([command](const MenuItemDesc& i) {
        return i.kind == MenuItemKind::Command && i.command == command;
    });
}
ItemPlace PlaceOf(GridAction action) {
    return Place([action](const MenuItemDesc& i) {
        return i.kind == MenuItemKind::Grid && i.grid == action;
    });
}

// What every menu shows, however it was opened: the description's items with
// their keys.
void ExpectItems(const SeenBarMenu& seen, std::size_t menu) {
    const auto& items = kMenuBar[menu].items;
    ASSERT_EQ(seen.items.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == MenuItemKind::Separator) continue;
        std::wstring expected = W(items[i].text.Shown());
        if (!items[i].keyText.empty()) expected += L"\t" + W(items[i].keyText);
        EXPECT_EQ(seen.items[i], expected);
    }
}

class MenuBar : public Shortlisting {
  protected:
    void SetUp() override {
        Shortlisting::SetUp();
        SetWindowSubclass(form->Hwnd(), WatchBarMenu, 3, reinterpret_cast<DWORD_PTR>(&bar));
        form->SetInfoBox([this](HWND, const std::wstring& title, const std::wstring& text) {
            infos.push_back({title, text});
        });
    }
    void TearDown() override {
        RemoveWindowSubclass(form->Hwnd(), WatchBarMenu, 3);
        Shortlisting::TearDown();
    }

    // Alt and the menu's letter, as the keyboard sends them.
    void AltLetter(std::size_t menu) {
        const wchar_t letter = AccessKey(kMenuBar[menu].title.Shown());
        PostMessageW(GetFocus(), WM_SYSCHAR, letter, 1 | (1u << 29));
        Pump();
    }
    // A click on the menu's title in the bar.
    void ClickTitle(std::size_t menu) {
        RECT r{};
        ASSERT_TRUE(GetMenuItemRect(form->Hwnd(), GetMenu(form->Hwnd()), UINT(menu), &r));
        const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        PostMessageW(form->Hwnd(), WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(at.x, at.y));
        PostMessageW(form->Hwnd(), WM_NCLBUTTONUP, HTMENU, MAKELPARAM(at.x, at.y));
        Pump();
    }
    // Opens the item's menu with Alt and its letter and chooses the item by
    // its access key.
    void Choose(ItemPlace place) {
        SetFocus(Grid());
        bar.choose = AccessKey(kMenuBar[place.menu].items[place.item].text.Shown());
        const int before = bar.opened;
        AltLetter(place.menu);
        EXPECT_EQ(bar.opened, before + 1);
        bar.choose = 0;
        Pump();
    }

    void OpensEveryMenu() {
        for (std::size_t m = 0; m < kMenuBar.size(); ++m) {
            SCOPED_TRACE(m);
            int before = bar.opened;
            ClickTitle(m);
            EXPECT_EQ(bar.opened, before + 1) << "by a click";
            ExpectItems(bar, m);
            before = bar.opened;
            AltLetter(m);
            EXPECT_EQ(bar.opened, before + 1) << "by Alt";
            ExpectItems(bar, m);
        }
    }
    void KeepsExportsFinds() {
        SetPage(L"12");
        Click(Control(Role::ShowTypedPageButton));
        SelectCells(2, 3, 2, 3);
        Choose(PlaceOf(GridAction::Keep));
        const std::vector<ShortlistEntry> kept = OnDisk();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(W(FromUtf8(kept[0].name)), ExpectedPage(12, Gender::Male)[14]);

        // File, Export: the shortlist window's export, to the file chosen.
        Open();
        const std::filesystem::path target = folder / "names.csv";
        form->Shortlist()->SetExportChooser([&](HWND, int) -> std::optional<ExportTarget> {
            return ExportTarget{target, 0};
        });
        SetForegroundWindow(form->Hwnd());
        SetFocus(Grid());
        Choose(PlaceOf(MenuCommand::Export));
        EXPECT_TRUE(std::filesystem::exists(target));

        // Find, Every address of the selected name: the panel asks for it whole.
        SetFocus(Grid());
        Choose(PlaceOf(MenuCommand::FindAddresses));
        ASSERT_NE(form->Find(), nullptr);
        EXPECT_EQ(TextOf(form->Find()->Control(kFindTextId)), ExpectedPage(12, Gender::Male)[14]);
        EXPECT_TRUE(form->Find()->Session().Active());
        EXPECT_TRUE(PumpUntil([this] { return !form->Find()->Session().Busy(); }));
    }
    void AboutAndHelp() {
        Choose(PlaceOf(MenuCommand::About));
        ASSERT_EQ(infos.size(), 1u);
        EXPECT_EQ(infos[0].title, W(AboutTitle()));
        EXPECT_NE(infos[0].text.find(L"2.0.0.0"), std::wstring::npos) << infos[0].text;
        EXPECT_NE(infos[0].text.find(L"MIT"), std::wstring::npos);
        EXPECT_NE(infos[0].text.find(L"2.x"), std::wstring::npos);
        EXPECT_NE(infos[0].text.find(path.wstring()), std::wstring::npos);
        EXPECT_EQ(infos[0].text.find(L"http"), std::wstring::npos);

        SetFocus(PageBox());
        Key(VK_F1);
        ASSERT_EQ(infos.size(), 2u);
        EXPECT_EQ(infos[1].title, W(HelpTitle()));
        EXPECT_EQ(infos[1].text, W(HelpText()));
        for (const MenuDesc& menu : kMenuBar) {
            for (const MenuItemDesc& item : menu.items) {
                if (item.kind == MenuItemKind::Separator) continue;
                EXPECT_NE(infos[1].text.find(W(PlainMenuText(item.text.Shown()))),
                          std::wstring::npos);
                EXPECT_NE(infos[1].text.find(W(item.keyText)), std::wstring::npos);
            }
        }
        Choose(PlaceOf(MenuCommand::Help));
        ASSERT_EQ(infos.size(), 3u);
        EXPECT_EQ(infos[2].text, infos[1].text);
    }

    SeenBarMenu bar;
    struct Info {
        std::wstring title, text;
    };
    std::vector<Info> infos;
};

class MenuBarInEnglish : public InEnglish<MenuBar> {};
// A find runs on the panel's thread.
class MenuBarThreaded : public MenuBar {};
class MenuBarInEnglishThreaded : public InEnglish<MenuBar> {};

TEST_F(MenuBar, EveryMenuOpensByMouseAndByAltLetter) {
    OpensEveryMenu();
}

TEST_F(MenuBarInEnglish, EveryMenuOpensByMouseAndByAltLetter) {
    OpensEveryMenu();
}

// The bar takes its height above the form: the client area is the form's
// at the test's density, and every control in its place there.
TEST_F(MenuBar, TheFormsClientAreaIsUnchanged) {
    RECT client;
    GetClientRect(form->Hwnd(), &client);
    const Dpi dpi = TestDpi();
    EXPECT_EQ(client.right, dpi.Scale(kMainForm.clientWidth));
    EXPECT_EQ(client.bottom, dpi.Scale(kMainForm.clientHeight));
    RECT window, bar{};
    GetWindowRect(form->Hwnd(), &window);
    MENUBARINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMenuBarInfo(form->Hwnd(), OBJID_MENU, 0, &info));
    bar = info.rcBar;
    POINT origin{0, 0};
    ClientToScreen(form->Hwnd(), &origin);
    // The form starts under the bar (whose rectangle takes in the line
    // under it).
    EXPECT_GE(origin.y + 1, bar.bottom);
    EXPECT_GT(origin.y, bar.top);
    EXPECT_GT(bar.bottom, bar.top);
    for (const ControlDesc& c : kMainForm.controls) {
        if (c.parent.empty() && c.kind != ControlKind::Radio) {
            const RECT r = RectIn(form->Control(c.role), form->Hwnd());
            const PixelRect expected = FormRect(c, dpi);
            EXPECT_EQ(r.top, expected.top) << ControlName(c.role);
            EXPECT_EQ(r.left, expected.left) << ControlName(c.role);
        }
    }
}

// The client area's pixels as the screen shows them.
std::vector<DWORD> ClientPixels(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    HDC screen = GetDC(hwnd);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = r.right;
    info.bmiHeader.biHeight = -r.bottom;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    std::vector<DWORD> out(pixels, pixels + std::size_t(r.right) * std::size_t(r.bottom));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, screen);
    return out;
}

// The form's client area, pixel for pixel, is the one the window had
// before it had a menu bar: taken with the bar, then with the bar gone and
// the window as much shorter, at the test's density.
TEST_F(MenuBar, TheClientAreaIsPixelForPixelTheOneWithoutTheBar) {
    SetPage(L"12");
    Click(Control(Role::ShowTypedPageButton));
    SetFocus(Grid());  // no caret that blinks between the pictures
    ASSERT_TRUE(RedrawWindow(form->Hwnd(), nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW));
    Pump();
    RECT client;
    GetClientRect(form->Hwnd(), &client);
    const std::vector<DWORD> withBar = ClientPixels(form->Hwnd());

    RECT frame;
    GetWindowRect(form->Hwnd(), &frame);
    HMENU bar = GetMenu(form->Hwnd());
    ASSERT_TRUE(SetMenu(form->Hwnd(), nullptr));
    RECT grown;
    GetClientRect(form->Hwnd(), &grown);
    SetWindowPos(form->Hwnd(), nullptr, 0, 0, frame.right - frame.left,
                 frame.bottom - frame.top - (grown.bottom - client.bottom),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT without;
    GetClientRect(form->Hwnd(), &without);
    EXPECT_EQ(without.bottom, client.bottom);
    ASSERT_TRUE(RedrawWindow(form->Hwnd(), nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW));
    Pump();
    const std::vector<DWORD> withoutBar = ClientPixels(form->Hwnd());
    SetMenu(form->Hwnd(), bar);  // destroyed with the window

    ASSERT_EQ(withBar.size(), withoutBar.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < withBar.size(); ++i) differ += withBar[i] != withoutBar[i];
    EXPECT_EQ(differ, 0u) << "of " << withBar.size() << " pixels at " << TestDpi().Value()
                          << " dpi";
    std::printf("client area %ldx%ld at %d dpi: %zu of %zu pixels differ\n", client.right,
                client.bottom, TestDpi().Value(), differ, withBar.size());
}

TEST_F(MenuBar, EnabledAsTheGridMenuAndTheFindAllow) {
    // No page shown: nothing to keep, no question, no name selected.
    const ItemPlace keep = PlaceOf(GridAction::Keep);
    const ItemPlace next = PlaceOf(MenuCommand::NextMatch);
    const ItemPlace addresses = PlaceOf(MenuCommand::FindAddresses);
    AltLetter(keep.menu);
    EXPECT_FALSE(bar.enabled.at(keep.item));
    AltLetter(next.menu);
    EXPECT_FALSE(bar.enabled.at(next.item));
    EXPECT_FALSE(bar.enabled.at(addresses.item));
    EXPECT_TRUE(bar.enabled.at(PlaceOf(GridAction::Find).item));

    SetPage(L"12");
    Click(Control(Role::ShowTypedPageButton));
    SelectCells(2, 3, 2, 3);
    AltLetter(keep.menu);
    EXPECT_TRUE(bar.enabled.at(keep.item));
    for (std::size_t i = 0; i < kMenuBar[keep.menu].items.size(); ++i) {
        // Copying and selecting can always run.
        if (kMenuBar[keep.menu].items[i].kind == MenuItemKind::Grid) EXPECT_TRUE(bar.enabled.at(i));
    }
    AltLetter(addresses.menu);
    EXPECT_TRUE(bar.enabled.at(addresses.item));
    // Two names are no one name's addresses.
    SelectCells(2, 3, 3, 3);
    AltLetter(addresses.menu);
    EXPECT_FALSE(bar.enabled.at(addresses.item));

    // The Latin letters' mark follows the view.
    const ItemPlace readings = PlaceOf(GridAction::ShowReadings);
    AltLetter(readings.menu);
    EXPECT_EQ(bar.checked.at(readings.item), form->ReadingsShown());
}

TEST_F(MenuBarThreaded, KeepFromEditExportFromFileFindFromFind) {
    KeepsExportsFinds();
}

TEST_F(MenuBarInEnglishThreaded, KeepFromEditExportFromFileFindFromFind) {
    KeepsExportsFinds();
}

TEST_F(MenuBar, AboutAndHelp) {
    AboutAndHelp();
}

TEST_F(MenuBarInEnglish, AboutAndHelp) {
    AboutAndHelp();
}

}  // namespace
}  // namespace ludrin::win32
