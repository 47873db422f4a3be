// SPDX-License-Identifier: MIT
// Texts that front ends of different kinds say alike: the find's status line
// in the windows and on the web page, and the pager's refusals. Each is
// written here once; a front end shows it in its own encoding.
#pragma once

#include "texts/text.h"

namespace ludrin::said {

// A length range the find cannot read (3-2, 0-, 1--4).
inline constexpr Text kBadMoraeRange = N_(u"モーラ数の範囲が正しくありません");

}  // namespace ludrin::said
