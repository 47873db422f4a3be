// SPDX-License-Identifier: MIT
// What the shortlist window and the main window's side of the shortlist do,
// written once against the few things a toolkit must supply: which rows are
// selected, where an export goes, a warning box, and drawing the rows again.
// Each window only draws and listens.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ui/core/copy_text.h"
#include "ui/core/grid_actions.h"
#include "ui/core/page_commands.h"
#include "ui/core/shortlist_presenter.h"

namespace ludrin {

// The place in kExportChoices of the format a file is written in: the one
// its name ends in (".CSV" as ".csv"), else `listed`, the one chosen in the
// dialog's list.
int ExportChoiceFor(const std::filesystem::path& file, int listed);

// The name a window's save dialog offers an export's file under: the
// shortlist's title in the user's language, "候補リスト.tsv".
std::u16string ExportFileName(const ExportChoice& choice);
// A format as a save dialog lists it: "タブ区切り (*.tsv)".
std::u16string ExportFilterText(const ExportChoice& choice);
// The files a format's line in a save dialog shows: "*.tsv".
std::u16string ExportPattern(const ExportChoice& choice);

// The warning shown when an export cannot be written: the file, then the
// system's own words for why.
std::u16string ExportFailureText(std::u16string_view file, std::u16string_view systemMessage);

// What the shortlist window's buttons depend on.
struct ShortlistState {
    std::size_t rows;      // in the list
    std::size_t selected;  // rows selected
};

// Whether a button can be used now. Removing takes every selected row;
// opening a page shows one name's page, so it wants exactly one row
// selected: with several, no row would say which page is meant.
bool CanRun(ShortlistAction action, const ShortlistState& state);

// The file an export goes to and the place of the format chosen in the
// dialog's list in kExportChoices; the file's ending may still choose
// another.
struct ExportTarget {
    std::filesystem::path file;
    int choice = 0;
};

// What the shortlist window supplies.
class ShortlistView {
  public:
    virtual ~ShortlistView() = default;

    // The selected rows, in any order.
    virtual std::vector<std::size_t> SelectedRows() const = 0;
    // Selects no row: after a removal the selected names are gone, and the
    // rows now in their places are others.
    virtual void ClearSelection() = 0;
    // Asks where to export to, offering the format in place `lastChoice` of
    // kExportChoices; nothing when the user cancels.
    virtual std::optional<ExportTarget> ChooseExportFile(int lastChoice) = 0;
    // The system's message for a failed write, in the window's characters.
    virtual std::u16string SystemMessage(const std::error_code& error) const = 0;
    // A warning box over the window; returns once it is closed.
    virtual void ShowWarning(std::u16string_view text) = 0;
    // Draws the rows as the presenter has them, then the buttons as
    // ShortlistCommands::CanRun says.
    virtual void Refresh() = 0;
};

class ShortlistCommands {
  public:
    // Shows a kept name's page in the main window.
    using OpenPage = std::function<void(const ShortlistEntry&)>;

    ShortlistCommands(ShortlistPresenter& presenter, ShortlistView& view, OpenPage openPage)
        : presenter_(presenter), view_(view), openPage_(std::move(openPage)) {}

    ShortlistPresenter& Presenter() const { return presenter_; }

    // Reads the file again and shows it: another program may have changed
    // it. The rows come first, so the list is there behind the box that
    // tells what went wrong.
    void Reload();

    bool CanRun(ShortlistAction action) const;
    void Run(ShortlistAction action);

    void RemoveSelected();
    // The page of the one selected row.
    void OpenSelected();
    void Export();
    // Writes the whole list to `file`; a failure is told. Tsv and lines
    // carry the readings, as the other formats always do.
    bool ExportTo(const std::filesystem::path& file, ExportFormat format);

    // A note typed or a mark ticked in the row; an unchanged note is no
    // change.
    void SetNote(std::size_t row, std::u16string_view note);
    void SetUsed(std::size_t row, bool used);

  private:
    // Draws the change and tells its message, if any.
    void Changed(const std::optional<std::u16string>& message);

    ShortlistPresenter& presenter_;
    ShortlistView& view_;
    OpenPage openPage_;
    int exportChoice_ = 0;  // the format of the last export, offered next
};

// What the main window supplies for its side of the shortlist.
class ShortlistHostView {
  public:
    virtual ~ShortlistHostView() = default;

    // The grid's selection, if any.
    virtual std::optional<CellRange> SelectedCells() const = 0;
    // A warning box over the main window; returns once it is closed.
    virtual void ShowShortlistWarning(std::u16string_view text) = 0;
    // Shows the shortlist window, made when first needed, and brings it to
    // the front; showing it reads the file (ShortlistCommands::Reload).
    virtual void ShowShortlistWindow(ShortlistPresenter& presenter) = 0;
    // Draws the shortlist window's rows again, if it has been made.
    virtual void RefreshShortlistWindow() = 0;
};

// The main window's side of the shortlist: keeping the grid's selection and
// opening the shortlist window. The file is read on first use, not at
// start-up: the window opens no slower for a long list.
class ShortlistHost {
  public:
    ShortlistHost(ShortlistHostView& view, const PageCommands& commands)
        : view_(view), commands_(commands) {}

    // The shortlist to keep names in; without one, keeping and opening the
    // shortlist are unavailable. A new one is read again on first use.
    void SetPresenter(ShortlistPresenter* presenter) {
        presenter_ = presenter;
        read_ = false;
    }
    ShortlistPresenter* Presenter() const { return presenter_; }

    GridState State() const { return {presenter_ != nullptr, commands_.Shown().has_value()}; }

    // Keeps the grid's selection of the page shown.
    void Keep();
    void Open();

  private:
    ShortlistHostView& view_;
    const PageCommands& commands_;
    ShortlistPresenter* presenter_ = nullptr;
    bool read_ = false;
};

}  // namespace ludrin
