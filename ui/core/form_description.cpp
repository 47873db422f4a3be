// SPDX-License-Identifier: MIT
#include "ui/core/form_description.h"

#include <algorithm>

namespace ludrin {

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
    std::vector<const ControlDesc*> children;
    for (const ControlDesc& c : form.controls) {
        if (c.parent == parent && c.tabOrder >= 0) children.push_back(&c);
    }
    std::stable_sort(
        children.begin(), children.end(),
        [](const ControlDesc* a, const ControlDesc* b) { return a->tabOrder < b->tabOrder; });
    return children;
}

std::vector<const ControlDesc*> TabChain(const FormDesc& form) {
    std::vector<const ControlDesc*> chain;
    for (const ControlDesc* c : TabStops(form, "")) {
        if (c->kind == ControlKind::GroupBox) {
            for (const ControlDesc* child : TabStops(form, c->name)) chain.push_back(child);
        } else {
            chain.push_back(c);
        }
    }
    return chain;
}

}  // namespace ludrin
