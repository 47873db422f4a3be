// SPDX-License-Identifier: MIT
#include "engine/page.h"

#include "engine/random_sequence.h"

namespace ludrin {

PageNames BuildPage(std::int32_t page, Gender gender) {
    PageNames names;
    std::uint32_t state = 0;
    SetRandomSeed(&state, page);
    for (NameText& name : names) name = MakeName(gender, &state);
    return names;
}

}  // namespace ludrin
