// SPDX-License-Identifier: MIT
// ludrin2: the window for browsing pages of katakana names.
#include <QIcon>
#include <QLocale>
#include <QSettings>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shortlist/shortlist_store.h"
#include "texts/language.h"
#include "ui/core/menu_bar.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/qt/application.h"
#include "ui/qt/main_window.h"

namespace {

// The user's languages: the one chosen in the window's View menu, then as
// the system gives them to Qt (LANGUAGE, then the locale), in order of
// preference.
std::vector<std::string> SystemLanguages(const QSettings& settings) {
    std::vector<std::string> languages;
    const QString chosen = settings.value(QString::fromLatin1(ludrin::kLanguageKey)).toString();
    if (!chosen.isEmpty()) languages.push_back(chosen.toStdString());
    for (const QString& tag : QLocale::system().uiLanguages()) {
        languages.push_back(tag.toStdString());
    }
    return languages;
}

}  // namespace

int main(int argc, char* argv[]) {
    // ~/.config/ludrin2/ludrin2.ini: the grid's view and the language
    // between runs.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ludrin2"),
                       QStringLiteral("ludrin2"));
    // Before the application takes its own arguments out of argv.
    ludrin::SetLanguage(ludrin::ChooseLanguage(std::span(argv, static_cast<std::size_t>(argc)),
                                               SystemLanguages(settings)));
    ludrin::qt::Application app(argc, argv);
    try {
        QGuiApplication::setDesktopFileName(QStringLiteral(LUDRIN_APP_ID));
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/ludrin2-32.png")));
        ludrin::qt::SetUpApplication();

        // Only named here: the file is read when the shortlist is first used.
        std::optional<ludrin::ShortlistStore> shortlistStore;
        std::optional<ludrin::ShortlistPresenter> shortlist;
        if (auto path = ludrin::DefaultShortlistPath()) {
            shortlistStore.emplace(std::move(*path));
            shortlist.emplace(*shortlistStore);
        }

        ludrin::qt::MainWindow window;
        if (shortlist) window.SetShortlist(&*shortlist);
        window.SetSettings(&settings);
        window.show();
        return QApplication::exec();
    } catch (...) {
        // The error has been shown; closing after it is not a failure.
        ludrin::qt::ShowCurrentException(nullptr);
    }
    return 0;
}
