// SPDX-License-Identifier: MIT
#include "ui/qt/name_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "ui/core/copy_text.h"
#include "ui/core/hint_timing.h"
#include "ui/core/name_view.h"
#include "ui/qt/qt_text.h"

namespace ludrin::qt {

namespace {

// The item data a marked cell carries.
constexpr int kMarkedRole = Qt::UserRole + 1;

// A marked cell's tint: amber over the cell's background, clear on light and
// dark palettes alike, with the text's own colour still readable on it.
QColor MarkTint(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor amber(255, 184, 0);
    constexpr double kAmount = 0.38;
    auto mix = [](int a, int b) { return int(a + (b - a) * kAmount + 0.5); };
    return QColor(mix(base.red(), amber.red()), mix(base.green(), amber.green()),
                  mix(base.blue(), amber.blue()));
}

// Where a cell's text goes: 2 pixels in from its top-left corner.
QRect TextRect(const QRect& cell) {
    return cell.adjusted(2, 2, 0, 0);
}

// A reading too long for its cell ends in "…"; the hint holds it whole. A
// name in katakana is drawn as it always was, clipped by the cell.
QString Fitted(const QString& text, const QFont& font, int width, bool reading) {
    const QFontMetrics metrics(font);
    if (!reading || metrics.horizontalAdvance(text) <= width) return text;
    // Qt's eliding measures in fractions of a pixel and may end a pixel
    // past the width; narrower asks until the whole text is inside.
    QString cut;
    for (int room = width; room > 0; --room) {
        cut = metrics.elidedText(text, Qt::ElideRight, room);
        if (metrics.horizontalAdvance(cut) <= width) break;
    }
    return cut;
}

// Text 2 pixels in from the cell's top-left corner, clipped to the cell, and
// selected cells in selection colours whether or not the grid has focus. A
// marked cell is tinted, and for those who cannot tell the tint, its name is
// bold inside an outline in the text's colour.
class CellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const bool marked = index.data(kMarkedRole).toBool();
        const QPalette& palette = option.palette;
        painter->save();
        painter->setClipRect(option.rect);
        if (selected) {
            painter->fillRect(option.rect, palette.brush(QPalette::Active, QPalette::Highlight));
        } else if (marked) {
            painter->fillRect(option.rect, MarkTint(palette));
        } else {
            painter->fillRect(option.rect, palette.brush(QPalette::Active, QPalette::Base));
        }
        const QColor text =
            palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
        QFont font = option.font;
        if (marked) {
            font.setBold(true);
            painter->setPen(QPen(text, 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        }
        painter->setPen(text);
        painter->setFont(font);
        const QRect textRect = TextRect(option.rect);
        const auto* grid = qobject_cast<const NameGrid*>(option.widget);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          Fitted(index.data(Qt::DisplayRole).toString(), font, textRect.width(),
                                 grid != nullptr && grid->ReadingsShown()));
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = palette.color(QPalette::Active, QPalette::Highlight);
            const QWidget* widget = option.widget;
            QStyle* style = widget ? widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        painter->restore();
    }
};

}  // namespace

NameGrid::NameGrid(int columns, int rows, int columnPitch, int rowPitch, QWidget* parent)
    : QTableWidget(parent) {
    // The headers go before the cells come: a visible header measures its
    // sections in a bold font, which costs a font load for nothing.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->hide();
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    // A Qt section includes its grid line, so the sizes given are the pitch:
    // a cell and the line after it.
    horizontalHeader()->setDefaultSectionSize(columnPitch);
    verticalHeader()->setDefaultSectionSize(rowPitch);
    setColumnCount(columns);
    setRowCount(rows);

    setEditTriggers(NoEditTriggers);
    setSelectionMode(ContiguousSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(false);  // or Tab would never leave the grid
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setItemDelegate(new CellDelegate(this));

    // Every cell exists from the start, so all of them can be read, by
    // screen readers too, before the first page is shown.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            setItem(row, column, item);
        }
    }
    setCurrentCell(0, 0);
    cells_.resize(std::size_t(columns * rows));
}

void NameGrid::SetCell(int column, int row, const NameCell& cell) {
    cells_.at(std::size_t(row * columnCount() + column)) = cell;
    ShowCell(column, row);
}

