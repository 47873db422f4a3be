// SPDX-License-Identifier: MIT
#include "ui/core/form_description.h"

#include <algorithm>
#include <utility>

namespace ludrin {

// The first match in creation order wins. The pointer goes into the form's own controls, so it
// lives as long as they do; nullptr means no control has the name.
const ControlDesc* FormDesc::Find(std::string_view controlName) const {
    for (const ControlDesc& c : controls) {
        if (c.name == controlName) return &c;
    }
    return nullptr;
}

const ControlDesc* FormDesc::Find(Role role) const {
    for (const ControlDesc& c : controls) {
        if (c.role == role) return &c;
    }
    return nullptr;
}

std::vector<const ControlDesc*> TabStops(const FormDesc& form, std::string_view parent) {
    // Each one moved back past those of a greater tab order only, so equal
    // tab orders keep the form's order: a form has a handful of controls,
    // and a stable sort would cost the web module 3 KB, a vector's insert
    // nearly one.
    std::vector<const ControlDesc*> children;
    for (const ControlDesc& c : form.controls) {
        if (c.parent != parent || c.tabOrder < 0) continue;
        children.push_back(&c);
        // With tab orders 2, 0, 2 the second control swaps past the first, while the third stops
        // behind the equal 2, which gives 0, 2, 2.
        for (std::size_t i = children.size() - 1; i > 0 && children[i - 1]->tabOrder > c.tabOrder;
             --i) {
            std::swap(children[i - 1], children[i]);
        }
    }
    return children;
}

std::vector<const ControlDesc*> TabChain(const FormDesc& form) {
    std::vector<const ControlDesc*> chain;
    // Groups are opened one level deep: a group box inside another is listed as itself. A group
    // box with a negative tab order is not in this list, so its children are left out of the chain
    // too.
    for (const ControlDesc* c : TabStops(form, "")) {
        if (c->kind == ControlKind::GroupBox) {
            for (const ControlDesc* child : TabStops(form, c->name)) chain.push_back(child);
        } else {
            chain.push_back(c);
        }
    }
    return chain;
}

std::vector<ControlBox> LayOutRadioRow(std::span<const ControlBox> row, std::span<const int> needed,
                                       int gap) {
    std::vector<ControlBox> boxes(row.begin(), row.end());
    bool fits = true;
    // `needed` is read at every index of `row`, so it must hold at least as many entries.
    for (std::size_t k = 0; k < row.size(); ++k) fits = fits && needed[k] <= row[k].width;
    if (fits || row.empty()) return boxes;
    int left = row.front().left;
    for (std::size_t k = 0; k < row.size(); ++k) {
        boxes[k].left = left;
        boxes[k].width = needed[k];
        // Each left edge follows from the needed widths before it: from left 8, needed widths 60
        // and 40 and a gap of 10 put the second radio at 78. A negative gap counts as none, so the
        // radios never overlap.
        left += needed[k] + std::max(gap, 0);
    }
    return boxes;
}

std::vector<ControlBox> LayOut(const FormDesc& form,
                               const std::function<int(const ControlDesc&)>& needed) {
    std::vector<ControlBox> boxes;
    // Boxes keep the index of their control, which lets the rows below be written back by
    // position.
    for (const ControlDesc& c : form.controls) boxes.push_back({c.left, c.top, c.width, c.height});
    // Any control may turn out to be a parent; those without radios are skipped. Radios directly
    // on the form have an empty parent, match no named control and stay where they were designed.
    for (const ControlDesc& group : form.controls) {
        std::vector<std::size_t> radios;  // in the form's order, left to right
        for (std::size_t i = 0; i < form.controls.size(); ++i) {
            const ControlDesc& c = form.controls[i];
            if (c.kind == ControlKind::Radio && c.parent == group.name) radios.push_back(i);
        }
        if (radios.empty()) continue;
        std::vector<ControlBox> row;
        std::vector<int> widths;
        // Stays at -1 for a single radio, which LayOutRadioRow() treats as no gap.
        int gap = -1;  // the form's narrowest between them
        for (std::size_t k = 0; k < radios.size(); ++k) {
            const ControlDesc& c = form.controls[radios[k]];
            row.push_back(boxes[radios[k]]);
            widths.push_back(needed(c));
            if (k > 0) {
                const ControlDesc& before = form.controls[radios[k - 1]];
                // Measured on the designed positions, not on needed widths: a radio at 8 that is
                // 50 wide, followed by one at 68, gives 10.
                const int between = c.left - (before.left + before.width);
                gap = gap < 0 ? between : std::min(gap, between);
            }
        }
        const std::vector<ControlBox> laidOut = LayOutRadioRow(row, widths, gap);
        for (std::size_t k = 0; k < radios.size(); ++k) boxes[radios[k]] = laidOut[k];
    }
    return boxes;
}

}  // namespace ludrin
