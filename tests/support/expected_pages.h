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

}  // namespace ludrin::testing_pages