const NameCell& NameGrid::CellAt(int column, int row) const {
    return cells_.at(std::size_t(row * columnCount() + column));
}

QString NameGrid::Name(int column, int row) const {
    return ToQString(CellAt(column, row).name);
}

void NameGrid::ShowCell(int column, int row) {
    QTableWidgetItem* cell = item(row, column);
    const CellFace face = FaceOf(CellAt(column, row), readingsShown_);
    cell->setText(ToQString(face.text));
    if (cell->data(kMarkedRole).toBool()) UpdateAccessibleText(cell);
    // The hint as shown is the cell's description too, as in every front end.
    const QString hint = ToQString(face.hint);
    if (cell->data(Qt::AccessibleDescriptionRole).toString() != hint) {
        cell->setData(Qt::AccessibleDescriptionRole, hint);
    }
}

void NameGrid::SetReadingsShown(bool shown) {
    if (shown == readingsShown_) return;
    readingsShown_ = shown;
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) ShowCell(column, row);
    }
}

void NameGrid::SetMarked(int column, int row, bool marked) {
    QTableWidgetItem* cell = item(row, column);
    if (cell->data(kMarkedRole).toBool() == marked) {
        if (marked) UpdateAccessibleText(cell);
        return;
    }
    cell->setData(kMarkedRole, marked);
    UpdateAccessibleText(cell);
}

bool NameGrid::IsMarked(int column, int row) const {
    return item(row, column)->data(kMarkedRole).toBool();
}

void NameGrid::UpdateAccessibleText(QTableWidgetItem* item) {
    // Unmarked, the item's own text is what it says.
    const bool marked = item->data(kMarkedRole).toBool();
    const NameCell& cell = CellAt(item->column(), item->row());
    const QVariant text = marked && !cell.name.empty()
                              ? QVariant(ToQString(SpeechOf(cell, readingsShown_, true).name))
                              : QVariant();
    if (item->data(Qt::AccessibleTextRole) != text) item->setData(Qt::AccessibleTextRole, text);
}

QString NameGrid::DrawnText(int column, int row) const {
    const QTableWidgetItem* cell = item(row, column);
    QFont drawn = font();
    drawn.setBold(cell->data(kMarkedRole).toBool());
    return Fitted(cell->text(), drawn, TextRect(visualItemRect(cell)).width(), readingsShown_);
}

QString NameGrid::Hint(int column, int row) const {
    return ToQString(FaceOf(CellAt(column, row), readingsShown_).hint);
}

bool NameGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // Qt's own item tooltip stays up for a time that grows with its
        // text; a cell's hint keeps the window's timing like every other.
        const auto* help = static_cast<QHelpEvent*>(event);
        const QTableWidgetItem* cell = itemAt(help->pos());
        const QString hint = cell != nullptr ? Hint(cell->column(), cell->row()) : QString();
        if (hint.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), hint, viewport(), visualItemRect(cell),
                               kToolTipShowMs);
            emit hintShown(hint, kToolTipShowMs);
        }
        return true;
    }
    return QTableWidget::viewportEvent(event);
}

QString NameGrid::SelectedText() const {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) return {};
    // Contiguous selection: there is only ever one range.
    const QTableWidgetSelectionRange& range = ranges.front();
    return ToQString(SelectionText(
        {range.leftColumn(), range.topRow(), range.rightColumn(), range.bottomRow()},
        [this](int column, int row) { return ToU16(item(row, column)->text()); }, u"\n"));
}

void NameGrid::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        // Qt's own copy takes only the current cell.
        QGuiApplication::clipboard()->setText(SelectedText());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags NameGrid::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
    // Ctrl+click toggles or extends in Qt; here it selects the one cell, as a
    // plain click does. Shift+click still extends the range.
    if (event != nullptr &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
         event->type() == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (mouse->modifiers().testFlag(Qt::ControlModifier)) {
            const QMouseEvent plain(mouse->type(), mouse->position(), mouse->scenePosition(),
                                    mouse->globalPosition(), mouse->button(), mouse->buttons(),
                                    mouse->modifiers() & ~Qt::ControlModifier,
                                    mouse->pointingDevice());
            return QTableWidget::selectionCommand(index, &plain);
        }
    }
    return QTableWidget::selectionCommand(index, event);
}

}  // namespace ludrin::qt
