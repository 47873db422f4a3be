// SPDX-License-Identifier: MIT
// The Qt tests' answers to the modal dialogs a window opens: a file dialog
// given a name, a message box answered and remembered. Include it after
// <QTest> and tests/support/qt_patience.h.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace ludrin::testing {

// What a message box said.
struct Box {
    QString name, title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
};

// Answers the modal dialogs that open while it lives, in turn: each with the
// next step given, or a message box with its default button. Every message
// box is remembered.
class Modals : public QObject {
  public:
    using Step = std::function<void(QWidget*)>;

    Modals() {
        connect(&poll_, &QTimer::timeout, this, &Modals::Poll);
        poll_.start(10);
    }
    void Then(Step step) { steps_.push_back(std::move(step)); }
    bool AllDone() const { return steps_.empty(); }

    std::vector<Box> boxes;

  private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->isHidden()) return;
        for (const QPointer<QWidget>& seen : answered_) {
            if (seen == modal) return;
        }
        answered_.emplace_back(modal);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes.push_back({box->objectName(), box->windowTitle(), box->text(), box->icon(),
                             box->parentWidget()});
        }
        if (!steps_.empty()) {
            Step step = std::move(steps_.front());
            steps_.pop_front();
            step(modal);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* button = box->defaultButton();
            if (button == nullptr) button = box->buttons().value(0);
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    QTimer poll_;
    std::deque<Step> steps_;
    std::vector<QPointer<QWidget>> answered_;
};

// A step that clicks a message box's button.
inline Modals::Step Answer(QMessageBox::StandardButton answer) {
    return [answer](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box != nullptr);
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
    };
}

// A step that puts a file name into a file dialog and presses Enter; with a
// format index, it first picks that format in the dialog's list.
inline Modals::Step SaveAs(const QString& file, int formatIndex = -1) {
    return [file, formatIndex](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        if (formatIndex >= 0) {
            auto* formats = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(formats != nullptr);
            formats->setFocus();
            for (int i = 0; i < formats->count() && formats->currentIndex() != formatIndex; ++i) {
                QTest::keyClick(formats,
                                formatIndex > formats->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
            }
        }
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name != nullptr);
        // Put in whole, and without the name completer: its list is filled
        // from the folder as a thread reads it, and on a busy machine it can
        // come up late and take the Enter (then the dialog saves another
        // name). The dialog is Qt's; what is held here is the export.
        name->setCompleter(nullptr);
        // Typed once the box has the focus: until then the dialog writes the
        // name it was told to select over it when its folder's listing comes.
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        name->setText(file);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

}  // namespace ludrin::testing
