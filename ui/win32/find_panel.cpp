// SPDX-License-Identifier: MIT
#include "ui/win32/find_panel.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <exception>
#include <iterator>
#include <utility>

#include "engine/error.h"
#include "ui/core/window_rules.h"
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
constexpr UINT kProgressMs = 100;

// The panel at 96 dpi, scaled to the window's density; as drawn for the
// Japanese words, wider where another language's kinds need more room.
constexpr int kClientWidth = 380, kClientHeight = 318;
constexpr int kMargin = 10;  // around the controls
constexpr int kAddressColumnWidth = 90;
constexpr int kDropDownHeight = 200;  // a morae box with its list open
// Between the kinds when they are laid out again for their words, as the
// main window's genders are apart.
constexpr int kKindGap = 6;

// What a control on the right edge does when the panel grows wider.
enum class Grow { No, Wider, Along };

struct Place {
    int id;
    int left, top, width, height;
    Grow grow = Grow::No;
};

// The labels in front of the boxes they name; clear of IDOK and IDCANCEL,
// which the dialog manager looks up.
constexpr int kLabelTextId = 190;
constexpr int kLabelKindId = 191;
constexpr int kLabelMoraeId = 192;
constexpr int kLabelToId = 193;
constexpr int kLabelAddressesId = 194;

// Creation order is the tab order; each label just before what it names, so
// its access key reaches that control.
constexpr Place kPlaces[] = {
    {kLabelTextId, 10, 14, 82, 13},
    {kFindTextId, 95, 10, 275, 21, Grow::Wider},
    {kLabelKindId, 10, 42, 82, 13},
    {kFindKindFirstId + 0, 95, 40, 68, 17},
    {kFindKindFirstId + 1, 163, 40, 68, 17},
    {kFindKindFirstId + 2, 231, 40, 58, 17},
    {kFindKindFirstId + 3, 289, 40, 81, 17},
    {kLabelMoraeId, 10, 70, 82, 13},
    {kFindMoraeFromId, 95, 66, 80, kDropDownHeight},
    {kLabelToId, 180, 70, 16, 13},
    {kFindMoraeToId, 200, 66, 80, kDropDownHeight},
    {kFindPreviousId, 10, 98, 90, 25},
    {kFindNextId, 105, 98, 90, 25},
    {kFindWhereId, 200, 98, 170, 25, Grow::Wider},
    {kFindClearId, 10, 128, 90, 25},
    {kFindCloseId, 280, 128, 90, 25, Grow::Along},
    {kFindStatusId, 10, 162, 360, 16, Grow::Wider},
    {kLabelAddressesId, 10, 184, 360, 13, Grow::Wider},
    {kFindAddressesId, 10, 200, 360, 108, Grow::Wider},
};
constexpr std::size_t kFirstKindPlace = 3;
static_assert(kPlaces[kFirstKindPlace].id == kFindKindFirstId);

std::wstring TextOf(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        std::max(0, GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size())))));
    return text;
}

bool IsKindId(int id) {
    return id >= kFindKindFirstId && id < kFindKindFirstId + int(std::size(kFindKinds));
}

int IdOf(FindControl control) {
    switch (control) {
        case FindControl::MoraeFrom:
            return kFindMoraeFromId;
        case FindControl::MoraeTo:
            return kFindMoraeToId;
        case FindControl::Previous:
            return kFindPreviousId;
        case FindControl::Next:
            return kFindNextId;
        case FindControl::Where:
            return kFindWhereId;
        case FindControl::Clear:
            return kFindClearId;
        case FindControl::Close:
            return kFindCloseId;
        case FindControl::Addresses:
            return kFindAddressesId;
    }
    return 0;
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
    hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kFindPanelClass, ToWide(find_text::kTitle).c_str(),
                            WS_POPUP | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
                            kClientWidth, kClientHeight, owner, nullptr, instance, this);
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
    if (hwnd_) DestroyWindow(hwnd_);
    if (font_) DeleteObject(font_);
}

