// SPDX-License-Identifier: MIT
// The find panel on plain Win32: a modeless window owned by the main window,
// with the name to look for, the kind of match, the morae range, the buttons
// that ask, a status line and, for 完全一致, the nearest addresses. The
// question runs on a FindWorker thread; its answer comes back by a posted
// message and goes through FindSession, which drops stale ones. The panel
// only draws and listens; the main window shows pages and marks.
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
    // The page the grid shows; a page is shown first when none is yet.
    virtual std::optional<ShownPage> PageToAsk() = 0;
    virtual std::optional<ShownPage> Shown() const = 0;
    // Shows a page an answer found.
    virtual void ShowFoundPage(std::int32_t page, Gender gender) = 0;
    // Shows an address's page with its cell selected and the grid focused.
    virtual void ShowFoundCell(const CellAddress& address, Gender gender) = 0;
    // The question changed: the marks are drawn again.
    virtual void MarksChanged() = 0;
};

class FindPanel {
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
    const FindSession& Session() const { return session_; }
    // Whether anything has been asked: F3 in the main window asks again.
    bool Asked() const { return everAsked_; }

    // Shows the panel beside its owner (the first time) and focuses the text
    // box with its text selected.
    void Open();
    // Enter or F3: the next page with a match, or every address for
    // 完全一致; `forward` false for Shift.
    void Ask(bool forward);
    // Esc: stops a running search. False when none ran.
    bool Stop();
    // The status line and the list, as the session has them now.
    void Refresh();

    // F3, Esc and dialog keys for a message of this window or its controls.
    bool PreTranslate(MSG& msg);

  private:
    template <typename Window>
    friend LRESULT CALLBACK WindowProcOf(HWND, UINT, WPARAM, LPARAM);
    void Attach(HWND hwnd) { hwnd_ = hwnd; }
    void Detach();  // the window is gone
    void ShowError(const std::u16string& text);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void CreateControls(HINSTANCE instance);
    void ApplyDpi(Dpi dpi, const RECT* suggested);
    void Layout();
    FindQuestion Question() const;
    FindKind CheckedKind() const;
    void UpdateEnabled();
    void Accept();
    void Clear();
    void Close();
    void ShowAddress(int index);
    void SetStatus(const std::u16string& text);

    const FormDesc& form_;
    FindHost& host_;
    HWND owner_;
    HWND hwnd_ = nullptr;
    Dpi dpi_;
    HFONT font_ = nullptr;
    bool placed_ = false;
    bool everAsked_ = false;
    HWND lastFocus_ = nullptr;  // where the focus goes back when the panel is active again
    std::u16string status_;
    std::vector<CellAddress> listed_;
    Gender asked_ = Gender::Male;  // the gender of the question the list answers

    FindSession session_;
    // Answers handed over by the worker's thread, taken on the window's.
    std::mutex mutex_;
    std::vector<FindOutcome> delivered_;
    // Last: destroyed (and joined) first, while everything it may touch is
    // still there.
    std::unique_ptr<FindWorker> worker_;
};

}  // namespace ludrin::win32
