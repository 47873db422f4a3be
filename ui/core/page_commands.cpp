// SPDX-License-Identifier: MIT
#include "ui/core/page_commands.h"

#include <array>

#include "engine/cell_address.h"
#include "engine/page.h"
#include "engine/page_text.h"
#include "engine/random_page.h"
#include "ui/core/error_box.h"

namespace ludrin {

// Carries out the page commands. Each takes a page number from the box, the clock or its caller,
// and a gender from the radios or its caller, and ends in Fill, which writes the cells through the
// view and then records what is shown. A box text that does not read counts as page 0. Run picks
// the method for a command, and RunGuarded wraps Run so that a failure becomes an error box and a
// false result.
std::optional<std::int32_t> PageCommands::ReadPage() const {
    return TryParsePage(view_.PageText());
}

// The form's radios stand in Gender's order, so a gender's number is its
// radio's place, here and in the web page's replies.
static_assert(kFormRadios == std::array{Role::MaleRadio, Role::FemaleRadio, Role::NoGenderRadio});
// Fill writes kPageColumns by kPageRows cells, so a form grid of another size would be left part
// empty or written outside its edges.
static_assert(kFormGridColumns == kPageColumns && kFormGridRows == kPageRows,
              "the form's grid shows one page");

Role RadioOf(Gender gender) {
    // at() throws for a value outside the three genders instead of reading past the array.
    return kFormRadios.at(static_cast<std::size_t>(gender));
}

Gender PageCommands::ChosenGender() const {
    if (view_.IsChecked(Role::MaleRadio)) return Gender::Male;
    if (view_.IsChecked(Role::FemaleRadio)) return Gender::Female;
    return Gender::None;  // also when nothing is checked
}

void PageCommands::ShowPage() {
    const std::optional<std::int32_t> page = ReadPage();
    // SetPageText runs no command, so correcting the box here does not start ShowPage again.
    if (!page) view_.SetPageText(u"0");
    Fill({page.value_or(0), ChosenGender()});
}

void PageCommands::Fill(const ShownPage& shown) {
    const PageNames names = BuildPage(shown.page, shown.gender);
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) {
            const CellAddress address{shown.page, column, row};
            view_.SetCell(column, row, MakeNameCell(names[address.Index()], address));
        }
    }
    // Recorded last: if building the page or writing a cell throws, the earlier page stays on
    // record.
    shown_ = shown;
}

void PageCommands::ShowNumber(std::int32_t page, Gender gender) {
    view_.SetPageText(FormatPage(page));
    Fill({page, gender});
}

void PageCommands::NextPage() {
    // The step starts from the number in the box, not from shown_, so a number typed but not yet
    // shown counts. The ludrin:: is needed because the member hides the free function of the same
    // name.
    ShowNumber(ludrin::NextPage(ReadPage().value_or(0)), ChosenGender());
}

void PageCommands::PreviousPage() {
    ShowNumber(ludrin::PreviousPage(ReadPage().value_or(0)), ChosenGender());
}

void PageCommands::ShowPageOf(std::int32_t page, Gender gender) {
    view_.SetPageText(FormatPage(page));
    // The radio is checked without its command, and Fill gets the gender directly, so the page is
    // filled once.
    view_.CheckRadio(RadioOf(gender));
    Fill({page, gender});
}

void PageCommands::ShowRandomPage() {
    ShowNumber(RandomPageFromTime(view_.Time()), ChosenGender());
}

void PageCommands::Run(Command command) {
    switch (command) {
        case Command::None:
            break;
        case Command::ShowTypedPage:
            ShowTypedPage();
            break;
        case Command::ChangeGender:
            ChangeGender();
            break;
        case Command::ShowRandomPage:
            ShowRandomPage();
            break;
        case Command::NextPage:
            NextPage();
            break;
        case Command::PreviousPage:
            PreviousPage();
            break;
    }
}

bool PageCommands::RunGuarded(
    Command command, const std::function<void(const std::u16string&)>& showError) noexcept {
    try {
        Run(command);
        return true;
    } catch (...) {
        const std::u16string text = ErrorBoxText(MessageOf(std::current_exception()));
        // The function is noexcept, so an exception let out of showError would end the program.
        try {
            showError(text);
        } catch (...) {
            // Nothing more can be done for an error box that fails itself.
        }
        return false;
    }
}

}  // namespace ludrin