void FindPanel::CreateControls(HINSTANCE instance) {
    const DWORD child = WS_CHILD | WS_VISIBLE;
    for (const Place& p : kPlaces) {
        const wchar_t* cls = WC_STATICW;
        std::u16string_view text;
        DWORD style = child | SS_LEFT;
        DWORD exStyle = 0;
        switch (p.id) {
            case kLabelTextId:
                text = find_text::kTextLabel;
                break;
            case kLabelKindId:
                text = find_text::kKindLabel;
                break;
            case kLabelMoraeId:
                text = find_text::kMoraeLabel;
                break;
            case kLabelToId:
                text = find_text::kMoraeTo;
                style |= SS_NOPREFIX;
                break;
            case kLabelAddressesId:
                text = find_text::kAddressesLabel;
                break;
            case kFindTextId:
                cls = WC_EDITW;
                style = child | WS_GROUP | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
                exStyle = WS_EX_CLIENTEDGE;
                break;
            case kFindMoraeFromId:
            case kFindMoraeToId:
                cls = WC_COMBOBOXW;
                style = child | WS_GROUP | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
                break;
            case kFindPreviousId:
            case kFindNextId:
            case kFindWhereId:
            case kFindClearId:
            case kFindCloseId: {
                static constexpr Text kButtonTexts[] = {find_text::kPrevious, find_text::kNext,
                                                        find_text::kWhere, find_text::kClear,
                                                        find_text::kClose};
                cls = WC_BUTTONW;
                text = kButtonTexts[p.id - kFindPreviousId];
                style = child | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON;
                break;
            }
            case kFindStatusId:
                // Read by a screen reader as the static's name, which changes
                // with every answer.
                style |= SS_NOPREFIX | SS_ENDELLIPSIS;
                break;
            case kFindAddressesId:
                cls = WC_LISTBOXW;
                style = child | WS_GROUP | WS_TABSTOP | WS_HSCROLL | LBS_NOTIFY |
                        LBS_NOINTEGRALHEIGHT | LBS_MULTICOLUMN;
                exStyle = WS_EX_CLIENTEDGE;
                break;
            default:
                if (IsKindId(p.id)) {
                    cls = WC_BUTTONW;
                    const int k = p.id - kFindKindFirstId;
                    text = kFindKinds[static_cast<std::size_t>(k)].text;
                    // Tab enters the group on its checked button (KindChecked).
                    style = child | BS_AUTORADIOBUTTON | (k == 0 ? WS_GROUP : 0);
                }
                break;
        }
        HWND hwnd = CreateWindowExW(
            exStyle, cls, ToWide(text).c_str(), style, p.left, p.top, p.width, p.height, hwnd_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(p.id)), instance, nullptr);
        if (!hwnd) throw Error(u"CreateWindowEx failed for the find panel");
    }
    SendMessageW(Control(kFindTextId), EM_SETLIMITTEXT, 0, 0);
    // The hint shows in the empty box, and stays while it has the focus.
    SendMessageW(Control(kFindTextId), EM_SETCUEBANNER, TRUE,
                 reinterpret_cast<LPARAM>(ToWide(find_text::kTextHint).c_str()));
    for (const int id : {kFindMoraeFromId, kFindMoraeToId}) {
        HWND box = Control(id);
        SendMessageW(box, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(ToWide(find_text::kMoraeAny).c_str()));
        for (int n = 1; n <= kFindMoraeLimit; ++n) {
            SendMessageW(box, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(std::to_wstring(n).c_str()));
        }
        SendMessageW(box, CB_SETCURSEL, 0, 0);
    }
    SendMessageW(Control(kFindKindFirstId), BM_SETCHECK, BST_CHECKED, 0);
}

