// SPDX-License-Identifier: MIT
// ludrin2.exe: the window on Windows. Builds the form, runs the message loop
// until it is closed, and shows any error that escapes as a last resort.
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shortlist/shortlist_store.h"
#include "texts/language.h"
#include "ui/core/menu_bar.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/win32/application.h"
#include "ui/win32/main_window.h"
#include "ui/win32/settings.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    using namespace ludrin::win32;
    try {
        // The language chosen in the View menu, then the user's UI
        // languages; --lang for this run before either.
        std::vector<std::string> languages;
        if (const auto chosen = ReadSetting(kSettingsKey, ludrin::kLanguageKey);
            chosen && !chosen->empty()) {
            languages.emplace_back(chosen->begin(), chosen->end());
        }
        for (std::string& language : ludrin::UserLanguages()) languages.push_back(language);
        ludrin::SetLanguage(ludrin::ChooseLanguage(
            std::span<char* const>(__argv, static_cast<std::size_t>(__argc)), languages));
        SetUpApplication();
        // The shortlist is read when first used; with no application data
        // folder there is none, and the window goes without it. Made before
        // the window, which refers to it until it is gone.
        std::optional<ludrin::ShortlistStore> file;
        std::optional<ludrin::ShortlistPresenter> shortlist;
        if (const auto path = ludrin::DefaultShortlistPath()) {
            file.emplace(*path);
            shortlist.emplace(*file);
        }
        MainWindow window(instance);
        if (shortlist) window.SetShortlist(&*shortlist);
        window.SetSettingsKey(kSettingsKey);
        window.Show(showCommand);
        return RunMessageLoop([&window](MSG& msg) { return window.PreTranslate(msg); });
    } catch (...) {
        // Any error is shown with its message, anything that is not one of
        // the program's own errors with an empty box; closing after it is
        // not a failure.
        ShowCurrentException(nullptr);
    }
    return 0;
}
