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
#include <vector>

#include "ui/core/form_description.h"
#include "ui/qt/main_window.h"
#include "ui/qt/panel_layout.h"
#include "ui/qt/qt_text.h"

namespace ludrin::qt {

namespace {

// Draws the shortlist as a table with buttons and hands the user's edits and clicks to commands_,
// which holds the window as its view. Refresh fills the table from presenter_, one table row per
// presenter row in the same order, so a row number means the same on both sides. Edits travel the
// other way: the table's itemChanged signal reaches ItemChanged, which passes notes and used marks
// on. Refresh blocks the table's signals while it fills, or its own writes would come back as
// edits. Selection changes and refills both end in UpdateButtons.
int ColumnOf(ShortlistColumn column) {
    for (int i = 0; i < int(std::size(kShortlistColumns)); ++i) {
        if (kShortlistColumns[i].column == column) return i;
    }
    return 0;
}

void ShowWarningBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

void ShowShortlistMessage(QWidget* parent, const std::optional<std::u16string>& message) {
    if (message) ShowWarningBox(parent, ToQString(*message));
}

ShortlistWindow::ShortlistWindow(ShortlistPresenter& presenter, OpenPage openPage, QWidget* parent)
    : QWidget(parent, Qt::Window),
      presenter_(presenter),
      commands_(presenter, *this, std::move(openPage)) {
    setObjectName(QStringLiteral("shortlistWindow"));
    setWindowTitle(ToQString(kShortlistWindow.caption));
    setFont(FormFont(kMainForm));
    resize(kShortlistWindow.clientWidth, kShortlistWindow.clientHeight);

    // commands_ already holds this window as its view, and SelectedRows reads table_, so the table
    // has to exist before UpdateButtons first asks commands_ anything.
    table_ = new QTableWidget(0, int(std::size(kShortlistColumns)), this);
    table_->setObjectName(QStringLiteral("shortlistTable"));
    table_->setAccessibleName(ToQString(kShortlistTitle));
    QStringList titles;
    for (const ShortlistColumnDesc& c : kShortlistColumns) titles << ToQString(c.title);
    table_->setHorizontalHeaderLabels(titles);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Tab leaves the table for the next control instead of stepping through the cells.
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call above, which sets the mode of all columns at once; Note then takes the
    // width the others leave.
    header->setSectionResizeMode(ColumnOf(ShortlistColumn::Note), QHeaderView::Stretch);
    connect(table_, &QTableWidget::itemChanged, this, &ShortlistWindow::ItemChanged);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &ShortlistWindow::UpdateButtons);

    // The table and the buttons as the window's description has them.
    std::vector<QWidget*> widgets;
    for (const PanelControlDesc& c : kShortlistWindow.controls) {
        if (c.kind == PanelControlKind::Table) {
            widgets.push_back(table_);
            continue;
        }
        auto* button = new QPushButton(ToQString(c.text), this);
        button->setAutoDefault(true);  // Enter clicks it, as in the main window
        // A control of a kind other than Table has to carry a shortlistAction: it is dereferenced
        // here and is the button's key in buttons_.
        connect(button, &QPushButton::clicked, this,
                [this, a = *c.shortlistAction] { commands_.Run(a); });
        buttons_[*c.shortlistAction] = button;
        widgets.push_back(button);
    }
    // widgets runs parallel to kShortlistWindow.controls, one widget per control in the same
    // order, which is why the loop pushes the table at its place among the buttons.
    BuildLayout(this, kShortlistWindow, widgets);
    UpdateButtons();
}

// The list is read again at each show event, so a window that was hidden does not come back with
// old rows.
void ShortlistWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Reload();
}

void ShortlistWindow::Reload() {
    commands_.Reload();
}

void ShortlistWindow::Refresh() {
    const QSignalBlocker quiet(table_);  // filling the table is no change of the user's
    const int rows = int(presenter_.RowCount());
    // Shrinking the count deletes the surplus rows with their items; growing it adds rows without
    // items, which the loop below creates.
    table_->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const ShortlistEntry& entry = presenter_.Entry(std::size_t(row));
        for (int column = 0; column < table_->columnCount(); ++column) {
            const ShortlistColumnDesc& desc = kShortlistColumns[column];
            QTableWidgetItem* item = table_->item(row, column);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                // The table owns the item from here on, and later refreshes write into the same
                // one.
                table_->setItem(row, column, item);
            }
            // Built up from nothing and set in place of the item's own flags, since a new
            // QTableWidgetItem is editable by default.
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            const QString text = ToQString(presenter_.Text(std::size_t(row), desc.column));
            if (desc.column == ShortlistColumn::Used) {
                // A check box, read out as the mark it stands for.
                flags |= Qt::ItemIsUserCheckable;
                item->setCheckState(entry.used ? Qt::Checked : Qt::Unchecked);
                item->setData(Qt::AccessibleTextRole, text);
            } else {
                if (desc.editable) flags |= Qt::ItemIsEditable;
                item->setText(text);
            }
            item->setFlags(flags);
        }
    }
    // The blocker also holds back itemSelectionChanged, so when selected rows vanish the buttons
    // learn of it only through this call.
    UpdateButtons();
}

