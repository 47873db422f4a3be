// ludrin2.exe: the window on Windows. Builds the form, runs the message loop
// until it is closed, and shows any error that escapes as a last resort.
#include <windows.h>

#include <commctrl.h>

#include <exception>

#include "exception.h"
#include "formwindow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    using namespace ludrin::win32;
    try {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        FormWindow form(instance);
        form.Show(showCommand);
        RunMessageLoop(form);
    } catch (...) {
        // Any error is shown with its message, anything that is not one of
        // the program's own errors with an empty box.
        try {
            ShowErrorBox(nullptr,
                         ToWide(ludrin::ErrorBoxText(ludrin::MessageOf(std::current_exception()))));
        } catch (...) {
        }
    }
    return 0;
}
