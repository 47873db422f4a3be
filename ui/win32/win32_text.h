// SPDX-License-Identifier: MIT
// Text between the page commands and Win32: UTF-16 both sides, so the wide
// conversions only change the type; the system's messages come in the ANSI
// code page.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace ludrin::win32 {

inline std::wstring ToWide(std::u16string_view text) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

inline std::u16string FromWide(std::wstring_view text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

// Text in the ANSI code page, as std::error_code's messages are.
inline std::wstring FromAnsi(std::string_view text) {
    const int length =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

}  // namespace ludrin::win32
