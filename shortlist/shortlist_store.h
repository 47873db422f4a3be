// SPDX-License-Identifier: MIT
// The shortlist on disk: one JSON file per user (docs/shortlist-format.md)
// that never loses anything.
//
// Every change is a value (ShortlistChange) applied, under an exclusive lock
// on "<file>.lock", to the file as it is on disk now, re-read, and then
// written back whole: a temporary file in the same folder, flushed to disk
// and renamed over the old one. So a program killed at any moment leaves the
// old file or the new one, and two programs at once keep each other's keeps,
// notes and removals.
//
// A file that cannot be read wholly is never written over: it is renamed
// aside with a timestamp, and the program goes on with the entries it could
// read. A change that cannot be written stays in memory, unsaved, and is
// tried again with the next change or the next Sync().
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "shortlist/disk_file.h"
#include "shortlist/shortlist.h"
#include "shortlist/shortlist_json.h"
#include "shortlist/shortlist_messages.h"

namespace ludrin {

struct ShortlistNotice {
    ShortlistProblem problem = ShortlistProblem::WriteFailed;
    std::filesystem::path file;     // the shortlist file
    std::filesystem::path movedTo;  // reading: where the file went; empty when it stayed
    std::size_t entriesRead = 0;    // reading: the entries taken in from the file
    std::error_code error;          // the system's error, when there was one
    std::string message;            // one line for the user, in Japanese, UTF-8
};

struct ShortlistOutcome {
    std::optional<ShortlistNotice> unreadable;  // the file on disk was not read wholly
    std::optional<ShortlistNotice> unsaved;     // changes in memory are not on disk

    bool ok() const { return !unreadable && !unsaved; }
};

struct ShortlistStoreOptions {
    // Called before each step; an error it returns is taken as that step's
    // failure. Tests only.
    WriteFault fault;
    // How long to wait for another program's lock before giving up (Busy).
    std::chrono::milliseconds lockWait{10000};
    // The time in the names of files renamed aside; the clock when unset.
    std::function<KeptTime()> now;
};

class ShortlistStore {
  public:
    explicit ShortlistStore(std::filesystem::path file, ShortlistStoreOptions options = {});

    const std::filesystem::path& Path() const { return file_; }

    // What the file held when it was last read, with the unsaved changes on
    // top: what the user should see.
    const Shortlist& List() const { return list_; }
    // Changes made here that are not on disk yet.
    std::size_t UnsavedChanges() const { return unsaved_.size(); }

    // Reads the file afresh and writes any unsaved changes: at start-up, to
    // see other programs' changes, and to try saving again.
    ShortlistOutcome Sync();
    ShortlistOutcome Load() { return Sync(); }

    // Applies the change in memory at once, then saves it with any earlier
    // unsaved ones (as Sync).
    ShortlistOutcome Apply(ShortlistChange change);
    // One user action's changes, in order, saved in one round: the file is
    // read, checked and written once however many names the action touched.
    ShortlistOutcome Apply(std::vector<ShortlistChange> changes);

  private:
    std::filesystem::path file_;
    ShortlistStoreOptions options_;
    Shortlist list_;
    std::vector<ShortlistChange> unsaved_;
};

}  // namespace ludrin
