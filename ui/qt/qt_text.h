// SPDX-License-Identifier: MIT
// UTF-16 text between the page commands and Qt, without re-encoding.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ludrin::qt {

inline QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

inline std::u16string ToU16(const QString& text) {
    return text.toStdU16String();
}

}  // namespace ludrin::qt
