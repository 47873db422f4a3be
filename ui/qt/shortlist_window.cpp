// SPDX-License-Identifier: MIT
#include "ui/qt/shortlist_window.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "shortlist/shortlist_file.h"
#include "ui/core/form_description.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_text.h"

namespace ludrin::qt {

namespace {

// Makes one entry of the dialog's format list: the title, then the suffix as a pattern, so the
// suffix "csv" ends the entry with " (*.csv)". Export finds the chosen format by comparing whole
// entries, so they must all be built here.
QString FilterOf(const ExportChoice& choice) {
    return ToQString(choice.title) + QStringLiteral(" (*.") + ToQString(choice.suffix) +
           QLatin1Char(')');
}

// The table's columns stand in the order of kShortlistColumns, so a column's place in that array
// is its index in the table. A column not found there gives 0.
int ColumnOf(ShortlistColumn column) {
    for (int i = 0; i < int(std::size(kShortlistColumns)); ++i) {
        if (kShortlistColumns[i].column == column) return i;
    }
    return 0;
}

void ShowWarning(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

// No message means there is nothing to tell, and no box opens. Otherwise this returns only when
// the user has closed the box.
void ShowShortlistMessage(QWidget* parent, const std::optional<std::u16string>& message) {
    if (message) ShowWarning(parent, ToQString(*message));
}

// Qt::Window gives it a frame of its own although it has a parent, which still owns and deletes
// it. The table starts with no rows; they come from showEvent.
ShortlistWindow::ShortlistWindow(ShortlistPresenter& presenter, OpenPage openPage, QWidget* parent)
    : QWidget(parent, Qt::Window), presenter_(presenter), openPage_(std::move(openPage)) {
    setObjectName(QStringLiteral("ShortlistWindow"));
    setWindowTitle(ToQString(kShortlistTitle));
    setFont(FormFont(kMainForm));
    resize(600, 320);

    table_ = new QTableWidget(0, int(std::size(kShortlistColumns)), this);
    table_->setObjectName(QStringLiteral("ShortlistTable"));
    table_->setAccessibleName(ToQString(kShortlistTitle));
    QStringList titles;
    for (const ShortlistColumnDesc& c : kShortlistColumns) titles << ToQString(c.title);
    table_->setHorizontalHeaderLabels(titles);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // These only say what starts an edit. Which cells accept one is decided by the item flags that
    // Refresh sets.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Otherwise Tab would step from cell to cell and not reach the buttons.
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The note takes the width the other columns leave. This must follow the call above, which
    // sets the mode of every column.
    header->setSectionResizeMode(ColumnOf(ShortlistColumn::Note), QHeaderView::Stretch);
    connect(table_, &QTableWidget::itemChanged, this, &ShortlistWindow::ItemChanged);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &ShortlistWindow::UpdateButtons);

    auto* buttons = new QHBoxLayout;
    for (const ShortlistActionDesc& desc : kShortlistActions) {
        auto* button = new QPushButton(ToQString(desc.text), this);
        button->setAutoDefault(true);  // Enter clicks it, as in the main window
        // The action is copied into the handler, which runs long after the loop variable is gone.
        connect(button, &QPushButton::clicked, this, [this, a = desc.action] { Run(a); });
        buttons->addWidget(button);
        buttons_[desc.action] = button;
    }
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    // Comes after the loop that fills buttons_, because UpdateButtons looks its buttons up with
    // at(), which throws for a missing one.
    UpdateButtons();
}

// Showing the window reads the list anew, so a caller needs Reload only when the window is already
// visible.
void ShortlistWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Reload();
}

void ShortlistWindow::Reload() {
    // Rows first, so the list is there behind the box that tells what went wrong.
    const std::optional<std::u16string> message = presenter_.Load();
    Refresh();
    ShowShortlistMessage(this, message);
}

// Brings the table in line with the presenter without calling Load. Items already there are reused
// and surplus rows dropped: going from 5 entries to 3 removes rows 3 and 4 and rewrites rows 0 to
// 2.
void ShortlistWindow::Refresh() {
    // Without this, each setText or setCheckState that changes an item would reach ItemChanged,
    // which writes to the presenter and calls Refresh again. It also silences
    // itemSelectionChanged, hence the UpdateButtons call at the end.
    const QSignalBlocker quiet(table_);  // filling the table is no change of the user's
    const int rows = int(presenter_.RowCount());
    table_->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const ShortlistEntry& entry = presenter_.Entry(std::size_t(row));
        for (int column = 0; column < table_->columnCount(); ++column) {
            const ShortlistColumnDesc& desc = kShortlistColumns[column];
            QTableWidgetItem* item = table_->item(row, column);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                table_->setItem(row, column, item);
            }
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            const QString text = ToQString(presenter_.Text(std::size_t(row), desc.column));
            if (desc.column == ShortlistColumn::Used) {
                // A check box, read out as the mark it stands for.
                flags |= Qt::ItemIsUserCheckable;
                item->setCheckState(entry.used ? Qt::Checked : Qt::Unchecked);
                // The cell shows only the box, so its text is given to screen readers alone.
                item->setData(Qt::AccessibleTextRole, text);
            } else {
                if (desc.editable) flags |= Qt::ItemIsEditable;
                item->setText(text);
            }
            item->setFlags(flags);
        }
    }
    UpdateButtons();
}

// Removing and opening need a selection, and opening also a current row, which Qt tracks
// separately and reports as -1 when there is none. Exporting takes the whole list, so it needs
// only one entry.
void ShortlistWindow::UpdateButtons() {
    const bool selected = table_->selectionModel()->hasSelection();
    buttons_.at(ShortlistAction::Remove)->setEnabled(selected);
    buttons_.at(ShortlistAction::OpenPage)->setEnabled(selected && table_->currentRow() >= 0);
    buttons_.at(ShortlistAction::Export)->setEnabled(presenter_.RowCount() > 0);
}

