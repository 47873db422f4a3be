// SPDX-License-Identifier: MIT
#include "shortlist/shortlist_store.h"

#include <iterator>
#include <utility>

#include "shortlist/shortlist_sync.h"

namespace ludrin {

namespace fs = std::filesystem;

ShortlistStore::ShortlistStore(fs::path file, ShortlistStoreOptions options)
    : file_(std::move(file)), options_(std::move(options)) {}

ShortlistOutcome ShortlistStore::Apply(ShortlistChange change) {
    // Shown at once; a change that changes nothing here is left out.
    if (list_.Apply(change)) unsaved_.push_back(std::move(change));
    return Sync();
}

ShortlistOutcome ShortlistStore::Apply(std::vector<ShortlistChange> changes) {
    for (ShortlistChange& change : changes) {
        if (list_.Apply(change)) unsaved_.push_back(std::move(change));
    }
    return Sync();
}

ShortlistOutcome ShortlistStore::Sync() {
    ShortlistOutcome outcome;

    // The lock is needed to write and to rename aside. Reading can do without
    // it (the file is only ever replaced whole), so a folder that cannot be
    // written to is still read.
    std::error_code lockError;
    if (!unsaved_.empty()) lockError = EnsureFolder(file_.parent_path());
    FileLock lock;
    if (!lockError) lockError = lock.Acquire(LockPathOf(file_), options_.lockWait);
    const bool locked = !lockError;
    if (locked) RemoveQuietly(TempPathOf(file_));  // left by a program that stopped

    const FileBytes bytes = ReadFileBytes(file_);
    const StoredShortlist stored = !bytes.exists ? StoredShortlist::None()
                                   : bytes.error ? StoredShortlist::Unreadable()
                                                 : StoredShortlist::Of(bytes.bytes);
    ShortlistSyncPlan plan = PlanShortlistSync(stored, unsaved_);

    bool mayWrite = locked;
    bool moved = false;
    if (plan.moveAside()) {
        ShortlistNotice notice;
        notice.problem = *plan.unreadable;
        notice.file = file_;
        notice.entriesRead = plan.entriesRead;
        notice.error = bytes.error;
        std::error_code moveError = lockError;
        if (locked) {
            moveError = MoveAside(file_, options_.now ? options_.now() : KeptNow(), notice.movedTo,
                                  options_.fault);
        }
        if (moveError) {
            mayWrite = false;
            if (!notice.error) notice.error = moveError;
        } else {
            moved = true;
            // The file is gone from its place: what could be read stays
            // unsaved until a new file holds it.
            std::move(unsaved_.begin(), unsaved_.end(), std::back_inserter(plan.salvaged));
            unsaved_ = std::move(plan.salvaged);
        }
        notice.message =
            UnreadableFileMessage(notice.problem, notice.file, notice.movedTo, notice.entriesRead);
        outcome.unreadable = std::move(notice);
    }

    // An unreadable file that stays in its place is not written over, and
    // with nothing to save there is nothing to report.
    if (moved || !unsaved_.empty()) {
        std::error_code error;
        ShortlistProblem problem = ShortlistProblem::UnreadableKept;
        if (!locked) {
            error = lockError;
            problem = ProblemOf(error);
        } else if (!mayWrite) {
            error = outcome.unreadable->error;
        } else if ((error = WriteAtomically(file_, *plan.write, options_.fault))) {
            problem = ProblemOf(error);
        }
        if (error || !mayWrite) {
            ShortlistNotice notice;
            notice.problem = problem;
            notice.file = file_;
            notice.error = error;
            notice.message = UnsavedFileMessage(notice.problem, notice.file);
            outcome.unsaved = std::move(notice);
        } else {
            unsaved_.clear();
        }
    }
    list_ = std::move(plan.list);
    return outcome;
}

}  // namespace ludrin
