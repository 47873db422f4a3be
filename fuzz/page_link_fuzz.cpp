// SPDX-License-Identifier: MIT
// Any address fragment a visitor opens: reading it must not crash, and the
// link it reads as, written back and read again, must be the same link, so
// a shared link always shows what its sender saw.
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
    if (ludrin::web::ReadPageLink(written) != link) std::abort();
    if (ludrin::web::ReadPageLink("#" + written) != link) std::abort();
    return 0;
}
