// SPDX-License-Identifier: MIT
// Page numbers as text: reading what the user typed into the page box and
// writing page numbers back, plus the wrapping next/previous page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ludrin {

// Whole-text conversion: leading spaces (U+0020 only), one optional sign,
// then decimal digits or a hex body ("$", "x", "X", "0x", "0X" prefix).
// Decimal must lie in the signed 32-bit range; hex takes at most 32 bits and
// reads them as signed. Anything else fails. Linear in the text's length.
std::optional<std::int32_t> TryParsePage(std::u16string_view text);
std::optional<std::int32_t> TryParsePage(std::string_view text);  // ASCII or UTF-8

// As TryParsePage, but throws PageTextError naming the text on failure.
std::int32_t ParsePage(std::u16string_view text);

// Plain signed decimal, as "%i" writes it.
std::u16string FormatPage(std::int32_t value);
std::string FormatPageUtf8(std::int32_t value);

// The neighbouring pages, wrapping at 32 bits.
constexpr std::int32_t NextPage(std::int32_t page) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(page) + 1u);
}
constexpr std::int32_t PreviousPage(std::int32_t page) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(page) - 1u);
}

}  // namespace ludrin
