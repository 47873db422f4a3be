// SPDX-License-Identifier: MIT
#include "ui/core/name_view.h"

#include "engine/romaji.h"

namespace ludrin {

namespace {

// Each char becomes one UTF-16 unit, which is right for ASCII only; bytes of a multi-byte encoding
// would come out as separate wrong characters.
std::u16string Widen(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// " — 0:B1", or nothing for a cell without an address.
std::u16string AddressPart(const NameCell& cell) {
    if (cell.address.empty()) return {};
    return u" \u2014 " + cell.address;
}

}  // namespace

NameCell MakeNameCell(std::u16string_view name, const CellAddress& address) {
    // Without a name the address is dropped as well, so a cell is either filled or wholly empty.
    // FaceOf() relies on this and tests the name alone.
    if (name.empty()) return {};
    return {std::u16string(name), Widen(Romanize(name)), Widen(FormatCellAddress(address))};
}

bool ReadingsShownByDefault(bool japanese) {
    return !japanese;
}

CellFace FaceOf(const NameCell& cell, bool readingsShown) {
    if (cell.name.empty()) return {};
    if (!readingsShown) return {cell.name, cell.reading + AddressPart(cell)};
    return {cell.reading, NameWithReading(cell.name, cell.reading) + AddressPart(cell)};
}

std::u16string NameWithReading(std::u16string_view name, std::u16string_view reading) {
    if (name.empty()) return {};
    std::u16string text(name);
    text += u" (";
    text += reading;
    text += u")";
    return text;
}

CellSpeech SpeechOf(const NameCell& cell, bool readingsShown, bool marked) {
    CellFace face = FaceOf(cell, readingsShown);
    // SpokenName() copies the text, and the hint can be moved out because `face` is local to this
    // call.
    return {SpokenName(face.text, marked), std::move(face.hint)};
}

std::u16string SpokenName(std::u16string_view shown, bool marked) {
    // The empty test keeps a marked but empty cell silent; otherwise the mark would be read out
    // with no name before it.
    if (shown.empty() || !marked) return std::u16string(shown);
    return std::u16string(shown) + std::u16string(find_text::kMarkedCell);
}

std::u16string_view StoredReadingsShown(bool shown) {
    return shown ? u"1" : u"0";
}

ReadingsChoice ReadStoredReadingsShown(const std::optional<std::u16string_view>& stored,
                                       bool japanese) {
    // Nothing stored means nothing to overwrite, so the default is writable.
    if (!stored) return {ReadingsShownByDefault(japanese), true};
    for (const bool shown : {false, true}) {
        // Compared with the very strings StoredReadingsShown() writes, so reading and writing stay
        // in step. The match is exact: "1" gives readings shown, while "true" or "1 " falls
        // through to the default and is not writable.
        if (*stored == StoredReadingsShown(shown)) return {shown, true};
    }
    return {ReadingsShownByDefault(japanese), false};
}

}  // namespace ludrin
