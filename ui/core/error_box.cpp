// SPDX-License-Identifier: MIT
#include "ui/core/error_box.h"

#include "engine/error.h"

namespace ludrin {

// Turns a caught error into the text of an error box.
std::u16string ErrorBoxText(std::u16string_view message) {
    std::u16string text(message);
    if (!text.empty() && text.back() > u'.') text.push_back(u'.');
    return text;
}

std::u16string MessageOf(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.Message();
    } catch (...) {
    }
    // A null pointer and an exception that is no Error both end here.
    return {};
}

}  // namespace ludrin
