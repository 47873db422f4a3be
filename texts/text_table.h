// SPDX-License-Identifier: MIT
// The catalogues as data, generated from po/*.po at build time
// (texts_codegen.py table). Only text.cpp reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "texts/languages.h"

namespace ludrin::text_table {

struct TextTable {
    std::size_t count;  // sources
    std::size_t forms;  // the most plural forms of any language
    // The Japanese texts, in the order of their UTF-16 code units.
    const std::u16string_view* sources;
    // For each language after Japanese, each source, each form; empty where
    // the catalogue leaves it untranslated.
    const std::u16string_view* translations;
};

// Every text but the pager's own, which only the pager links.
extern const TextTable kProgramTexts;
extern const TextTable kPagerTexts;

// The catalogue's plural rule: which form goes with the number n in
// `language` (1 and up: not Japanese).
std::size_t PluralForm(std::size_t language, unsigned long n);

// `japanese` in `language` from `table`, in the form for `n`: the text
// itself where the table has no translation.
std::u16string_view Find(const TextTable& table, std::u16string_view japanese, Language language,
                         std::uint64_t n);

}  // namespace ludrin::text_table
