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
        std::string text = "ブラウザーに保存した候補リストが";
        text += UnreadableReason(*plan.unreadable);
        text += "ため、全部は読めませんでした。元のデータは「" + step.moveAsideTo +
                "」という名前で残しました。";
        text += plan.entriesRead == 0
                    ? "空の候補リストで続けます。"
                    : "読めた" + std::to_string(plan.entriesRead) + "件で続けます。";
        step.message = FromUtf8(text);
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
    std::string text;
    if (read.problem) {
        text = "ファイルが";
        text += UnreadableReason(*read.problem);
        text += "ため、全部は読めませんでした。";
    }
    text += std::to_string(added) + "件を取り込みました。";
    if (!step.message.empty()) step.message += u'\n';
    step.message += FromUtf8(text);
    return step;
}

std::u16string BrowserShortlist::Written(bool ok) {
    if (ok) {
        unsaved_.clear();
        return {};
    }
    return u"候補リストをブラウザーに保存できませんでした（保存領域がいっぱいか、保存が許されて"
           u"いません）。変更はこのページの中に残してあり、次に変更したときにもう一度保存します。";
}

std::string BrowserShortlist::Export(ExportFormat format, bool withReading) const {
    return ExportText(list_, format, withReading);
}

}  // namespace ludrin::web
