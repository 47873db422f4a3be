// SPDX-License-Identifier: MIT
// The program's texts in the language it speaks. A text is written once, in
// Japanese, where it belongs (the Designer file, or a literal in the code
// marked N_ or NP_); po/ludrin2.pot is made from them and each catalogue,
// po/<tag>.po, translates it. The catalogues become one table at build time,
// so every front end speaks the same words.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "texts/languages.h"

// Marks a literal as a text for the catalogues; it stays the literal.
#define N_(text) text
// Marks a literal with a number in it (%1): each language chooses its form
// by the number (NTranslate).
#define NP_(text) text

namespace ludrin {

// The language texts are shown in. Japanese until a front end chooses at
// start-up (language.h); the web page may choose again later.
Language CurrentLanguage();
void SetLanguage(Language language);

// A Japanese text in the current language: the catalogue's translation, or
// the text itself in Japanese or where the catalogue has none. The view
// stays valid for the program's life.
std::u16string_view Translate(std::u16string_view japanese);
std::u16string_view Translate(std::u16string_view japanese, Language language);
// For the texts kept in UTF-8 (the shortlist's messages, the pager's).
std::string TranslateUtf8(std::string_view japanese);
// The same for the pager, whose own texts (its help) only it carries
// (ludrin::pager_texts).
std::string TranslatePagerUtf8(std::string_view japanese);
// A text with a number, in the form the language gives that number.
std::u16string_view NTranslate(std::u16string_view japanese, std::uint64_t n);
std::string NTranslateUtf8(std::string_view japanese, std::uint64_t n);

// `pattern` with %1 to %9 replaced by the arguments, in any order the
// translation puts them.
std::u16string FormatText(std::u16string_view pattern,
                          std::initializer_list<std::u16string_view> arguments);
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> arguments);

// A text kept in a table of the program (a control's caption, a button's
// label): its Japanese source, shown in the current language wherever it is
// read as text.
class Text {
  public:
    constexpr Text() = default;
    constexpr Text(std::u16string_view japanese) : japanese_(japanese) {}
    constexpr Text(const char16_t* japanese) : japanese_(japanese) {}

    operator std::u16string_view() const { return Translate(japanese_); }
    std::u16string_view Shown() const { return Translate(japanese_); }
    constexpr std::u16string_view Japanese() const { return japanese_; }
    constexpr bool empty() const { return japanese_.empty(); }

    friend bool operator==(const Text& a, std::u16string_view b) { return a.Shown() == b; }

  private:
    std::u16string_view japanese_;
};

inline std::u16string operator+(const Text& a, std::u16string_view b) {
    return std::u16string(a.Shown()) + std::u16string(b);
}
inline std::u16string operator+(std::u16string_view a, const Text& b) {
    return std::u16string(a) + std::u16string(b.Shown());
}

}  // namespace ludrin
