// SPDX-License-Identifier: MIT
#include "ui/win32/find_panel.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <exception>
#include <iterator>
#include <span>
#include <utility>

#include "engine/error.h"
#include "ui/core/form_description.h"
#include "ui/core/panel_description.h"
#include "ui/core/place_beside.h"
#include "ui/core/tab_stop.h"
#include "ui/win32/application.h"
#include "ui/win32/dpi.h"
#include "ui/win32/key_press.h"
#include "ui/win32/win32_text.h"
#include "ui/win32/window_proc.h"

namespace ludrin::win32 {
namespace {

// The answer of the search thread has come: wParam is its generation (as
// far as it fits), the answers themselves wait in the panel.
constexpr UINT kFoundMessage = WM_APP + 0x200;
constexpr UINT_PTR kProgressTimer = 1;

// The panel as described (kFindPanel), at 96 dpi, scaled to the window's
// density; wider where another language's kinds need more room.
constexpr int kAddressColumnWidth = 90;

// The labels in front of the boxes they name; clear of IDOK and IDCANCEL,
// which the dialog manager looks up.
constexpr int kLabelTextId = 190;
constexpr int kLabelKindId = 191;
constexpr int kLabelMoraeId = 192;
constexpr int kLabelToId = 193;
constexpr int kLabelAddressesId = 194;

// A control's child window id, by what it is for: a kind's by its place in
// kFindKinds, a button's and a box's by what it does.
int IdOf(const PanelControlDesc& c) {
    static constexpr std::pair<PanelRole, int> kRoleIds[] = {
        {PanelRole::TextLabel, kLabelTextId},           {PanelRole::Text, kFindTextId},
        {PanelRole::KindLabel, kLabelKindId},           {PanelRole::MoraeLabel, kLabelMoraeId},
        {PanelRole::MoraeToLabel, kLabelToId},          {PanelRole::Line, kFindStatusId},
        {PanelRole::AddressesLabel, kLabelAddressesId},
    };
    static constexpr std::pair<FindControl, int> kControlIds[] = {
        {FindControl::MoraeFrom, kFindMoraeFromId}, {FindControl::MoraeTo, kFindMoraeToId},
        {FindControl::Previous, kFindPreviousId},   {FindControl::Next, kFindNextId},
        {FindControl::Where, kFindWhereId},         {FindControl::Clear, kFindClearId},
        {FindControl::Close, kFindCloseId},         {FindControl::Addresses, kFindAddressesId},
    };
    for (std::size_t k = 0; k < std::size(kFindKinds); ++k) {
        if (c.findKind == kFindKinds[k].kind) return kFindKindFirstId + int(k);
    }
    for (const auto& [control, id] : kControlIds) {
        if (c.control == control) return id;
    }
    for (const auto& [role, id] : kRoleIds) {
        if (c.role == role) return id;
    }
    return 0;
}

// One character is added for the terminating null, then the string is cut to what was really
// copied: for three letters the buffer holds four and is resized to three. An empty box gives an
// empty string.
std::wstring TextOf(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        std::max(0, GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size())))));
    return text;
}

// The ids run on from kFindKindFirstId, one for each entry of kFindKinds; with four kinds they are
// 210 to 213.
bool IsKindId(int id) {
    return id >= kFindKindFirstId && id < kFindKindFirstId + int(std::size(kFindKinds));
}

int IdOf(FindControl control) {
    const PanelControlDesc* c = kFindPanel.Find(control);
    return c != nullptr ? IdOf(*c) : 0;
}

}  // namespace

FindKeyPress FindKeyOf(const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return {};
    return KeyPressOf(msg.wParam);
}

