// SPDX-License-Identifier: MIT
// The name builders: each joins entries of the syllable tables into one
// katakana name, drawing from the random sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace ludrin {

// A table entry laid out for copying in one move: up to four UTF-16 units,
// zero-padded.
struct PackedEntry {
    char16_t units[4];
    std::uint8_t length;
};

enum class Gender { Male, Female, None };

// One name by value, without touching the heap: the longest name is three
// two-character syllables and a four-character ending.
class NameText {
  public:
    static constexpr std::size_t kCapacity = 10;

    constexpr NameText() = default;

    std::u16string_view view() const { return {buf_, len_}; }
    operator std::u16string_view() const { return view(); }
    std::u16string str() const { return std::u16string(view()); }
    std::size_t size() const { return len_; }
    const char16_t* data() const { return buf_; }
    bool operator==(std::u16string_view other) const { return view() == other; }

    // Appends a NUL-terminated table entry.
    void Append(const char16_t* entry) {
        while (*entry != u'\0') buf_[len_++] = *entry++;
    }

    // Appends a packed entry: all four units are copied, only `length` count.
    // The buffer has room for a full copy at the longest name's last start.
    void Append(const PackedEntry& entry) {
        std::memcpy(buf_ + len_, entry.units, sizeof entry.units);
        len_ = static_cast<std::uint8_t>(len_ + entry.length);
    }

  private:
    char16_t buf_[kCapacity + 2] = {};
    std::uint8_t len_ = 0;
};

class NameGenerator {
  public:
    // Counts every table once, up to its closing null pointer.
    NameGenerator();

    std::int32_t FemaleEndingCount;
    std::int32_t MaleEndingCount;
    std::int32_t FemaleSyllableCount;
    std::int32_t MaleSyllableCount;
    std::int32_t NeutralSyllableCount;

    // Each builder draws 3 to 5 times from RandomSeed.
    NameText FemaleName() const;   // 1-3 female syllables + a female ending
    NameText MaleName() const;     // 1-3 male syllables + a male ending
    NameText NeutralName() const;  // 2-4 neutral syllables

    // The same builders on a caller's own state.
    NameText FemaleName(std::uint32_t* state) const;
    NameText MaleName(std::uint32_t* state) const;
    NameText NeutralName(std::uint32_t* state) const;
};

// The one generator of the process, ready before main() runs.
extern const NameGenerator kNameGenerator;

// Builds one name of the given gender on `state`.
NameText MakeName(Gender gender, std::uint32_t* state);

// Draws past one name on `state` without building it: afterwards the state
// is as MakeName would leave it.
void SkipName(Gender gender, std::uint32_t* state);

// A gender's syllables and endings (none for Gender::None) as the builders
// copy them, by index: the finders' tables are made from these, so the
// tables' original text is needed only at compile time.
std::span<const PackedEntry> PackedSyllables(Gender gender);
std::span<const PackedEntry> PackedEndings(Gender gender);

// The longest entry in UTF-8: four characters of three bytes.
inline constexpr std::size_t kMaxEntryUtf8 = 12;
// Room WriteNameUtf8 needs after `out`: the longest name, and a whole entry's
// slot past its last entry's start.
inline constexpr std::size_t kNameUtf8Room = NameText::kCapacity * 3 + kMaxEntryUtf8;

// The same name as MakeName, written as UTF-8 at `out`; returns its end. For
// output that goes straight to bytes, without UTF-16 in between.
char* WriteNameUtf8(Gender gender, std::uint32_t* state, char* out);

}  // namespace ludrin
