// SPDX-License-Identifier: MIT
// The main window on plain Win32: its controls are built from the form
// description and its commands are the shared page commands.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "texts/text.h"
#include "ui/core/copy_text.h"
#include "ui/core/dpi.h"
#include "ui/core/form_description.h"
#include "ui/core/grid_actions.h"
#include "ui/core/menu_bar.h"
#include "ui/core/name_view.h"
#include "ui/core/page_commands.h"
#include "ui/core/shortlist_commands.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/win32/application.h"
#include "ui/win32/find_panel.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/shortlist_window.h"

namespace ludrin::win32 {

// The main window's class, by which another process finds it.
inline constexpr wchar_t kMainWindowClass[] = L"Ludrin2MainWindow";

// The child window id of the control with this role (for GetDlgItem, also
// from another process), or 0 when the form has no such control.
int ControlId(Role role, const FormDesc& form = kMainForm);

class MainWindow final : private PageView, private ShortlistHostView, private FindHost {
  public:
    // Builds the form hidden, with every control of the description and no
    // command run. Throws ludrin::Error when a window cannot be made.
    explicit MainWindow(HINSTANCE instance, const FormDesc& form = kMainForm);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND Hwnd() const { return hwnd_; }
    // The window of the control with this role, or nullptr.
    HWND Control(Role role) const;
    HWND Tooltip() const { return tooltip_; }
    // The hints of the grid's cells: one tool a cell, its id the cell's
    // place row by row.
    HWND CellTooltip() const { return cellTip_; }
    // The density the window is laid out for: its monitor's.
    Dpi CurrentDpi() const { return dpi_; }
    // The shortlist window, once it has been opened.
    ShortlistWindow* Shortlist() const { return shortlistWindow_.get(); }
    // The find panel, once it has been opened.
    FindPanel* Find() const { return findPanel_.get(); }

    void Show(int showCommand);

    // Replace the time source and the error box (tests do; the defaults are
    // the wall clock and ShowErrorBox).
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    void SetErrorBox(MessageBoxFunction box) { errorBox_ = std::move(box); }
    // The box Help and About are shown in, with its title (an information
    // box unless replaced).
    using InfoBoxFunction =
        std::function<void(HWND owner, const std::wstring& title, const std::wstring& text)>;
    void SetInfoBox(InfoBoxFunction box) { infoBox_ = std::move(box); }
    // The box the shortlist's messages are shown in (ShowWarningBox unless
    // replaced).
    void SetWarningBox(MessageBoxFunction box) { warningBox_ = std::move(box); }
    // The shortlist the grid keeps names in; without one, keeping and the
    // shortlist window are unavailable. It is read on first use only.
    void SetShortlist(ShortlistPresenter* presenter) { shortlist_.SetPresenter(presenter); }
    // The registry key under HKEY_CURRENT_USER where the grid's view
    // (katakana or readings) is kept between runs, read now (kSettingsKey
    // in the program); without one the view starts as the language's
    // default and is not kept.
    void SetSettingsKey(std::wstring key);
    // Shows the names' readings in the grid, or their katakana, and keeps
    // the choice where it can.
    void SetReadingsShown(bool shown);
    bool ReadingsShown() const { return readingsShown_; }

    // Dialog keyboard handling (Tab, arrows in the gender group, Space and
    // Enter on buttons) for a message taken from the queue. True when the
    // message has been handled and must not be dispatched again.
    bool PreTranslate(MSG& msg);

  private:
    struct Built {
        const ControlDesc* desc;
        HWND hwnd;
        int id;
    };

    template <typename Window>
    friend LRESULT CALLBACK WindowProcOf(HWND, UINT, WPARAM, LPARAM);
    void Attach(HWND hwnd) { hwnd_ = hwnd; }
    void Detach();  // the window is gone
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void CreateControls(HINSTANCE instance);
    void CreateTooltips(HINSTANCE instance);
    const Built* ById(int id) const;
    const Built* ByHwnd(HWND hwnd) const;
    const Built* ByRole(Role role) const;
    void Clicked(const Built& control);
    void Run(Command command);
    void ShowError(const std::u16string& text);
    void MarkCheckedRadio(HWND radio);
    void RestoreFocus();
    void CreateCellTooltips(HINSTANCE instance);
    // Places every control, its fonts and the grid's cells for `dpi`; the
    // window takes `suggested` (the system's, on a move to another
    // monitor), else the form's client size at that density.
    void ApplyDpi(Dpi dpi, const RECT* suggested);

