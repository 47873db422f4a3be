// SPDX-License-Identifier: MIT
#include "ui/qt/panel_layout.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ludrin::qt {

// Turns the flat item list into nested Qt layouts in one pass. Each row, column or grid is kept
// under its own index, so later items find their parent there and join it: by row and column in a
// grid, in list order in a box.
void BuildLayout(QWidget* window, const PanelDesc& panel, const std::vector<QWidget*>& widgets) {
    using Kind = PanelLayoutItem::Kind;
    // Each item comes after its parent, which is a layout.
    std::vector<QLayout*> layouts(panel.layout.size(), nullptr);
    for (std::size_t i = 0; i < panel.layout.size(); ++i) {
        const PanelLayoutItem& item = panel.layout[i];
        QLayout* parent = item.parent >= 0 ? layouts[std::size_t(item.parent)] : nullptr;
        auto* grid = qobject_cast<QGridLayout*>(parent);
        auto* box = qobject_cast<QBoxLayout*>(parent);
        QLayout* layout = nullptr;
        switch (item.kind) {
            case Kind::Column:
                // Only a column without a parent is installed on the window, so the root item has
                // to be a column.
                layout = parent ? new QVBoxLayout : new QVBoxLayout(window);
                break;
            case Kind::Row:
                layout = new QHBoxLayout;
                break;
            case Kind::Grid:
                layout = new QGridLayout;
                break;
            case Kind::Control: {
                QWidget* widget = widgets[std::size_t(item.control)];
                if (grid) grid->addWidget(widget, item.row, item.column);
                if (box) box->addWidget(widget);
                break;
            }
            case Kind::Stretch:
                if (box) box->addStretch();
                break;
        }
        // Controls and stretches leave their slot null, so they cannot serve as a parent.
        if (layout == nullptr) continue;
        layouts[i] = layout;
        if (grid) grid->addLayout(layout, item.row, item.column);
        if (box) box->addLayout(layout);
    }
}

}  // namespace ludrin::qt
