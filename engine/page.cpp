// SPDX-License-Identifier: MIT
#include "engine/page.h"

#include "engine/random_sequence.h"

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
    // SkipName has to make the same draws as MakeName, or the text would differ from BuildPage's
    // name at this index.
    for (int i = 0; i < index; ++i) SkipName(gender, &state);
    char text[kNameUtf8Room];
    const char* end = WriteNameUtf8(gender, &state, text);
    return std::string(text, static_cast<std::size_t>(end - text));
}

}  // namespace ludrin
