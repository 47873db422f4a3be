// SPDX-License-Identifier: MIT
// Readable UTF-8 for test messages and parameter names.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace ludrin::testing_text {

// Converts UTF-16 to UTF-8 one unit at a time, without joining surrogate pairs: control characters
// and surrogates are spelled out as a backslash, a letter and a number, so the result can be
// printed.
inline std::string Utf8(std::u16string_view s) {
    std::string out;
    for (char16_t u : s) {
        if (u < 0x20) {
            out += "\\x" + std::to_string(static_cast<int>(u));
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += "\\u" + std::to_string(static_cast<int>(u));
        } else {
            // For サ, U+30B5, the three bytes are E3, 82 and B5.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

}  // namespace ludrin::testing_text
