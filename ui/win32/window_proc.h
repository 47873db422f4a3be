// SPDX-License-Identifier: MIT
// The one window procedure of the program's own windows: the C++ object
// comes with WM_NCCREATE, every message goes to its OnMessage, it lets go of
// the window on WM_NCDESTROY, and no C++ exception unwinds through the
// system's message dispatch (the error box says what went wrong instead).
#pragma once

#include <windows.h>

#include <exception>

#include "ui/core/error_box.h"

namespace ludrin::win32 {

// Window needs Attach(HWND), Detach(), OnMessage(UINT, WPARAM, LPARAM) and
// ShowError(std::u16string); make WindowProcOf<Window> its friend.
template <typename Window>
LRESULT CALLBACK WindowProcOf(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Window*>(create->lpCreateParams);
        self->Attach(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->Detach();
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    try {
        return self->OnMessage(message, wParam, lParam);
    } catch (...) {
        try {
            self->ShowError(ErrorBoxText(MessageOf(std::current_exception())));
        } catch (...) {
        }
        return 0;
    }
}

// WM_CTLCOLORSTATIC and WM_CTLCOLORBTN: labels, group boxes and radio
// buttons drawn on the form's face, in the system's colours.
inline LRESULT FormFaceColors(WPARAM dc) {
    SetBkColor(reinterpret_cast<HDC>(dc), GetSysColor(COLOR_BTNFACE));
    SetTextColor(reinterpret_cast<HDC>(dc), GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace ludrin::win32
