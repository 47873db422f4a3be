// The error type of the window runtime and the text of the error box.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ludrin {

// An error that carries a message for the user, in UTF-16.
class Exception : public std::runtime_error {
  public:
    explicit Exception(std::u16string message);
    const std::u16string& Message() const { return message_; }

  private:
    std::u16string message_;
};

// A page text that does not convert to a page number.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// The text the error box shows: the message, with "." appended when its last
// character sorts above "." (so a message ending in "。" still gets one).
std::u16string ErrorBoxText(std::u16string_view message);

// The message an escaping error is shown with: an Exception's own message,
// anything else an empty one.
std::u16string MessageOf(std::exception_ptr error);

}  // namespace ludrin
