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
    // The Japanese texts by their hashes (Hash), in order for a binary
    // search: the texts themselves are where the program writes them.
    const std::uint32_t* hashes;
    // For each language after Japanese, each source, each form, in UTF-8;
    // empty where the catalogue leaves it untranslated.
    std::string_view translations;
    // Where each ends once the translations are widened to UTF-16.
    const std::uint16_t* ends;
};

// FNV-1a (32 bits) over a text's UTF-16 code units; the generator fails on
// two texts of the catalogues with one hash.
constexpr std::uint32_t Hash(std::u16string_view text) {
    std::uint32_t hash = 0x811C9DC5u;
    for (const char16_t c : text) hash = (hash ^ c) * 0x01000193u;
    return hash;
}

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
