// SPDX-License-Identifier: MIT
// The shortlist's text (docs/shortlist-format.md): a versioned JSON object,
// one entry a line. The desktop file and the browser's storage hold the
// same text, so either can be imported into the other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shortlist/shortlist.h"
#include "shortlist/shortlist_messages.h"

namespace ludrin {

inline constexpr std::string_view kShortlistFormat = "ludrin2-shortlist";
inline constexpr int kShortlistVersion = 1;

// The file's text for a list, as the writer writes it.
std::string ShortlistToJson(const Shortlist& list);

// A list from a file's text: every entry that reads, and the first problem
// met, if any.
struct ShortlistRead {
    Shortlist list;
    std::optional<ShortlistProblem> problem;
};
ShortlistRead ShortlistFromJson(std::string_view text);

}  // namespace ludrin