FindPanel::FindPanel(HINSTANCE instance, HWND owner, const FormDesc& form, FindHost& host)
    : form_(form),
      host_(host),
      owner_(owner),
      commands_(*this, host.Pages()),
      worker_(std::make_unique<FindWorker>()) {
    RegisterWindowClass(instance, kFindPanelClass, WindowProcOf<FindPanel>, ClassIcon::None);
    // Sized and placed once it knows its monitor's density (ApplyDpi, Open).
    hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kFindPanelClass,
                            ToWide(kFindPanel.caption).c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                            CW_USEDEFAULT, CW_USEDEFAULT, kFindPanel.clientWidth,
                            kFindPanel.clientHeight, owner, nullptr, instance, this);
    if (!hwnd_) throw Error(u"CreateWindowEx failed for the find panel");
    try {
        CreateControls(instance);
        ApplyDpi(DpiOfWindow(hwnd_), nullptr);
    } catch (...) {
        DestroyWindow(hwnd_);
        if (font_) DeleteObject(font_);
        throw;
    }
    KindChecked();
}

FindPanel::~FindPanel() {
    worker_.reset();  // stops the search and waits for its thread
    // The handle is already null if Detach has run because the window went first. The font is
    // deleted after the controls that draw with it.
    if (hwnd_) DestroyWindow(hwnd_);
    if (font_) DeleteObject(font_);
}

void FindPanel::CreateControls(HINSTANCE instance) {
    // In the description's order, which is the tab order; each label just
    // before what it names, so its access key reaches that control.
    const DWORD child = WS_CHILD | WS_VISIBLE;
    for (const PanelControlDesc& c : kFindPanel.controls) {
        const wchar_t* cls = WC_STATICW;
        std::u16string_view text = c.text;
        DWORD style = child;
        DWORD exStyle = 0;
        // Every tab stop starts a group, so the arrows leave it alone; the
        // kinds are one group, entered on the checked one (KindChecked).
        const DWORD stop = c.tabOrder >= 0 ? WS_GROUP | WS_TABSTOP : 0;
        switch (c.kind) {
            case PanelControlKind::Label:
                style |= SS_LEFT;
                // The line is read by a screen reader as the static's name,
                // which changes with every answer; a label with no access
                // key shows its "&" as it is.
                if (c.role == PanelRole::Line) style |= SS_NOPREFIX | SS_ENDELLIPSIS;
                if (c.role == PanelRole::MoraeToLabel) style |= SS_NOPREFIX;
                break;
            case PanelControlKind::Edit:
                cls = WC_EDITW;
                style |= stop | ES_LEFT | ES_AUTOHSCROLL;
                exStyle = WS_EX_CLIENTEDGE;
                text = {};
                break;
            case PanelControlKind::Spin:
                // A list of bounds to choose from: 指定なし, then 1 to the limit.
                cls = WC_COMBOBOXW;
                style |= stop | WS_VSCROLL | CBS_DROPDOWNLIST;
                text = {};
                break;
            case PanelControlKind::Button:
                cls = WC_BUTTONW;
                style |= stop | BS_PUSHBUTTON;
                break;
            case PanelControlKind::Radio:
                cls = WC_BUTTONW;
                style |=
                    BS_AUTORADIOBUTTON | (&c == kFindPanel.Find(PanelRole::Kind) ? WS_GROUP : 0);
                break;
            case PanelControlKind::List:
                cls = WC_LISTBOXW;
                style |= stop | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_MULTICOLUMN;
                exStyle = WS_EX_CLIENTEDGE;
                break;
            case PanelControlKind::Table:
                break;  // the shortlist's; the panel has none
        }
        HWND hwnd = CreateWindowExW(
            exStyle, cls, ToWide(text).c_str(), style, c.left, c.top, c.width, c.height, hwnd_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdOf(c))), instance, nullptr);
        if (!hwnd) throw Error(u"CreateWindowEx failed for the find panel");
    }
    SendMessageW(Control(kFindTextId), EM_SETLIMITTEXT, 0, 0);
    // The hint shows in the empty box, and stays while it has the focus.
    SendMessageW(Control(kFindTextId), EM_SETCUEBANNER, TRUE,
                 reinterpret_cast<LPARAM>(ToWide(kFindPanel.Find(PanelRole::Text)->hint).c_str()));
    for (const int id : {kFindMoraeFromId, kFindMoraeToId}) {
        HWND box = Control(id);
        SendMessageW(
            box, CB_ADDSTRING, 0,
            reinterpret_cast<LPARAM>(ToWide(kFindPanel.Find(PanelRole::MoraeFrom)->text).c_str()));
        for (int n = 1; n <= kFindMoraeLimit; ++n) {
            SendMessageW(box, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(std::to_wstring(n).c_str()));
        }
        SendMessageW(box, CB_SETCURSEL, 0, 0);
    }
    for (const PanelControlDesc& c : kFindPanel.controls) {
        if (c.kind == PanelControlKind::Radio && c.checked) {
            SendMessageW(Control(IdOf(c)), BM_SETCHECK, BST_CHECKED, 0);
        }
    }
}

