// SPDX-License-Identifier: MIT
// "Where is this name?": every address of a gender whose name is exactly a
// text, over all 2^32 pages, found by solving the random sequence backwards
// rather than building pages.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cell_address.h"
#include "engine/name_generator.h"

namespace ludrin {

// The addresses nearest to a page: `before` in page order ending just before
// the page, `after` in page order from the page itself on (no wrapping).
struct NearestAddresses {
    std::uint64_t count = 0;  // over all pages
    std::vector<CellAddress> before;
    std::vector<CellAddress> after;
};

class NameLocator {
  public:
    // The text is kana (hiragana read as katakana) compared with the names
    // themselves, or rōmaji (case and apostrophes ignored) compared with their
    // readings. `error()` says why another text cannot be asked about.
    NameLocator(Gender gender, std::u16string_view text);

    const std::string& error() const { return error_; }
    Gender gender() const { return gender_; }
    // False when no split of the text into table entries exists: then there
    // is no address, known without solving.
    bool possible() const { return !shapes_.empty(); }

    // Every address, in no particular order, each exactly once.
    void ForEachAddress(const std::function<void(std::int32_t page, int cell)>& visit) const;

    std::uint64_t Count() const;
    // Up to `limit` addresses on each side of `page`. When `stop` is set
    // while solving, the answer is incomplete and should be dropped.
    NearestAddresses Nearest(std::int32_t page, std::size_t limit,
                             const std::atomic<bool>* stop = nullptr) const;
    // Every address in page order (-2147483648 first), solving once per range
    // of pages so no more than about `memoryBytes` of addresses is held.
    void ForEachInPageOrder(const std::function<void(const CellAddress&)>& visit,
                            std::size_t memoryBytes = std::size_t{32} << 20) const;

    // One way the name is drawn: the count draw's value and, per entry, the
    // indices of its table whose entry fits there.
    struct Shape {
        int countDraw = 0;
        int entries = 0;
        std::vector<std::vector<std::int16_t>> indices;
        std::vector<std::vector<std::uint8_t>> allowed;
        std::vector<std::int32_t> tableSize;
    };

  private:
    // Calls visit(state) for every state that begins the name.
    void ForEachStart(const std::function<void(std::uint32_t)>& visit) const;

    Gender gender_;
    std::string error_;
    std::vector<Shape> shapes_;
};

}  // namespace ludrin
