// SPDX-License-Identifier: MIT
#include "ui/win32/shortlist_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/error.h"
#include "ui/core/panel_description.h"
#include "ui/win32/application.h"
#include "ui/win32/dpi.h"
#include "ui/win32/win32_text.h"
#include "ui/win32/window_proc.h"

namespace ludrin::win32 {
namespace {

// Runs the shortlist as a modeless window: a report list filled from the presenter, a row of
// buttons, and an edit box laid over a cell while its note is typed. Input arrives in OnMessage,
// OnNotify or EditorProc and goes to commands_, which holds this window as its view; Refresh then
// copies the presenter's rows into the list. List columns and buttons share their indexes with
// kShortlistColumns and kShortlistActions. PreTranslate has to see messages before they are
// dispatched, or Tab, Enter and Escape do not work as dialog keys. Closing hides the window, so
// its handles outlive a close.
constexpr int kListId = 100;
constexpr int kFirstButtonId = 101;  // then one a button of kShortlistActions
// The window as described (kShortlistWindow), at 96 dpi, scaled to the
// window's density: the buttons keep their distance from the bottom edge,
// the list takes the rest.

int ColumnOf(ShortlistColumn column) {
    for (int i = 0; i < int(std::size(kShortlistColumns)); ++i) {
        if (kShortlistColumns[i].column == column) return i;
    }
    return 0;
}

}  // namespace

// Asks for the export file and its format. lastChoice indexes kExportChoices and must be in range;
// it sets the suggested name, the default ending and the filter shown first. Cancelling and a
// failed dialog both give nullopt.
std::optional<ExportTarget> ChooseExportFile(HWND owner, int lastChoice) {
    // "タブ区切り (*.tsv)\0*.tsv\0...\0\0"
    std::wstring filter;
    for (const ExportChoice& c : kExportChoices) {
        filter += ToWide(ExportFilterText(c)) + L'\0' + ToWide(ExportPattern(c)) + L'\0';
    }
    filter += L'\0';
    const std::wstring suffix = ToWide(kExportChoices[lastChoice].suffix);
    std::wstring file = ToWide(ExportFileName(kExportChoices[lastChoice]));
    // The dialog takes the suggested name from this buffer and writes the chosen path over it, so
    // it must have room for a long path; the name is cut back to its real length afterwards.
    file.resize(32768, L'\0');
    const std::wstring title = ToWide(kExportTitle);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    // Filter indexes count from 1 here and from 0 in kExportChoices: choice 0 goes in as 1 and
    // comes back as 0. The clamp on return also turns a filter index of 0 into the first choice.
    ofn.nFilterIndex = static_cast<DWORD>(lastChoice + 1);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = suffix.c_str();
    // OFN_NOCHANGEDIR keeps browsing from changing the process's current directory, which would
    // shift the meaning of relative paths elsewhere in the program.
    ofn.Flags =
        OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&ofn)) return std::nullopt;
    file.resize(wcslen(file.c_str()));

    // The file's ending may still choose another format (ExportChoiceFor).
    return ExportTarget{std::filesystem::path(file),
                        std::clamp(static_cast<int>(ofn.nFilterIndex) - 1, 0,
                                   static_cast<int>(std::size(kExportChoices)) - 1)};
}

