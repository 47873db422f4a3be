// SPDX-License-Identifier: MIT
// The find panel on Qt: a non-modal window owned by the main one. It asks
// FindSession its questions about the page the grid shows, runs their
// searches on FindWorker's thread, moves the grid to the pages they find and
// marks the matching cells of whatever page the grid shows.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <map>

#include "ui/core/find_session.h"
#include "ui/core/find_worker.h"
#include "ui/core/page_commands.h"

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

class FindPanel : public QDialog {
    Q_OBJECT
  public:
    enum class Button { Previous, Next, Where, Clear, Close };

    // `commands` and `grid` are the main window's; the panel lives as long
    // as that window.
    FindPanel(PageCommands& commands, NameGrid& grid, QWidget* mainWindow);

    // Ctrl+F: shows the panel with its text box focused, its text selected.
    void Open();
    // Enter and F3 (forward), Shift+Enter and Shift+F3: the question the
    // panel holds, from the page shown. For 完全一致 both count the name.
    void Find(bool forward);
    // Whether a question is standing: F3 in the main window asks again.
    bool Asked() const { return session_.Active(); }
    // After every fill of the grid: the marks of the new page, the status.
    void PageFilled();

    const FindSession& Session() const { return session_; }
    QPushButton* ButtonOf(Button button) const { return buttons_.at(button); }

  signals:
    // A search's answer came back, whether it was taken or, answering an
    // old or stopped question, dropped.
    void answerArrived(bool taken);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    FindKind Kind() const;
    FindQuestion Question() const;
    void KindChanged();
    void Take(const FindOutcome& outcome);
    bool StopSearch();
    void ClearFind();
    void PollProgress();
    // Shows the page in the grid and marks it; false when that failed.
    bool ShowPage(std::int32_t page, Gender gender);
    void ShowAddress(int index);

    void ShowMarks();
    void ShowStatus();
    void ShowAddresses();

    PageCommands& commands_;
    NameGrid& grid_;
    FindSession session_;
    FindWorker worker_;
    Gender askedGender_ = Gender::Male;  // the gender the standing question was asked in
    bool placed_ = false;                // put beside the main window once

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
