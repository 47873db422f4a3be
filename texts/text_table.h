// SPDX-License-Identifier: MIT
// The catalogues as data, generated from po/*.po at build time
// (texts_codegen.py table). Only text.cpp reads it.
#pragma once

#include <cstddef>
#include <string_view>

namespace ludrin::text_table {

extern const std::size_t kSourceCount;
extern const std::size_t kFormCount;
// The Japanese texts, in the order of their UTF-16 code units.
extern const std::u16string_view kSources[];

// Form `form` of source `source` in `language` (1 and up: not Japanese);
// empty when the catalogue leaves it untranslated.
std::u16string_view Translation(std::size_t language, std::size_t source, std::size_t form);

// The catalogue's plural rule: which form goes with the number n.
std::size_t PluralForm(std::size_t language, unsigned long n);

}  // namespace ludrin::text_table
