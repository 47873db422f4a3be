// SPDX-License-Identifier: MIT
#include "ui/win32/name_grid.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "ui/core/copy_text.h"
#include "ui/core/grid_actions.h"
#include "ui/core/name_view.h"
#include "ui/win32/grid_accessible.h"
#include "ui/win32/key_press.h"

namespace ludrin::win32 {
namespace {

// Implements the grid as a window class whose state lives on the heap, one GridState for each
// window, from WM_NCCREATE to WM_NCDESTROY. GridProc owns that state and hands the other messages
// to OnMessage, which turns mouse, keyboard and NGM_ messages into changes of the state. The
// selection is held as two corners, the current cell and the extent, which painting, copying and
// hit testing read. Changes only invalidate the window; the drawing follows in WM_PAINT from the
// state alone. Keys bound to grid actions are sent to the parent, which may answer with messages
// back to the grid.
struct Cell {
    int column = 0;
    int row = 0;
};

// Posted to the grid itself after a cell's text changes, so one page's 32
// writes end in one announcement of the new page.
constexpr UINT kAnnouncePage = WM_APP + 0x1FF;

struct GridState final : GridAccessSource {
    NameGridLayout layout{};
    std::vector<NameCell> cells;      // as set
    std::vector<std::wstring> shown;  // what each cell shows
    std::vector<std::wstring> hints;  // each cell's hint as shown, its description
    bool readingsShown = false;
    std::vector<bool> marks;  // cells matching a find
    Cell current;             // the cell last placed without Shift
    Cell extent;              // the other corner of the selection
    bool dragging = false;
    bool announcing = false;  // kAnnouncePage posted and not yet handled
    HFONT font = nullptr;
    HWND hwnd = nullptr;
    IAccessible* accessible = nullptr;  // made on the first WM_GETOBJECT

    int Index(Cell cell) const { return cell.row * layout.columns + cell.column; }

    // What a screen reader asks (GridAccessSource).
    int Columns() const override { return layout.columns; }
    int Count() const override { return layout.columns * layout.rows; }
    // What the cell shows, whole (a reading cut short in the cell is heard
    // whole).
    std::wstring Name(int cell) const override {
        const std::wstring& text = shown[static_cast<std::size_t>(cell)];
        const std::u16string spoken = SpokenName(
            std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()),
            marks[static_cast<std::size_t>(cell)]);
        return std::wstring(reinterpret_cast<const wchar_t*>(spoken.data()), spoken.size());
    }
    std::wstring Description(int cell) const override {
        return hints[static_cast<std::size_t>(cell)];
    }
    RECT Rect(int cell) const override {
        return CellRect(cell % layout.columns, cell / layout.columns);
    }
    bool IsSelected(int cell) const override {
        return Selected(cell % layout.columns, cell / layout.columns);
    }
    int Current() const override { return Index(current); }
    int CellAt(POINT at) const override {
        if (at.x < 0 || at.y < 0) return -1;
        const int column = at.x / layout.columnPitch, row = at.y / layout.rowPitch;
        // The line to the right and below belongs to no cell.
        if (!Contains(column, row) || at.x % layout.columnPitch == layout.columnPitch - 1 ||
            at.y % layout.rowPitch == layout.rowPitch - 1) {
            return -1;
        }
        return row * layout.columns + column;
    }
    void Select(int cell, bool extend) override;

