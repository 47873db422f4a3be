// SPDX-License-Identifier: MIT
// A page: the 32 names one page number gives, 8 rows of 4.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/name_generator.h"

namespace ludrin {

inline constexpr int kPageColumns = 4;
inline constexpr int kPageRows = 8;
inline constexpr int kNamesPerPage = kPageColumns * kPageRows;

// Row by row, left to right.
using PageNames = std::array<NameText, kNamesPerPage>;

// The names of `page` in `gender`, from a sequence seeded with the page
// number alone, so the same page always gives the same names.
PageNames BuildPage(std::int32_t page, Gender gender);

// The name at `index` (row by row, 0 to 31) of BuildPage(page, gender) in
// UTF-8, building that name alone: the ones before it are drawn past. For
// checking one kept name without making its whole page.
std::string PageNameUtf8(std::int32_t page, Gender gender, int index);

}  // namespace ludrin
