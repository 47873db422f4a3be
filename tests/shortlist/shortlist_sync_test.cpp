// SPDX-License-Identifier: MIT
// The rule both stores follow, without any store: what storage holds now
// and the changes not yet stored give the list to show, whether to move the
// stored copy aside, and the text to write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shortlist/shortlist_json.h"
#include "shortlist/shortlist_sync.h"
#include "tests/support/shortlist_files.h"

namespace ludrin {
namespace {

using namespace testing_shortlist;

TEST(ShortlistSync, PlansEveryKindOfStorage) {
    const std::string twoEntries = ShortlistToJson(NumberedList(0, 2));
    // The same two entries with the file cut off after them.
    const std::string cut = twoEntries.substr(0, twoEntries.rfind('}', twoEntries.size() - 4) + 1);
    const std::vector<ShortlistChange> none;
    const std::vector<ShortlistChange> keepAndRemove = {KeepChange{NumberedEntry(2)},
                                                        RemoveChange{NumberedKey(0)}};
    struct Case {
        const char* what;
        StoredShortlist stored;
        const std::vector<ShortlistChange>& unsaved;
        Shortlist list;
        std::optional<ShortlistProblem> unreadable;
        std::size_t entriesRead;
        bool writes;
        std::size_t salvaged;
    };
    Shortlist oneAndTwo = NumberedList(1, 3);
    const Case cases[] = {
        {"nothing stored, nothing to store", StoredShortlist::None(), none, {}, {}, 0, false, 0},
        {"nothing stored, changes",
         StoredShortlist::None(),
         keepAndRemove,
         NumberedList(2, 3),
         {},
         0,
         true,
         0},
        {"a list, nothing to store",
         StoredShortlist::Of(twoEntries),
         none,
         NumberedList(0, 2),
         {},
         0,
         false,
         0},
        {"a list and changes on top",
         StoredShortlist::Of(twoEntries),
         keepAndRemove,
         oneAndTwo,
         {},
         0,
         true,
         0},
        {"a list cut short: moved aside, what read is written back", StoredShortlist::Of(cut), none,
         NumberedList(0, 2), ShortlistProblem::BrokenJson, 2, true, 2},
        {"a list cut short, and changes", StoredShortlist::Of(cut), keepAndRemove, oneAndTwo,
         ShortlistProblem::BrokenJson, 2, true, 2},
        {"bytes that could not be had", StoredShortlist::Unreadable(), keepAndRemove,
         NumberedList(2, 3), ShortlistProblem::CannotRead, 0, true, 0},
        {"not a shortlist",
         StoredShortlist::Of("[]"),
         none,
         {},
         ShortlistProblem::NotAShortlist,
         0,
         true,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShortlistSyncPlan plan = PlanShortlistSync(c.stored, c.unsaved);
        EXPECT_EQ(plan.list, c.list);
        EXPECT_EQ(plan.unreadable, c.unreadable);
        EXPECT_EQ(plan.moveAside(), c.unreadable.has_value());
        EXPECT_EQ(plan.entriesRead, c.entriesRead);
        ASSERT_EQ(plan.write.has_value(), c.writes);
        if (plan.write) {
            EXPECT_EQ(*plan.write, ShortlistToJson(c.list));
        }
        ASSERT_EQ(plan.salvaged.size(), c.salvaged);
        // What read, kept again in its order into an empty list, is the list
        // as read: a store that takes the copy away loses nothing of it.
        Shortlist again;
        for (const ShortlistChange& change : plan.salvaged) again.Apply(change);
        if (c.salvaged != 0) {
            EXPECT_EQ(again, NumberedList(0, 2));
        }
    }
}

}  // namespace
}  // namespace ludrin
