// SPDX-License-Identifier: MIT
// Any text through the program's JSON reader and through the JSON library's:
// the same events in the same order, and the same verdict. Stopping early
// must agree too, so the input's last byte also says after how many events
// the handler asks to stop (0: never).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tests/support/json_events.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (ludrin::testing_json::ReadWithReader(text) != ludrin::testing_json::ReadWithLibrary(text)) {
        std::abort();
    }
    const std::size_t stop = size == 0 ? 0 : data[size - 1] % 16;
    if (stop != 0 && ludrin::testing_json::ReadWithReader(text, stop) !=
                         ludrin::testing_json::ReadWithLibrary(text, stop)) {
        std::abort();
    }
    return 0;
}
