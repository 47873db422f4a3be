// SPDX-License-Identifier: MIT
// The one rule every store of the shortlist follows, the file on disk and
// the browser's storage alike: read what storage holds now, put the changes
// not yet stored on top, never write over a copy that did not read wholly
// (it is moved aside first), and write the result whole. Written once, as a
// plain function with no I/O: each store only reads, writes and moves aside
// as the plan says.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shortlist/shortlist.h"
#include "shortlist/shortlist_messages.h"

namespace ludrin {

// What storage holds now.
struct StoredShortlist {
    enum class State {
        Nothing,     // no list stored yet
        Text,        // `text`, to be read
        CannotRead,  // something is there, but its bytes could not be had
    };
    State state = State::Nothing;
    std::string_view text;

    static StoredShortlist None() { return {}; }
    static StoredShortlist Of(std::string_view text) { return {State::Text, text}; }
    static StoredShortlist Unreadable() { return {State::CannotRead, {}}; }
};

struct ShortlistSyncPlan {
    // What storage holds with the changes on top: what the user sees.
    Shortlist list;
    // Why the stored copy did not read wholly. When set, it must be moved
    // aside before anything is written, and is never written over.
    std::optional<ShortlistProblem> unreadable;
    // The entries taken in from an unreadable copy.
    std::size_t entriesRead = 0;
    // The text to store (after moving an unreadable copy aside); nothing
    // when storage already holds the list.
    std::optional<std::string> write;
    // A store whose moving aside takes the copy from its place keeps these
    // among its unsaved changes once it has moved it, ahead of the others:
    // the entries that read, so that a write that then fails loses none.
    std::vector<ShortlistChange> salvaged;

    bool moveAside() const { return unreadable.has_value(); }
};

// The plan for one round: `stored` as storage holds it now, `unsaved` the
// changes made here that storage does not hold yet, in the order made.
ShortlistSyncPlan PlanShortlistSync(const StoredShortlist& stored,
                                    std::span<const ShortlistChange> unsaved);

}  // namespace ludrin
