// SPDX-License-Identifier: MIT
// The page commands of the main window, written once against what they need
// of a window; each window toolkit supplies that through PageView.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "engine/name_generator.h"
#include "ui/core/form_description.h"
#include "ui/core/name_view.h"
#include "ui/core/shown_page.h"

namespace ludrin {

// The gender radio (MaleRadio, FemaleRadio, NoGenderRadio) that chooses a
// gender.
Role RadioOf(Gender gender);

// What the commands ask of the window and its runtime.
class PageView {
  public:
    virtual ~PageView() = default;

    virtual std::u16string PageText() const = 0;             // the page box, exactly as typed
    virtual void SetPageText(std::u16string_view text) = 0;  // runs no command
    // Whether a gender radio (MaleRadio, FemaleRadio, NoGenderRadio) is checked.
    virtual bool IsChecked(Role radio) const = 0;
    // A cell of the name grid: its name, reading and address, from which
    // the window builds what the cell shows, hints and says (FaceOf).
    virtual void SetCell(int column, int row, const NameCell& cell) = 0;
    // Checks a gender radio (MaleRadio, FemaleRadio, NoGenderRadio) without
    // running its command.
    virtual void CheckRadio(Role radio) = 0;
    virtual TimeOfDay Time() const = 0;  // local time of day
};

class PageCommands {
  public:
    explicit PageCommands(PageView& view) : view_(view) {}

    // Fills the grid with the page typed in the page box, in the chosen
    // gender; a page text that does not read puts "0" in the box and shows
    // page 0.
    void ShowPage();

    void ShowTypedPage() { ShowPage(); }
    void ChangeGender() { ShowPage(); }
    void ShowRandomPage();  // the page made from the time of day
    void NextPage();        // wraps from the largest page to the smallest
    void PreviousPage();
    // Shows `page` in `gender`: its number into the page box, the gender's
    // radio checked, and the page.
    void ShowPageOf(std::int32_t page, Gender gender);

    void Run(Command command);

    // The page in the grid; nothing before the first page is shown.
    const std::optional<ShownPage>& Shown() const { return shown_; }

    // Runs a command and hands any error that escapes it to `showError` with
    // the text the error box shows, so no exception leaves the event dispatch
    // of a toolkit that cannot unwind through it. Returns false when the
    // command failed.
    bool RunGuarded(Command command,
                    const std::function<void(const std::u16string&)>& showError) noexcept;

  private:
    // The page in the box, or nothing when the text does not read as one.
    std::optional<std::int32_t> ReadPage() const;
    Gender ChosenGender() const;
    // Writes `page` into the page box and shows it: the number is shown as
    // it is, never read back from the box.
    void ShowNumber(std::int32_t page, Gender gender);
    // Fills the grid with a page.
    void Fill(const ShownPage& shown);

    PageView& view_;
    std::optional<ShownPage> shown_;
};

}  // namespace ludrin
