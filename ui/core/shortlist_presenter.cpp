// SPDX-License-Identifier: MIT
#include "ui/core/shortlist_presenter.h"

#include "engine/page.h"
#include "engine/romaji.h"
#include "engine/utf8.h"
#include "ui/core/form_description.h"

namespace ludrin {

// Stands between the shortlist's file and the windows: entries become table texts and export text,
// and the user's actions become changes for the file to apply. A change names its entry by key,
// not by row, and the outcome's notices are joined into one message, or nothing when there are
// none. Keeping a selection builds the page again and leaves out the names already kept. The order
// of kExportChoices matters, because the save dialog and the export commands pass a format as its
// place here.
const ExportChoice kExportChoices[5] = {
    {ExportFormat::Tsv, N_(u"タブ区切り"), u"tsv"},
    {ExportFormat::Lines, N_(u"1行に1名"), u"txt"},
    {ExportFormat::Csv, u"CSV", u"csv"},
    {ExportFormat::Json, u"JSON", u"json"},
    {ExportFormat::Markdown, u"Markdown", u"md"},
};

std::u16string_view GenderCaption(Gender gender) {
    // Taking the words from the form's radio keeps the table and the main window alike; it relies
    // on kMainForm having a control for each gender's radio.
    return kMainForm.Find(RadioOf(gender))->text;
}

std::optional<std::u16string> ShortlistPresenter::Message(const ShortlistOutcome& outcome) {
    std::u16string text;
    // An outcome can carry both notices: the one about reading comes first, and a line break parts
    // them.
    for (const auto* notice : {&outcome.unreadable, &outcome.unsaved}) {
        if (!*notice) continue;
        if (!text.empty()) text += u'\n';
        text += FromUtf8((*notice)->message);
    }
    // A notice whose message is empty counts as none, so no blank warning box is opened.
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<std::u16string> ShortlistPresenter::Load() {
    return Message(file_.Sync());
}

std::u16string ShortlistPresenter::Text(std::size_t row, ShortlistColumn column) const {
    const ShortlistEntry& e = Entry(row);
    switch (column) {
        case ShortlistColumn::Name:
            return FromUtf8(e.name);
        case ShortlistColumn::Reading:
            return FromUtf8(e.romaji);
        case ShortlistColumn::Gender:
            return std::u16string(GenderCaption(e.gender));
        case ShortlistColumn::Address:
            return FromUtf8(FormatCellAddress(e.address));
        case ShortlistColumn::Note:
            return FromUtf8(e.note);
        case ShortlistColumn::Used:
            return e.used ? u"\u2713" : u"";
    }
    return {};
}

std::optional<std::size_t> ShortlistPresenter::RowOf(const ShortlistKey& key) const {
    const auto& entries = file_.List().Entries();
    // Searches from the first row each time, as an entry's row can change whenever the file is
    // read.
    for (std::size_t row = 0; row < entries.size(); ++row) {
        if (entries[row].Key() == key) return row;
    }
    return std::nullopt;
}

std::vector<ShortlistEntry> EntriesToKeep(const Shortlist& kept, const ShownPage& shown,
                                          const CellRange& range, KeptTime now) {
    // Built from the page and gender just as the grid's cells are, so the names match those on
    // screen without asking the window.
    const PageNames names = BuildPage(shown.page, shown.gender);
    std::vector<ShortlistEntry> entries;
    // Both ends of the range are included: rows 2 to 4 and columns 0 to 1 give 3 x 2 = 6 cells,
    // taken row by row.
    for (int row = range.top; row <= range.bottom; ++row) {
        for (int column = range.left; column <= range.right; ++column) {
            const ShortlistKey key{shown.gender, {shown.page, column, row}};
            // A name already kept gets no change at all, so selecting it again leaves its note and
            // mark alone.
            if (kept.Find(key) != nullptr) continue;
            const std::string reading = Romanize(names[key.address.Index()].view());
            entries.push_back(MakeShortlistEntry(key, reading, now));
        }
    }
    return entries;
}

std::string ExportText(const Shortlist& list, ExportFormat format, bool withReading) {
    NameExporter exporter(format, withReading);
    std::string out;
    exporter.Begin(out);
    for (const ShortlistEntry& e : list.Entries()) {
        // Only these four fields are exported; the note and the used mark stay behind.
        exporter.Add(out, NameRecord{e.address, e.gender, e.name, e.romaji});
    }
    exporter.End(out);
    return out;
}

std::optional<std::u16string> ShortlistPresenter::Keep(const ShownPage& shown,
                                                       const CellRange& range) {
    // The whole selection is one change of the file: one read, one write.
    std::vector<ShortlistChange> changes;
    for (ShortlistEntry& entry : EntriesToKeep(file_.List(), shown, range)) {
        changes.emplace_back(KeepChange{std::move(entry)});
    }
    // When the whole selection is already kept, the file is neither read nor written.
    if (changes.empty()) return std::nullopt;
    return Message(file_.Apply(std::move(changes)));
}

std::optional<std::u16string> ShortlistPresenter::Remove(std::size_t row) {
    return Message(file_.Apply(RemoveChange{Entry(row).Key()}));
}

std::optional<std::u16string> ShortlistPresenter::RemoveRows(const std::vector<std::size_t>& rows) {
    // By name, not by row: the file is read again as they are removed, and
    // another program's changes may move the rows. All in one round.
    std::vector<ShortlistChange> changes;
    for (const std::size_t row : rows) {
        // Rows past the end are dropped. The keys are all gathered before Apply, so removing rows
        // 1 and 3 together cannot hit a row that has moved up.
        if (row < RowCount()) changes.emplace_back(RemoveChange{Entry(row).Key()});
    }
    if (changes.empty()) return std::nullopt;
    return Message(file_.Apply(std::move(changes)));
}

std::optional<std::u16string> ShortlistPresenter::SetNote(std::size_t row,
                                                          std::u16string_view note) {
    // Notes are held as UTF-8, while the windows work in UTF-16; Text converts the other way.
    return Message(file_.Apply(NoteChange{Entry(row).Key(), ToUtf8(note)}));
}

std::optional<std::u16string> ShortlistPresenter::SetUsed(std::size_t row, bool used) {
    return Message(file_.Apply(UsedChange{Entry(row).Key(), used}));
}

std::string ShortlistPresenter::ExportText(ExportFormat format, bool withReading) const {
    // The member hides the free function of the same name, so ludrin:: is what keeps this from
    // calling itself.
    return ludrin::ExportText(file_.List(), format, withReading);
}

void OpenPageOf(PageCommands& commands, const ShortlistEntry& entry) {
    // The page number alone does not settle the names, since a page is built for a gender;
    // ShowPageOf therefore sets the radio too.
    commands.ShowPageOf(entry.address.page, entry.gender);
}

}  // namespace ludrin
