// SPDX-License-Identifier: MIT
// Any text typed or pasted into the page box: the conversion must not crash,
// must agree with a plainly written reader, and what it accepts must survive
// being written back as decimal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/page_text.h"

namespace {

// Counts significant digits instead of watching for overflow, so it fails in
// different ways from the real reader if either is wrong.
std::optional<std::int32_t> Reference(std::u16string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    std::u16string_view body = s.substr(i);
    int base = 10;
    for (std::u16string_view prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
        if (body.starts_with(prefix)) {
            base = 16;
            body.remove_prefix(prefix.size());
            break;
        }
    }
    if (body.empty()) return std::nullopt;
    std::uint64_t value = 0;
    int significant = 0;
    for (char16_t c : body) {
        int d;
        if (c >= u'0' && c <= u'9') {
            d = c - u'0';
        } else if (base == 16 && c >= u'a' && c <= u'f') {
            d = c - u'a' + 10;
        } else if (base == 16 && c >= u'A' && c <= u'F') {
            d = c - u'A' + 10;
        } else {
            return std::nullopt;
        }
        if (value != 0 || d != 0) ++significant;
        if (significant > (base == 16 ? 8 : 10)) return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    }
    if (base == 16) {
        const auto bits = static_cast<std::uint32_t>(value);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    if (value > (negative ? 2147483648ull : 2147483647ull)) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                              : static_cast<std::int64_t>(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Bytes in pairs as UTF-16 units, with the common characters made likely.
    static constexpr char16_t kAlphabet[] = u" +-$xX0123456789aAfFgG\t\u3000\uFF11\0\xD800";
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        text.push_back(data[i + 1] < 0x80 ? kAlphabet[data[i] % (std::size(kAlphabet) - 1)] : unit);
    }
    const auto page = ludrin::TryParsePage(text);
    if (page != Reference(text)) std::abort();
    if (page && ludrin::TryParsePage(ludrin::FormatPage(*page)) != page) std::abort();
    return 0;
}
