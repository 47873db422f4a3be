// SPDX-License-Identifier: MIT
#include "engine/romaji.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace ludrin {

namespace {

enum class Kind : std::uint8_t {
    None,        // not kana: left out
    Kana,        // a syllable of its own: its consonant, then its vowel
    SmallVowel,  // ァィゥェォ
    SmallY,      // ャュョ
    SmallTsu,    // ッ
    N,           // ン
    LongMark,    // ー
};

struct Reading {
    char16_t kana;
    const char* letters;
    Kind kind = Kind::Kana;
};

// Every katakana and its Hepburn reading alone; what a kana does to its
// neighbours follows from its kind and from the reading's consonant and vowel.
constexpr Reading kReadings[] = {
    {u'ア', "a"},
    {u'イ', "i"},
    {u'ウ', "u"},
    {u'エ', "e"},
    {u'オ', "o"},
    {u'カ', "ka"},
    {u'キ', "ki"},
    {u'ク', "ku"},
    {u'ケ', "ke"},
    {u'コ', "ko"},
    {u'ガ', "ga"},
    {u'ギ', "gi"},
    {u'グ', "gu"},
    {u'ゲ', "ge"},
    {u'ゴ', "go"},
    {u'サ', "sa"},
    {u'シ', "shi"},
    {u'ス', "su"},
    {u'セ', "se"},
    {u'ソ', "so"},
    {u'ザ', "za"},
    {u'ジ', "ji"},
    {u'ズ', "zu"},
    {u'ゼ', "ze"},
    {u'ゾ', "zo"},
    {u'タ', "ta"},
    {u'チ', "chi"},
    {u'ツ', "tsu"},
    {u'テ', "te"},
    {u'ト', "to"},
    {u'ダ', "da"},
    {u'ヂ', "ji"},
    {u'ヅ', "zu"},
    {u'デ', "de"},
    {u'ド', "do"},
    {u'ナ', "na"},
    {u'ニ', "ni"},
    {u'ヌ', "nu"},
    {u'ネ', "ne"},
    {u'ノ', "no"},
    {u'ハ', "ha"},
    {u'ヒ', "hi"},
    {u'フ', "fu"},
    {u'ヘ', "he"},
    {u'ホ', "ho"},
    {u'バ', "ba"},
    {u'ビ', "bi"},
    {u'ブ', "bu"},
    {u'ベ', "be"},
    {u'ボ', "bo"},
    {u'パ', "pa"},
    {u'ピ', "pi"},
    {u'プ', "pu"},
    {u'ペ', "pe"},
    {u'ポ', "po"},
    {u'マ', "ma"},
    {u'ミ', "mi"},
    {u'ム', "mu"},
    {u'メ', "me"},
    {u'モ', "mo"},
    {u'ヤ', "ya"},
    {u'ユ', "yu"},
    {u'ヨ', "yo"},
    {u'ラ', "ra"},
    {u'リ', "ri"},
    {u'ル', "ru"},
    {u'レ', "re"},
    {u'ロ', "ro"},
    {u'ワ', "wa"},
    {u'ヰ', "i"},
    {u'ヱ', "e"},
    {u'ヲ', "o"},
    {u'ヴ', "vu"},
    {u'ヷ', "va"},
    {u'ヸ', "vi"},
    {u'ヹ', "ve"},
    {u'ヺ', "vo"},
    {u'ヮ', "wa"},
    {u'ヵ', "ka"},
    {u'ヶ', "ke"},
    {u'ァ', "a", Kind::SmallVowel},
    {u'ィ', "i", Kind::SmallVowel},
    {u'ゥ', "u", Kind::SmallVowel},
    {u'ェ', "e", Kind::SmallVowel},
    {u'ォ', "o", Kind::SmallVowel},
    {u'ャ', "ya", Kind::SmallY},
    {u'ュ', "yu", Kind::SmallY},
    {u'ョ', "yo", Kind::SmallY},
    {u'ッ', "", Kind::SmallTsu},
    {u'ン', "n", Kind::N},
    {u'ー', "", Kind::LongMark},
};

// The katakana block, U+30A0 to U+30FF; hiragana is looked up 0x60 below it.
constexpr char16_t kKatakanaFirst = 0x30A0;
constexpr std::size_t kKatakanaCount = 0x60;
constexpr char16_t kHiraganaFirst = 0x3041;
constexpr char16_t kHiraganaLast = 0x3096;
constexpr char16_t kHiraganaToKatakana = 0x60;

// The letters a kana writes before its vowel: at most three (tsy).
struct Onset {
    std::uint8_t size = 0;
    char letters[3] = {};
};

struct Cell {
    Kind kind = Kind::None;
    char vowel = 0;
    Onset alone;
    Onset beforeSmallY;      // the consonant that takes ャュョ's vowel
    Onset beforeSmallVowel;  // the consonant that takes a different small vowel's
    bool takesSmallY = false;
    bool takesSmallVowel = false;
};

constexpr Onset MakeOnset(std::string_view consonant, std::string_view glide = {}) {
    Onset onset;
    if (consonant.size() + glide.size() > sizeof onset.letters) throw std::logic_error("onset");
    for (char c : consonant) onset.letters[onset.size++] = c;
    for (char c : glide) onset.letters[onset.size++] = c;
    return onset;
}

constexpr bool OneOf(std::string_view s, std::initializer_list<std::string_view> list) {
    for (std::string_view item : list) {
        if (s == item) return true;
    }
    return false;
}

constexpr Cell MakeCell(const Reading& reading) {
    const std::string_view letters = reading.letters;
    Cell cell;
    cell.kind = reading.kind;
    switch (reading.kind) {
        case Kind::Kana: {
            const std::string_view consonant = letters.substr(0, letters.size() - 1);
            cell.vowel = letters.back();
            cell.alone = MakeOnset(consonant);
            // sh, ch and j already hold the y of Hepburn's yoon (シャ sha).
            const Onset yoon = OneOf(consonant, {"sh", "ch", "j", "y"}) ? MakeOnset(consonant)
                                                                        : MakeOnset(consonant, "y");
            cell.beforeSmallY = yoon;
            cell.takesSmallY = cell.vowel == 'i' || !consonant.empty();
            if (cell.vowel == 'i') {
                cell.beforeSmallVowel = yoon;
            } else if (cell.vowel == 'u') {
                cell.beforeSmallVowel = OneOf(consonant, {"ts", "f", "v", "y"})
                                            ? MakeOnset(consonant)
                                            : MakeOnset(consonant, "w");
            } else {
                cell.beforeSmallVowel = MakeOnset(consonant);
            }
            cell.takesSmallVowel = cell.vowel == 'i' || cell.vowel == 'u' || !consonant.empty();
            break;
        }
        case Kind::SmallVowel:
            cell.vowel = letters[0];
            break;
        case Kind::SmallY:
            cell.vowel = letters[1];
            cell.alone = MakeOnset("y");
            break;
        case Kind::None:
        case Kind::SmallTsu:
        case Kind::N:
        case Kind::LongMark:
            break;
    }
    return cell;
}

constexpr std::array<Cell, kKatakanaCount> kCells = [] {
    std::array<Cell, kKatakanaCount> cells{};
    for (const Reading& reading : kReadings) {
        const std::size_t index = static_cast<std::size_t>(reading.kana - kKatakanaFirst);
        if (reading.kana < kKatakanaFirst || index >= kKatakanaCount ||
            cells[index].kind != Kind::None) {
            throw std::logic_error("a reading outside the block or twice");
        }
        cells[index] = MakeCell(reading);
    }
    return cells;
}();

const Cell& CellOf(char16_t unit) {
    static constexpr Cell kNone{};
    if (unit >= kHiraganaFirst && unit <= kHiraganaLast) unit += kHiraganaToKatakana;
    const std::size_t index = static_cast<std::size_t>(unit - kKatakanaFirst);
    return unit >= kKatakanaFirst && index < kKatakanaCount ? kCells[index] : kNone;
}

constexpr bool IsVowel(char c) {
    return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o';
}

// A unit writes at most three letters: a kana alone up to three (tsu), a
// pair up to four (tsya), the apostrophe only before a y or a vowel, whose
// readings are short, and ッ one.
constexpr std::size_t kMaxLettersPerUnit = 3;

// Writes the reading at `out` and returns its length.
std::size_t Write(std::u16string_view name, char* out) {
    char* p = out;
    char lastVowel = 0;     // what ー and an equal small vowel repeat
    bool afterN = false;    // the last letter written is ン's n
    bool smallTsu = false;  // a ッ waits for the consonant it doubles
    const std::size_t size = name.size();
    for (std::size_t i = 0; i < size;) {
        const Cell& cell = CellOf(name[i++]);
        if (cell.kind == Kind::None) continue;
        const bool doubles = std::exchange(smallTsu, false);
        const Onset* onset = &cell.alone;
        char vowel = cell.vowel;
        switch (cell.kind) {
            case Kind::SmallTsu:
                smallTsu = true;
                lastVowel = 0;
                continue;
            case Kind::N:
                *p++ = 'n';
                afterN = true;
                lastVowel = 0;
                continue;
            case Kind::LongMark:
                if (lastVowel != 0) {
                    *p++ = lastVowel;
                    afterN = false;
                }
                continue;
            case Kind::Kana:
                if (i < size) {
                    const Cell& next = CellOf(name[i]);
                    if (next.kind == Kind::SmallY && cell.takesSmallY) {
                        onset = &cell.beforeSmallY;
                        vowel = next.vowel;
                        ++i;
                    } else if (next.kind == Kind::SmallVowel && next.vowel != cell.vowel &&
                               cell.takesSmallVowel) {
                        onset = &cell.beforeSmallVowel;
                        vowel = next.vowel;
                        ++i;
                    }
                }
                break;
            case Kind::None:
            case Kind::SmallVowel:
            case Kind::SmallY:
                break;
        }
        const char first = onset->size != 0 ? onset->letters[0] : vowel;
        if (afterN && (IsVowel(first) || first == 'y')) *p++ = '\'';
        if (doubles && !IsVowel(first)) *p++ = first == 'c' ? 't' : first;
        for (std::uint8_t k = 0; k < onset->size; ++k) *p++ = onset->letters[k];
        *p++ = vowel;
        lastVowel = vowel;
        afterN = false;
    }
    assert(static_cast<std::size_t>(p - out) <= kMaxLettersPerUnit * size);
    if (p != out) *out = static_cast<char>(*out - 'a' + 'A');
    return static_cast<std::size_t>(p - out);
}

}  // namespace

std::string Romanize(std::u16string_view name) {
    // A page's names are at most ten units: read them on the stack, so a
    // short reading stays inside the string itself.
    constexpr std::size_t kOnStack = 16;
    if (name.size() <= kOnStack) {
        char buffer[kOnStack * kMaxLettersPerUnit];
        return std::string(buffer, Write(name, buffer));
    }
    std::string reading(name.size() * kMaxLettersPerUnit, '\0');
    reading.resize(Write(name, reading.data()));
    return reading;
}

}  // namespace ludrin
