// SPDX-License-Identifier: MIT
#include "ui/qt/grid_menu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "ui/qt/key_press.h"
#include "ui/qt/name_grid.h"
#include "ui/qt/qt_text.h"

namespace ludrin::qt {

namespace {

QKeySequence KeyOf(const ActionKey& key) {
    QKeyCombination combination(Qt::ControlModifier, Qt::Key(Qt::Key_A + (key.letter - 'A')));
    if (key.shift)
        combination = QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, combination.key());
    return QKeySequence(combination);
}

}  // namespace

GridMenu::GridMenu(NameGrid* grid, Handler handler, IsEnabled enabled)
    : QObject(grid), grid_(grid), handler_(std::move(handler)), enabled_(std::move(enabled)) {
    for (const GridActionDesc& desc : kGridActions) {
        auto* action = new QAction(ToQString(desc.text), grid);
        action->setShortcut(KeyOf(desc.key));
        // The keys belong to the grid: Ctrl+C in the page box copies its text.
        // Ctrl+F opens the find panel from anywhere in the window.
        action->setShortcutContext(desc.action == GridAction::Find ? Qt::WindowShortcut
                                                                   : Qt::WidgetShortcut);
        if (desc.checkable) {
            action->setCheckable(true);
            // Qt flips the mark on a trigger; the handler sets it from what
            // the grid then shows.
            action->setChecked(grid->ReadingsShown());
        }
        connect(action, &QAction::triggered, this, [this, a = desc.action] { Trigger(a); });
        grid->addAction(action);
        actions_[desc.action] = action;
    }
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
}

std::optional<CellRange> GridMenu::Selection() const {
    const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
    if (ranges.isEmpty()) return std::nullopt;
    // Contiguous selection: there is only ever one range.
    const QTableWidgetSelectionRange& r = ranges.front();
    return CellRange{r.leftColumn(), r.topRow(), r.rightColumn(), r.bottomRow()};
}

QString GridMenu::SelectionText(bool withReading) const {
    const std::optional<CellRange> range = Selection();
    if (!range) return {};
    return ToQString(CopyText(
        *range, [this](int column, int row) { return ToU16(grid_->Name(column, row)); }, u"\n",
        withReading, grid_->ReadingsShown()));
}

void GridMenu::Trigger(GridAction action) {
    if (!enabled_(action)) return;
    switch (action) {
        case GridAction::Copy:
        case GridAction::CopyWithReading:
            QGuiApplication::clipboard()->setText(
                SelectionText(action == GridAction::CopyWithReading));
            break;
        case GridAction::SelectAll:
            grid_->selectAll();
            break;
        default:
            handler_(action);
            break;
    }
}

void GridMenu::Popup(std::optional<QPoint> global) {
    if (menu_ == nullptr) {
        // Built on first use, so the window starts no slower for it.
        menu_ = new QMenu(grid_);
        menu_->setObjectName(QStringLiteral("gridMenu"));
        menu_->setAccessibleName(ToQString(kGridMenuName));
        for (const GridActionDesc& desc : kGridActions) menu_->addAction(actions_.at(desc.action));
        // Greyed out in the menu only: a key pressed later asks again.
        connect(menu_, &QMenu::aboutToHide, this, [this] {
            for (const auto& [action, qaction] : actions_) qaction->setEnabled(true);
        });
    }
    for (const auto& [action, qaction] : actions_) qaction->setEnabled(enabled_(action));
    if (!global) {
        const QRect cell = grid_->visualRect(grid_->currentIndex());
        const QPoint at = cell.isValid() ? cell.center() : QPoint(0, 0);
        global = grid_->viewport()->mapToGlobal(at);
    }
    menu_->popup(*global);
}

bool GridMenu::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ContextMenu: {
            const auto* menu = static_cast<QContextMenuEvent*>(event);
            if (menu->reason() == QContextMenuEvent::Mouse) {
                Popup(menu->globalPos());
            } else {
                Popup(std::nullopt);
            }
            return true;
        }
        case QEvent::KeyPress: {
            if (watched != grid_) break;
            // Qt turns only the Menu key into a context menu, and only when
            // the key comes from the window system; the shared rule also
            // knows Shift+F10. The actions' letters are their shortcuts.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (GridKeyOf(KeyPressOf(key)).kind == GridKeyCommand::Kind::Menu) {
                Popup(std::nullopt);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ludrin::qt
