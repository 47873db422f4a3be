// SPDX-License-Identifier: MIT
// The find panel on Qt: a non-modal window owned by the main one. The find
// commands decide; the panel draws their controls, line and list and the
// marks on the grid, and runs their searches on FindWorker's thread.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/find_commands.h"
#include "ui/core/find_session.h"
#include "ui/core/find_worker.h"
#include "ui/core/page_commands.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace ludrin::qt {

class NameGrid;

// The panel's object names, for screen readers and tests.
inline const QString kFindPanelName = QStringLiteral("findPanel");
inline const QString kFindTextName = QStringLiteral("findText");
inline const QString kFindMoraeFromName = QStringLiteral("findMoraeFrom");
inline const QString kFindMoraeToName = QStringLiteral("findMoraeTo");
inline const QString kFindStatusName = QStringLiteral("findStatus");
inline const QString kFindAddressesName = QStringLiteral("findAddresses");
// "findKind_starts": a kind's radio, by its link name.
QString FindKindObjectName(FindKind kind);

class FindPanel : public QDialog, private FindView {
    Q_OBJECT
  public:
    using Button = FindControl;

    // `commands` and `grid` are the main window's; the panel lives as long
    // as that window.
    FindPanel(PageCommands& commands, NameGrid& grid, QWidget* mainWindow);

    // Ctrl+F: shows the panel with its text box focused, its text selected.
    void Open() { commands_.Open(); }
    // Enter and F3 (forward), Shift+Enter and Shift+F3: the question the
    // panel holds, from the page shown. For 完全一致 both count the name.
    void Find(bool forward) { commands_.Find(forward); }
    // A key pressed anywhere in the main window; false when it is none of
    // the find's.
    bool MainWindowKey(const FindKeyPress& press) {
        return commands_.Key(press, FindKeyPlace::MainWindow);
    }
    // Every address of one name: the panel opened on 完全一致 with the name
    // as its text, and asked.
    void FindEveryAddress(const QString& name);
    // After every fill of the grid: the marks of the new page, the status.
    void PageFilled() { commands_.PageShown(); }

    const FindSession& Session() const { return commands_.Session(); }
    QPushButton* ButtonOf(Button button) const { return buttons_.at(button); }

  signals:
    // A search's answer came back, whether it was taken or, answering an
    // old or stopped question, dropped.
    void answerArrived(bool taken);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    FindKind Kind() const;
    void PollProgress();
    void Take(const FindOutcome& outcome);

    // FindView
    FindQuestion Question() const override;
    void StartSearch(const FindJob& job) override;
    void StopSearch() override;
    void ShowMarks(const FindMarks& marks) override;
    void ShowLine(std::u16string_view line) override;
    void ShowAddresses(const std::vector<std::u16string>& items) override;
    void Enable(FindControl control, bool enabled) override;
    void SetDefaultButton(FindControl button) override;
    void OpenPanel() override;
    void ClosePanel() override { close(); }
    void SelectCell(const CellAddress& address) override;
    void ShowError(std::u16string_view text) override;

    NameGrid& grid_;
    FindCommands commands_;
    FindWorker worker_;
    bool placed_ = false;  // put beside the main window once

    QLineEdit* text_ = nullptr;
    std::map<FindKind, QRadioButton*> kinds_;
    QSpinBox* moraeFrom_ = nullptr;
    QSpinBox* moraeTo_ = nullptr;
    std::map<Button, QPushButton*> buttons_;
    QLabel* status_ = nullptr;
    QListWidget* addresses_ = nullptr;
    QLabel* addressesLabel_ = nullptr;
    QTimer* progress_ = nullptr;
};

}  // namespace ludrin::qt
