// SPDX-License-Identifier: MIT
// A window reduced to what the page commands touch, for the core's tests:
// plain state, with switches to make each of its parts fail.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/error.h"
#include "tests/support/expected_pages.h"
#include "ui/core/page_commands.h"

namespace ludrin::testing_pages {

class FakePageView : public PageView {
  public:
    std::u16string page = u"0";
    Role checked = Role::MaleRadio;
    bool anyChecked = true;
    PageTexts cells;
    PageTexts hints;
    TimeOfDay time;
    int pageWrites = 0;
    bool boxDropsWrites = false;  // the box takes no text written into it
    bool failRead = false;        // the page box cannot be read: the program's own error
    bool failCells = false;       // a cell cannot be written: the program's own error
    bool failClock = false;       // the clock fails with an error not meant for the user

    std::u16string PageText() const override {
        if (failRead) throw Error(u"box gone");
        return page;
    }
    void SetPageText(std::u16string_view text) override {
        if (!boxDropsWrites) page = text;
        ++pageWrites;
    }
    bool IsChecked(Role radio) const override { return anyChecked && radio == checked; }
    void CheckRadio(Role radio) override { checked = radio; }
    // The cell's name, and its hint as the grid shows it in katakana.
    void SetCell(int column, int row, const NameCell& cell) override {
        if (failCells) throw Error(u"cell write failed");
        const auto at = static_cast<std::size_t>(row * kPageColumns + column);
        cells.at(at) = cell.name;
        hints.at(at) = FaceOf(cell, false).hint;
    }
    TimeOfDay Time() const override {
        if (failClock) throw std::logic_error("not for the user");
        return time;
    }
};

}  // namespace ludrin::testing_pages
