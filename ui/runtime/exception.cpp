/*
 * Errors keep their user text in UTF-16 beside a fixed what() text and are unpacked here for
 * display.
 */
#include "exception.h"

#include <utility>

namespace ludrin {

Exception::Exception(std::u16string message)
    : std::runtime_error("ludrin::Exception"), message_(std::move(message)) {}

std::u16string ErrorBoxText(std::u16string_view message) {
    std::u16string text(message);
    if (!text.empty() && text.back() > u'.') text.push_back(u'.');
    return text;
}

std::u16string MessageOf(std::exception_ptr error) {
    try {
        // A null pointer must not be rethrown; it falls through to the empty text.
        if (error) std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (...) {
    }
    return {};
}

}  // namespace ludrin
