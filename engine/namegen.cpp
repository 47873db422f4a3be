/*
 * Turns a random state into a name by drawing entries from fixed kana tables. The tables are
 * counted and packed at compile time; MakeName picks the gender's method on the shared NameGen,
 * which hands its packed tables and counts to Build. Build advances the caller's state once per
 * draw and leaves it where the next name begins, so the same starting state gives the same run of
 * names. Female and male names are one to three syllables and an ending, neutral names two to four
 * syllables alone.
 */
#include "namegen.h"

#include <array>

#include "myrandom.h"

namespace ludrin {

// Stored as UTF-16 rather than Shift_JIS so they read the same on every
// system. NeutralSyllables 113 and 118 are hiragana へ on purpose.
constexpr const char16_t* FemaleEndings[] = {
    /*   0 */ u"アム", u"アノ", u"アン", u"アシュ", u"アニー", u"アハ", u"アム", u"アミュ", u"イ", u"イェ",
    /*  10 */ u"イサ", u"イス", u"イシュ", u"イナ", u"イユ", u"イヨ", u"イラ", u"イリス", u"ウサ", u"エス",
    /*  20 */ u"エマ", u"エム", u"エリ", u"エル", u"カーン", u"シエ", u"シカ", u"シル", u"シア", u"シュ",
    /*  30 */ u"シス", u"セラ", u"セリ", u"チル", u"チム", u"チナ", u"チェ", u"チャン", u"ッタ", u"ティ",
    /*  40 */ u"テル", u"テム", u"テア", u"テナ", u"トナ", u"ナ", u"ニー", u"ニャ", u"ネ", u"ノ",
    /*  50 */ u"ノン", u"ノエ", u"ノー", u"パム", u"ピム", u"ピア", u"ポリ", u"マナ", u"ミィ", u"ミン",
    /*  60 */ u"ミナ", u"ミュ", u"ユノ", u"ミル", u"ヨ", u"ラ", u"ララ", u"ラナ", u"リス", u"リン",
    /*  70 */ u"リ", u"リィ", u"リュ", u"ルミ", u"ルン", u"ルマ", u"ルー", u"レナ", u"ンヌ",
    nullptr,
};

constexpr const char16_t* MaleEndings[] = {
    /*   0 */ u"アー", u"アーク", u"ウス", u"エル", u"オン", u"オス", u"オ", u"カ", u"カーン", u"ガー",
    /*  10 */ u"キー", u"クル", u"ゴン", u"サー", u"シオン", u"ジロウ", u"シル", u"スキー", u"スケ", u"ス",
    /*  20 */ u"スン", u"セン", u"ソン", u"ターク", u"タロウ", u"タイガー", u"チル", u"チェ", u"ット", u"ッツ",
    /*  30 */ u"ック", u"テル", u"トン", u"ドラゴン", u"トス", u"トル", u"ナー", u"ニー", u"ネス", u"バート",
    /*  40 */ u"バーイ", u"バル", u"ハーロ", u"バラン", u"ビス", u"ブン", u"フォース", u"プス", u"ペル", u"フォーク",
    /*  50 */ u"マー", u"マン", u"マル", u"マス", u"ム", u"ラ", u"ロン", u"ロス", u"ン",
    nullptr,
};

// A draw is scaled by the table's size, so even an entry added at the end moves the others: a
// drawn value of 2147483648 gives floor(69 / 2) = 34, ニ, but with 70 entries it would give 35, ヌ.
// A change of size or order therefore changes the names on existing pages.
constexpr const char16_t* FemaleSyllables[] = {
    /*   0 */ u"ア", u"イ", u"ウ", u"エ", u"オ", u"ウァ", u"ウィ", u"ウェ", u"ヴィ", u"カ",
    /*  10 */ u"キ", u"ク", u"ケ", u"コ", u"サ", u"シ", u"ス", u"セ", u"ソ", u"シャ",
    /*  20 */ u"シィ", u"シュ", u"シェ", u"ショ", u"ジャ", u"ジュ", u"ジェ", u"ジョ", u"タ", u"チ",
    /*  30 */ u"ツ", u"テ", u"ト", u"ナ", u"ニ", u"ヌ", u"ネ", u"ノ", u"ハ", u"ヒ",
    /*  40 */ u"フ", u"ホ", u"ファ", u"フィ", u"フゥ", u"フェ", u"バ", u"ビ", u"ビュ", u"マ",
    /*  50 */ u"ミ", u"ム", u"メ", u"モ", u"ミュ", u"ミョ", u"ヤ", u"ユ", u"ヨ", u"ラ",
    /*  60 */ u"リ", u"ル", u"レ", u"ロ", u"ルゥ", u"リィ", u"リュ", u"ワ", u"ン",
    nullptr,
};

// The longest name is 10 UTF-16 units: three two-unit syllables from here and a four-unit ending
// such as ドラゴン. A longer entry raises what NameText must hold.
constexpr const char16_t* MaleSyllables[] = {
    /*   0 */ u"ア", u"イ", u"ウ", u"エ", u"オ", u"カ", u"キ", u"ク", u"ケ", u"コ",
    /*  10 */ u"クァ", u"クィ", u"クゥ", u"クェ", u"クォ", u"キャ", u"キィ", u"キュ", u"キェ", u"キョ",
    /*  20 */ u"ガ", u"ギ", u"グ", u"ゲ", u"ゴ", u"サ", u"シ", u"ス", u"セ", u"ソ",
    /*  30 */ u"シャ", u"シィ", u"シュ", u"シェ", u"ショ", u"ザ", u"ジ", u"ズ", u"ゼ", u"ゾ",
    /*  40 */ u"ジャ", u"ジィ", u"ジュ", u"ジェ", u"ジョ", u"タ", u"チ", u"ツ", u"テ", u"ト",
    /*  50 */ u"ツァ", u"ツィ", u"ツゥ", u"ツェ", u"ツォ", u"チャ", u"チィ", u"チュ", u"チェ", u"チョ",
    /*  60 */ u"ダ", u"ヂ", u"ヅ", u"デ", u"ド", u"ジャ", u"ジィ", u"ジュ", u"ジェ", u"ジョ",
    /*  70 */ u"ナ", u"ニ", u"ヌ", u"ネ", u"ノ", u"ヌァ", u"ヌィ", u"ヌゥ", u"ヌェ", u"ヌォ",
    /*  80 */ u"ニャ", u"ニィ", u"ニュ", u"ニェ", u"ニョ", u"ハ", u"ヒ", u"フ", u"ホ", u"ファ",
    /*  90 */ u"フィ", u"フゥ", u"フェ", u"フォ", u"ヒャ", u"ヒィ", u"ヒュ", u"ヒェ", u"ヒョ", u"バ",
    /* 100 */ u"ビ", u"ブ", u"ベ", u"ボ", u"ブァ", u"ブィ", u"ブゥ", u"ブェ", u"ブォ", u"ビャ",
    /* 110 */ u"ビィ", u"ビュ", u"ビェ", u"ビョ", u"パ", u"ピ", u"プ", u"ペ", u"ポ", u"ピャ",
    /* 120 */ u"ピィ", u"ピュ", u"ピェ", u"ピョ", u"マ", u"ミ", u"ム", u"メ", u"モ", u"ヤ",
    /* 130 */ u"ユ", u"ヨ", u"ラ", u"リ", u"ル", u"レ", u"ロ", u"リャ", u"リィ", u"リュ",
    /* 140 */ u"リェ", u"リョ", u"ワ", u"ン",
    nullptr,
};

// Repeated entries act as weights: ア stands at 0 and 5, so it comes up about twice as often as ヴァ,
// which stands once. Dropping a repeat would change those odds and shift each index after it.
constexpr const char16_t* NeutralSyllables[] = {
    /*   0 */ u"ア", u"イ", u"ウ", u"エ", u"オ", u"ア", u"イ", u"ウ", u"エ", u"オ",
    /*  10 */ u"ヴァ", u"ヴィ", u"ヴェ", u"ヴォ", u"カ", u"キ", u"ク", u"ケ", u"コ", u"カ",
    /*  20 */ u"キ", u"ク", u"ケ", u"コ", u"キャ", u"キュ", u"キェ", u"キョ", u"ガ", u"ギ",
    /*  30 */ u"グ", u"ゲ", u"ゴ", u"ガ", u"ギ", u"グ", u"ゲ", u"ゴ", u"ギャ", u"ギュ",
    /*  40 */ u"ギェ", u"ギョ", u"サ", u"シ", u"ス", u"セ", u"ソ", u"サ", u"シ", u"ス",
    /*  50 */ u"セ", u"ソ", u"シャ", u"シュ", u"シェ", u"ショ", u"ザ", u"ジ", u"ズ", u"ゼ",
    /*  60 */ u"ゾ", u"ザ", u"ジ", u"ズ", u"ゼ", u"ゾ", u"ジャ", u"ジュ", u"ジェ", u"ジョ",
    /*  70 */ u"タ", u"チ", u"ツ", u"テ", u"ト", u"タ", u"チ", u"ツ", u"テ", u"ト",
    /*  80 */ u"チャ", u"チュ", u"チェ", u"チョ", u"テュ", u"テョ", u"ダ", u"ヂ", u"ヅ", u"デ",
    /*  90 */ u"ド", u"ダ", u"ヂ", u"ヅ", u"デ", u"ド", u"ナ", u"ニ", u"ヌ", u"ネ",
    /* 100 */ u"ノ", u"ナ", u"ニ", u"ヌ", u"ネ", u"ノ", u"ニャ", u"ニュ", u"ニェ", u"ニョ",
    /* 110 */ u"ハ", u"ヒ", u"フ", u"へ", u"ホ", u"ハ", u"ヒ", u"フ", u"へ", u"ホ",
    /* 120 */ u"ヒャ", u"ヒュ", u"ヒェ", u"ヒョ", u"バ", u"ビ", u"ブ", u"ベ", u"ボ", u"バ",
    /* 130 */ u"ビ", u"ブ", u"ベ", u"ボ", u"ビャ", u"ビュ", u"ビェ", u"ビョ", u"パ", u"ピ",
    /* 140 */ u"プ", u"ペ", u"ポ", u"パ", u"ピ", u"プ", u"ペ", u"ポ", u"ピャ", u"ビュ",
    /* 150 */ u"ビェ", u"ピョ", u"マ", u"ミ", u"ム", u"メ", u"モ", u"マ", u"ミ", u"ム",
    /* 160 */ u"メ", u"モ", u"ミャ", u"ミュ", u"ミェ", u"ミョ", u"ヤ", u"ユ", u"ヨ", u"ヤ",
    /* 170 */ u"ユ", u"ヨ", u"ワ", u"ン", u"ワ", u"ン",
    nullptr,
};

namespace {

// The closing nullptr ends the count and is not part of it. Packing evaluates this at compile
// time, so a table without its nullptr fails to build instead of being read past its end.
constexpr std::int32_t CountEntries(const char16_t* const* table) {
    std::int32_t count = 0;
    while (table[count] != nullptr) ++count;
    return count;
}

// The builders copy entries from these copies of the tables, packed at
// compile time, so appending a syllable is one fixed-size move.
template <std::size_t N>
constexpr std::array<PackedEntry, N> Pack(const char16_t* const* table) {
    std::array<PackedEntry, N> packed{};
    for (std::size_t i = 0; i < N; ++i) {
        std::uint8_t length = 0;
        while (table[i][length] != u'\0') {
            packed[i].units[length] = table[i][length];
            ++length;
        }
        packed[i].length = length;
    }
    return packed;
}

// The size has to be a template argument, and a function's parameter is not a constant expression,
// so the macro uses the table twice: once to count it, once to pack it.
#define LUDRIN_PACK(table) Pack<static_cast<std::size_t>(CountEntries(table))>(table)
constexpr auto kFemaleEndings = LUDRIN_PACK(FemaleEndings);
constexpr auto kMaleEndings = LUDRIN_PACK(MaleEndings);
constexpr auto kFemaleSyllables = LUDRIN_PACK(FemaleSyllables);
constexpr auto kMaleSyllables = LUDRIN_PACK(MaleSyllables);
constexpr auto kNeutralSyllables = LUDRIN_PACK(NeutralSyllables);
#undef LUDRIN_PACK

// The draws, in order: the syllable count, each syllable, then the ending.
inline NameText Build(std::uint32_t* state, const PackedEntry* syllables,
                      std::int32_t syllableCount, std::int32_t minSyllables,
                      const PackedEntry* endings, std::int32_t endingCount) {
    NameText name;
    // Adds 0, 1 or 2 to the minimum. From state 0 a female name draws 1, 69070 and 475628535: one
    // syllable, entry 0 ア, then ending floor(475628535 * 79 / 2^32) = 8 イ, making アイ.
    const std::int32_t n = ScaleDraw(NextRandomState(state), 3) + minSyllables;
    for (std::int32_t i = 0; i < n; ++i) {
        name.Append(syllables[ScaleDraw(NextRandomState(state), syllableCount)]);
    }
    // Without an endings table no draw is made; one thrown away here would shift every later name
    // of a neutral page.
    if (endings != nullptr) name.Append(endings[ScaleDraw(NextRandomState(state), endingCount)]);
    return name;
}

}  // namespace

// Counted by the function that also sizes the packed arrays, so an index scaled by a count stays
// inside its array.
TNameGen::TNameGen()
    : FemaleEndingCount(CountEntries(FemaleEndings)),
      MaleEndingCount(CountEntries(MaleEndings)),
      FemaleSyllableCount(CountEntries(FemaleSyllables)),
      MaleSyllableCount(CountEntries(MaleSyllables)),
      NeutralSyllableCount(CountEntries(NeutralSyllables)) {}

NameText TNameGen::FemaleName(std::uint32_t* state) const {
    return Build(state, kFemaleSyllables.data(), FemaleSyllableCount, 1, kFemaleEndings.data(),
                 FemaleEndingCount);
}

NameText TNameGen::MaleName(std::uint32_t* state) const {
    return Build(state, kMaleSyllables.data(), MaleSyllableCount, 1, kMaleEndings.data(),
                 MaleEndingCount);
}

// The minimum of 2 makes up for the missing ending: a name still takes three to five draws, which
// NameLocator relies on when it walks back.
NameText TNameGen::NeutralName(std::uint32_t* state) const {
    return Build(state, kNeutralSyllables.data(), NeutralSyllableCount, 2, nullptr, 0);
}

// These draw from the global RandomSeed and move it on, so each call continues from where the last
// use left it.
NameText TNameGen::FemaleName() const { return FemaleName(&RandomSeed); }
NameText TNameGen::MaleName() const { return MaleName(&RandomSeed); }
NameText TNameGen::NeutralName() const { return NeutralName(&RandomSeed); }

// Defined after the tables in this file, so they are ready when it counts them.
const TNameGen NameGen;

NameText MakeName(Gender gender, std::uint32_t* state) {
    switch (gender) {
        case Gender::Male:
            return NameGen.MaleName(state);
        case Gender::Female:
            return NameGen.FemaleName(state);
        case Gender::None:
            // Leaves the switch for the neutral return below, which also catches a value outside
            // the enum.
            break;
    }
    return NameGen.NeutralName(state);
}

}  // namespace ludrin