    NameCell& At(int column, int row) { return cells[row * layout.columns + column]; }
    std::wstring& Shown(int column, int row) { return shown[row * layout.columns + column]; }
    // What the cell shows and its hint, from the cell as set and the view;
    // returns whether the hint changed.
    bool Show(int column, int row) {
        const CellFace face = FaceOf(At(column, row), readingsShown);
        Shown(column, row).assign(face.text.begin(), face.text.end());
        std::wstring hint(face.hint.begin(), face.hint.end());
        std::wstring& shownHint = hints[row * layout.columns + column];
        if (shownHint == hint) return false;
        shownHint = std::move(hint);
        return true;
    }
    // Where a cell's text starts, and how much of it the cell has room for
    // (a marked cell's text is drawn twice, a little apart).
    int TextLeft(int column) const { return column * layout.columnPitch + layout.textInset; }
    int MarkOffset() const { return std::max(1, layout.textInset / 2); }
    int Room(int column, int row) const {
        return CellRect(column, row).right - TextLeft(column) -
               (marks[row * layout.columns + column] ? MarkOffset() : 0);
    }
    bool Contains(int column, int row) const {
        return column >= 0 && column < layout.columns && row >= 0 && row < layout.rows;
    }
    bool Selected(int column, int row) const {
        return column >= std::min(current.column, extent.column) &&
               column <= std::max(current.column, extent.column) &&
               row >= std::min(current.row, extent.row) && row <= std::max(current.row, extent.row);
    }
    RECT CellRect(int column, int row) const {
        // The cell without its line to the right and below.
        const int x = column * layout.columnPitch;
        const int y = row * layout.rowPitch;
        return {x, y, x + layout.columnPitch - 1, y + layout.rowPitch - 1};
    }
    Cell NearestCell(int x, int y) const {
        // Points beyond the cells land on the nearest one, so a drag can
        // leave the grid and still select up to its edge.
        const int column = std::clamp(x < 0 ? -1 : x / layout.columnPitch, 0, layout.columns - 1);
        const int row = std::clamp(y < 0 ? -1 : y / layout.rowPitch, 0, layout.rows - 1);
        return {column, row};
    }
};

// Cells of at least a pixel inside their lines, text inside its cell.
bool Usable(const NameGridLayout& layout) {
    // CellAt divides by the pitches and clamps to count - 1, and CellRect takes a pixel off each
    // pitch; zero counts or pitches below 2 would break these.
    return layout.columns > 0 && layout.rows > 0 && layout.columnPitch > 1 && layout.rowPitch > 1 &&
           layout.textInset >= 0;
}

// Null until WM_NCCREATE has stored the state and again once WM_NCDESTROY has cleared it.
GridState* StateOf(HWND hwnd) {
    return reinterpret_cast<GridState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

int TextWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The text as the cell draws it in the font selected into `dc`: a reading as
// it fits `room` pixels, whole or as much of it as fits with "…" after; a
// name in katakana as it always was, clipped by the cell.
std::wstring Fitted(HDC dc, const GridState& s, int column, int row) {
    const std::wstring& text = s.shown[row * s.layout.columns + column];
    const int room = s.Room(column, row);
    if (!s.readingsShown || TextWidth(dc, text) <= room) return text;
    std::wstring cut = text;
    while (!cut.empty()) {
        cut.pop_back();
        if (TextWidth(dc, cut + L"\u2026") <= room) break;
    }
    return cut + L"\u2026";
}

std::wstring SelectionText(const GridState& s, bool withReading) {
    const CellRange range{
        std::min(s.current.column, s.extent.column), std::min(s.current.row, s.extent.row),
        std::max(s.current.column, s.extent.column), std::max(s.current.row, s.extent.row)};
    const std::u16string text = CopyText(
        range, [&s](int column, int row) { return s.cells[row * s.layout.columns + column].name; },
        u"\r\n", withReading, s.readingsShown);
    return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

// The memory block belongs to this function until SetClipboardData accepts it, so each failure
// before that frees it. The block is filled before the clipboard is opened, so running out of
// memory leaves the clipboard's old content in place.
bool CopyToClipboard(HWND hwnd, const std::wstring& text) {
    // One more character for the terminating null, which CF_UNICODETEXT needs because the format
    // carries no length.
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    if (void* p = GlobalLock(memory)) {
        CopyMemory(p, text.c_str(), bytes);
        GlobalUnlock(memory);
    } else {
        GlobalFree(memory);
        return false;
    }
    if (!OpenClipboard(hwnd)) {
        GlobalFree(memory);
        return false;
    }
    // Emptying also makes this window the clipboard's owner, which has to happen before data is
    // set.
    EmptyClipboard();
    const bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!taken) GlobalFree(memory);  // the clipboard owns it only when taken
    CloseClipboard();
    return taken;
}

// `a` with a quarter of `b` in it: a tint that keeps the text readable on
// light and dark (high-contrast) backgrounds alike.
COLORREF Tint(COLORREF a, COLORREF b) {
    // Adding 2 before dividing by 4 rounds to the nearest value: 255 mixed with 0 gives 767 / 4 =
    // 191, and 0 mixed with 255 gives 257 / 4 = 64.
    const auto mix = [](int x, int y) { return (3 * x + y + 2) / 4; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

// Draws the part `area` of the client area.
void PaintTo(HWND hwnd, GridState& s, HDC dc, const RECT& area) {
    FillRect(dc, &area, GetSysColorBrush(COLOR_WINDOW));

    const bool focused = GetFocus() == hwnd;
    HGDIOBJ oldFont = SelectObject(dc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, OPAQUE);
    HBRUSH line = GetSysColorBrush(COLOR_BTNFACE);
    const COLORREF marked = Tint(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT));
    for (int row = 0; row < s.layout.rows; ++row) {
        for (int column = 0; column < s.layout.columns; ++column) {
            const RECT cell = s.CellRect(column, row);
            RECT visible;
            if (IntersectRect(&visible, &cell, &area)) {
                const bool selected = s.Selected(column, row);
                const bool mark = s.marks[row * s.layout.columns + column];
                SetBkColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHT)
                               : mark   ? marked
                                        : GetSysColor(COLOR_WINDOW));
                SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
                const std::wstring text = Fitted(dc, s, column, row);
                const int x = s.TextLeft(column), y = cell.top + s.layout.textInset;
                ExtTextOutW(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &cell, text.c_str(),
                            static_cast<UINT>(text.size()), nullptr);
                if (mark) {
                    // Bold as well as the tint, so a mark needs no colour to be
                    // seen: the text again, a little to the right. (A bold
                    // font would lose the Japanese glyphs where they come
                    // from a linked font.)
                    SetBkMode(dc, TRANSPARENT);
                    ExtTextOutW(dc, x + s.MarkOffset(), y, ETO_CLIPPED, &cell, text.c_str(),
                                static_cast<UINT>(text.size()), nullptr);
                    SetBkMode(dc, OPAQUE);
                }
                if (focused && column == s.current.column && row == s.current.row) {
                    DrawFocusRect(dc, &cell);
                }
            }
            const RECT right{cell.right, cell.top, cell.right + 1, cell.bottom + 1};
            const RECT below{cell.left, cell.bottom, cell.right + 1, cell.bottom + 1};
            FillRect(dc, &right, line);
            FillRect(dc, &below, line);
        }
    }
    SelectObject(dc, oldFont);
}

void Paint(HWND hwnd, GridState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    PaintTo(hwnd, s, dc, ps.rcPaint);
    EndPaint(hwnd, &ps);
}

// No erasing is asked for, since PaintTo covers the whole area itself; that avoids flicker.
void RepaintGrid(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Screen readers follow the current cell while the grid has focus, and the
// selection: one cell alone, or a range changed as a whole.
void NotifySelection(HWND hwnd, const GridState& s, Cell oldCurrent, Cell oldExtent) {
    const bool moved = oldCurrent.column != s.current.column || oldCurrent.row != s.current.row;
    const bool stretched = oldExtent.column != s.extent.column || oldExtent.row != s.extent.row;
    if (!moved && !stretched) return;
    const bool single = s.current.column == s.extent.column && s.current.row == s.extent.row;
    if (single) {
        NotifyWinEvent(EVENT_OBJECT_SELECTION, hwnd, OBJID_CLIENT, ChildIdOf(s.Index(s.current)));
    } else {
        NotifyWinEvent(EVENT_OBJECT_SELECTIONWITHIN, hwnd, OBJID_CLIENT, CHILDID_SELF);
    }
    if (moved && GetFocus() == hwnd) {
        NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, ChildIdOf(s.Index(s.current)));
    }
}

void MoveTo(HWND hwnd, GridState& s, Cell cell, bool extend) {
    cell.column = std::clamp(cell.column, 0, s.layout.columns - 1);
    cell.row = std::clamp(cell.row, 0, s.layout.rows - 1);
    const Cell oldCurrent = s.current, oldExtent = s.extent;
    if (extend) {
        s.extent = cell;
    } else {
        s.current = cell;
        s.extent = cell;
    }
    RepaintGrid(hwnd);
    NotifySelection(hwnd, s, oldCurrent, oldExtent);
}

void GridState::Select(int cell, bool extend) {
    MoveTo(hwnd, *this, {cell % layout.columns, cell / layout.columns}, extend);
}

// A cell's name changed: said at once, and the page announced once its
// writes are done.
void NameChanged(HWND hwnd, GridState& s, int cell) {
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_CLIENT, ChildIdOf(cell));
    if (!s.announcing && PostMessageW(hwnd, kAnnouncePage, 0, 0)) s.announcing = true;
}

