// SPDX-License-Identifier: MIT
#include "ui/win32/settings.h"

#include <windows.h>

#include <vector>

namespace ludrin::win32 {

namespace {

// Reads and writes one short text value at a time under HKEY_CURRENT_USER. Each call opens its own
// key with just the access it needs and closes it again, so nothing is held between calls. Value
// names are widened char by char, which is right for ASCII alone.
std::wstring WideName(std::string_view ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

}  // namespace

std::optional<std::u16string> ReadSetting(const std::wstring& key, std::string_view name) {
    HKEY hkey = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &hkey) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const std::wstring value = WideName(name);
    DWORD type = 0;
    DWORD bytes = 0;
    // Asks for the type and size first, so that a value of another type or too long is refused
    // without reading its data.
    LSTATUS status = RegQueryValueExW(hkey, value.c_str(), nullptr, &type, nullptr, &bytes);
    std::optional<std::u16string> text;
    if (status == ERROR_SUCCESS) {
        text.emplace();
        // A short text is all a setting holds; anything longer does not read.
        if (type == REG_SZ && bytes <= 64 * sizeof(wchar_t)) {
            // "ja" stored with its terminator is 6 bytes: four characters are allotted, three are
            // read, and trimming the null leaves two. Stored without a terminator it reads the
            // same.
            std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 1, L'\0');
            DWORD size = bytes;
            status = RegQueryValueExW(hkey, value.c_str(), nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.data()), &size);
            if (status == ERROR_SUCCESS && type == REG_SZ) {
                std::size_t length = size / sizeof(wchar_t);
                while (length > 0 && data[length - 1] == L'\0') --length;
                text->assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length));
            }
        }
    } else if (status != ERROR_FILE_NOT_FOUND) {
        text.emplace();  // there, but not for us to read
    }
    RegCloseKey(hkey);
    return text;
}

bool WriteSetting(const std::wstring& key, std::string_view name, std::u16string_view text) {
    HKEY hkey = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &hkey, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const std::wstring data(text.begin(), text.end());
    // REG_SZ data includes its terminator, hence the size plus one: two characters are written as
    // 6 bytes.
    const bool written =
        RegSetValueExW(hkey, WideName(name).c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(hkey);
    return written;
}

}  // namespace ludrin::win32
