// SPDX-License-Identifier: MIT
#include "ui/win32/dpi.h"

#include <string>

namespace ludrin::win32 {
namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
using SetThreadDpiAwarenessContextFn = HANDLE(WINAPI*)(HANDLE);

// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE(_V2), as the headers define them.
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const HANDLE kPerMonitorAware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));

// user32's function of that name, or nullptr on a Windows without it.
template <typename Fn>
Fn User32(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                  : nullptr;
}

// One lookup for each member as the object is built. A null member means this Windows lacks the
// function, so callers test it before the call and otherwise take the older way.
struct Functions {
    GetDpiForWindowFn getDpiForWindow = User32<GetDpiForWindowFn>("GetDpiForWindow");
    AdjustWindowRectExForDpiFn adjustWindowRectExForDpi =
        User32<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    GetSystemMetricsForDpiFn getSystemMetricsForDpi =
        User32<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
    SystemParametersInfoForDpiFn systemParametersInfoForDpi =
        User32<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi");
    SetThreadDpiAwarenessContextFn setThreadDpiAwarenessContext =
        User32<SetThreadDpiAwarenessContextFn>("SetThreadDpiAwarenessContext");
};

const Functions& Api() {
    // Built on the first call and kept; the language makes this initialization happen once even
    // when threads race to it.
    static const Functions functions;
    return functions;
}

Dpi ScreenDpi(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    if (!dc) return Dpi();
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(hwnd, dc);
    return Dpi(dpi);
}

}  // namespace

Dpi DpiOfWindow(HWND hwnd) {
    if (Api().getDpiForWindow && hwnd) {
        // GetDpiForWindow answers 0 for an invalid window, which falls through to the screen's
        // density.
        if (const UINT dpi = Api().getDpiForWindow(hwnd)) return Dpi(static_cast<int>(dpi));
    }
    return ScreenDpi(hwnd);
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, Dpi dpi) {
    // Both a missing function and a failed call lead to AdjustWindowRectEx, which knows nothing of
    // `dpi`. FALSE says that the window has no menu bar to leave room for.
    if (Api().adjustWindowRectExForDpi &&
        Api().adjustWindowRectExForDpi(&rect, style, FALSE, exStyle,
                                       static_cast<UINT>(dpi.Value()))) {
        return;
    }
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

void SizeWindowForDpi(HWND hwnd, Dpi dpi, const RECT* suggested, int clientWidth,
                      int clientHeight) {
    if (suggested) {
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // Starts as the client area at the origin and grows outward, so left and top turn negative and
    // only the differences give the outer size. With 8-pixel borders, a client width of 600
    // becomes -8 to 608, that is 616.
    RECT frame{0, 0, dpi.Scale(clientWidth), dpi.Scale(clientHeight)};
    AdjustWindowRectForDpi(frame, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)),
                           static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)), dpi);
    SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int SystemMetricForDpi(int index, Dpi dpi) {
    if (Api().getSystemMetricsForDpi) {
        return Api().getSystemMetricsForDpi(index, static_cast<UINT>(dpi.Value()));
    }
    // The older call takes no density, so `dpi` has no effect on this result.
    return GetSystemMetrics(index);
}

bool NonClientMetricsForDpi(NONCLIENTMETRICSW& metrics, Dpi dpi) {
    metrics = {};
    // The system reads cbSize to tell which version of the structure it is to fill, so it must be
    // set after the clearing and before either call.
    metrics.cbSize = sizeof metrics;
    if (Api().systemParametersInfoForDpi &&
        Api().systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                         static_cast<UINT>(dpi.Value()))) {
        return true;
    }
    return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != 0;
}

bool MakeThreadPerMonitorAware() {
    const auto set = Api().setThreadDpiAwarenessContext;
    // The call returns the thread's previous context, or null when it refuses the new one, so the
    // older mode is tried only after v2 is refused.
    return set && (set(kPerMonitorAwareV2) || set(kPerMonitorAware));
}

HFONT CreateFontForDpi(std::u16string_view family, int pixelHeight, Dpi dpi) {
    // A view need not end in a null, which CreateFontW expects, so the name is copied. The cast
    // relies on wchar_t being 16 bits wide, as it is on Windows.
    const std::wstring face(reinterpret_cast<const wchar_t*>(family.data()), family.size());
    // A negative height asks for the height of the characters themselves; a positive one would
    // include the internal leading and give smaller letters.
    return CreateFontW(-dpi.ScaleFont(pixelHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

int RadioWidth(HWND window, HFONT font, std::wstring_view text, Dpi dpi, int drawn) {
    HDC dc = GetDC(window);
    if (!dc) return drawn;
    // Text is measured in whichever font the context holds, so `font` goes in first, and the old
    // one goes back before the context is released.
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    // The menu check mark's width stands in for the radio's mark, with a gap of 4 units at 96 dpi
    // before the words.
    const int pixels = size.cx + SystemMetricForDpi(SM_CXMENUCHECK, dpi) + dpi.Scale(4);
    if (pixels <= dpi.Scale(drawn)) return drawn;
    // Adding the divisor less one rounds up, so the words are not cut short once scaled again. At
    // 144 dpi, 151 pixels give (14496 + 143) / 144 = 101, where plain division would give 100,
    // only 150 pixels.
    return (pixels * 96 + dpi.Value() - 1) / dpi.Value();
}

}  // namespace ludrin::win32
