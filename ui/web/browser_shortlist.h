// SPDX-License-Identifier: MIT
// The shortlist in the browser's storage. The page's script owns the
// storage; each call is handed what it holds now and answers with what the
// script must do with it, by the same rule the desktop file follows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/name_export.h"
#include "shortlist/shortlist.h"
#include "ui/core/copy_text.h"
#include "ui/core/page_commands.h"

namespace ludrin::web {

// The key the shortlist is kept under in the browser's storage.
inline constexpr std::string_view kShortlistStorageKey = "ludrin2.shortlist";

// What the page's script must do with the browser's storage after a call.
struct StorageStep {
    // Keep what storage holds under this key first: it cannot be read, and
    // is never written over. Empty: nothing to move.
    std::string moveAsideTo;
    // The text to store under kShortlistStorageKey; nothing when unchanged.
    std::optional<std::string> write;
    // One message for the user (Japanese); empty for none.
    std::u16string message;
};

// The shortlist in the browser's storage, in the desktop's file format, so
// a desktop file can be imported as it is. Like the desktop file, every
// change is applied to what storage holds at that moment, so two tabs do not
// lose each other's names; changes that could not be stored stay here and
// are tried again with the next one.
class BrowserShortlist {
  public:
    // `stored` is what storage holds now (nothing when empty); `now` names
    // the key an unreadable text is moved to.
    StorageStep Sync(const std::optional<std::string>& stored, KeptTime now);
    StorageStep Apply(ShortlistChange change, const std::optional<std::string>& stored,
                      KeptTime now);
    // Keeps the names of `range` on the shown page that are not kept yet.
    StorageStep Keep(const ShownPage& shown, const CellRange& range,
                     const std::optional<std::string>& stored, KeptTime now);
    // Takes in the entries of a desktop shortlist file that are not kept yet.
    StorageStep Import(std::string_view fileText, const std::optional<std::string>& stored,
                       KeptTime now);
    // The script reports whether storing StorageStep::write went through;
    // returns the message to show when it did not.
    std::u16string Written(bool ok);

    const Shortlist& List() const { return list_; }
    std::size_t UnsavedChanges() const { return unsaved_.size(); }
    // The whole list in an export format.
    std::string Export(ExportFormat format, bool withReading) const;

  private:
    Shortlist list_;
    std::vector<ShortlistChange> unsaved_;
};

}  // namespace ludrin::web
