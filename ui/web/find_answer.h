// SPDX-License-Identifier: MIT
// A search's answer as it crosses from the page's worker to the page: the
// worker's module writes the whole outcome in one text, and the page's
// module reads it back in one call. The two are separate modules with
// memories of their own, so the answer travels as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/core/find_session.h"

namespace ludrin::web {

// {"generation":3,"stopped":false,"page":36474559,"total":242,"count":0,
//  "addresses":[[page,cell],…],"built":1024,"solved":true}: "page" and
// "total" null when not known; the addresses in the panel's order, each
// cell its place on the page, row by row.
std::string WriteFindAnswer(const FindOutcome& outcome);
// Nothing for a text that is not such an answer.
std::optional<FindOutcome> ReadFindAnswer(std::string_view text);

}  // namespace ludrin::web
