// SPDX-License-Identifier: MIT
// UTF-16 to UTF-8 for names and texts on their way out. Written here rather
// than taken from a library: the standard's converters are deprecated, and
// this is a dozen lines.
#pragma once

#include <string>
#include <string_view>

namespace ludrin {

// A lone surrogate becomes U+FFFD.
void AppendUtf8(std::string& out, std::u16string_view text);

inline std::string ToUtf8(std::u16string_view text) {
    std::string out;
    AppendUtf8(out, text);
    return out;
}

// UTF-8 to UTF-16; each byte that does not belong to a well-formed sequence
// becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);

// For texts whose grammar is ASCII (page numbers, addresses): every byte
// above 0x7F becomes U+FFFD, which no such grammar accepts.
inline std::u16string WidenAscii(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        wide.push_back(byte < 0x80 ? char16_t(byte) : u'\uFFFD');
    }
    return wide;
}

}  // namespace ludrin