void FindPanel::ApplyDpi(Dpi dpi, const RECT* suggested) {
    HFONT font = CreateFontForDpi(form_.fontFamily, form_.fontPixelHeight, dpi);
    if (!font) throw Error(u"CreateFont failed");
    dpi_ = dpi;
    const int width = LayOutForFont(font);
    SizeWindowForDpi(hwnd_, dpi, suggested, width, kClientHeight);
    for (const Place& p : kPlaces) {
        SendMessageW(Control(p.id), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    Layout();
    std::swap(font_, font);
    if (font) DeleteObject(font);  // the old one, now that nothing shows it
    InvalidateRect(hwnd_, nullptr, TRUE);
}

int FindPanel::LayOutForFont(HFONT font) {
    // The kinds, each with room for its words in this font, in one row (the
    // rule of the main window's radios); the panel as much wider as they
    // run past its right margin.
    constexpr std::size_t kinds = std::size(kFindKinds);
    std::array<ControlBox, kinds> row{};
    std::array<int, kinds> needed{};
    for (std::size_t k = 0; k < kinds; ++k) {
        const Place& p = kPlaces[kFirstKindPlace + k];
        row[k] = {p.left, p.top, p.width, p.height};
        needed[k] = RadioWidth(hwnd_, font, ToWide(kFindKinds[k].text), dpi_, p.width);
    }
    const std::vector<ControlBox> kindBoxes = LayOutRadioRow(row, needed, kKindGap);
    const ControlBox& last = kindBoxes.back();
    const int extra = std::max(0, last.left + last.width - (kClientWidth - kMargin));
    boxes_.resize(std::size(kPlaces));
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        const Place& p = kPlaces[i];
        ControlBox& box = boxes_[i];
        box = {p.left, p.top, p.width, p.height};
        if (i >= kFirstKindPlace && i < kFirstKindPlace + kinds)
            box = kindBoxes[i - kFirstKindPlace];
        if (p.grow == Grow::Wider) box.width += extra;
        if (p.grow == Grow::Along) box.left += extra;
    }
    return kClientWidth + extra;
}

void FindPanel::Layout() {
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        HWND hwnd = Control(kPlaces[i].id);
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
    return kFindKinds[0].kind;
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
    for (std::size_t i = 0; i < std::size(kFindKinds); ++i) {
        HWND radio = Control(kFindKindFirstId + int(i));
        LONG_PTR style = GetWindowLongPtrW(radio, GWL_STYLE);
        const bool stop = IsTabStop(ControlKind::Radio, 0, kFindKinds[i].kind == CheckedKind());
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
    SetTimer(hwnd_, kProgressTimer, kProgressMs, nullptr);
}

void FindPanel::StopSearch() {
    worker_->Stop();
    KillTimer(hwnd_, kProgressTimer);
}

void FindPanel::Accept() {
    std::vector<FindOutcome> outcomes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        outcomes.swap(delivered_);
    }
    // Answers of questions asked, stopped or cleared since are dropped.
    for (const FindOutcome& outcome : outcomes) commands_.Accept(outcome);
    if (!Session().Busy()) KillTimer(hwnd_, kProgressTimer);
}

void FindPanel::ClosePanel() {
    // The marks stay until 消去.
    ShowWindow(hwnd_, SW_HIDE);
    if (IsWindowVisible(owner_)) SetForegroundWindow(owner_);
}

void FindPanel::ShowAddress(int index) {
    if (index >= 0) commands_.OpenAddress(std::size_t(index));
}

void FindPanel::ShowLine(std::u16string_view text) {
    if (text == status_) return;
    status_ = text;
    HWND status = Control(kFindStatusId);
    SetWindowTextW(status, ToWide(text).c_str());
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, status, OBJID_CLIENT, CHILDID_SELF);
}

void FindPanel::ShowAddresses(const std::vector<std::u16string>& items) {
    HWND list = Control(kFindAddressesId);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::u16string& item : items) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(item).c_str()));
    }
    if (!items.empty()) SendMessageW(list, LB_SETCURSEL, 0, 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

bool FindPanel::PreTranslate(MSG& msg) {
    if (!hwnd_ || !(msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd))) return false;
    // Enter and Esc reach the commands through the dialog manager, as IDOK
    // and IDCANCEL, so a focused button or the list takes Enter first.
    const FindKeyPress press = FindKeyOf(msg);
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
