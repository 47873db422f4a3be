// SPDX-License-Identifier: MIT
// The shortlist window on plain Win32: one per program, beside the main
// window. The kept names in a report list view whose note is typed in place
// (F2 or a double click on it) and whose "used" mark is ticked by a click on
// it or Space, with buttons to remove names, show a name's page and export
// the list. The shortlist commands do the work; this only draws and listens.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/name_export.h"
#include "ui/core/dpi.h"
#include "ui/core/form_description.h"
#include "ui/core/shortlist_commands.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/win32/application.h"

namespace ludrin::win32 {

// The file an export goes to and the format chosen in the dialog's list;
// nothing when the user cancels.
using ExportChooser = std::function<std::optional<ExportTarget>(HWND owner, int lastChoice)>;

// The system's save dialog with the formats of kExportChoices.
std::optional<ExportTarget> ChooseExportFile(HWND owner, int lastChoice);

// The shortlist window's class, by which another process finds it.
inline constexpr wchar_t kShortlistWindowClass[] = L"Ludrin2Shortlist";

class ShortlistWindow final : private ShortlistView {
  public:
    using OpenPage = ShortlistCommands::OpenPage;

    // Creates the window hidden, owned by `owner`, in the form's font at
    // its monitor's density; the shortlist's one-line messages go to `warn`
    // (ShowWarningBox in the program). Throws ludrin::Error when it cannot
    // be made.
    ShortlistWindow(HINSTANCE instance, HWND owner, const FormDesc& form,
                    ShortlistPresenter& presenter, OpenPage openPage, MessageBoxFunction warn);
    ~ShortlistWindow() override;
    ShortlistWindow(const ShortlistWindow&) = delete;
    ShortlistWindow& operator=(const ShortlistWindow&) = delete;

    HWND Hwnd() const { return hwnd_; }
    HWND List() const { return list_; }
    HWND Button(ShortlistAction action) const;
    // The note being typed in place, or nullptr.
    HWND NoteEditor() const { return editor_; }
    // The density the window is laid out for: its monitor's.
    Dpi CurrentDpi() const { return dpi_; }

    // Shows the window and reads the file again: another program may have
    // changed it. Closing only hides it.
    void Show();
    // Shows the rows as the presenter has them.
    void Refresh() override;

    void SetExportChooser(ExportChooser chooser) { chooseExport_ = std::move(chooser); }

    // Dialog keyboard handling for a message of this window or its controls.
    bool PreTranslate(MSG& msg);

  private:
    template <typename Window>
    friend LRESULT CALLBACK WindowProcOf(HWND, UINT, WPARAM, LPARAM);
    void Attach(HWND hwnd) { hwnd_ = hwnd; }
    void Detach();  // the window is gone
    void ShowError(const std::u16string& text);
    static LRESULT CALLBACK EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(const NMHDR& header);

    void Layout();
    // Font, column widths and size for `dpi`; the window takes `suggested`
    // (the system's, on a move to another monitor), else its own size at
    // that density.
    void ApplyDpi(Dpi dpi, const RECT* suggested);
    void UpdateButtons();
    void ToggleUsed(int row);
    void BeginNote(int row);
    void EndNote(bool keep);
    int FocusedRow() const;

    // ShortlistView
    std::vector<std::size_t> SelectedRows() const override;
    void ClearSelection() override;
    std::optional<ExportTarget> ChooseExportFile(int lastChoice) override;
    std::u16string SystemMessage(const std::error_code& error) const override;
    void ShowWarning(std::u16string_view text) override;

    const FormDesc& form_;
    ShortlistPresenter& presenter_;
    ShortlistCommands commands_;
    MessageBoxFunction warn_;
    ExportChooser chooseExport_;
    HWND hwnd_ = nullptr;
    Dpi dpi_;
    HFONT font_ = nullptr;  // the form's, at dpi_
    HWND list_ = nullptr;
    HWND buttons_[3] = {};
    HWND editor_ = nullptr;
    std::optional<ShortlistKey> edited_;  // whose note is being typed
    bool refreshing_ = false;
};

}  // namespace ludrin::win32