void ShortlistWindow::UpdateButtons() {
    for (const auto& [action, button] : buttons_) button->setEnabled(commands_.CanRun(action));
}

// The item's place tells what was edited: its row is the presenter's row, its column an index into
// kShortlistColumns, as in Refresh. A change in a column other than Note or Used is dropped.
void ShortlistWindow::ItemChanged(QTableWidgetItem* item) {
    const auto row = std::size_t(item->row());
    switch (kShortlistColumns[item->column()].column) {
        case ShortlistColumn::Note:
            commands_.SetNote(row, ToU16(item->text()));
            break;
        case ShortlistColumn::Used:
            commands_.SetUsed(row, item->checkState() == Qt::Checked);
            break;
        default:
            break;
    }
}

std::vector<std::size_t> ShortlistWindow::SelectedRows() const {
    std::vector<std::size_t> rows;
    // Gives one index for each row whose cells are all selected, in no promised order.
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
        rows.push_back(std::size_t(index.row()));
    }
    return rows;
}

void ShortlistWindow::ClearSelection() {
    table_->clearSelection();
}

void ShortlistWindow::ShowWarning(std::u16string_view text) {
    ShowWarningBox(this, ToQString(text));
}

std::u16string ShortlistWindow::SystemMessage(const std::error_code& error) const {
    // The message is narrow text in the system's encoding, which need not be UTF-8.
    return ToU16(QString::fromLocal8Bit(error.message()));
}

// lastChoice indexes both kExportChoices and filters, which hold the same formats in the same
// order, so it must be valid there. Cancelling, or declining to replace a file, returns nothing
// and leaves exportFolder_ as it was.
std::optional<ExportTarget> ShortlistWindow::ChooseExportFile(int lastChoice) {
    QFileDialog dialog(this, ToQString(kExportTitle));
    dialog.setObjectName(QStringLiteral("exportDialog"));
    // Qt's own dialog speaks the window's language once its labels are set,
    // and is the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked below, in the window's language
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::LookIn, ToQString(Translate(N_(u"場所:"))));
    dialog.setLabelText(QFileDialog::FileName, ToQString(Translate(N_(u"ファイル名:"))));
    dialog.setLabelText(QFileDialog::FileType, ToQString(Translate(N_(u"形式:"))));
    dialog.setLabelText(QFileDialog::Accept, ToQString(Translate(N_(u"保存(&S)"))));
    dialog.setLabelText(QFileDialog::Reject, ToQString(Translate(N_(u"キャンセル"))));
    QStringList filters;
    for (const ExportChoice& choice : kExportChoices)
        filters << ToQString(ExportFilterText(choice));
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters[lastChoice]);
    // Set by hand for the starting filter, as the connection below is made later and reports only
    // further choices. With the suffix following the filter, a name typed without one gets that of
    // the chosen format.
    dialog.setDefaultSuffix(ToQString(kExportChoices[lastChoice].suffix));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &filters](const QString& f) {
        const auto at = filters.indexOf(f);
        if (at >= 0) dialog.setDefaultSuffix(ToQString(kExportChoices[at].suffix));
    });
    dialog.setDirectory(exportFolder_.isEmpty() ? QDir::homePath() : exportFolder_);
    dialog.selectFile(ToQString(ExportFileName(kExportChoices[lastChoice])));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }

    const QString file = dialog.selectedFiles().front();
    // The path already has the default suffix added, so the question is about the file that would
    // really be written.
    if (QFileInfo::exists(file)) {
        QMessageBox ask(
            QMessageBox::Question, QGuiApplication::applicationDisplayName(),
            ToQString(FormatText(Translate(N_(u"「%1」は既にあります。置き換えますか?")),
                                 {ToU16(QFileInfo(file).fileName())})),
            QMessageBox::Yes | QMessageBox::No, this);
        // Enter alone must not replace a file.
        ask.setDefaultButton(QMessageBox::No);
        ask.button(QMessageBox::Yes)->setText(ToQString(Translate(N_(u"置き換える(&Y)"))));
        ask.button(QMessageBox::No)->setText(ToQString(Translate(N_(u"やめる(&N)"))));
        if (ask.exec() != QMessageBox::Yes) return std::nullopt;
    }
    exportFolder_ = QFileInfo(file).absolutePath();
    // Going through UTF-16 keeps Japanese file names whole whatever the narrow encoding is.
    // indexOf gives -1 for a filter not in the list, which max turns into choice 0.
    return ExportTarget{std::filesystem::path(file.toStdU16String()),
                        std::max(0, int(filters.indexOf(dialog.selectedNameFilter())))};
}

// Goes straight to the command with a given path: no dialog opens, no replacement is asked about
// and exportFolder_ does not change.
bool ShortlistWindow::ExportTo(const QString& file, ExportFormat format) {
    return commands_.ExportTo(std::filesystem::path(file.toStdU16String()), format);
}

}  // namespace ludrin::qt
