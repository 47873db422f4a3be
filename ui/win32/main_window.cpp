// SPDX-License-Identifier: MIT
#include "ui/win32/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/error.h"
#include "ui/core/form_description.h"
#include "ui/core/hint_timing.h"
#include "ui/core/name_view.h"
#include "ui/core/tab_stop.h"
#include "ui/win32/dpi.h"
#include "ui/win32/name_grid.h"
#include "ui/win32/settings.h"
#include "ui/win32/win32_text.h"
#include "ui/win32/window_proc.h"

namespace ludrin::win32 {
namespace {

constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL
constexpr int kCellTextInset = 2;     // a cell's text from its top-left corner
constexpr int kHintWidth = 400;       // where long hints wrap

// A control's child window id: its place in the description.
int IdOf(const FormDesc& form, const ControlDesc& c) {
    return kFirstControlId + static_cast<int>(&c - form.controls.data());
}

DWORD StyleOf(const ControlDesc& c) {
    const DWORD child = WS_CHILD | WS_VISIBLE;
    switch (c.kind) {
        case ControlKind::Label:
            return child | WS_GROUP | SS_LEFT | SS_NOPREFIX;
        case ControlKind::Edit:
            return child | WS_GROUP | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
        case ControlKind::Button:
            return child | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON;
        case ControlKind::GroupBox:
            return child | WS_GROUP | BS_GROUPBOX;
        case ControlKind::Radio:
            // WS_GROUP on the first radio and the tab stop on the checked one
            // are set once the group is known.
            return child | BS_AUTORADIOBUTTON;
        case ControlKind::Grid:
            return child | WS_GROUP | WS_TABSTOP;
    }
    return child;
}

const wchar_t* ClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return WC_STATICW;
        case ControlKind::Edit:
            return WC_EDITW;
        case ControlKind::Button:
        case ControlKind::GroupBox:
        case ControlKind::Radio:
            return WC_BUTTONW;
        case ControlKind::Grid:
            return kNameGridClass;
    }
    return WC_STATICW;
}

DWORD ExStyleOf(ControlKind kind) {
    return kind == ControlKind::Edit || kind == ControlKind::Grid ? WS_EX_CLIENTEDGE : 0;
}

// Creation order is the dialog manager's tab order: the tab chain, each group
// box just before its first button, then the rest (labels).
std::vector<const ControlDesc*> CreationOrder(const FormDesc& form) {
    std::vector<const ControlDesc*> order;
    for (const ControlDesc* c : TabChain(form)) {
        const ControlDesc* group = form.Find(c->parent);
        if (group && std::find(order.begin(), order.end(), group) == order.end()) {
            order.push_back(group);
        }
        order.push_back(c);
    }
    for (const ControlDesc& c : form.controls) {
        if (std::find(order.begin(), order.end(), &c) == order.end()) order.push_back(&c);
    }
    return order;
}

// The top-left of a control in the form's client area: controls inside a
// group box are placed relative to it, as the description gives them.
POINT FormPosition(const FormDesc& form, const ControlDesc& c) {
    POINT p{c.left, c.top};
    for (const ControlDesc* parent = form.Find(c.parent); parent;
         parent = form.Find(parent->parent)) {
        p.x += parent->left;
        p.y += parent->top;
    }
    return p;
}

