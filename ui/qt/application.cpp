// SPDX-License-Identifier: MIT
#include "ui/qt/application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <exception>

#include "texts/language.h"
#include "ui/core/error_box.h"
#include "ui/core/form_description.h"
#include "ui/core/hint_timing.h"
#include "ui/qt/qt_text.h"

namespace ludrin::qt {

// Sets up what the whole Qt application shares and turns an escaping exception into an error box.
// SetUpApplication must run before a box is shown, because ShowErrorBox takes its caption from the
// display name set there. Application::notify catches what an event handler throws and calls
// ShowCurrentException, which reads the exception being handled and so has to be called from
// within a catch block.
int TipStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
    switch (hint) {
        case SH_ToolTip_WakeUpDelay:
            return kToolTipWakeUpMs;
        case SH_ToolTip_FallAsleepDelay:
            return kToolTipShowMs;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void SetUpApplication() {
    // The title is the window's caption; Qt leaves a window title alone
    // when it already ends with the display name.
    QGuiApplication::setApplicationDisplayName(ToQString(WindowTitle(kMainForm)));
    QApplication::setStyle(new TipStyle);  // the application takes ownership
    // Qt's own texts (its dialogs, edit menus) in the window's language;
    // English is Qt's own.
    if (CurrentLanguage() == Language::Japanese) {
        InstallQtJapanese(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    } else if (CurrentLanguage() != Language::English) {
        InstallQtTranslation(QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                             QLocale(QString::fromUtf8(TagOf(CurrentLanguage()))));
    }
}

bool InstallQtJapanese(const QString& folder) {
    return InstallQtTranslation(folder, QLocale(QLocale::Japanese, QLocale::Japan));
}

bool InstallQtTranslation(const QString& folder, const QLocale& locale) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

void ShowErrorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

void ShowCurrentException(QWidget* parent) noexcept {
    try {
        ShowErrorBox(parent, ToQString(ErrorBoxText(MessageOf(std::current_exception()))));
    } catch (...) {
        // An error box that fails itself leaves nothing more to show.
    }
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException(nullptr);
        // Tells Qt that the event was not handled; the event loop then goes on.
        return false;
    }
}

}  // namespace ludrin::qt
