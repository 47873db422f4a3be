// SPDX-License-Identifier: MIT
// The C library's text inputs: any bytes as a reading's katakana, an
// address, a name to find and a pattern's parts. Each call must return a
// status or an answer, never crash, and a text it writes must fit.
#include <ludrin2/ludrin2.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the gender and which part of a pattern the
    // text is; the rest is the text, up to its first NUL as C sees it.
    const auto choice = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto gender = static_cast<ludrin2_gender>(choice % 4);  // 3 is refused

    char out[256];
    const int length = ludrin2_reading(text.c_str(), out, sizeof out);
    if (length >= 0 && std::strlen(out) != static_cast<std::size_t>(length)) std::abort();
    if (length >= 0 && ludrin2_reading(text.c_str(), nullptr, 0) != length) std::abort();

    ludrin2_address address{};
    if (ludrin2_parse_address(text.c_str(), &address) == LUDRIN2_OK &&
        ludrin2_format_address(address, out, sizeof out) < 0)
        std::abort();

    ludrin2_address found[2];
    std::size_t written = 0;
    std::uint64_t count = 0;
    if (ludrin2_where(gender, text.c_str(), 0, found, 2, &written, &count) == LUDRIN2_OK) {
        if (written > 2 || written > count) std::abort();
        for (std::size_t i = 0; i < written; ++i) {
            if (ludrin2_name(gender, found[i].page, found[i].cell, out, sizeof out) < 0)
                std::abort();
        }
    }

    ludrin2_pattern pattern{};
    const char* part = text.c_str();
    switch ((choice / 4) % 4) {
        case 0:
            pattern.starts = part;
            break;
        case 1:
            pattern.ends = part;
            break;
        case 2:
            pattern.contains = part;
            break;
        default:
            pattern.contains = part;
            pattern.morae_min = choice / 16 % 6;
            pattern.morae_max = choice / 64;
            break;
    }
    ludrin2_finder* finder = nullptr;
    if (ludrin2_finder_new(gender, &pattern, &finder) == LUDRIN2_OK) {
        std::uint32_t cells = 0;
        if (ludrin2_finder_cells(finder, static_cast<std::int32_t>(size), &cells) != LUDRIN2_OK)
            std::abort();
        ludrin2_finder_free(finder);
    } else if (finder != nullptr) {
        std::abort();
    }
    return 0;
}
