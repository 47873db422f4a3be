// SPDX-License-Identifier: MIT
// The name grid: a fixed grid of name cells that can be selected and copied but
// not edited.
#pragma once

#include <QString>
#include <QTableWidget>
#include <vector>

#include "ui/core/name_view.h"

namespace ludrin::qt {

class NameGrid : public QTableWidget {
    Q_OBJECT
  public:
    // Cells `columnPitch` x `rowPitch` pixels apart: a cell and its grid line.
    NameGrid(int columns, int rows, int columnPitch, int rowPitch, QWidget* parent = nullptr);

    // A cell as its page gives it; the cell shows its name in katakana or
    // its reading, with the hint to match (FaceOf).
    void SetCell(int column, int row, const NameCell& cell);
    // The cell's name in katakana.
    QString Name(int column, int row) const;
    // The tooltip the cell shows; empty for none.
    QString Hint(int column, int row) const;
    // The text as the cell draws it: whole, or cut short with "…" where it
    // is wider than the cell (the hint holds it whole).
    QString DrawnText(int column, int row) const;

    // Whether the cells show the names' readings instead of their katakana
    // (FaceOf): the text, the hint and what a copy gives follow.
    void SetReadingsShown(bool shown);
    bool ReadingsShown() const { return readingsShown_; }

    // A cell that matches the find: drawn tinted, bold and outlined, and
    // read out with "一致" after its name.
    void SetMarked(int column, int row, bool marked);
    bool IsMarked(int column, int row) const;

    // The selected cells as spreadsheets copy them, as they are shown: tabs
    // between columns, newlines between rows.
    QString SelectedText() const;

    // A grid of names has nothing to search for by typing.
    void keyboardSearch(const QString&) override {}

  signals:
    // A cell's hint shown, and for how long it stays up (the window's hint
    // timing, not Qt's, which grows with the text).
    void hintShown(const QString& hint, int msecs);

  protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;

  private:
    void UpdateAccessibleText(QTableWidgetItem* item);
    void ShowCell(int column, int row);
    const NameCell& CellAt(int column, int row) const;

    // Beside the items, not in them: an item's tooltip is model data, and
    // setting it would tell every view of a change 32 times a page.
    std::vector<NameCell> cells_;  // row by row
    bool readingsShown_ = false;
};

}  // namespace ludrin::qt
