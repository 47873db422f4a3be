// SPDX-License-Identifier: MIT
// The window's title and the error box, the same in every window: the
// caption both carry, and the text an error is shown with.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "ui/core/form_description.h"

namespace ludrin {

// The caption of the window and of every error box.
inline std::u16string_view WindowTitle(const FormDesc& form) {
    return form.caption;
}

// The text the error box shows: the message, with "." appended when its last
// character sorts above "." (so a message ending in "。" still gets one).
std::u16string ErrorBoxText(std::u16string_view message);

// The message an escaping error is shown with: the program's own Error's
// message, anything else an empty one.
std::u16string MessageOf(std::exception_ptr error);

}  // namespace ludrin
