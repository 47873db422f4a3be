// SPDX-License-Identifier: MIT
#include "engine/page.h"

#include "engine/random_sequence.h"
#include "engine/utf8.h"

namespace ludrin {

PageNames BuildPage(std::int32_t page, Gender gender) {
    PageNames names;
    std::uint32_t state = 0;
    SetRandomSeed(&state, page);
    // Filled in index order, since each name begins at the state the one before it left.
    for (NameText& name : names) name = MakeName(gender, &state);
    return names;
}

std::string PageNameUtf8(std::int32_t page, Gender gender, int index) {
    std::uint32_t state = 0;
    SetRandomSeed(&state, page);
    for (int i = 0; i < index; ++i) SkipName(gender, &state);
    // Through UTF-16, whose tables every program carries anyway: the UTF-8
    // copies are for the pager's pages alone.
    return ToUtf8(MakeName(gender, &state).view());
}

}  // namespace ludrin
