// SPDX-License-Identifier: MIT
// What a pattern asks, and what solving it needs of the matcher that checks
// a name exactly: below both the matcher (name_pattern.h) and the solver
// (pattern_locator.h), so that neither has to know the other.
#pragma once

#include <cstdint>
#include <string>

namespace ludrin {

// Every page of a gender: the 32-bit page numbers, once each.
inline constexpr std::uint64_t kAllPages = std::uint64_t{1} << 32;

// Each text is kana, compared with the name (hiragana read as katakana), or
// rōmaji, compared with its reading (case and apostrophes ignored); empty
// means any. Morae 0 means no bound on that side.
struct NamePattern {
    std::u16string startsWith;
    std::u16string endsWith;
    std::u16string contains;
    int moraeMin = 0;
    int moraeMax = 0;
    std::u16string exactly;  // the whole name, or its whole reading
};

// The exact check of a pattern, as a solver asks it of every name it finds.
class NameCheck {
  public:
    // Whether the name drawn from `state` (as a page's sequence reaches it
    // before that name) matches.
    virtual bool NameAtMatches(std::uint32_t state) const = 0;

  protected:
    NameCheck() = default;
    NameCheck(const NameCheck&) = default;
    NameCheck& operator=(const NameCheck&) = default;
    ~NameCheck() = default;
};

}  // namespace ludrin
