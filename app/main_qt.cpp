// SPDX-License-Identifier: MIT
// ludrin2: the window for browsing pages of katakana names.
#include <QIcon>

#include "ui/qt/application.h"
#include "ui/qt/main_window.h"

int main(int argc, char* argv[]) {
    ludrin::qt::Application app(argc, argv);
    try {
        QGuiApplication::setDesktopFileName(QStringLiteral(LUDRIN_APP_ID));
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/ludrin2-32.png")));
        ludrin::qt::SetUpApplication();

        ludrin::qt::MainWindow window;
        window.show();
        return QApplication::exec();
    } catch (...) {
        // The error has been shown; closing after it is not a failure.
        ludrin::qt::ShowCurrentException(nullptr);
    }
    return 0;
}
