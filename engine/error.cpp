// SPDX-License-Identifier: MIT
#include "engine/error.h"

#include <utility>

namespace ludrin {

// The user's message is kept here; what() gives only fixed text.
Error::Error(std::u16string message)
    : std::runtime_error("ludrin::Error"), message_(std::move(message)) {}

}  // namespace ludrin
