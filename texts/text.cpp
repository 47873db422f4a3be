// SPDX-License-Identifier: MIT
#include "texts/text.h"

#include <algorithm>
#include <atomic>

#include "engine/utf8.h"
#include "texts/text_table.h"

namespace ludrin {

namespace {

// Set at start-up before any window exists, read from the find worker's
// thread too: relaxed is enough, the value only ever names a language.
std::atomic<Language> current{Language::Japanese};

}  // namespace

namespace {

// The table's translations in UTF-16, widened on first use and kept for the
// program's life: each view Translate returns points into it.
const std::u16string& Widened(const text_table::TextTable& table) {
    // Function-local statics are initialised once even when two threads arrive together, and are
    // not changed afterwards, so views into them can be shared between threads. Tables are told
    // apart by address, not by content.
    static const std::u16string program = FromUtf8(text_table::kProgramTexts.translations);
    if (&table == &text_table::kProgramTexts) return program;
    // The only other table is the pager's own.
    static const std::u16string other = FromUtf8(table.translations);
    return other;
}

}  // namespace

// When there is no translation, the result is the very view passed in, not a copy.
// TranslatePagerUtf8 compares data pointers to detect this, and such a view lives only as long as
// the caller's text.
std::u16string_view text_table::Find(const TextTable& table, std::u16string_view japanese,
                                     Language language, std::uint64_t n) {
    const auto lang = static_cast<std::size_t>(language);
    if (lang == 0) return japanese;
    const auto* begin = table.hashes;
    const auto* end = begin + table.count;
    const std::uint32_t hash = Hash(japanese);
    const auto* found = std::lower_bound(begin, end, hash);
    // lower_bound stops at the first hash not below the one sought, so a missing text lands on a
    // neighbour or the end.
    if (found == end || *found != hash) return japanese;
    const auto index = static_cast<std::size_t>(found - begin);
    std::size_t form = text_table::PluralForm(lang, static_cast<unsigned long>(n));
    // A form beyond the table's width would index into the next source's cells.
    if (form >= table.forms) form = 0;
    // Cells run by language, then source, then form. With 100 sources and 2 forms, language 2,
    // index 5, form 1 is cell (100 + 5) * 2 + 1 = 211.
    const std::size_t cell = ((lang - 1) * table.count + index) * table.forms + form;
    // Only ends are stored: a cell starts where the previous one ends, and cell 0 at 0.
    const std::size_t from = cell == 0 ? 0 : table.ends[cell - 1];
    if (table.ends[cell] == from) return japanese;
    return std::u16string_view(Widened(table)).substr(from, table.ends[cell] - from);
}

namespace {

std::u16string_view Lookup(std::u16string_view japanese, Language language, std::uint64_t n) {
    return text_table::Find(text_table::kProgramTexts, japanese, language, n);
}

// One pass, so a % inside an argument is not expanded again. "%2/%1" with "a" and "b" gives "b/a";
// a % without a matching argument, as in "%0" or "%3" here, is copied as it stands.
template <typename Char>
std::basic_string<Char> Format(std::basic_string_view<Char> pattern,
                               std::initializer_list<std::basic_string_view<Char>> arguments) {
    std::basic_string<Char> out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const Char c = pattern[i];
        if (c == Char('%') && i + 1 < pattern.size() && pattern[i + 1] >= Char('1') &&
            pattern[i + 1] <= Char('9')) {
            const auto k = static_cast<std::size_t>(pattern[i + 1] - Char('1'));
            if (k < arguments.size()) {
                out += *(arguments.begin() + k);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace

Language CurrentLanguage() {
    return current.load(std::memory_order_relaxed);
}

void SetLanguage(Language language) {
    current.store(language, std::memory_order_relaxed);
}

std::u16string_view Translate(std::u16string_view japanese) {
    return Lookup(japanese, CurrentLanguage(), 1);
}

std::u16string_view Translate(std::u16string_view japanese, Language language) {
    return Lookup(japanese, language, 1);
}

std::string TranslateUtf8(std::string_view japanese) {
    return NTranslateUtf8(japanese, 1);
}

std::u16string_view NTranslate(std::u16string_view japanese, std::uint64_t n) {
    return Lookup(japanese, CurrentLanguage(), n);
}

std::string NTranslateUtf8(std::string_view japanese, std::uint64_t n) {
    if (CurrentLanguage() == Language::Japanese) return std::string(japanese);
    // The widened text may be what NTranslate returns; the temporary lasts until ToUtf8 has made
    // its own string.
    return ToUtf8(NTranslate(FromUtf8(japanese), n));
}

std::u16string FormatText(std::u16string_view pattern,
                          std::initializer_list<std::u16string_view> arguments) {
    return Format(pattern, arguments);
}

std::string FormatText(std::string_view pattern,
                       std::initializer_list<std::string_view> arguments) {
    return Format(pattern, arguments);
}

}  // namespace ludrin
