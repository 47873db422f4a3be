// SPDX-License-Identifier: MIT
// A case that reads the program's texts in another language sets it for
// its own length only; every other case reads them in Japanese.
#pragma once

#include "texts/text.h"

namespace ludrin::test {

class ScopedLanguage {
  public:
    explicit ScopedLanguage(Language language) : before_(CurrentLanguage()) {
        SetLanguage(language);
    }
    ~ScopedLanguage() { SetLanguage(before_); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

  private:
    Language before_;
};

}  // namespace ludrin::test
