// SPDX-License-Identifier: MIT
#include "shortlist/shortlist_sync.h"

#include "shortlist/shortlist_json.h"

namespace ludrin {

ShortlistSyncPlan PlanShortlistSync(const StoredShortlist& stored,
                                    std::span<const ShortlistChange> unsaved) {
    ShortlistSyncPlan plan;
    if (stored.state == StoredShortlist::State::CannotRead) {
        plan.unreadable = ShortlistProblem::CannotRead;
    } else if (stored.state == StoredShortlist::State::Text) {
        ShortlistRead read = ShortlistFromJson(stored.text);
        plan.list = std::move(read.list);
        plan.unreadable = read.problem;
    }
    // Must run before the unsaved changes are applied, so that the count and the salvaged entries
    // hold just what storage gave. For CannotRead the list is still empty here, so both stay at
    // zero.
    if (plan.unreadable) {
        plan.entriesRead = plan.list.size();
        plan.salvaged.reserve(plan.list.size());
        for (const ShortlistEntry& entry : plan.list.Entries()) {
            plan.salvaged.emplace_back(KeepChange{entry});
        }
    }
    for (const ShortlistChange& change : unsaved) plan.list.Apply(change);
    // An unreadable copy calls for a write even with no unsaved changes; a copy that read wholly,
    // with none, leaves write unset.
    if (plan.unreadable || !unsaved.empty()) plan.write = ShortlistToJson(plan.list);
    return plan;
}

}  // namespace ludrin
