// ludrin2: the window for browsing pages of katakana names.
#include <QIcon>

#include "application.h"
#include "qtfrmludrin.h"

#ifndef LUDRIN_APP_ID
#define LUDRIN_APP_ID "ludrin2"
#endif

int main(int argc, char* argv[]) {
    ludrin::qt::Application app(argc, argv);
    try {
        QGuiApplication::setDesktopFileName(QStringLiteral(LUDRIN_APP_ID));
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/ludrin2-32.png")));
        ludrin::qt::SetUpApplication();

        ludrin::qt::QtFrmLudrin frmLudrin;
        frmLudrin.show();
        QApplication::exec();
    } catch (...) {
        ludrin::qt::ShowCurrentException(nullptr);
    }
    return 0;
}
