// SPDX-License-Identifier: MIT
// The pager's command line, read without printing or exiting: main prints
// what it asks for, and the fuzz target reads any command line the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/cell_address.h"
#include "engine/clock.h"
#include "engine/name_export.h"
#include "engine/name_generator.h"

namespace ludrin::pager {

struct Options {
    Gender gender = Gender::Male;
    std::uint64_t count = 1;
    ExportFormat format = ExportFormat::Tsv;
    bool romaji = false;
    std::int32_t page = 0;
    std::optional<CellAddress> cell;  // one name instead of pages
    bool random = false;              // the page of the local time of day
    std::optional<TimeOfDay> at;      // the page of this time of day
};

// What a command line asks for.
struct Request {
    enum class Kind { Print, Help, Version, Error } kind = Kind::Print;
    Options options;    // Print
    std::string error;  // Error: one line, without the program's name
};

// The command line, read by CLI11 so every usual form works (--gender=female,
// -g female, -gfemale, -rn3); the values are judged here, so each error is
// one line naming what was wrong.
Request ParseArgs(int argc, const char* const* argv);

}  // namespace ludrin::pager
