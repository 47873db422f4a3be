// SPDX-License-Identifier: MIT
#include "ui/core/shortlist_commands.h"

#include <algorithm>
#include <iterator>

#include "shortlist/disk_file.h"

namespace ludrin {

namespace {

// Runs what the user does in the shortlist window and, for the main window, keeps the grid's
// selection in the shortlist. A change goes to the presenter, which returns a message if something
// went wrong; the rows are drawn again before that message is shown. An export asks the view for a
// file, lets the file's ending settle the format, and writes the text in one call. On the main
// window's side, read_ tells whether the current presenter's file has been asked for, so Keep
// loads it at most once.
constexpr int kChoices = static_cast<int>(std::size(kExportChoices));

char16_t LowerAscii(char16_t c) {
    // u'C' - u'A' + u'a' is u'c'; characters outside A to Z pass unchanged, whatever the locale.
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // Given both ends, std::equal is false for texts of different lengths, so "ts" does not match
    // "tsv".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace

int ExportChoiceFor(const std::filesystem::path& file, int listed) {
    const std::u16string ending = file.extension().u16string();
    // The extension is empty for "list" and a lone dot for "list.", and neither names a format.
    // "list.CSV" gives place 2 whatever was listed.
    if (ending.size() > 1) {
        const std::u16string_view suffix = std::u16string_view(ending).substr(1);  // past the dot
        for (int i = 0; i < kChoices; ++i) {
            if (SameIgnoringCase(suffix, kExportChoices[i].suffix)) return i;
        }
    }
    // An ending that matches no format, such as ".dat", leaves the choice to the list. The clamp
    // keeps the index inside the table: -1 becomes 0, and 7 becomes 4.
    return std::clamp(listed, 0, kChoices - 1);
}

std::u16string ExportFileName(const ExportChoice& choice) {
    return std::u16string(std::u16string_view(kShortlistTitle)) + u"." +
           std::u16string(choice.suffix);
}

std::u16string ExportPattern(const ExportChoice& choice) {
    return u"*." + std::u16string(choice.suffix);
}

std::u16string ExportFilterText(const ExportChoice& choice) {
    return std::u16string(std::u16string_view(choice.title)) + u" (" + ExportPattern(choice) + u")";
}

std::u16string ExportFailureText(std::u16string_view file, std::u16string_view systemMessage) {
    return FormatText(Translate(N_(u"「%1」に書き出せませんでした。\n%2")), {file, systemMessage});
}

bool CanRun(ShortlistAction action, const ShortlistState& state) {
    switch (action) {
        case ShortlistAction::Remove:
            return state.selected > 0;
        case ShortlistAction::OpenPage:
            return state.selected == 1;
        case ShortlistAction::Export:
            return state.rows > 0;
    }
    return false;
}

// --- The shortlist window ----------------------------------------------------

void ShortlistCommands::Reload() {
    Changed(presenter_.Load());
}

void ShortlistCommands::Changed(const std::optional<std::u16string>& message) {
    view_.Refresh();
    if (message) view_.ShowWarning(*message);
}

bool ShortlistCommands::CanRun(ShortlistAction action) const {
    // Without ludrin:: the name would find this member, which hides the free function.
    return ludrin::CanRun(action, {presenter_.RowCount(), view_.SelectedRows().size()});
}

void ShortlistCommands::Run(ShortlistAction action) {
    // A key may ask for what its button would not offer now.
    if (!CanRun(action)) return;
    switch (action) {
        case ShortlistAction::Remove:
            RemoveSelected();
            break;
        case ShortlistAction::OpenPage:
            OpenSelected();
            break;
        case ShortlistAction::Export:
            Export();
            break;
    }
}

void ShortlistCommands::RemoveSelected() {
    const std::optional<std::u16string> message = presenter_.RemoveRows(view_.SelectedRows());
    // The selected rows have been read by now, and clearing them before Changed lets Refresh set
    // the buttons for an empty selection.
    view_.ClearSelection();
    Changed(message);
}

void ShortlistCommands::OpenSelected() {
    const std::vector<std::size_t> rows = view_.SelectedRows();
    // Checked here as well as in Run, since this method can be called directly and the row is used
    // as an index.
    if (rows.size() != 1 || rows.front() >= presenter_.RowCount()) return;
    const ShortlistEntry entry = presenter_.Entry(rows.front());  // a copy: the list may change
    if (openPage_) openPage_(entry);
}

void ShortlistCommands::Export() {
    const std::optional<ExportTarget> target = view_.ChooseExportFile(exportChoice_);
    // Cancelling leaves the remembered format as it was.
    if (!target) return;
    const int choice = ExportChoiceFor(target->file, target->choice);
    // Remembers the format the ending settled on, not the one picked in the list, and does so even
    // if the write then fails.
    exportChoice_ = choice;
    ExportTo(target->file, kExportChoices[choice].format);
}

bool ShortlistCommands::ExportTo(const std::filesystem::path& file, ExportFormat format) {
    const std::string bytes = presenter_.ExportText(format, true);
    const std::error_code error = WriteFileAtomically(file, bytes);
    if (!error) return true;
    view_.ShowWarning(ExportFailureText(file.u16string(), view_.SystemMessage(error)));
    return false;
}

void ShortlistCommands::SetNote(std::size_t row, std::u16string_view note) {
    // The bounds test comes first because Text needs a row that exists. Leaving an edit with the
    // same note therefore writes nothing to the file.
    if (row >= presenter_.RowCount() || presenter_.Text(row, ShortlistColumn::Note) == note) return;
    Changed(presenter_.SetNote(row, note));
}

void ShortlistCommands::SetUsed(std::size_t row, bool used) {
    if (row >= presenter_.RowCount()) return;
    Changed(presenter_.SetUsed(row, used));
}

// --- The main window's side --------------------------------------------------

void ShortlistHost::Keep() {
    const std::optional<CellRange> range = view_.SelectedCells();
    // Both `range` and Shown() are dereferenced below, so an empty one has to stop here.
    if (presenter_ == nullptr || !range || !commands_.Shown()) return;
    if (!read_) {
        // Set before loading, so a load that reports trouble is not repeated at the next Keep. The
        // names are still kept after such a warning.
        read_ = true;
        if (auto message = presenter_->Load()) view_.ShowShortlistWarning(*message);
    }
    const std::optional<std::u16string> message = presenter_->Keep(*commands_.Shown(), *range);
    view_.RefreshShortlistWindow();
    if (message) view_.ShowShortlistWarning(*message);
}

void ShortlistHost::Open() {
    if (presenter_ == nullptr) return;
    read_ = true;  // showing the window reads the file
    view_.ShowShortlistWindow(*presenter_);
}

}  // namespace ludrin
