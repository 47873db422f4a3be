// SPDX-License-Identifier: MIT
// ludrin2.exe: the window on Windows. Builds the form, runs the message loop
// until it is closed, and shows any error that escapes as a last resort.
#include <windows.h>

#include <commctrl.h>

#include <exception>
#include <optional>

#include "shortlist/shortlist_file.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/core/window_rules.h"
#include "ui/win32/main_window.h"
#include "ui/win32/win32_text.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    using namespace ludrin::win32;
    try {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        // The shortlist is read when first used; with no application data
        // folder there is none, and the window goes without it. Made before
        // the window, which refers to it until it is gone.
        std::optional<ludrin::ShortlistFile> file;
        std::optional<ludrin::ShortlistPresenter> shortlist;
        if (const auto path = ludrin::DefaultShortlistPath()) {
            file.emplace(*path);
            shortlist.emplace(*file);
        }
        MainWindow window(instance);
        if (shortlist) window.SetShortlist(&*shortlist);
        window.Show(showCommand);
        return RunMessageLoop(window);
    } catch (...) {
        // Any error is shown with its message, anything that is not one of
        // the program's own errors with an empty box; closing after it is
        // not a failure.
        try {
            ShowErrorBox(nullptr,
                         ToWide(ludrin::ErrorBoxText(ludrin::MessageOf(std::current_exception()))));
        } catch (...) {
        }
    }
    return 0;
}