// Builds the frame, the list and the buttons, then sizes them all through ApplyDpi. A constructor
// that throws gets no destructor call, so each failure after the frame exists destroys it by hand,
// and its children go with it. The list stays empty until Show loads it.
ShortlistWindow::ShortlistWindow(HINSTANCE instance, HWND owner, const FormDesc& form,
                                 ShortlistPresenter& presenter, OpenPage openPage,
                                 MessageBoxFunction warn)
    : form_(form),
      presenter_(presenter),
      commands_(presenter, *this, std::move(openPage)),
      warn_(std::move(warn)),
      chooseExport_(win32::ChooseExportFile) {
    RegisterWindowClass(instance, kShortlistWindowClass, WindowProcOf<ShortlistWindow>,
                        ClassIcon::App);
    // Sized once it knows its monitor's density (ApplyDpi).
    hwnd_ = CreateWindowExW(0, kShortlistWindowClass, ToWide(kShortlistWindow.caption).c_str(),
                            WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                            kShortlistWindow.clientWidth, kShortlistWindow.clientHeight, owner,
                            nullptr, instance, this);
    if (!hwnd_) throw Error(u"CreateWindowEx failed for the shortlist");

    // Without LVS_SINGLESEL several rows can be selected at once, and LVS_SHOWSELALWAYS keeps them
    // visibly selected while the focus is on a button. The zero size lasts until Layout runs.
    list_ = CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, ToWide(kShortlistTitle).c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 0, 0,
        hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), instance, nullptr);
    if (!list_) {
        DestroyWindow(hwnd_);
        throw Error(u"CreateWindowEx failed for the shortlist");
    }
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int i = 0; i < int(std::size(kShortlistColumns)); ++i) {
        std::wstring title = ToWide(kShortlistColumns[i].title);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = title.data();
        column.cx = kShortlistColumns[i].width;
        // Subitem i is column i of kShortlistColumns; Refresh and ColumnOf depend on this match.
        column.iSubItem = i;
        ListView_InsertColumn(list_, i, &column);
    }
    for (int i = 0; i < int(std::size(kShortlistActions)); ++i) {
        buttons_[i] = CreateWindowExW(
            0, WC_BUTTONW, ToWide(kShortlistActions[i].text).c_str(),
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0, 0, 0, 0, hwnd_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstButtonId + i)), instance, nullptr);
        if (!buttons_[i]) {
            DestroyWindow(hwnd_);
            throw Error(u"CreateWindowEx failed for the shortlist");
        }
    }
    try {
        ApplyDpi(DpiOfWindow(hwnd_), nullptr);
    } catch (...) {
        DestroyWindow(hwnd_);
        throw;
    }
    UpdateButtons();
}

ShortlistWindow::~ShortlistWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
    if (font_) DeleteObject(font_);
}

