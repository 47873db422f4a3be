// SPDX-License-Identifier: MIT
// Any address fragment a visitor opens: reading it must not crash, the link
// it reads as is written back in plain words and digits, and read again it is
// the same link, so a shared link always shows what its sender saw; the same
// for the find it keeps, written back in letters, digits and %-escapes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/web/web_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view fragment(reinterpret_cast<const char*>(data), size);
    const auto link = ludrin::web::ReadPageLink(fragment);
    if (!link) {
        // Only an empty fragment names no page.
        if (!(fragment.empty() || fragment == "#")) std::abort();
        return 0;
    }
    const std::string written = ludrin::web::WritePageLink(*link);
    // What goes back into the address is a gender, a slash and a decimal
    // number: nothing a visitor typed comes through.
    for (const char c : written) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-')) {
            std::abort();
        }
    }
    if (ludrin::web::ReadPageLink(written) != link) std::abort();
    if (ludrin::web::ReadPageLink("#" + written) != link) std::abort();

    const auto find = ludrin::web::ReadFindLink(fragment);
    if (!find) return 0;
    const std::string keeps = ludrin::web::WriteFindLink(*find);
    for (const char c : keeps) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '%' || c == '*' || c == '=' || c == '&' || c == '-')) {
            std::abort();
        }
    }
    if (ludrin::web::ReadFindLink("#" + written + "?" + keeps) != find) std::abort();
    return 0;
}
