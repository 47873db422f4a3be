// SPDX-License-Identifier: MIT
// Any text as a shortlist file, or as a file imported into the browser's
// shortlist: reading must not crash, and whatever it takes in must survive
// being written and read again unchanged, so a file the program saved always
// reads back as the list it showed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "shortlist/shortlist_json.h"
#include "ui/web/browser_shortlist.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// A list read from any text: every entry is the name at its address, kept
// once, and the list's own text reads back as the same list, cleanly, and
// writes the same text again.
void CheckRoundTrip(const ludrin::Shortlist& list) {
    for (const ludrin::ShortlistEntry& entry : list.Entries()) {
        Check(ludrin::NameMatchesAddress(entry));
        Check(list.Find(entry.Key()) == &entry);
    }
    const std::string text = ludrin::ShortlistToJson(list);
    const ludrin::ShortlistRead again = ludrin::ShortlistFromJson(text);
    Check(!again.problem);
    Check(again.list == list);
    Check(ludrin::ShortlistToJson(again.list) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ludrin::ShortlistRead read = ludrin::ShortlistFromJson(text);
    CheckRoundTrip(read.list);

    const ludrin::KeptTime now{std::chrono::milliseconds(1714555800250)};
    // Imported into an empty browser list: what it stores is what it shows.
    ludrin::web::BrowserShortlist browser;
    const ludrin::web::StorageStep imported = browser.Import(text, std::nullopt, now);
    CheckRoundTrip(browser.List());
    Check(browser.List() == read.list);
    Check(imported.moveAsideTo.empty());
    Check(imported.write ==
          (read.list.empty() ? std::nullopt : std::optional(ludrin::ShortlistToJson(read.list))));

    // The same text found in the browser's storage: a text that does not read
    // wholly is moved aside, never written over, and what read goes on.
    ludrin::web::BrowserShortlist stored;
    const ludrin::web::StorageStep synced = stored.Sync(std::string(text), now);
    Check(stored.List() == read.list);
    Check(synced.moveAsideTo.empty() == !read.problem);
    Check(synced.write.has_value() == read.problem.has_value());
    return 0;
}
