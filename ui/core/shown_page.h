// SPDX-License-Identifier: MIT
// The page the grid shows, on its own so that what only needs to know which
// page it is (the find, the shortlist) does not need the page commands.
#pragma once

#include <cstdint>

#include "engine/name_generator.h"

namespace ludrin {

// The page the grid shows, as it was when it was filled: what a cell's
// address and a kept name refer to, whatever has been typed since.
struct ShownPage {
    std::int32_t page;
    Gender gender;
};

}  // namespace ludrin
