// SPDX-License-Identifier: MIT
// The pager's command line, read without printing or exiting: main prints
// what it asks for, and the fuzz target reads any command line the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/cell_address.h"
#include "engine/clock.h"
#include "engine/name_export.h"
#include "engine/name_generator.h"
#include "engine/name_pattern.h"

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

// `where NAME`: the addresses of one name.
struct WhereOptions {
    std::vector<Gender> genders{Gender::Male};
    std::u16string name;  // kana or rōmaji, checked to be one of them
    std::int32_t from = 0;
    std::uint64_t limit = 5;  // on each side of `from`; 0 prints every address
    ExportFormat format = ExportFormat::Tsv;
};

// `find`: the names that match a pattern, page by page.
struct FindOptions {
    Gender gender = Gender::Male;
    NamePattern pattern;  // Ready or Impossible: empty and bad ones are errors
    std::int32_t from = 0;
    bool backward = false;
    std::uint64_t limit = 32;  // names; 0 for no limit
    ExportFormat format = ExportFormat::Tsv;
};

// What a command line asks for.
struct Request {
    enum class Kind { Print, Help, Version, Error, Where, Find } kind = Kind::Print;
    Options options;  // Print
    WhereOptions where;
    FindOptions find;
    std::string error;  // Error: one line, without the program's name
    // Help: whose usage is asked for, the pages' or a question's.
    enum class Topic { Pages, Where, Find } topic = Topic::Pages;
};

// The command line, read by CLI11 so every usual form works (--gender=female,
// -g female, -gfemale, -rn3); the values are judged here, so each error is
// one line naming what was wrong. A first argument "where" or "find" asks
// that question instead of pages.
Request ParseArgs(int argc, const char* const* argv);

// Why a pattern asks for no name, in the pager's language, on one line.
std::string RefusalText(const NameMatcher::Refusal& refusal);

}  // namespace ludrin::pager