// Passes the user's edit of a note or check box to the presenter. Other columns are ignored.
void ShortlistWindow::ItemChanged(QTableWidgetItem* item) {
    const auto row = std::size_t(item->row());
    // An item outside the table has row -1, which becomes a huge unsigned number and is turned
    // away here too.
    if (row >= presenter_.RowCount()) return;
    const ShortlistColumn column = kShortlistColumns[item->column()].column;
    std::optional<std::u16string> message;
    if (column == ShortlistColumn::Note) {
        message = presenter_.SetNote(row, ToU16(item->text()));
    } else if (column == ShortlistColumn::Used) {
        message = presenter_.SetUsed(row, item->checkState() == Qt::Checked);
    } else {
        return;
    }
    // The cell is rewritten from the presenter, so it shows the value really held, even when the
    // edit was not taken over.
    Refresh();
    ShowShortlistMessage(this, message);
}

void ShortlistWindow::Run(ShortlistAction action) {
    switch (action) {
        case ShortlistAction::Remove:
            RemoveSelected();
            break;
        case ShortlistAction::OpenPage:
            OpenCurrent();
            break;
        case ShortlistAction::Export:
            Export();
            break;
    }
}

void ShortlistWindow::RemoveSelected() {
    std::vector<std::size_t> rows;
    // One index for each fully selected row, in the selection's order, which need not be
    // ascending. All are gathered before the presenter changes, while table rows and entries still
    // match.
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
        rows.push_back(std::size_t(index.row()));
    }
    const std::optional<std::u16string> message = presenter_.RemoveRows(rows);
    Refresh();
    ShowShortlistMessage(this, message);
}

// Opens the current row only, even when several are selected.
void ShortlistWindow::OpenCurrent() {
    const int row = table_->currentRow();
    if (row < 0 || std::size_t(row) >= presenter_.RowCount()) return;
    const ShortlistEntry entry = presenter_.Entry(std::size_t(row));  // a copy: the list may change
    openPage_(entry);
}

// Asks for a file, settles the format, asks before replacing, then writes. Leaving at either
// question keeps the remembered folder and format as they were.
void ShortlistWindow::Export() {
    QFileDialog dialog(this, QStringLiteral("エクスポート"));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    // Qt's own dialog speaks the window's language once its labels are set,
    // and is the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked below, in Japanese
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("場所:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("形式:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存(&S)"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
    QStringList filters;
    for (const ExportChoice& choice : kExportChoices) filters << FilterOf(choice);
    dialog.setNameFilters(filters);
    // The filters are in the order of kExportChoices, so one index serves both.
    dialog.selectNameFilter(filters[exportChoice_]);
    dialog.setDefaultSuffix(ToQString(kExportChoices[exportChoice_].suffix));
    // The default suffix is added to a name typed without one, so it has to follow the chosen
    // format. The captured locals last through exec(), and an unknown filter, index -1, changes
    // nothing.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &filters](const QString& f) {
        const auto at = filters.indexOf(f);
        if (at >= 0) dialog.setDefaultSuffix(ToQString(kExportChoices[at].suffix));
    });
    dialog.setDirectory(exportFolder_.isEmpty() ? QDir::homePath() : exportFolder_);
    dialog.selectFile(ToQString(kShortlistTitle) + QLatin1Char('.') +
                      ToQString(kExportChoices[exportChoice_].suffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;

    const QString file = dialog.selectedFiles().front();
    // The format the name ends in, else the one chosen in the list.
    int choice = std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
    const QString suffix = QFileInfo(file).suffix();
    // A known suffix outweighs the chosen filter, in capitals too. Only the part after the last
    // dot counts: "a.b.txt" is compared as "txt". An unknown suffix leaves the filter's format and
    // the name alone.
    for (int i = 0; i < int(std::size(kExportChoices)); ++i) {
        if (suffix.compare(ToQString(kExportChoices[i].suffix), Qt::CaseInsensitive) == 0) {
            choice = i;
        }
    }
    if (QFileInfo::exists(file)) {
        QMessageBox ask(
            QMessageBox::Question, QGuiApplication::applicationDisplayName(),
            QStringLiteral("「%1」は既にあります。置き換えますか?").arg(QFileInfo(file).fileName()),
            QMessageBox::Yes | QMessageBox::No, this);
        // Enter must not replace a file by accident.
        ask.setDefaultButton(QMessageBox::No);
        ask.button(QMessageBox::Yes)->setText(QStringLiteral("置き換える(&Y)"));
        ask.button(QMessageBox::No)->setText(QStringLiteral("やめる(&N)"));
        if (ask.exec() != QMessageBox::Yes) return;
    }
    // Remembered before writing, so the next dialog starts here even if the write fails.
    exportFolder_ = QFileInfo(file).absolutePath();
    exportChoice_ = choice;
    ExportTo(file, kExportChoices[choice].format);
}

// Returns true once the file is written, and false after telling the user why not. The whole text
// is built in memory before the file is touched.
bool ShortlistWindow::ExportTo(const QString& file, ExportFormat format) {
    const std::string bytes = presenter_.ExportText(format, true);
    const std::error_code error =
        WriteFileAtomically(std::filesystem::path(file.toStdU16String()), bytes);
    if (!error) return true;
    // Both values go into one arg() call, so a "%2" within the file name is not taken for a
    // placeholder.
    ShowWarning(this,
                QStringLiteral("「%1」に書き出せませんでした。\n%2")
                    .arg(QDir::toNativeSeparators(file), QString::fromLocal8Bit(error.message())));
    return false;
}

}  // namespace ludrin::qt