void FindPanel::ApplyDpi(Dpi dpi, const RECT* suggested) {
    HFONT font = CreateFontForDpi(form_.fontFamily, form_.fontPixelHeight, dpi);
    if (!font) throw Error(u"CreateFont failed");
    dpi_ = dpi;
    const int width = LayOutForFont(font);
    SizeWindowForDpi(hwnd_, dpi, suggested, width, kFindPanel.clientHeight);
    for (const PanelControlDesc& c : kFindPanel.controls) {
        SendMessageW(Control(IdOf(c)), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    Layout();
    std::swap(font_, font);
    if (font) DeleteObject(font);  // the old one, now that nothing shows it
    InvalidateRect(hwnd_, nullptr, TRUE);
}

int FindPanel::LayOutForFont(HFONT font) {
    // The kinds, each with room for its words in this font, measured as the
    // main window's radios are.
    std::vector<int> needed;
    for (const PanelControlDesc& c : kFindPanel.controls) {
        if (c.kind == PanelControlKind::Radio)
            needed.push_back(RadioWidth(hwnd_, font, ToWide(c.text), dpi_, c.width));
    }
    PanelBoxes laid = LayOut(kFindPanel, needed);
    boxes_ = std::move(laid.boxes);
    return laid.clientWidth;
}

void FindPanel::Layout() {
    for (std::size_t i = 0; i < kFindPanel.controls.size(); ++i) {
        HWND hwnd = Control(IdOf(kFindPanel.controls[i]));
        const ControlBox& b = boxes_[i];
        const PixelRect r = dpi_.Place(b.left, b.top, b.width, b.height);
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.Width(), r.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageW(Control(kFindAddressesId), LB_SETCOLUMNWIDTH, dpi_.Scale(kAddressColumnWidth), 0);
}

void FindPanel::OpenPanel() {
    if (!placed_) {
        // Beside the main window, not over its grid (the shared rule).
        RECT owner{}, panel{};
        GetWindowRect(owner_, &owner);
        GetWindowRect(hwnd_, &panel);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(owner_, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& work = monitor.rcWork;
        const ScreenPoint at =
            PlaceBeside({owner.left, owner.top, owner.right, owner.bottom},
                        panel.right - panel.left, {work.left, work.top, work.right, work.bottom});
        SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        placed_ = true;
    }
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    HWND text = Control(kFindTextId);
    SetFocus(text);
    SendMessageW(text, EM_SETSEL, 0, -1);
}

FindKind FindPanel::CheckedKind() const {
    for (std::size_t i = 0; i < std::size(kFindKinds); ++i) {
        if (SendMessageW(Control(kFindKindFirstId + int(i)), BM_GETCHECK, 0, 0) == BST_CHECKED) {
            return kFindKinds[i].kind;
        }
    }
    // With no button checked the first kind stands, so a question always has a valid kind.
    return kFindKinds[0].kind;
}

void FindPanel::FindEveryAddress(std::u16string_view name) {
    commands_.Open();
    SetWindowTextW(Control(kFindTextId), ToWide(name).c_str());
    for (std::size_t i = 0; i < std::size(kFindKinds); ++i) {
        SendMessageW(Control(kFindKindFirstId + int(i)), BM_SETCHECK,
                     kFindKinds[i].kind == FindKind::Where ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    KindChecked();  // its controls follow the kind
    commands_.Find(true);
}

FindQuestion FindPanel::Question() const {
    FindQuestion q;
    q.text = FromWide(TextOf(Control(kFindTextId)));  // trimmed by the commands
    q.kind = CheckedKind();
    // A box's place in its list is its bound: 0 is 指定なし.
    q.moraeMin = std::max(0, int(SendMessageW(Control(kFindMoraeFromId), CB_GETCURSEL, 0, 0)));
    q.moraeMax = std::max(0, int(SendMessageW(Control(kFindMoraeToId), CB_GETCURSEL, 0, 0)));
    return q;
}

void FindPanel::KindChecked() {
    // Only the checked kind is a tab stop: Tab enters the group on it.
    const FindKind checked = CheckedKind();
    for (const PanelControlDesc& c : kFindPanel.controls) {
        if (c.kind != PanelControlKind::Radio) continue;
        HWND radio = Control(IdOf(c));
        LONG_PTR style = GetWindowLongPtrW(radio, GWL_STYLE);
        const bool stop = IsTabStop(ControlKind::Radio, c.tabOrder, c.findKind == checked);
        style = stop ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP);
        SetWindowLongPtrW(radio, GWL_STYLE, style);
    }
    commands_.KindChanged();
}

void FindPanel::Enable(FindControl control, bool enabled) {
    EnableWindow(Control(IdOf(control)), enabled);
}

void FindPanel::StartSearch(const FindJob& job) {
    HWND hwnd = hwnd_;
    worker_->Start(job, [this, hwnd](const FindOutcome& outcome) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            delivered_.push_back(outcome);
        }
        PostMessageW(hwnd, kFoundMessage, static_cast<WPARAM>(outcome.generation), 0);
    });
    SetTimer(hwnd_, kProgressTimer, static_cast<UINT>(kProgressTick.count()), nullptr);
}

void FindPanel::StopSearch() {
    worker_->Stop();
    KillTimer(hwnd_, kProgressTimer);
}

// Takes all waiting answers at once. If two were stored before the first message is handled, that
// message takes both and the second finds an empty list.
void FindPanel::Accept() {
    std::vector<FindOutcome> outcomes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The swap keeps the lock short. The commands then run without it, so they can start
        // another search while the worker delivers.
        outcomes.swap(delivered_);
    }
    // Answers of questions asked, stopped or cleared since are dropped.
    for (const FindOutcome& outcome : outcomes) commands_.Accept(outcome);
    // A stale answer may arrive while a newer search is running; the timer must then go on.
    if (!Session().Busy()) KillTimer(hwnd_, kProgressTimer);
}

void FindPanel::ClosePanel() {
    // The marks stay until 消去.
    ShowWindow(hwnd_, SW_HIDE);
    if (IsWindowVisible(owner_)) SetForegroundWindow(owner_);
}

void FindPanel::ShowAddress(int index) {
    // A list without a selection answers -1, which is ignored here before the index becomes
    // unsigned.
    if (index >= 0) commands_.OpenAddress(std::size_t(index));
}

void FindPanel::ShowLine(std::u16string_view text) {
    // An unchanged line is not set again, so a progress tick with the same text neither redraws it
    // nor makes a screen reader repeat it.
    if (text == status_) return;
    status_ = text;
    HWND status = Control(kFindStatusId);
    SetWindowTextW(status, ToWide(text).c_str());
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, status, OBJID_CLIENT, CHILDID_SELF);
}

void FindPanel::ShowAddresses(const std::vector<std::u16string>& items) {
    HWND list = Control(kFindAddressesId);
    // Redrawing is off while the list is refilled, to avoid flicker. Turning it on again paints
    // nothing by itself, hence the InvalidateRect at the end.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::u16string& item : items) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(item).c_str()));
    }
    // Selecting the first address lets Enter in the list open one at once.
    if (!items.empty()) SendMessageW(list, LB_SETCURSEL, 0, 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// Must be called before the message is translated and dispatched. True means it has been dealt
// with, and the caller must not dispatch it again.
bool FindPanel::PreTranslate(MSG& msg) {
    if (!hwnd_ || !(msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd))) return false;
    // Enter and Esc reach the commands through the dialog manager, as IDOK
    // and IDCANCEL, so a focused button or the list takes Enter first.
    const FindKeyPress press = FindKeyOf(msg);
    // F3 and letters go to the commands first. A letter they decline, such as ordinary typing in
    // the text box, goes on to the dialog manager, which translates and dispatches it.
    if ((press.key == FindKeyPress::Key::F3 || press.key == FindKeyPress::Key::Letter) &&
        commands_.Key(press, FindKeyPlace::Panel)) {
        return true;
    }
    return IsDialogMessageW(hwnd_, &msg);
}

void FindPanel::ShowError(std::u16string_view text) {
    ShowErrorBox(hwnd_, ToWide(text));
}

void FindPanel::Detach() {
    hwnd_ = nullptr;
}

LRESULT FindPanel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            if (id == IDOK) {
                // Enter, as the find commands' rule says for the focus.
                HWND focus = GetFocus();
                const int focused = focus && IsChild(hwnd_, focus) ? GetDlgCtrlID(focus) : 0;
                const KeyFocus on = focused >= kFindPreviousId && focused <= kFindCloseId
                                        ? KeyFocus::Button
                                    : focused == kFindAddressesId ? KeyFocus::List
                                                                  : KeyFocus::Other;
                FindKeyPress enter{FindKeyPress::Key::Enter};
                enter.shift = GetKeyState(VK_SHIFT) < 0;
                enter.focus = on;
                const FindKeyCommand command = commands_.CommandOf(enter, FindKeyPlace::Panel);
                if (command == FindKeyCommand::Press) {
                    SendMessageW(focus, BM_CLICK, 0, 0);
                } else if (command == FindKeyCommand::OpenAddress) {
                    ShowAddress(int(SendMessageW(focus, LB_GETCURSEL, 0, 0)));
                } else {
                    commands_.Run(command);
                }
                return 0;
            }
            if (id == IDCANCEL) {
                // Esc stops a search first; with none running it closes.
                commands_.Key({FindKeyPress::Key::Escape}, FindKeyPlace::Panel);
                return 0;
            }
            if (IsKindId(id) && code == BN_CLICKED) {
                KindChecked();
                return 0;
            }
            if (id == kFindAddressesId && code == LBN_DBLCLK) {
                ShowAddress(int(SendMessageW(Control(id), LB_GETCURSEL, 0, 0)));
                return 0;
            }
            if (code != BN_CLICKED) return 0;
            for (const FindControlDesc& d : kFindControls) {
                if (IdOf(d.control) == id) commands_.Press(d.control);
            }
            return 0;
        }
        case kFoundMessage:
            Accept();
            return 0;
        case WM_TIMER:
            if (wParam == kProgressTimer) {
                if (Session().Busy()) {
                    commands_.Progress(Session().Running(), worker_->Searched());
                } else {
                    KillTimer(hwnd_, kProgressTimer);
                }
            }
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
            } else if (lastFocus_ && IsWindow(lastFocus_)) {
                SetFocus(lastFocus_);
            } else {
                SetFocus(Control(kFindTextId));
            }
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return FormFaceColors(wParam);
        case kDpiChangedMessage:
            ApplyDpi(Dpi(HIWORD(wParam)), reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_CLOSE:
            commands_.Close();
            return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace ludrin::win32
