// SPDX-License-Identifier: MIT
#include "ui/core/name_view.h"

#include "engine/romaji.h"
#include "ui/core/grid_actions.h"

namespace ludrin {

bool ReadingsShownByDefault(bool japanese) {
    return !japanese;
}

CellFace FaceOf(std::u16string_view name, std::u16string_view hint, bool readingsShown) {
    if (!readingsShown || name.empty()) return {std::u16string(name), std::u16string(hint)};
    const std::string reading = Romanize(name);
    std::u16string text(reading.begin(), reading.end());
    // The hint begins with the reading (CellHint); the name with its reading
    // takes its place before the address.
    std::u16string shownHint = NameWithReading(name);
    if (hint.substr(0, text.size()) == text) shownHint += hint.substr(text.size());
    return {std::move(text), std::move(shownHint)};
}

std::u16string_view StoredReadingsShown(bool shown) {
    return shown ? u"1" : u"0";
}

ReadingsChoice ReadStoredReadingsShown(const std::optional<std::u16string_view>& stored,
                                       bool japanese) {
    if (!stored) return {ReadingsShownByDefault(japanese), true};
    for (const bool shown : {false, true}) {
        if (*stored == StoredReadingsShown(shown)) return {shown, true};
    }
    return {ReadingsShownByDefault(japanese), false};
}

}  // namespace ludrin
