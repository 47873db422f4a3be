// SPDX-License-Identifier: MIT
// A window's display density and the system's per-density functions. Those
// came with Windows 10 (GetDpiForWindow, AdjustWindowRectExForDpi, ...); they
// are looked up when first needed, so the program still starts on older
// Windows, where the screen's one density (GetDeviceCaps) stands in.
#pragma once

#include <windows.h>

#include <string_view>

#include "ui/core/dpi.h"

namespace ludrin::win32 {

// WM_DPICHANGED's own number, for headers that predate it.
inline constexpr UINT kDpiChangedMessage = 0x02E0;

// The density `hwnd` is laid out for: its monitor's for a per-monitor aware
// window, else the screen's.
Dpi DpiOfWindow(HWND hwnd);

// The frame around a client area at `dpi`.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, Dpi dpi);

// Sizes `hwnd` for `dpi`: to `suggested` (the system's rectangle on a move
// to another monitor), else so its client area is `clientWidth` x
// `clientHeight` 96-dpi pixels scaled to `dpi`, where it stands.
void SizeWindowForDpi(HWND hwnd, Dpi dpi, const RECT* suggested, int clientWidth, int clientHeight);

// A system metric (SM_CXSMICON, ...) at `dpi`.
int SystemMetricForDpi(int index, Dpi dpi);

// The fonts of menus, hints and message boxes at `dpi`. False when the
// system would not say.
bool NonClientMetricsForDpi(NONCLIENTMETRICSW& metrics, Dpi dpi);

// Makes the calling thread's new windows per-monitor aware (v2 where there
// is one), for a program whose manifest does not say it is; false where the
// system has no such setting.
bool MakeThreadPerMonitorAware();

// The form's font, `pixelHeight` being its height at 96 dpi (Dpi::ScaleFont).
HFONT CreateFontForDpi(std::u16string_view family, int pixelHeight, Dpi dpi);

// The width a radio button needs for its mark and its words in `font` at
// `dpi`, in 96-dpi pixels, rounded up; `drawn` (the width it is given) where
// that has room at this density, so rounding never moves a radio that fits.
int RadioWidth(HWND window, HFONT font, std::wstring_view text, Dpi dpi, int drawn);

// A rectangle of the form in a window's pixels.
inline RECT ToRect(const PixelRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace ludrin::win32