    // The menus: the grid's context menu and the menu bar, built from the
    // descriptions, their items' states and keys (main_window_menus.cpp).
    void ShowGridMenu(LPARAM at);
    void BuildMenuBar();
    // WM_INITMENUPOPUP: the items of a menu about to open, enabled and
    // checked as they can run now.
    void UpdateMenu(HMENU menu);
    // WM_COMMAND from the menu bar; false when `id` is none of its items.
    bool MenuBarCommand(int id);
    // The menu bar's own keys (F1, Ctrl+E, Ctrl+Q), from anywhere in the window.
    bool MenuKey(const MSG& msg);

    // What the grid's actions and the menu bar's commands do
    // (main_window_commands.cpp).
    bool CanRun(GridAction action) const;
    bool CanRun(const MenuItemDesc& item) const;
    void RunGridAction(GridAction action);
    void RunMenuCommand(MenuCommand command);
    void ChooseLanguage(Language language);
    void ExportShortlist();

    // The find panel and the marks it puts on the grid (main_window_find.cpp).
    void OpenFind();
    // After every fill of the grid: its marks, and the panel's status line.
    void PageFilled();
    // The marks of the page shown, drawn and in the cells' hints.
    void ApplyMarks(const FindMarks& marks);
    // A cell's hint as the grid's view shows it (FaceOf), and into its tool.
    std::wstring ShownHint(std::size_t cell) const;
    void SetCellTip(std::size_t cell, std::wstring text);
    // The view without keeping it.
    void ShowReadings(bool shown);
    // Ctrl+F, F3 and Esc for the find panel, from anywhere in the window.
    bool FindKey(const MSG& msg);
    // FindHost
    PageCommands& Pages() override { return commands_; }
    void ShowMarks(const FindMarks& marks) override;
    void SelectCell(const CellAddress& address) override;

    // The shortlist (main_window_shortlist.cpp).
    void OpenPage(const ShortlistEntry& entry);
    // ShortlistHostView
    std::optional<CellRange> SelectedCells() const override;
    void ShowShortlistWarning(std::u16string_view text) override;
    void ShowShortlistWindow(ShortlistPresenter& presenter) override;
    void RefreshShortlistWindow() override;

    // PageView
    std::u16string PageText() const override;
    void SetPageText(std::u16string_view text) override;
    bool IsChecked(Role radio) const override;
    void SetCell(int column, int row, const NameCell& cell) override;
    void CheckRadio(Role radio) override;
    TimeOfDay Time() const override;

    const FormDesc& form_;
    PageCommands commands_{*this};
    HWND hwnd_ = nullptr;
    HINSTANCE instance_;
    HWND tooltip_ = nullptr;
    HWND cellTip_ = nullptr;
    Dpi dpi_;
    HFONT font_ = nullptr;      // the form's, at dpi_
    HFONT hintFont_ = nullptr;  // the system's hint font, at dpi_
    std::vector<Built> controls_;
    HWND edit_ = nullptr;
    HWND grid_ = nullptr;
    HWND checkedRadio_ = nullptr;  // the radio whose command ran last, or the initial one
    HWND lastFocus_ = nullptr;
    Clock clock_ = LocalTimeOfDay;
    MessageBoxFunction errorBox_;
    MessageBoxFunction warningBox_;
    InfoBoxFunction infoBox_;
    HMENU menuBar_ = nullptr;  // the window's, destroyed with it
    ShortlistHost shortlist_{*this, commands_};
    std::unique_ptr<ShortlistWindow> shortlistWindow_;
    std::vector<NameCell> cells_;  // as the page gave them, row by row; empty before one
    bool readingsShown_ = false;
    // The window's language, which chooses the grid's view until the user
    // does.
    bool japanese_ = CurrentLanguage() == Language::Japanese;
    // The language the View menu marks: this run's, until another is chosen
    // for the next.
    Language chosenLanguage_ = CurrentLanguage();
    std::wstring settingsKey_;       // none: the view is not kept
    bool settingsWritable_ = false;  // what the key holds reads, or nothing is there
    std::unique_ptr<FindPanel> findPanel_;
};

}  // namespace ludrin::win32
