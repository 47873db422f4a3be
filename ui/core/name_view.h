// SPDX-License-Identifier: MIT
// How the grid shows its names: in katakana, or in Latin letters for those
// who do not read kana. The page commands write each cell's name and hint
// as always; every window turns them into what the cell shows with FaceOf,
// so the katakana stays one step away (in the hint) whichever is shown, and
// addresses, kept names, finds and links never depend on it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ludrin {

// Whether the grid shows readings before the user has chosen: off for a
// window in Japanese, on for one in any other language.
bool ReadingsShownByDefault(bool japanese);

// What a cell shows. With readings shown its text is the name's reading
// ("Sayumoson") and its hint the name with its reading and the address
// ("サユモソン (Sayumoson) — 0:B1"), so the katakana is one step away and a
// reading cut short in its cell is there whole; otherwise the name and the
// hint as the page commands gave them. An empty cell stays empty.
struct CellFace {
    std::u16string text;
    std::u16string hint;
};
CellFace FaceOf(std::u16string_view name, std::u16string_view hint, bool readingsShown);

// The choice as kept between runs: under this name (a QSettings key, a
// registry value under the program's key, "ludrin2." before it in the
// browser's storage), "1" for readings shown and "0" for katakana.
inline constexpr std::string_view kReadingsShownKey = "ReadingsShown";
std::u16string_view StoredReadingsShown(bool shown);

// The choice read back. Nothing stored, or something that does not read as
// "1" or "0", gives the default; what does not read is no error, but it is
// left as it is: `writable` says whether the user's next choice may be
// stored over it.
struct ReadingsChoice {
    bool shown;
    bool writable;
};
ReadingsChoice ReadStoredReadingsShown(const std::optional<std::u16string_view>& stored,
                                       bool japanese);

}  // namespace ludrin
