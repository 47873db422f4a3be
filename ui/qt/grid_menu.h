// SPDX-License-Identifier: MIT
// The name grid's actions on Qt: the context menu (right click, the Menu key,
// Shift+F10) and the same actions on their keys while the grid has focus.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <map>
#include <optional>

#include "ui/core/copy_text.h"
#include "ui/core/grid_actions.h"

class QAction;
class QMenu;

namespace ludrin::qt {

class NameGrid;

class GridMenu : public QObject {
    Q_OBJECT
  public:
    using Handler = std::function<void(GridAction)>;
    using IsEnabled = std::function<bool(GridAction)>;

    // Gives `grid` the actions of kGridActions. Copying and selecting are
    // done here; every other action goes to `handler`, and only while
    // `enabled` says it can run. A checkable action's check mark follows the
    // grid's view (SetChecked); its handler decides what a trigger changes.
    GridMenu(NameGrid* grid, Handler handler, IsEnabled enabled);

    QAction* Action(GridAction action) const { return actions_.at(action); }
    // The menu, once it has been opened.
    QMenu* Menu() const { return menu_; }

    // The selected cells, if any.
    std::optional<CellRange> Selection() const;
    // The selection as a copy gives it.
    QString SelectionText(bool withReading) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Trigger(GridAction action);
    // Opens the menu at `global`, or from the keyboard at the current cell.
    void Popup(std::optional<QPoint> global);

    NameGrid* grid_;
    Handler handler_;
    IsEnabled enabled_;
    std::map<GridAction, QAction*> actions_;
    QMenu* menu_ = nullptr;
};

}  // namespace ludrin::qt
