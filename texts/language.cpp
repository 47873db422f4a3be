// SPDX-License-Identifier: MIT
#include "texts/language.h"

#include <cstddef>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace ludrin {

namespace {

#ifdef _WIN32
// Turns language wishes, written as tags on the command line, in the environment or in the Windows
// settings, into one Language. UserLanguages gathers the tags in order of preference,
// ChooseLanguage lets a --lang argument replace them, and PickLanguage takes the first tag that
// LanguageOfTag knows, or English. Tags stay plain strings until that last step, so unknown ones
// are merely passed over. LanguageOfTag and TagOf both rely on kLanguageTags being in the order of
// the Language values.
std::string Narrow(std::wstring_view tag) {
    std::string out;
    for (const wchar_t c : tag) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Looked up when it runs: older systems have only the one UI language.
std::vector<std::string> WindowsLanguages() {
    std::vector<std::string> languages;
    using Preferred = BOOL(WINAPI*)(DWORD, PULONG, PWSTR, PULONG);
    constexpr DWORD kLanguageNames = 0x8;  // MUI_LANGUAGE_NAME
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto preferred = kernel == nullptr
                               ? nullptr
                               : reinterpret_cast<Preferred>(reinterpret_cast<void*>(
                                     GetProcAddress(kernel, "GetUserPreferredUILanguages")));
    ULONG count = 0, size = 0;
    // Asked twice: without a buffer for the size needed, then for the names.
    if (preferred != nullptr && preferred(kLanguageNames, &count, nullptr, &size) && size > 0) {
        std::wstring names(size, L'\0');
        if (preferred(kLanguageNames, &count, names.data(), &size)) {
            // The names end in a null each, and the list in one more. For "en-US", "ja-JP" the
            // starts are 0 and 6, and the null at 12 ends the loop.
            for (std::size_t at = 0; at < names.size() && names[at] != L'\0';) {
                const std::size_t end = names.find(L'\0', at);
                languages.push_back(Narrow(std::wstring_view(names).substr(at, end - at)));
                at = end + 1;
            }
        }
    }
    // Also reached when the call above is there but fails. If this fails too, the list stays
    // empty.
    if (languages.empty()) {
        wchar_t name[16] = {};
        const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
        if (GetLocaleInfoW(locale, LOCALE_SISO639LANGNAME, name, 16) > 0) {
            languages.push_back(Narrow(name));
        }
    }
    return languages;
}
#endif

}  // namespace

std::optional<Language> LanguageOfTag(std::string_view tag) {
    // Region, encoding and modifier are cut off: "ja_JP.UTF-8" is looked up as "ja". A tag without
    // a separator is taken whole.
    const std::size_t end = tag.find_first_of("-_.@");
    const std::string_view primary = tag.substr(0, end);
    if (primary.size() < 2 || primary.size() > 3) return std::nullopt;
    for (std::size_t i = 0; i < kLanguageTags.size(); ++i) {
        const std::string_view known = kLanguageTags[i];
        if (known.size() != primary.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < known.size(); ++k) {
            char c = primary[k];
            // Only the caller's tag is lowered, so the entries of kLanguageTags must be lower
            // case.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = same && c == known[k];
        }
        if (same) return static_cast<Language>(i);
    }
    return std::nullopt;
}

Language PickLanguage(std::span<const std::string> preferred) {
    for (const std::string& tag : preferred) {
        if (auto language = LanguageOfTag(tag)) return *language;
    }
    return Language::English;
}

Language PickLanguage(std::string_view preferred, std::size_t most) {
    // Unknown and empty entries count towards `most` too: of "a,b,c" with a limit of 2, "c" is not
    // read.
    for (std::size_t read = 0; !preferred.empty() && read < most; ++read) {
        const std::size_t comma = preferred.find(',');
        if (auto language = LanguageOfTag(preferred.substr(0, comma))) return *language;
        preferred.remove_prefix(comma == std::string_view::npos ? preferred.size() : comma + 1);
    }
    return Language::English;
}

std::string_view TagOf(Language language) {
    return kLanguageTags[static_cast<std::size_t>(language)];
}

std::vector<std::string> EnvironmentLanguages(
    const std::function<const char*(const char*)>& getenv) {
    std::string locale;
    // The first variable that is set and not empty decides, even if its language turns out to be
    // unknown.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    std::vector<std::string> languages;
    const std::string_view base = std::string_view(locale).substr(0, locale.find('.'));
    // Compared without the encoding, so "C.UTF-8" counts as "C". In these locales LANGUAGE is
    // ignored as well.
    if (base.empty() || base == "C" || base == "POSIX") return languages;
    if (const char* list = getenv("LANGUAGE")) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            // Skips empty entries: "de::fr" gives "de" and "fr", and the locale follows as the
            // last choice.
            if (colon != 0) languages.emplace_back(rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    languages.push_back(locale);
    return languages;
}

std::vector<std::string> UserLanguages() {
    std::vector<std::string> languages =
        EnvironmentLanguages([](const char* name) { return std::getenv(name); });
#ifdef _WIN32
    // Behind the environment's tags, so a variable set by the user wins over the system's setting.
    for (std::string& tag : WindowsLanguages()) languages.push_back(std::move(tag));
#endif
    return languages;
}

std::optional<std::string> LanguageArgument(std::span<char* const> arguments) {
    constexpr std::string_view kOption = "--lang";
    // Starts at 1, past the program's name. The first --lang with a value wins; a bare one at the
    // end is ignored.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == nullptr) break;
        const std::string_view arg = arguments[i];
        if (arg == kOption && i + 1 < arguments.size() && arguments[i + 1] != nullptr) {
            return std::string(arguments[i + 1]);
        }
        if (arg.substr(0, kOption.size() + 1) == "--lang=") {
            // "--lang=" alone gives an empty tag, not nullopt, so it still counts as a choice.
            return std::string(arg.substr(kOption.size() + 1));
        }
    }
    return std::nullopt;
}

Language ChooseLanguage(std::span<char* const> arguments, std::span<const std::string> preferred) {
    if (auto tag = LanguageArgument(arguments)) {
        const std::string one[] = {*tag};
        // An unknown tag given here leads to English, not back to the `preferred` list.
        return PickLanguage(one);
    }
    return PickLanguage(preferred);
}

}  // namespace ludrin
