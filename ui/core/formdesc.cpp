/*
 * Lists one parent's tab stops in tab order, leaving out controls with a negative tabOrder; the
 * stable sort keeps equal orders in the form's order.
 */
#include "formdesc.h"

#include <algorithm>

namespace ludrin {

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

}  // namespace ludrin
