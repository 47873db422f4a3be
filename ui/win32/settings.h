// SPDX-License-Identifier: MIT
// What the window keeps between runs, in the registry under
// HKEY_CURRENT_USER: the program's key and a text value in it. The registry
// writes a value whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ludrin::win32 {

// The program's key under HKEY_CURRENT_USER.
inline constexpr wchar_t kSettingsKey[] = L"Software\\Ludrin2";

// A value of `key`: nothing when the key or the value is not there; a value
// that is not text (or cannot be read) as an empty text, which reads as no
// choice at all.
std::optional<std::u16string> ReadSetting(const std::wstring& key, std::string_view name);

// Stores a text value, making the key where it is missing; false when the
// registry would not take it.
bool WriteSetting(const std::wstring& key, std::string_view name, std::u16string_view text);

}  // namespace ludrin::win32
