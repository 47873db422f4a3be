// SPDX-License-Identifier: MIT
#include "ui/win32/application.h"

#include <commctrl.h>

#include <exception>

#include "engine/error.h"
#include "ui/core/error_box.h"
#include "ui/core/form_description.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/win32_text.h"

namespace ludrin::win32 {

void SetUpApplication() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

std::wstring AppTitle() {
    return ToWide(WindowTitle(kMainForm));
}

void ShowMessageBox(HWND owner, BoxIcon icon, const std::wstring& text) {
    // MessageBoxW fails and shows nothing when given a handle to a window already destroyed, so a
    // dead owner becomes no owner and the text still reaches the user.
    MessageBoxW(owner && IsWindow(owner) ? owner : nullptr, text.c_str(), AppTitle().c_str(),
                MB_OK | (icon == BoxIcon::Error ? MB_ICONERROR : MB_ICONWARNING));
}

// Takes the exception from std::current_exception, so call it from inside a catch block. Building
// the text can throw too; the catch-all keeps that from leaving a noexcept function, which would
// end the program.
void ShowCurrentException(HWND owner) noexcept {
    try {
        ShowErrorBox(owner, ToWide(ErrorBoxText(MessageOf(std::current_exception()))));
    } catch (...) {
        // An error box that fails itself leaves nothing more to show.
    }
}

void RegisterWindowClass(HINSTANCE instance, const wchar_t* className, WNDPROC windowProc,
                         ClassIcon icon) {
    WNDCLASSEXW wc{};
    // A second window of the same class returns here; registering the name again would fail and
    // throw below.
    if (GetClassInfoExW(instance, className, &wc)) return;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    if (icon == ClassIcon::App) {
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(LUDRIN_IDI_APP));
        wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(LUDRIN_IDI_APP),
                                                   IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), 0));
    }
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system color stands in for a brush as its index plus one, so that index 0 is not taken for
    // no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = className;
    if (!RegisterClassExW(&wc)) throw Error(u"RegisterClassEx failed");
}

int RunMessageLoop(const PreTranslateFunction& preTranslate) {
    MSG msg{};
    for (;;) {
        // Despite its type, the result has three outcomes: 0 for WM_QUIT, -1 for a failure, which
        // leaves no message to dispatch, and anything else for a message.
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(msg.wParam);
        if (got == -1) return 0;
        // An empty function is skipped, since calling one would throw std::bad_function_call.
        if (!preTranslate || !preTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

}  // namespace ludrin::win32