// A label grows to show its whole text in the font this system gives it (as
// the designer's auto-sized labels do); it never shrinks below its
// described size and its top-left corner stays put.
void FitLabel(HWND label, const std::wstring& text) {
    HDC dc = GetDC(label);
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT need{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    RECT have;
    GetClientRect(label, &have);
    if (need.right > have.right || need.bottom > have.bottom) {
        SetWindowPos(label, nullptr, 0, 0, std::max(need.right, have.right),
                     std::max(need.bottom, have.bottom),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace

int ControlId(Role role, const FormDesc& form) {
    const ControlDesc* c = form.Find(role);
    return c ? IdOf(form, *c) : 0;
}

MainWindow::MainWindow(HINSTANCE instance, const FormDesc& form)
    : form_(form),
      instance_(instance),
      errorBox_(ShowErrorBox),
      warningBox_(ShowWarningBox),
      infoBox_([](HWND owner, const std::wstring& title, const std::wstring& text) {
          MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
      }) {
    RegisterWindowClass(instance, kMainWindowClass, WindowProcOf<MainWindow>, ClassIcon::App);
    if (!RegisterNameGrid(instance)) throw Error(u"RegisterClassEx failed");

    // Sized once it knows its monitor's density (ApplyDpi).
    hwnd_ = CreateWindowExW(0, kMainWindowClass, ToWide(form.caption).c_str(), WS_OVERLAPPEDWINDOW,
                            CW_USEDEFAULT, CW_USEDEFAULT, form.clientWidth, form.clientHeight,
                            nullptr, nullptr, instance, this);
    if (!hwnd_) throw Error(u"CreateWindowEx failed");
    try {
        BuildMenuBar();
        CreateControls(instance);
        CreateTooltips(instance);
        CreateCellTooltips(instance);
        ApplyDpi(DpiOfWindow(hwnd_), nullptr);
        // The language's view until the user or the registry choose otherwise.
        readingsShown_ = ReadingsShownByDefault(japanese_);
        SendMessageW(grid_, NGM_SETVIEW, readingsShown_, 0);
    } catch (...) {
        DestroyWindow(hwnd_);
        if (font_) DeleteObject(font_);
        if (hintFont_) DeleteObject(hintFont_);
        throw;
    }
}

MainWindow::~MainWindow() {
    findPanel_.reset();        // its search stopped and joined, before the window that owns it
    shortlistWindow_.reset();  // before the window that owns it
    if (hwnd_) DestroyWindow(hwnd_);
    if (tooltip_) DestroyWindow(tooltip_);
    if (cellTip_) DestroyWindow(cellTip_);
    if (font_) DeleteObject(font_);
    if (hintFont_) DeleteObject(hintFont_);
}

void MainWindow::ApplyDpi(Dpi dpi, const RECT* suggested) {
    HFONT font = CreateFontForDpi(form_.fontFamily, form_.fontPixelHeight, dpi);
    if (!font) throw Error(u"CreateFont failed");
    NONCLIENTMETRICSW metrics;
    HFONT hintFont =
        NonClientMetricsForDpi(metrics, dpi) ? CreateFontIndirectW(&metrics.lfStatusFont) : nullptr;
    dpi_ = dpi;

    // The description gives the client area; the frame comes on top.
    SizeWindowForDpi(hwnd_, dpi, suggested, form_.clientWidth, form_.clientHeight);
    if (!suggested) {
        // The menu bar takes its height from the frame, not from the form
        // (on a narrow screen it may take two lines): grown until the
        // client area is the form's.
        RECT client;
        GetClientRect(hwnd_, &client);
        const int missing = dpi.Scale(form_.clientHeight) - (client.bottom - client.top);
        if (missing != 0) {
            RECT frame;
            GetWindowRect(hwnd_, &frame);
            SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left,
                         frame.bottom - frame.top + missing,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // A radio needs its mark and its words in this font, in the form's
    // 96 dpi pixels (LayOut).
    const auto needed = [&](const ControlDesc& d) {
        if (d.kind != ControlKind::Radio) return d.width;
        return RadioWidth(hwnd_, font, ToWide(d.text), dpi, d.width);
    };
    const std::vector<ControlBox> boxes = LayOut(form_, needed);
    for (const Built& c : controls_) {
        const ControlBox& box = boxes[static_cast<std::size_t>(c.desc - form_.controls.data())];
        const POINT at = FormPosition(form_, *c.desc);
        const RECT r =
            ToRect(dpi.Place(at.x - c.desc->left + box.left, at.y, box.width, c.desc->height));
        SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetWindowPos(c.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (c.desc->kind == ControlKind::Label) FitLabel(c.hwnd, ToWide(c.desc->text));
    }

    // The grid's cells and their hints' areas, one for one with the cells.
    const GridDesc& g = form_.grid;
    const NameGridLayout layout{g.columns, g.rows, dpi.Scale(g.ColumnPitch()),
                                dpi.Scale(g.RowPitch()), dpi.Scale(kCellTextInset)};
    SendMessageW(grid_, NGM_SETLAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    for (int row = 0; row < g.rows; ++row) {
        for (int column = 0; column < g.columns; ++column) {
            TTTOOLINFOW tool{};
            tool.cbSize = TTTOOLINFOW_V2_SIZE;
            tool.hwnd = grid_;
            tool.uId = static_cast<UINT_PTR>(row * g.columns + column);
            tool.rect = {column * layout.columnPitch, row * layout.rowPitch,
                         (column + 1) * layout.columnPitch, (row + 1) * layout.rowPitch};
            SendMessageW(cellTip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    for (HWND tip : {tooltip_, cellTip_}) {
        if (hintFont) SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(hintFont), FALSE);
        // Long hints wrap rather than run off the screen.
        SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, dpi.Scale(kHintWidth));
    }

    // The old fonts only once nothing shows them.
    std::swap(font_, font);
    std::swap(hintFont_, hintFont);
    if (font) DeleteObject(font);
    if (hintFont) DeleteObject(hintFont);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void MainWindow::CreateControls(HINSTANCE instance) {
    // At the form's density until ApplyDpi places everything.
    const NameGridLayout layout{form_.grid.columns, form_.grid.rows, form_.grid.ColumnPitch(),
                                form_.grid.RowPitch(), kCellTextInset};
    bool groupStarted = false;
    for (const ControlDesc* c : CreationOrder(form_)) {
        const int id = IdOf(form_, *c);
        DWORD style = StyleOf(*c);
        if (c->kind == ControlKind::Radio) {
            if (!groupStarted) style |= WS_GROUP;
            groupStarted = true;
            if (c->checked) style |= WS_TABSTOP;
        } else {
            groupStarted = false;
        }
        const POINT at = FormPosition(form_, *c);
        const std::wstring text = ToWide(c->text);
        HWND hwnd = CreateWindowExW(
            ExStyleOf(c->kind), ClassOf(c->kind), text.c_str(), style, at.x, at.y, c->width,
            c->height, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
            c->kind == ControlKind::Grid ? const_cast<NameGridLayout*>(&layout) : nullptr);
        if (!hwnd) throw Error(u"CreateWindowEx failed for " + FromWide(ClassOf(c->kind)));
        controls_.push_back({c, hwnd, id});

        switch (c->kind) {
            case ControlKind::Edit:
                // No length limit: any page text is only judged when converted.
                SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);
                if (!edit_) edit_ = hwnd;
                break;
            case ControlKind::Grid:
                if (!grid_) grid_ = hwnd;
                break;
            case ControlKind::Radio:
                // Checked before any command is bound: nothing runs.
                if (c->checked) {
                    SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
                    checkedRadio_ = hwnd;
                }
                break;
            default:
                break;
        }
    }
    if (!edit_ || !grid_) throw Error(u"the form has no page box or no grid");
    // Focus starts in the page box with its text selected.
    SendMessageW(edit_, EM_SETSEL, 0, -1);
    lastFocus_ = edit_;
}

void MainWindow::CreateTooltips(HINSTANCE instance) {
    tooltip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance, nullptr);
    if (!tooltip_) throw Error(u"CreateWindowEx failed for the tooltips");
    for (const Built& c : controls_) {
        if (c.desc->hint.empty()) continue;
        std::wstring hint = ToWide(c.desc->hint);
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every comctl32 version
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = reinterpret_cast<UINT_PTR>(c.hwnd);
        tool.lpszText = hint.data();
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // Switched without delay when the pointer moves on to another control
    // with a hint.
    SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(kToolTipWakeUpMs, 0));
    SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(kToolTipShowMs, 0));
    SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(0, 0));
}

void MainWindow::CreateCellTooltips(HINSTANCE instance) {
    // A tooltip of their own: the cells' hints are not the controls' ones.
    cellTip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance, nullptr);
    if (!cellTip_) throw Error(u"CreateWindowEx failed for the tooltips");
    // One tool a cell, so moving to another cell is moving to another tool:
    // its hint shows with the same timing as every other hint. An empty
    // text (an empty cell) shows nothing.
    const GridDesc& g = form_.grid;
    for (int row = 0; row < g.rows; ++row) {
        for (int column = 0; column < g.columns; ++column) {
            TTTOOLINFOW tool{};
            tool.cbSize = TTTOOLINFOW_V2_SIZE;
            tool.uFlags = TTF_SUBCLASS;
            tool.hwnd = grid_;
            tool.uId = static_cast<UINT_PTR>(row * g.columns + column);
            tool.rect = {column * g.ColumnPitch(), row * g.RowPitch(),
                         (column + 1) * g.ColumnPitch(), (row + 1) * g.RowPitch()};
            tool.lpszText = const_cast<wchar_t*>(L"");
            SendMessageW(cellTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    SendMessageW(cellTip_, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(kToolTipWakeUpMs, 0));
    SendMessageW(cellTip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(kToolTipShowMs, 0));
    SendMessageW(cellTip_, TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(0, 0));
}

HWND MainWindow::Control(Role role) const {
    const Built* c = ByRole(role);
    return c ? c->hwnd : nullptr;
}

const MainWindow::Built* MainWindow::ById(int id) const {
    for (const auto& c : controls_) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

const MainWindow::Built* MainWindow::ByRole(Role role) const {
    for (const auto& c : controls_) {
        if (c.desc->role == role) return &c;
    }
    return nullptr;
}

const MainWindow::Built* MainWindow::ByHwnd(HWND hwnd) const {
    for (const auto& c : controls_) {
        if (c.hwnd == hwnd) return &c;
    }
    return nullptr;
}

void MainWindow::Show(int showCommand) {
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    RestoreFocus();
}

void MainWindow::RestoreFocus() {
    if (lastFocus_ && IsWindow(lastFocus_)) SetFocus(lastFocus_);
}

bool MainWindow::PreTranslate(MSG& msg) {
    if (shortlistWindow_ && shortlistWindow_->PreTranslate(msg)) return true;
    if (findPanel_ && findPanel_->PreTranslate(msg)) return true;
    if (FindKey(msg)) return true;
    if (MenuKey(msg)) return true;
    return hwnd_ && IsDialogMessageW(hwnd_, &msg);
}

void MainWindow::ShowError(const std::u16string& text) {
    if (errorBox_) errorBox_(hwnd_, ToWide(text));
}

void MainWindow::Run(Command command) {
    commands_.RunGuarded(command, [this](const std::u16string& text) { ShowError(text); });
    PageFilled();
}

void MainWindow::MarkCheckedRadio(HWND radio) {
    // Tab enters the group on its checked button, so only that one is a stop.
    checkedRadio_ = radio;
    for (const Built& c : controls_) {
        if (c.desc->kind != ControlKind::Radio) continue;
        LONG_PTR style = GetWindowLongPtrW(c.hwnd, GWL_STYLE);
        style = IsTabStop(*c.desc, c.hwnd == radio) ? style | WS_TABSTOP
                                                    : style & ~static_cast<LONG_PTR>(WS_TABSTOP);
        SetWindowLongPtrW(c.hwnd, GWL_STYLE, style);
    }
}

void MainWindow::Clicked(const Built& control) {
    switch (control.desc->kind) {
        case ControlKind::Button:
            Run(control.desc->onClick);
            break;
        case ControlKind::Radio:
            // A gender's command runs only when its button becomes checked:
            // a click on the checked one, or a second notification for the
            // same change (focus and click both report it), does nothing.
            if (SendMessageW(control.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED &&
                checkedRadio_ != control.hwnd) {
                MarkCheckedRadio(control.hwnd);
                Run(control.desc->onClick);
            }
            break;
        default:
            break;
    }
}

void MainWindow::Detach() {
    hwnd_ = nullptr;
    tooltip_ = nullptr;  // owned by the form, destroyed with it
    cellTip_ = nullptr;
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == IDOK) {
                // Enter: the dialog manager asks for the default button, and
                // there is none. Enter on a focused push button clicks it;
                // anywhere else it does nothing.
                if (const Built* c = ByHwnd(GetFocus());
                    c && c->desc->kind == ControlKind::Button) {
                    Clicked(*c);
                }
                return 0;
            }
            if (HIWORD(wParam) == 0 && lParam == 0 && MenuBarCommand(id)) return 0;
            if (HIWORD(wParam) == BN_CLICKED) {
                if (const Built* c = ById(id)) Clicked(*c);
            }
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                // Give the focus back where it was when the user returns.
                HWND focus = GetFocus();
                if (focus && ByHwnd(focus)) lastFocus_ = focus;
            } else {
                RestoreFocus();
            }
            return 0;
        case WM_SETFOCUS:
            RestoreFocus();
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return FormFaceColors(wParam);
        case WM_PRINTCLIENT: {
            // Themed controls paint their see-through parts from here.
            RECT client;
            GetClientRect(hwnd_, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
            return 0;
        }
        case WM_CONTEXTMENU:
            if (reinterpret_cast<HWND>(wParam) == grid_) {
                ShowGridMenu(lParam);
                return 0;
            }
            break;
        case WM_INITMENUPOPUP:
            UpdateMenu(reinterpret_cast<HMENU>(wParam));
            return 0;
        case NGN_ACTION:
            RunGridAction(static_cast<GridAction>(wParam));
            return 0;
        case kDpiChangedMessage:
            // Moved to a monitor of another scale: laid out afresh for it,
            // at the place the system suggests.
            ApplyDpi(Dpi(HIWORD(wParam)), reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

std::u16string MainWindow::PageText() const {
    const int length = GetWindowTextLengthW(edit_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int read = GetWindowTextW(edit_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(read, 0)));
    return FromWide(text);
}

void MainWindow::SetPageText(std::u16string_view text) {
    SetWindowTextW(edit_, ToWide(text).c_str());
}

bool MainWindow::IsChecked(Role radio) const {
    const Built* c = ByRole(radio);
    return c && SendMessageW(c->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::SetCell(int column, int row, const NameCell& cell) {
    const auto at = static_cast<std::size_t>(row * form_.grid.columns + column);
    cells_.resize(static_cast<std::size_t>(form_.grid.columns * form_.grid.rows));
    cells_.at(at) = cell;
    SendMessageW(grid_, NGM_SETCELL, MAKEWPARAM(column, row), reinterpret_cast<LPARAM>(&cell));
    SetCellTip(at, ShownHint(at));
}

void MainWindow::CheckRadio(Role radio) {
    const Built* chosen = ByRole(radio);
    if (!chosen) return;
    for (const Built& c : controls_) {
        if (c.desc->kind != ControlKind::Radio) continue;
        SendMessageW(c.hwnd, BM_SETCHECK, c.hwnd == chosen->hwnd ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // Marked as the one whose command ran: no click notification for it
    // runs the command again.
    MarkCheckedRadio(chosen->hwnd);
}

std::wstring MainWindow::ShownHint(std::size_t cell) const {
    if (cell >= cells_.size()) return {};
    return ToWide(FaceOf(cells_[cell], readingsShown_).hint);
}

void MainWindow::SetCellTip(std::size_t cell, std::wstring text) {
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = grid_;
    tool.uId = static_cast<UINT_PTR>(cell);
    tool.lpszText = text.data();
    SendMessageW(cellTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void MainWindow::SetSettingsKey(std::wstring key) {
    settingsKey_ = std::move(key);
    if (settingsKey_.empty()) return;
    const std::optional<std::u16string> stored = ReadSetting(settingsKey_, kReadingsShownKey);
    const ReadingsChoice choice = ReadStoredReadingsShown(
        stored ? std::optional<std::u16string_view>(*stored) : std::nullopt, japanese_);
    settingsWritable_ = choice.writable;
    ShowReadings(choice.shown);
}

void MainWindow::SetReadingsShown(bool shown) {
    ShowReadings(shown);
    if (!settingsKey_.empty() && settingsWritable_) {
        WriteSetting(settingsKey_, kReadingsShownKey, StoredReadingsShown(shown));
    }
}

void MainWindow::ShowReadings(bool shown) {
    readingsShown_ = shown;
    SendMessageW(grid_, NGM_SETVIEW, shown, 0);
    // The hints follow, with the find's marks as they stand.
    PageFilled();
}

TimeOfDay MainWindow::Time() const {
    return clock_();
}

}  // namespace ludrin::win32
