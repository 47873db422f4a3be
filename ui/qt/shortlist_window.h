// SPDX-License-Identifier: MIT
// The shortlist window on Qt: one per program, beside the main window. The
// kept names in a table whose note is typed in place and whose "used" mark is
// a check box, with buttons to remove a name, show its page and export the
// list. The shortlist commands do the work; this only draws and listens.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/name_export.h"
#include "ui/core/shortlist_commands.h"
#include "ui/core/shortlist_presenter.h"

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace ludrin::qt {

// A presenter's message in a warning box over `parent`, the program's title
// as its caption; nothing when there is no message. Blocks until closed.
void ShowShortlistMessage(QWidget* parent, const std::optional<std::u16string>& message);

class ShortlistWindow : public QWidget, private ShortlistView {
    Q_OBJECT
  public:
    using OpenPage = ShortlistCommands::OpenPage;

    // `openPage` shows a kept name's page in the main window.
    ShortlistWindow(ShortlistPresenter& presenter, OpenPage openPage, QWidget* parent);

    // Reads the file again and shows it: another program may have changed it.
    void Reload();
    // Shows the rows as the presenter has them.
    void Refresh() override;

    // Writes the whole list to `file`; a failure is shown in a box. Tsv and
    // lines carry the readings, as the other formats always do.
    bool ExportTo(const QString& file, ExportFormat format);

    QTableWidget* Table() const { return table_; }
    QPushButton* Button(ShortlistAction action) const { return buttons_.at(action); }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ItemChanged(QTableWidgetItem* item);
    void UpdateButtons();

    // ShortlistView
    std::vector<std::size_t> SelectedRows() const override;
    void ClearSelection() override;
    std::optional<ExportTarget> ChooseExportFile(int lastChoice) override;
    std::u16string SystemMessage(const std::error_code& error) const override;
    void ShowWarning(std::u16string_view text) override;

    ShortlistPresenter& presenter_;
    ShortlistCommands commands_;
    QTableWidget* table_;
    std::map<ShortlistAction, QPushButton*> buttons_;
    QString exportFolder_;  // where the last export went
};

}  // namespace ludrin::qt
