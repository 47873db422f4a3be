// SPDX-License-Identifier: MIT
#include "ui/web/browser_shortlist.h"

#include <utility>

#include "engine/utf8.h"
#include "shortlist/shortlist_json.h"
#include "shortlist/shortlist_messages.h"
#include "shortlist/shortlist_sync.h"
#include "ui/core/shortlist_presenter.h"

namespace ludrin::web {

StorageStep BrowserShortlist::Sync(const std::optional<std::string>& stored, KeptTime now) {
    ShortlistSyncPlan plan = PlanShortlistSync(
        stored ? StoredShortlist::Of(*stored) : StoredShortlist::None(), unsaved_);
    StorageStep step;
    // The script copies an unreadable text aside and leaves it in its place
    // until the new text replaces it, so a write that fails loses nothing:
    // the next round reads it again. Nothing read needs keeping here.
    if (plan.moveAside()) {
        step.moveAsideTo = std::string(kShortlistStorageKey) + ".unreadable-" + FormatKeptTime(now);
        step.message = FromUtf8(
            UnreadableStorageMessage(*plan.unreadable, step.moveAsideTo, plan.entriesRead));
    }
    step.write = std::move(plan.write);
    list_ = std::move(plan.list);
    return step;
}

StorageStep BrowserShortlist::Apply(ShortlistChange change,
                                    const std::optional<std::string>& stored, KeptTime now) {
    unsaved_.push_back(std::move(change));
    return Sync(stored, now);
}

StorageStep BrowserShortlist::Keep(const ShownPage& shown, const CellRange& range,
                                   const std::optional<std::string>& stored, KeptTime now) {
    // The whole selection in one round: one read, one text to store.
    for (ShortlistEntry& entry : EntriesToKeep(list_, shown, range, now)) {
        unsaved_.push_back(KeepChange{std::move(entry)});
    }
    return Sync(stored, now);
}

StorageStep BrowserShortlist::Import(std::string_view fileText,
                                     const std::optional<std::string>& stored, KeptTime now) {
    ShortlistRead read = ShortlistFromJson(fileText);
    std::size_t added = 0;
    for (const ShortlistEntry& entry : read.list.Entries()) {
        if (list_.Find(entry.Key()) != nullptr) continue;
        unsaved_.push_back(KeepChange{entry});
        ++added;
    }
    StorageStep step = Sync(stored, now);
    if (!step.message.empty()) step.message += u'\n';
    step.message += FromUtf8(ImportMessage(read.problem, added));
    return step;
}

std::u16string BrowserShortlist::Written(bool ok) {
    if (ok) {
        unsaved_.clear();
        return {};
    }
    return FromUtf8(UnsavedStorageMessage());
}

std::string BrowserShortlist::Export(ExportFormat format, bool withReading) const {
    return ExportText(list_, format, withReading);
}

}  // namespace ludrin::web
