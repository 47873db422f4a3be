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
    // Each one after those it does not come before, so equal tab orders keep
    // the form's order: a form has a handful of controls, and a stable sort
    // would cost the web module 3 KB.
    std::vector<const ControlDesc*> children;
    for (const ControlDesc& c : form.controls) {
        if (c.parent != parent || c.tabOrder < 0) continue;
        const auto at = std::upper_bound(
            children.begin(), children.end(), c.tabOrder,
            [](int order, const ControlDesc* other) { return order < other->tabOrder; });
        children.insert(at, &c);
    }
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
