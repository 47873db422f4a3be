// SPDX-License-Identifier: MIT
#include "engine/random_sequence.h"

namespace ludrin {

std::uint32_t RandomSeed = 0;

}  // namespace ludrin
