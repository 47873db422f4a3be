// SPDX-License-Identifier: MIT
#include "engine/page_text.h"

#include <charconv>

#include "engine/error.h"
#include "engine/utf8.h"

namespace ludrin {

namespace {

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

}  // namespace

// Accepts leading spaces, one sign, an optional hex prefix ($, x or 0x), then digits to the end; a
// trailing space fails as a non-digit.
std::optional<std::int32_t> TryParsePage(std::u16string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == u' ') ++i;

    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == n) return std::nullopt;

    bool hex = false;
    if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X') {
        hex = true;
        ++i;
    } else if (text[i] == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == n) return std::nullopt;

    std::uint32_t value = 0;
    if (hex) {
        for (; i < n; ++i) {
            const int d = HexDigit(text[i]);
            // Tested before multiplying: 0x0FFFFFFF * 16 + 15 is exactly 0xFFFFFFFF, so the value
            // cannot wrap.
            if (d < 0 || value > 0x0FFFFFFFu) return std::nullopt;
            value = value * 16u + static_cast<std::uint32_t>(d);
        }
        // Hex covers all 32 bits, so $FFFFFFFF and -$1 both give -1.
        if (negative) value = 0u - value;
        return static_cast<std::int32_t>(value);
    }

    for (; i < n; ++i) {
        const char16_t c = text[i];
        // 214748364 * 10 + 9 = 2147483649 still fits in 32 unsigned bits, which leaves the exact
        // limit to the check after the loop.
        if (c < u'0' || c > u'9' || value > 214748364u) return std::nullopt;
        value = value * 10u + static_cast<std::uint32_t>(c - u'0');
    }
    // The negative side reaches one further: -2147483648 is a page, 2147483648 is not.
    if (value > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

std::optional<std::int32_t> TryParsePage(std::string_view text) {
    return TryParsePage(std::u16string_view(WidenAscii(text)));
}

std::int32_t ParsePage(std::u16string_view text) {
    if (auto value = TryParsePage(text)) return *value;
    // Keep the message short however much was pasted into the box.
    constexpr std::size_t kShown = 40;
    // substr stops at the end of a shorter text, so only a longer one is cut and gets the
    // ellipsis.
    std::u16string shown(text.substr(0, kShown));
    if (text.size() > kShown) shown += u"\u2026";
    throw PageTextError(u"'" + shown + u"' is not a valid integer value");
}

std::string FormatPageUtf8(std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters; to_chars writes no terminator, so the
    // length comes from result.ptr.
    char buf[12];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::u16string FormatPage(std::int32_t value) {
    const std::string narrow = FormatPageUtf8(value);
    // Digits and the minus sign are ASCII, so each char widens to the same UTF-16 unit.
    return std::u16string(narrow.begin(), narrow.end());
}

}  // namespace ludrin
