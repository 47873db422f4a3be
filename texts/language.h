// SPDX-License-Identifier: MIT
// Which language to speak, by one rule for every front end: the first of the
// user's preferred languages that the program has a catalogue for, else
// English. Japanese is preferred as any other language is; a system that
// asks for neither gets English, the language most of the world reads.
// `--lang TAG` chooses for one run, over everything else.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "texts/text.h"

namespace ludrin {

// The language a tag names, whatever its region, script or encoding:
// "en", "en-GB", "ja_JP.UTF-8", "JA". Nothing for a language without a
// catalogue, or "C" and "POSIX".
std::optional<Language> LanguageOfTag(std::string_view tag);

// The first preferred language the program speaks; English when none.
Language PickLanguage(std::span<const std::string> preferred);
// The same over the first `most` tags of a list separated by commas
// ("en-GB,ja"), read in place.
Language PickLanguage(std::string_view preferred, std::size_t most);

// The tag of a language, as links and catalogues write it: "en".
std::string_view TagOf(Language language);

// The user's languages as gettext programs read them from the environment:
// the locale of messages (LC_ALL, else LC_MESSAGES, else LANG) and, unless
// that locale is "C" or "POSIX" or unset, the list in LANGUAGE before it
// ("ja:en"). `getenv` returns nullptr for a variable that is not set.
std::vector<std::string> EnvironmentLanguages(
    const std::function<const char*(const char*)>& getenv);

// The user's languages on this system: the environment's, as above, then on
// Windows the user's UI languages (GetUserPreferredUILanguages where the
// system has it, else GetUserDefaultUILanguage).
std::vector<std::string> UserLanguages();

// The tag given by `--lang TAG` or `--lang=TAG` among the arguments, if any.
std::optional<std::string> LanguageArgument(std::span<char* const> arguments);

// The language for this run: `--lang` if given, else the preferred list.
Language ChooseLanguage(std::span<char* const> arguments, std::span<const std::string> preferred);

}  // namespace ludrin