// A cell's hint changed: it is the cell's description.
void DescriptionChanged(HWND hwnd, int cell) {
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd, OBJID_CLIENT, ChildIdOf(cell));
}

bool KeyDown(HWND hwnd, GridState& s, WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (control && key == VK_INSERT) {
        CopyToClipboard(hwnd, SelectionText(s, false));
        return true;
    }
    const GridKeyCommand command = GridKeyOf(KeyPressOf(key));
    if (command.kind == GridKeyCommand::Kind::Action) {
        SendMessageW(GetParent(hwnd), NGN_ACTION, static_cast<WPARAM>(command.action), 0);
        return true;
    }
    if (command.kind == GridKeyCommand::Kind::Menu) {
        // The context menu from the keyboard: (WPARAM)-1 as the system sends it.
        SendMessageW(GetParent(hwnd), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
        return true;
    }
    // Shift moves the far corner of the selection, otherwise the current cell.
    Cell at = shift ? s.extent : s.current;
    switch (key) {
        case VK_LEFT:
            --at.column;
            break;
        case VK_RIGHT:
            ++at.column;
            break;
        case VK_UP:
            --at.row;
            break;
        case VK_DOWN:
            ++at.row;
            break;
        case VK_HOME:
            at.column = 0;
            if (control) at.row = 0;
            break;
        case VK_END:
            at.column = s.layout.columns - 1;
            if (control) at.row = s.layout.rows - 1;
            break;
        case VK_PRIOR:
            at.row = 0;
            break;
        case VK_NEXT:
            at.row = s.layout.rows - 1;
            break;
        default:
            return false;
    }
    MoveTo(hwnd, s, at, shift);
    return true;
}

LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, GridState& s) {
    switch (message) {
        case WM_PAINT:
            Paint(hwnd, s);
            return 0;
        case WM_PRINTCLIENT: {
            RECT client;
            GetClientRect(hwnd, &client);
            PaintTo(hwnd, s, reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT covers every pixel
        case WM_SETFONT:
            s.font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s.font);
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
            RepaintGrid(hwnd);
            // After the system's event for the window: the cell it lands on.
            NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, ChildIdOf(s.Current()));
            return 0;
        case WM_KILLFOCUS:
            RepaintGrid(hwnd);
            return 0;
        case WM_GETOBJECT:
            // lParam is a DWORD, sign-extended or not depending on the caller.
            if (static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
                // The object crosses to a screen reader's process by COM;
                // the grid's thread joins an apartment the first time one
                // asks (a thread already in one keeps it).
                static thread_local const HRESULT com =
                    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
                (void)com;
                if (!s.accessible) s.accessible = NewGridAccessible(hwnd, &s);
                if (s.accessible)
                    return LresultFromObject(__uuidof(IAccessible), wParam, s.accessible);
            }
            break;
        case kAnnouncePage:
            s.announcing = false;
            NotifyWinEvent(EVENT_OBJECT_REORDER, hwnd, OBJID_CLIENT, CHILDID_SELF);
            return 0;
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd);
            const Cell cell = s.NearestCell(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            MoveTo(hwnd, s, cell, (wParam & MK_SHIFT) != 0);
            s.dragging = true;
            SetCapture(hwnd);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (s.dragging) {
                const Cell cell = s.NearestCell(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
                if (cell.column != s.extent.column || cell.row != s.extent.row) {
                    MoveTo(hwnd, s, cell, true);
                }
            }
            return 0;
        case WM_LBUTTONUP:
            if (s.dragging) {
                s.dragging = false;
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            s.dragging = false;
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:  // F10 always comes as a system key
            if (KeyDown(hwnd, s, wParam)) return 0;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // The menu was opened on the key going down; the system's own
            // handling of the release would open it a second time, or the
            // window menu for F10.
            if (wParam == VK_APPS || wParam == VK_F10) return 0;
            break;
        case WM_RBUTTONDOWN: {
            // The menu acts on the cell clicked, or on the selection it lies in.
            SetFocus(hwnd);
            const Cell cell = s.NearestCell(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            if (!s.Selected(cell.column, cell.row)) MoveTo(hwnd, s, cell, false);
            return 0;
        }
        case NGM_SETCURRENT:
            MoveTo(hwnd, s, {LOWORD(wParam), HIWORD(wParam)}, false);
            return TRUE;
        case NGM_SELECTALL: {
            const Cell oldCurrent = s.current, oldExtent = s.extent;
            s.current = {0, 0};
            s.extent = {s.layout.columns - 1, s.layout.rows - 1};
            RepaintGrid(hwnd);
            NotifySelection(hwnd, s, oldCurrent, oldExtent);
            return TRUE;
        }
        case NGM_COPY:
            return CopyToClipboard(hwnd, SelectionText(s, wParam != 0));
        case NGM_SETCELL: {
            const int column = LOWORD(wParam);
            const int row = HIWORD(wParam);
            if (!s.Contains(column, row) || !lParam) return FALSE;
            const auto& cell = *reinterpret_cast<const NameCell*>(lParam);
            if (s.At(column, row) == cell) return TRUE;
            const bool renamed = s.At(column, row).name != cell.name;
            s.At(column, row) = cell;
            const bool hintChanged = s.Show(column, row);
            if (renamed) {
                const RECT area = s.CellRect(column, row);
                InvalidateRect(hwnd, &area, FALSE);
                NameChanged(hwnd, s, s.Index({column, row}));
            }
            if (hintChanged) DescriptionChanged(hwnd, s.Index({column, row}));
            return TRUE;
        }
        case NGM_SETMARK: {
            const int column = LOWORD(wParam);
            const int row = HIWORD(wParam);
            if (!s.Contains(column, row)) return FALSE;
            const std::size_t i = static_cast<std::size_t>(row * s.layout.columns + column);
            if (s.marks[i] != (lParam != 0)) {
                s.marks[i] = lParam != 0;
                const RECT cell = s.CellRect(column, row);
                InvalidateRect(hwnd, &cell, FALSE);
                // The mark is in what the cell says.
                NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_CLIENT,
                               ChildIdOf(static_cast<int>(i)));
            }
            return TRUE;
        }
        case NGM_GETMARK: {
            const int column = LOWORD(wParam);
            const int row = HIWORD(wParam);
            return s.Contains(column, row) && s.marks[row * s.layout.columns + column];
        }
        case NGM_GETCELL: {
            const int column = LOWORD(wParam);
            const int row = HIWORD(wParam);
            if (!s.Contains(column, row) || !lParam) return FALSE;
            *reinterpret_cast<std::wstring*>(lParam) = s.Shown(column, row);
            return TRUE;
        }
        case NGM_GETDRAWN: {
            const int column = LOWORD(wParam);
            const int row = HIWORD(wParam);
            if (!s.Contains(column, row) || !lParam) return FALSE;
            HDC dc = GetDC(hwnd);
            HGDIOBJ old = SelectObject(dc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
            *reinterpret_cast<std::wstring*>(lParam) = Fitted(dc, s, column, row);
            SelectObject(dc, old);
            ReleaseDC(hwnd, dc);
            return TRUE;
        }
        case NGM_SETVIEW:
            if (s.readingsShown != (wParam != 0)) {
                s.readingsShown = wParam != 0;
                std::vector<int> described;
                for (int row = 0; row < s.layout.rows; ++row) {
                    for (int column = 0; column < s.layout.columns; ++column) {
                        if (s.Show(column, row)) described.push_back(s.Index({column, row}));
                        // A screen reader hears the names as now shown.
                        NameChanged(hwnd, s, s.Index({column, row}));
                    }
                }
                for (const int cell : described) DescriptionChanged(hwnd, cell);
                RepaintGrid(hwnd);
            }
            return TRUE;
        case NGM_SETLAYOUT: {
            const auto* layout = reinterpret_cast<const NameGridLayout*>(lParam);
            if (!layout || !Usable(*layout) || layout->columns != s.layout.columns ||
                layout->rows != s.layout.rows) {
                return FALSE;
            }
            s.layout = *layout;
            RepaintGrid(hwnd);
            NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
            return TRUE;
        }
        case NGM_GETSELECTION: {
            auto* out = reinterpret_cast<GridSelection*>(lParam);
            if (!out) return FALSE;
            *out = {std::min(s.current.column, s.extent.column),
                    std::min(s.current.row, s.extent.row),
                    std::max(s.current.column, s.extent.column),
                    std::max(s.current.row, s.extent.row),
                    s.current.column,
                    s.current.row};
            return TRUE;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK GridProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        const auto* layout = static_cast<const NameGridLayout*>(create->lpCreateParams);
        if (!layout || !Usable(*layout)) return FALSE;
        // Allocation failure fails the creation rather than leaving the
        // window procedure by an exception.
        GridState* state = new (std::nothrow) GridState;
        if (!state) return FALSE;
        try {
            state->layout = *layout;
            state->cells.resize(static_cast<std::size_t>(layout->columns * layout->rows));
            state->shown.resize(state->cells.size());
            state->hints.resize(state->cells.size());
            state->marks.resize(state->cells.size());
            state->hwnd = hwnd;
        } catch (...) {
            delete state;
            return FALSE;
        }
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    GridState* state = StateOf(hwnd);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (state && state->accessible) {
            // A screen reader may still hold it: it answers nothing from now.
            DisconnectGridAccessible(state->accessible);
            state->accessible->Release();
            state->accessible = nullptr;
        }
        delete state;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
    try {
        return OnMessage(hwnd, message, wParam, lParam, *state);
    } catch (...) {
        // Only a failed allocation can get here; the grid keeps its old text.
        return 0;
    }
}

}  // namespace

bool RegisterNameGrid(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    // Registering the same class a second time would fail, so a class that already exists counts
    // as success.
    if (GetClassInfoExW(instance, kNameGridClass, &wc)) return true;
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = GridProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kNameGridClass;
    return RegisterClassExW(&wc) != 0;
}

}  // namespace ludrin::win32
