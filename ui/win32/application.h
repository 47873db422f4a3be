// SPDX-License-Identifier: MIT
// The application-wide parts of the Win32 windows: the common controls, the
// title, the message boxes, the class every window is registered with and
// the message loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace ludrin::win32 {

// Loads the common controls the windows are built from (list view, tooltips,
// ...). Call once, before the first window is made.
void SetUpApplication();

// The application's title: the caption of the main window and of every box.
std::wstring AppTitle();

// The icon a box shows beside its text.
enum class BoxIcon { Error, Warning };

// The modal box of every window: the application title as caption, the
// icon and one OK button, owned by `owner` while it still exists. Blocks
// until the user closes it.
void ShowMessageBox(HWND owner, BoxIcon icon, const std::wstring& text);
inline void ShowErrorBox(HWND owner, const std::wstring& text) {
    ShowMessageBox(owner, BoxIcon::Error, text);
}
inline void ShowWarningBox(HWND owner, const std::wstring& text) {
    ShowMessageBox(owner, BoxIcon::Warning, text);
}

// Shows a box to the user, owned by `owner`: what a window is given to show
// its errors or warnings with (tests give one that only records the text).
using MessageBoxFunction = std::function<void(HWND owner, const std::wstring& text)>;

// Shows the error box for the exception being handled, by the same rule as
// the page commands: an Error's message, anything else an empty one.
void ShowCurrentException(HWND owner) noexcept;

// Whether a window's class carries the application's icon (a dialog-framed
// panel shows none).
enum class ClassIcon { App, None };

// Registers the class of one of the program's windows with `instance`, once
// (a class already there is kept): its window procedure, the arrow cursor,
// the form's face behind the controls and, with ClassIcon::App, the
// application's icon in both sizes. Throws ludrin::Error when it cannot.
void RegisterWindowClass(HINSTANCE instance, const wchar_t* className, WNDPROC windowProc,
                         ClassIcon icon);

// Takes a message from the queue before it is dispatched (dialog keys, a
// window's own shortcuts); true when it has been handled.
using PreTranslateFunction = std::function<bool(MSG& msg)>;

// Runs the message loop until WM_QUIT and returns its exit code; every
// message goes to `preTranslate` first.
int RunMessageLoop(const PreTranslateFunction& preTranslate);

}  // namespace ludrin::win32
