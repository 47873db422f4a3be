// SPDX-License-Identifier: MIT
// Measures the Qt window from inside: first paint, page command time and
// memory growth, beside an empty window set up the same way.
//
//   window_bench launch form|empty|label
//                                    prints the wall clock after the first paint;
//                                    "label" is the empty window with one line of
//                                    Japanese text, the floor for any window with text
//   window_bench commands N          times page commands, then runs N of them
//                                    and prints the resident size before and after
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/form_description.h"
#include "ui/qt/application.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_text.h"

namespace {

long long WallClockNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Reports once the window's first paint has reached the screen.
class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // The backing store is flushed when this event loop pass ends.
            QTimer::singleShot(0, [] {
                std::printf("painted_ns=%lld\n", WallClockNs());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool seen_ = false;
};

std::unique_ptr<QWidget> MakeWindow(const std::string& kind) {
    if (kind == "form") return std::make_unique<ludrin::qt::MainWindow>();
    // The same top-level window with no controls.
    const ludrin::FormDesc& form = ludrin::kMainForm;
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(ludrin::qt::ToQString(form.caption));
    window->resize(form.clientWidth, form.clientHeight);
    if (kind == "label") {
        window->setFont(ludrin::qt::FormFont(form));
        auto* label = new QLabel(ludrin::qt::ToQString(form.caption), window.get());
        label->move(8, 8);
    }
    return window;
}

int Launch(const std::string& kind) {
    FirstPaint watcher;
    std::unique_ptr<QWidget> window = MakeWindow(kind);
    window->installEventFilter(&watcher);
    window->show();
    return QApplication::exec();
}

int Commands(long count) {
    ludrin::qt::MainWindow window;
    window.SetClock([] { return ludrin::TimeOfDay{12, 34, 56, 789}; });
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    auto* up =
        window.findChild<QAbstractButton*>(ludrin::qt::ObjectName(ludrin::Role::NextPageButton));
    auto* grid = window.findChild<QTableWidget*>(ludrin::qt::ObjectName(ludrin::Role::NameGrid));

    // One command: the command and its cell writes, then also the repaint of
    // the grid that follows it on screen. Best of several batches.
    constexpr int kBatch = 2000;
    double commandUs = 1e9, paintedUs = 1e9;
    for (int batch = 0; batch < 7; ++batch) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kBatch; ++i) up->click();
        commandUs = std::min(commandUs, timer.nsecsElapsed() / 1000.0 / kBatch);
        timer.restart();
        for (int i = 0; i < kBatch / 10; ++i) {
            up->click();
            grid->viewport()->repaint();
        }
        paintedUs = std::min(paintedUs, timer.nsecsElapsed() / 1000.0 / (kBatch / 10));
        QCoreApplication::processEvents();
    }
    std::printf("command_us=%.2f\ncommand_painted_us=%.2f\n", commandUs, paintedUs);

    const long before = ResidentKb();
    for (long i = 0; i < count; ++i) {
        up->click();
        if (i % 100 == 99) QCoreApplication::processEvents();  // paints, deferred deletes
    }
    QCoreApplication::processEvents();
    const long after = ResidentKb();
    std::printf("rss_before_kb=%ld\nrss_after_kb=%ld\ncommands=%ld\n", before, after, count);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    ludrin::qt::Application app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/ludrin2-32.png")));
    ludrin::qt::SetUpApplication();

    if (args.size() == 2 && args[0] == "launch" &&
        (args[1] == "form" || args[1] == "empty" || args[1] == "label")) {
        return Launch(args[1]);
    }
    if (args.size() == 2 && args[0] == "commands") {
        return Commands(std::strtol(args[1].c_str(), nullptr, 10));
    }
    std::fprintf(stderr, "usage: window_bench launch form|empty|label | commands N\n");
    return 2;
}
