// SPDX-License-Identifier: MIT
// The program's own errors: each carries a message for the user, in UTF-16.
#pragma once

#include <stdexcept>
#include <string>

namespace ludrin {

class Error : public std::runtime_error {
  public:
    explicit Error(std::u16string message);
    const std::u16string& Message() const { return message_; }

  private:
    std::u16string message_;
};

// A page text that does not read as a page number.
class PageTextError : public Error {
  public:
    using Error::Error;
};

}  // namespace ludrin
