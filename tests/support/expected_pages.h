// SPDX-License-Identifier: MIT
// What a page must show, for the tests of every layer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/page.h"
#include "ui/core/form_description.h"

namespace ludrin::testing_pages {

using PageTexts = std::array<std::u16string, kNamesPerPage>;

// The page as the engine builds it, row by row.
inline PageTexts ExpectedPage(std::int32_t page, Gender gender) {
    const PageNames names = BuildPage(page, gender);
    PageTexts out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = names[i].str();
    return out;
}

// The first row of page 0 for men, worked out by hand from the tables.
inline constexpr std::array<std::u16string_view, kPageColumns> kPageZeroMaleFirstRow = {
    u"アオ", u"サユモソン", u"メシニー", u"ザカーン"};

// A readable name for a command in test output.
inline std::string_view CommandName(Command command) {
    switch (command) {
        case Command::None:
            return "None";
        case Command::ShowTypedPage:
            return "ShowTypedPage";
        case Command::ChangeGender:
            return "ChangeGender";
        case Command::ShowRandomPage:
            return "ShowRandomPage";
        case Command::NextPage:
            return "NextPage";
        case Command::PreviousPage:
            return "PreviousPage";
    }
    return "?";
}

}  // namespace ludrin::testing_pages
