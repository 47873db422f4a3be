// SPDX-License-Identifier: MIT
// How the grid shows its names: in katakana, or in Latin letters for those
// who do not read kana. The page commands give each cell its name, reading
// and address once (NameCell); every window builds what the cell shows,
// hints and says from those with FaceOf and SpeechOf, so the katakana stays
// one step away (in the hint) whichever is shown, and addresses, kept
// names, finds and links never depend on it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/cell_address.h"
#include "texts/text.h"

namespace ludrin {

namespace find_text {
// After a marked cell's name, for screen readers: "サユモソン 一致". The
// find's text, kept here with the rest of what a cell says.
inline constexpr Text kMarkedCell = N_(u" 一致");
}  // namespace find_text

// A cell as its page gives it, made once when the page is shown: the name,
// its reading and its address, each as it is read out. An empty cell (no
// page yet) has none of them.
struct NameCell {
    std::u16string name;     // "サユモソン"
    std::u16string reading;  // "Sayumoson"
    std::u16string address;  // "0:B1"

    bool operator==(const NameCell&) const = default;
};
NameCell MakeNameCell(std::u16string_view name, const CellAddress& address);

// Whether the grid shows readings before the user has chosen: off for a
// window in Japanese, on for one in any other language.
bool ReadingsShownByDefault(bool japanese);

// What a cell shows. In katakana its text is the name and its hint the
// reading and the address ("Sayumoson — 0:B1"); with readings shown its
// text is the reading ("Sayumoson") and its hint the name with its reading
// and the address ("サユモソン (Sayumoson) — 0:B1"), so the katakana is one
// step away and a reading cut short in its cell is there whole. A cell
// without an address has a hint without one. An empty cell stays empty.
struct CellFace {
    std::u16string text;
    std::u16string hint;
};
CellFace FaceOf(const NameCell& cell, bool readingsShown);

// "サユモソン (Sayumoson)"; an empty cell stays empty.
std::u16string NameWithReading(std::u16string_view name, std::u16string_view reading);

// What a screen reader hears of a cell, the same in every front end (the Qt
// grid's accessible items, the page's ARIA grid, the Win32 grid's MSAA
// object): what the cell shows, followed by 「 一致」 while a find marks the
// cell, and the hint as shown as its description. An empty cell says
// nothing, marked or not.
struct CellSpeech {
    std::u16string name;         // "サユモソン 一致"
    std::u16string description;  // "Sayumoson — 0:B1"
};
CellSpeech SpeechOf(const NameCell& cell, bool readingsShown, bool marked);
// What the cell shows (`shown`), as a screen reader hears it.
std::u16string SpokenName(std::u16string_view shown, bool marked);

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
