// SPDX-License-Identifier: MIT
// The shortlist as both windows show it: the rows and their texts, the
// changes a user makes, exporting, and the one-line messages to show when the
// file cannot be read or written. Written once against the shortlist file;
// each toolkit only draws it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/name_export.h"
#include "shortlist/shortlist_store.h"
#include "texts/text.h"
#include "ui/core/copy_text.h"
#include "ui/core/page_commands.h"

namespace ludrin {

enum class ShortlistColumn { Name, Reading, Gender, Address, Note, Used };

struct ShortlistColumnDesc {
    ShortlistColumn column;
    ludrin::Text title;
    bool editable;  // the note is typed in, the used mark ticked
    int width;      // at 96 dpi, at first, where a window sizes its columns itself
};

// The window's title, its columns and its buttons are the shortlist
// window's Designer file's (ui/form/shortlist_window.ui).
extern const ludrin::Text kShortlistTitle;
// The caption of the export's file dialog.
inline constexpr ludrin::Text kExportTitle = N_(u"エクスポート");

// In the order the window shows them.
extern const ShortlistColumnDesc kShortlistColumns[6];

// The shortlist window's buttons.
enum class ShortlistAction { Remove, OpenPage, Export };

struct ShortlistActionDesc {
    ShortlistAction action;
    std::string_view name;  // the action's name where a page names it
    ludrin::Text text;      // "(&D)" marks the access key
};

extern const ShortlistActionDesc kShortlistActions[3];

// The export formats as the export dialog offers them, in order.
struct ExportChoice {
    ExportFormat format;
    ludrin::Text title;
    std::u16string_view suffix;  // the file name's ending, without the dot
};
extern const ExportChoice kExportChoices[5];

// How a gender reads in the window: the gender radio's own caption.
std::u16string_view GenderCaption(Gender gender);

// The names of `range` on the shown page that `kept` does not hold yet, as
// new entries, row by row.
std::vector<ShortlistEntry> EntriesToKeep(const Shortlist& kept, const ShownPage& shown,
                                          const CellRange& range, KeptTime now = KeptNow());

// A list in an export format, as the pager writes names; tsv and lines with
// readings when `withReading`.
std::string ExportText(const Shortlist& list, ExportFormat format, bool withReading);

class ShortlistPresenter {
  public:
    explicit ShortlistPresenter(ShortlistStore& file) : file_(file) {}
    // Where the list is kept, for the about box.
    const std::filesystem::path& FilePath() const { return file_.Path(); }

    // Reads the file (again). Returns the message to show when it could not
    // be read wholly, or when changes could not be saved.
    std::optional<std::u16string> Load();

    std::size_t RowCount() const { return file_.List().size(); }
    const ShortlistEntry& Entry(std::size_t row) const { return file_.List().Entries().at(row); }
    std::u16string Text(std::size_t row, ShortlistColumn column) const;
    // The row of a kept name, if it is kept.
    std::optional<std::size_t> RowOf(const ShortlistKey& key) const;

    // Keeps the names of `range` on the shown page; names already kept stay
    // as they are. Each change returns the message to show, if any.
    std::optional<std::u16string> Keep(const ShownPage& shown, const CellRange& range);
    std::optional<std::u16string> Remove(std::size_t row);
    // Several rows as the window shows them now; rows past the end are
    // passed over. One message is enough however many fail.
    std::optional<std::u16string> RemoveRows(const std::vector<std::size_t>& rows);
    std::optional<std::u16string> SetNote(std::size_t row, std::u16string_view note);
    std::optional<std::u16string> SetUsed(std::size_t row, bool used);

    // The whole list in an export format, as the pager writes names; tsv and
    // lines with readings when `withReading`.
    std::string ExportText(ExportFormat format, bool withReading) const;

  private:
    std::optional<std::u16string> Message(const ShortlistOutcome& outcome);

    ShortlistStore& file_;
};

// Shows the page of a kept name: its number in the page box, its gender
// checked, and the grid filled.
void OpenPageOf(PageCommands& commands, const ShortlistEntry& entry);

}  // namespace ludrin
