// SPDX-License-Identifier: MIT
// The application-wide parts of the Qt window: title, tooltip timing, the
// error box and the last-resort catch around event delivery.
#pragma once

#include <QApplication>
#include <QLocale>
#include <QProxyStyle>
#include <QString>

class QWidget;

namespace ludrin::qt {

// The platform style with the tooltip timing of the window. Qt shows the next
// tooltip at once while the fall-asleep timer runs, so keeping it running for
// as long as a tooltip is up makes moving to another hinted control switch
// immediately.
class TipStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// Gives the application its title (the caption of every error box), the
// tooltip style and Qt's own texts in the current language (Japanese unless
// a front end chose another). Call once, before the window is created.
void SetUpApplication();

// Installs Qt's Japanese texts (qtbase_ja.qm from FOLDER) for its own
// dialogs, buttons and context menus, whatever the user's locale: a window
// in Japanese is Japanese throughout. Without the file Qt keeps its English
// texts and this returns false; that is no error.
bool InstallQtJapanese(const QString& folder);
// The same for any language Qt has a translation of.
bool InstallQtTranslation(const QString& folder, const QLocale& locale);

// The error box: the application title as caption, the error icon and one
// OK button. Blocks until the user closes it.
void ShowErrorBox(QWidget* parent, const QString& text);

// Shows the error box for the exception being handled, by the same rule as
// the page commands: an Error's message, anything else an empty one.
void ShowCurrentException(QWidget* parent) noexcept;

// Qt cannot unwind an exception through its event dispatch; the window
// catches around its commands, and this is the last resort for anything else.
class Application : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ludrin::qt
