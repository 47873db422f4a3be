// SPDX-License-Identifier: MIT
// The pager's texts: its own table first, then every front end's.
#include "engine/utf8.h"
#include "texts/text.h"
#include "texts/text_table.h"

namespace ludrin {

std::string TranslatePagerUtf8(std::string_view japanese) {
    if (CurrentLanguage() == Language::Japanese) return std::string(japanese);
    const std::u16string wide = FromUtf8(japanese);
    const std::u16string_view own =
        text_table::Find(text_table::kPagerTexts, wide, CurrentLanguage(), 1);
    return ToUtf8(own.data() == wide.data() ? Translate(wide) : own);
}

}  // namespace ludrin
