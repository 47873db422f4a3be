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

}  // namespace ludrin
