// SPDX-License-Identifier: MIT
// The shortlist window on plain Win32: one per program, beside the main
// window. The kept names in a report list view whose note is typed in place
// (F2 or a double click on it) and whose "used" mark is ticked by a click on
// it or Space, with buttons to remove names, show a name's page and export
// the list. The presenter does the work; this only draws it.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/name_export.h"
#include "ui/core/shortlist_presenter.h"

namespace ludrin::win32 {

// A one-line message about the shortlist, owned by `owner`.
using WarningBox = std::function<void(HWND owner, const std::wstring& text)>;

// The box the shortlist's messages are shown in: the application title, a
// warning icon and one OK button.
void ShowWarningBox(HWND owner, const std::wstring& text);

// The file an export goes to, and the place of its format in kExportChoices;
// nothing when the user cancels.
struct ExportTarget {
    std::filesystem::path file;
    int choice = 0;
};
using ExportChooser = std::function<std::optional<ExportTarget>(HWND owner, int lastChoice)>;

// The system's save dialog with the formats of kExportChoices.
std::optional<ExportTarget> ChooseExportFile(HWND owner, int lastChoice);

// The shortlist window's class, by which another process finds it.
inline constexpr wchar_t kShortlistWindowClass[] = L"Ludrin2Shortlist";

class ShortlistWindow {
  public:
    using OpenPage = std::function<void(const ShortlistEntry&)>;

    // Creates the window hidden, owned by `owner`, in `font`. Throws
    // ludrin::Error when it cannot be made.
    ShortlistWindow(HINSTANCE instance, HWND owner, HFONT font, ShortlistPresenter& presenter,
                    OpenPage openPage, WarningBox warn);
    ~ShortlistWindow();
    ShortlistWindow(const ShortlistWindow&) = delete;
    ShortlistWindow& operator=(const ShortlistWindow&) = delete;

    HWND Hwnd() const { return hwnd_; }
    HWND List() const { return list_; }
    HWND Button(ShortlistAction action) const;
    // The note being typed in place, or nullptr.
    HWND NoteEditor() const { return editor_; }

    // Shows the window and reads the file again: another program may have
    // changed it. Closing only hides it.
    void Show();
    // Shows the rows as the presenter has them.
    void Refresh();

    void SetExportChooser(ExportChooser chooser) { chooseExport_ = std::move(chooser); }

    // Dialog keyboard handling for a message of this window or its controls.
    bool PreTranslate(MSG& msg);

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(const NMHDR& header);

    void Layout();
    void UpdateButtons();
    void Run(ShortlistAction action);
    void RemoveSelected();
    void OpenCurrent();
    void Export();
    void ToggleUsed(int row);
    void BeginNote(int row);
    void EndNote(bool keep);
    void Warn(const std::optional<std::u16string>& message);
    int FocusedRow() const;

    ShortlistPresenter& presenter_;
    OpenPage openPage_;
    WarningBox warn_;
    ExportChooser chooseExport_;
    HWND hwnd_ = nullptr;
    HWND list_ = nullptr;
    HWND buttons_[3] = {};
    HWND editor_ = nullptr;
    std::optional<ShortlistKey> edited_;  // whose note is being typed
    int exportChoice_ = 0;                // the format of the last export
    bool refreshing_ = false;
};

}  // namespace ludrin::win32
