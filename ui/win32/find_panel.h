// SPDX-License-Identifier: MIT
// The find panel on plain Win32: a modeless window owned by the main window,
// with the name to look for, the kind of match, the morae range, the buttons
// that ask, a status line and, for 完全一致, the nearest addresses. The find
// commands decide; the question runs on a FindWorker thread, its answer
// comes back by a posted message and goes to the commands, which drop stale
// ones. The panel only draws and listens; the main window draws the marks.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cell_address.h"
#include "ui/core/dpi.h"
#include "ui/core/find_commands.h"
#include "ui/core/find_session.h"
#include "ui/core/find_worker.h"
#include "ui/core/form_description.h"
#include "ui/core/page_commands.h"

namespace ludrin::win32 {

// The panel's window class, by which another process finds it.
inline constexpr wchar_t kFindPanelClass[] = L"Ludrin2Find";

// The panel's controls, by their child window ids (for GetDlgItem, also from
// another process), in tab order.
enum FindControlId : int {
    kFindTextId = 200,
    kFindKindFirstId = 210,  // one a kind, in kFindKinds order
    kFindMoraeFromId = 220,
    kFindMoraeToId,
    kFindPreviousId,
    kFindNextId,
    kFindWhereId,
    kFindClearId,
    kFindCloseId,
    kFindStatusId,
    kFindAddressesId,
};

// What the panel needs of the main window.
class FindHost {
  public:
    virtual ~FindHost() = default;
    // The main window's page commands: a find shows its pages through them.
    virtual PageCommands& Pages() = 0;
    // Draws the marks on the grid, and in what a screen reader says of a cell.
    virtual void ShowMarks(const FindMarks& marks) = 0;
    // Selects a cell of the page shown and focuses the grid.
    virtual void SelectCell(const CellAddress& address) = 0;
};

// A key of a WM_KEYDOWN as the find commands read it, with the modifiers
// held now.
FindKeyPress FindKeyOf(const MSG& msg);

class FindPanel : private FindView {
  public:
    // Creates the panel hidden, owned by `owner`. Throws ludrin::Error when it
    // cannot be made.
    FindPanel(HINSTANCE instance, HWND owner, const FormDesc& form, FindHost& host);
    // Stops and waits for the search before the window goes, so no answer
    // is posted to a window that is gone.
    ~FindPanel();
    FindPanel(const FindPanel&) = delete;
    FindPanel& operator=(const FindPanel&) = delete;

    HWND Hwnd() const { return hwnd_; }
    HWND Control(int id) const { return GetDlgItem(hwnd_, id); }
    Dpi CurrentDpi() const { return dpi_; }
    const FindSession& Session() const { return commands_.Session(); }
    // Every search started has ended and posted its answer to this window.
    bool SearchesEnded() const { return worker_->Idle(); }

    // Shows the panel beside its owner (the first time) and focuses the text
    // box with its text selected.
    void Open() { commands_.Open(); }
    // Enter or F3: the next page with a match, or every address for
    // 完全一致; `forward` false for Shift.
    void Ask(bool forward) { commands_.Find(forward); }
    // Every address of one name: the panel opened on 完全一致 with the name
    // as its text, and asked.
    void FindEveryAddress(std::u16string_view name);
    // Esc: stops a running search. False when none ran.
    bool Stop() { return commands_.Stop(); }
    // After every fill of the grid: the marks of the new page, the line.
    void PageFilled() { commands_.PageShown(); }
    // A key pressed anywhere in the main window; false when it is none of
    // the find's.
    bool MainWindowKey(const FindKeyPress& press) {
        return commands_.Key(press, FindKeyPlace::MainWindow);
    }

    // F3, Ctrl+F and dialog keys for a message of this window or its
    // controls.
    bool PreTranslate(MSG& msg);

  private:
    template <typename Window>
    friend LRESULT CALLBACK WindowProcOf(HWND, UINT, WPARAM, LPARAM);
    void Attach(HWND hwnd) { hwnd_ = hwnd; }
    void Detach();  // the window is gone
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void CreateControls(HINSTANCE instance);
    void ApplyDpi(Dpi dpi, const RECT* suggested);
    // Where each control goes with the words drawn in `font` at dpi_, in
    // 96-dpi pixels (boxes_); returns the client area's width.
    int LayOutForFont(HFONT font);
    void Layout();
    FindKind CheckedKind() const;
    // A kind checked: only it is a tab stop of the kinds.
    void KindChecked();
    void Accept();
    void ShowAddress(int index);

    // FindView
    FindQuestion Question() const override;
    void StartSearch(const FindJob& job) override;
    void StopSearch() override;
    void ShowMarks(const FindMarks& marks) override { host_.ShowMarks(marks); }
    void ShowLine(std::u16string_view text) override;
    void ShowAddresses(const std::vector<std::u16string>& items) override;
    void Enable(FindControl control, bool enabled) override;
    void OpenPanel() override;
    void ClosePanel() override;
    void SelectCell(const CellAddress& address) override { host_.SelectCell(address); }
    void ShowError(std::u16string_view text) override;

    const FormDesc& form_;
    FindHost& host_;
    HWND owner_;
    HWND hwnd_ = nullptr;
    Dpi dpi_;
    HFONT font_ = nullptr;
    std::vector<ControlBox> boxes_;  // one a control, in 96-dpi pixels
    bool placed_ = false;
    HWND lastFocus_ = nullptr;  // where the focus goes back when the panel is active again
    std::u16string status_;

    FindCommands commands_;
    // Answers handed over by the worker's thread, taken on the window's.
    std::mutex mutex_;
    std::vector<FindOutcome> delivered_;
    // Last: destroyed (and joined) first, while everything it may touch is
    // still there.
    std::unique_ptr<FindWorker> worker_;
};

}  // namespace ludrin::win32