// Moves the window to a new density; the constructor calls it too, with no suggested rectangle.
// The new font is made before anything changes, so a failure there leaves the old look whole. The
// old font is deleted last, once no control uses it.
void ShortlistWindow::ApplyDpi(Dpi dpi, const RECT* suggested) {
    HFONT font = CreateFontForDpi(form_.fontFamily, form_.fontPixelHeight, dpi);
    if (!font) throw Error(u"CreateFont failed");
    EndNote(true);  // its editor sits on a cell that is about to move
    // dpi_ must be set before the window is resized, since resizing can send WM_SIZE and Layout
    // scales by dpi_. The old value is kept to convert the column widths from.
    const Dpi old = std::exchange(dpi_, dpi);
    const bool first = font_ == nullptr;
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (HWND button : buttons_) {
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // Column widths the user may have changed keep their share. At first
    // each is as the window was drawn, or wider where its title needs it
    // (a language with longer words than the Japanese).
    HWND header = ListView_GetHeader(list_);
    HDC dc = GetDC(header);
    HGDIOBJ oldFont = dc ? SelectObject(dc, font) : nullptr;
    for (int i = 0; i < int(std::size(kShortlistColumns)); ++i) {
        int width = first ? dpi.Scale(kShortlistColumns[i].width)
                          : dpi.Rescale(ListView_GetColumnWidth(list_, i), old);
        if (first && dc) {
            const std::wstring title = ToWide(kShortlistColumns[i].title);
            SIZE size{0, 0};
            GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &size);
            // Room for the title plus 6 pixels at 96 dpi on either side; at 192 dpi that is 12 a
            // side, so a title 90 wide asks for at least 114.
            width = std::max(width, static_cast<int>(size.cx) + 2 * dpi.Scale(6));
        }
        ListView_SetColumnWidth(list_, i, width);
    }
    if (dc) {
        SelectObject(dc, oldFont);
        ReleaseDC(header, dc);
    }
    SizeWindowForDpi(hwnd_, dpi, suggested, kShortlistWindow.clientWidth,
                     kShortlistWindow.clientHeight);
    // Called outright because WM_SIZE does not come when the size happens to stay the same, while
    // the margins and the button height still change with the density.
    Layout();
    if (font_) DeleteObject(font_);
    font_ = font;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

HWND ShortlistWindow::Button(ShortlistAction action) const {
    for (int i = 0; i < int(std::size(kShortlistActions)); ++i) {
        if (kShortlistActions[i].action == action) return buttons_[i];
    }
    return nullptr;
}

// Places the list and the buttons for the current client size. All buttons take the top and height
// of the first action's control, and every action needs a control in kShortlistWindow, as Find's
// result is dereferenced directly.
void ShortlistWindow::Layout() {
    RECT client;
    GetClientRect(hwnd_, &client);
    const int margin = dpi_.Scale(kShortlistWindow.margin);
    const PanelControlDesc& first = *kShortlistWindow.Find(kShortlistActions[0].action);
    const int buttonHeight = dpi_.Scale(first.height);
    // As far from the bottom edge as the description puts them.
    const int buttonTop = client.bottom -
                          dpi_.Scale(kShortlistWindow.clientHeight - first.top - first.height) -
                          buttonHeight;
    MoveWindow(list_, margin, margin, std::max(0, int(client.right) - 2 * margin),
               std::max(0, buttonTop - 2 * margin), TRUE);
    for (int i = 0; i < int(std::size(kShortlistActions)); ++i) {
        // By their edges at 96 dpi, as the main window's controls.
        const PanelControlDesc& c = *kShortlistWindow.Find(kShortlistActions[i].action);
        const PixelRect r = dpi_.Place(c.left, 0, c.width, c.height);
        MoveWindow(buttons_[i], r.left, buttonTop, r.Width(), buttonHeight, TRUE);
    }
}

// The focus goes to the list only when the window was hidden, so showing it again does not take
// the focus from a button or an open note. The rows are reloaded either way.
void ShortlistWindow::Show() {
    if (!IsWindowVisible(hwnd_)) {
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        SetFocus(list_);
    }
    SetForegroundWindow(hwnd_);
    commands_.Reload();
}

// Brings the list in line with the presenter by reusing its rows: surplus ones are deleted from
// the end, missing ones added blank, then every cell is rewritten. Selection and focus therefore
// stay with the row number, not with the entry that was there.
void ShortlistWindow::Refresh() {
    refreshing_ = true;  // filling the list is no change of the user's
    const int rows = static_cast<int>(presenter_.RowCount());
    while (ListView_GetItemCount(list_) > rows) ListView_DeleteItem(list_, rows);
    for (int row = ListView_GetItemCount(list_); row < rows; ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<wchar_t*>(L"");
        ListView_InsertItem(list_, &item);
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < int(std::size(kShortlistColumns)); ++column) {
            std::wstring text =
                ToWide(presenter_.Text(std::size_t(row), kShortlistColumns[column].column));
            ListView_SetItemText(list_, row, column, text.data());
        }
    }
    // Gives the keyboard a row to start from when none has the focus; it is focused but not
    // selected.
    if (rows > 0 && ListView_GetNextItem(list_, -1, LVNI_FOCUSED) < 0) {
        ListView_SetItemState(list_, 0, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    refreshing_ = false;
    UpdateButtons();
}

void ShortlistWindow::UpdateButtons() {
    for (int i = 0; i < int(std::size(kShortlistActions)); ++i) {
        EnableWindow(buttons_[i], commands_.CanRun(kShortlistActions[i].action));
    }
}

// Row numbers in ascending order, empty when nothing is selected. Each search starts after the row
// it is given, and -1 starts before the first.
std::vector<std::size_t> ShortlistWindow::SelectedRows() const {
    std::vector<std::size_t> rows;
    for (int row = ListView_GetNextItem(list_, -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(list_, row, LVNI_SELECTED)) {
        rows.push_back(static_cast<std::size_t>(row));
    }
    return rows;
}

void ShortlistWindow::ClearSelection() {
    // Item -1 means every item, and the mask limits the change to the selection, so the focused
    // row stays as it is.
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
}

std::optional<ExportTarget> ShortlistWindow::ChooseExportFile(int lastChoice) {
    // With no chooser set, the result is the same as a cancelled dialog.
    if (!chooseExport_) return std::nullopt;
    return chooseExport_(hwnd_, lastChoice);
}

std::u16string ShortlistWindow::SystemMessage(const std::error_code& error) const {
    // The system's messages come in the ANSI code page.
    return FromWide(FromAnsi(error.message()));
}

void ShortlistWindow::ShowWarning(std::u16string_view text) {
    if (warn_) warn_(hwnd_, ToWide(text));
}

// The row that Space and F2 act on: the focused one if it is also selected, otherwise the first
// selected, otherwise -1. With the focus on row 4 and rows 1 and 2 selected it is 1. ToggleUsed
// and BeginNote ignore -1.
int ShortlistWindow::FocusedRow() const {
    const int focused = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
    if (focused >= 0 && ListView_GetItemState(list_, focused, LVIS_SELECTED)) return focused;
    return ListView_GetNextItem(list_, -1, LVNI_SELECTED);
}

void ShortlistWindow::ToggleUsed(int row) {
    if (row < 0 || std::size_t(row) >= presenter_.RowCount()) return;
    commands_.SetUsed(std::size_t(row), !presenter_.Entry(std::size_t(row)).used);
}

// Opens an edit box over the row's note cell, unless one is open already or the row is out of
// range. The entry is remembered by its key, because row numbers can change before EndNote stores
// the text.
void ShortlistWindow::BeginNote(int row) {
    if (editor_ || row < 0 || std::size_t(row) >= presenter_.RowCount()) return;
    const int column = ColumnOf(ShortlistColumn::Note);
    // Scrolls first, since the cell's rectangle is measured from where the row then stands.
    ListView_EnsureVisible(list_, row, FALSE);
    RECT cell{};
    ListView_GetSubItemRect(list_, row, column, LVIR_BOUNDS, &cell);
    edited_ = presenter_.Entry(std::size_t(row)).Key();
    const std::wstring note = ToWide(presenter_.Text(std::size_t(row), ShortlistColumn::Note));
    editor_ = CreateWindowExW(
        0, WC_EDITW, note.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell.left,
        cell.top, cell.right - cell.left, cell.bottom - cell.top, list_, nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE)), nullptr);
    if (!editor_) {
        edited_.reset();
        return;
    }
    SendMessageW(editor_, WM_SETFONT, SendMessageW(list_, WM_GETFONT, 0, 0), FALSE);
    // A limit of 0 lifts the edit control's default cap on typed text to its maximum.
    SendMessageW(editor_, EM_SETLIMITTEXT, 0, 0);
    // Subclassed before it gets the focus, so that Enter, Escape and the loss of focus all reach
    // EditorProc.
    SetWindowSubclass(editor_, EditorProc, 1, reinterpret_cast<DWORD_PTR>(this));
    SendMessageW(editor_, EM_SETSEL, 0, -1);
    SetFocus(editor_);
}

// Closes the note's editor and, with keep, stores its text; without an editor it does nothing. The
// text and the focus are read before the window is destroyed, and the note is stored last, when a
// refresh can no longer meet a half-closed editor. If the entry has gone meanwhile, the text is
// dropped.
void ShortlistWindow::EndNote(bool keep) {
    if (!editor_) return;
    HWND editor = editor_;
    editor_ = nullptr;  // destroying it takes the focus away, which ends it again
    // One more for the terminator, which GetWindowTextW writes but does not count: "abc" needs a
    // buffer of 4 and returns 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(editor)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        std::max(0, GetWindowTextW(editor, text.data(), static_cast<int>(text.size())))));
    const bool hadFocus = GetFocus() == editor;
    RemoveWindowSubclass(editor, EditorProc, 1);
    DestroyWindow(editor);
    // Only an editor that still had the focus hands it to the list; if the user clicked elsewhere,
    // the focus stays there.
    if (hadFocus) SetFocus(list_);
    const std::optional<ShortlistKey> key = std::move(edited_);
    // Moving from an optional leaves it engaged, so it is emptied explicitly.
    edited_.reset();
    if (!keep || !key) return;
    // By name: another program may have moved its row meanwhile.
    if (const std::optional<std::size_t> row = presenter_.RowOf(*key)) {
        commands_.SetNote(*row, FromWide(text));
    }
}

// For the message loop: true means the message has been handled and must not be translated or
// dispatched again. Messages of other windows, and all messages after Detach, give false.
bool ShortlistWindow::PreTranslate(MSG& msg) {
    if (!hwnd_ || !(msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd))) return false;
    return IsDialogMessageW(hwnd_, &msg);
}

// Handles the keys and the focus of the note's editor: Enter keeps the text, Escape drops it, and
// losing the focus keeps it. Other keys get the edit control's own answer, so Tab still moves on
// and thereby keeps the note. Exceptions stop here because they must not pass through the system's
// window procedure call.
LRESULT CALLBACK ShortlistWindow::EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR, DWORD_PTR self) {
    auto* window = reinterpret_cast<ShortlistWindow*>(self);
    switch (message) {
        case WM_GETDLGCODE:
            // Enter and Escape end the note here rather than reach the dialog manager.
            if (const auto* msg = reinterpret_cast<const MSG*>(lParam);
                msg && msg->message == WM_KEYDOWN &&
                (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
                return DLGC_WANTALLKEYS;
            }
            break;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
                try {
                    window->EndNote(wParam == VK_RETURN);
                } catch (...) {
                }
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == L'\r' || wParam == 0x1B) return 0;  // no beep
            break;
        case WM_KILLFOCUS: {
            // The edit control handles its loss of focus first, because EndNote destroys it; after
            // that hwnd must not be used.
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            try {
                window->EndNote(true);
            } catch (...) {
            }
            return result;
        }
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

void ShortlistWindow::ShowError(const std::u16string& text) {
    ShowErrorBox(hwnd_, ToWide(text));
}

// Forgets the window handles, after which the destructor destroys no window and EndNote and
// PreTranslate return at once. The font is kept for the destructor to delete.
void ShortlistWindow::Detach() {
    hwnd_ = list_ = editor_ = nullptr;
}

LRESULT ShortlistWindow::OnNotify(const NMHDR& header) {
    if (header.hwndFrom != list_) return 0;
    switch (header.code) {
        case LVN_ITEMCHANGED:
            // Refresh sets off this notification for its own changes too; they are skipped because
            // it updates the buttons once at its end.
            if (!refreshing_) UpdateButtons();
            return 0;
        case NM_CLICK:
        case NM_DBLCLK: {
            // Which column was hit: the used mark toggles on a click, the
            // note opens for typing on a double click.
            LVHITTESTINFO hit{};
            hit.pt = reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction;
            if (ListView_SubItemHitTest(list_, &hit) < 0 || hit.iItem < 0) return 0;
            if (header.code == NM_CLICK && hit.iSubItem == ColumnOf(ShortlistColumn::Used)) {
                ToggleUsed(hit.iItem);
            } else if (header.code == NM_DBLCLK &&
                       hit.iSubItem == ColumnOf(ShortlistColumn::Note)) {
                BeginNote(hit.iItem);
            }
            return 0;
        }
        case LVN_KEYDOWN:
            switch (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey) {
                case VK_SPACE:
                    ToggleUsed(FocusedRow());
                    break;
                case VK_F2:
                    BeginNote(FocusedRow());
                    break;
                case VK_DELETE:
                    // Unlike Space and F2, which pass a single row, Delete runs the same command
                    // as the Remove button.
                    commands_.Run(ShortlistAction::Remove);
                    break;
            }
            return 0;
    }
    return 0;
}

// Handles the frame's messages; whatever is not answered here goes to DefWindowProcW. IDOK and
// IDCANCEL come from the dialog keys and are 1 and 2, clear of the control ids that start at 100.
LRESULT ShortlistWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == IDOK) {
                // Enter on a focused button clicks it; anywhere else it does nothing.
                HWND focus = GetFocus();
                for (int i = 0; i < int(std::size(kShortlistActions)); ++i) {
                    if (focus == buttons_[i]) commands_.Run(kShortlistActions[i].action);
                }
                return 0;
            }
            if (id == IDCANCEL) {
                ShowWindow(hwnd_, SW_HIDE);  // Escape closes, as the frame's button
                return 0;
            }
            // Id 102 gives index 1, the second action; the list's id 100 gives -1 and is ignored.
            const int index = id - kFirstButtonId;
            if (HIWORD(wParam) == BN_CLICKED && index >= 0 &&
                index < int(std::size(kShortlistActions))) {
                commands_.Run(kShortlistActions[index].action);
            }
            return 0;
        }
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case WM_SIZE:
            Layout();
            return 0;
        case kDpiChangedMessage:
            ApplyDpi(Dpi(HIWORD(wParam)), reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_SETFOCUS:
            // Activating the frame gives it the focus itself, where keys would do nothing, so the
            // list takes it.
            SetFocus(list_);
            return 0;
        case WM_CLOSE:
            // One window per program: closing hides it, showing reads the file again.
            EndNote(true);
            ShowWindow(hwnd_, SW_HIDE);
            return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace ludrin::win32
