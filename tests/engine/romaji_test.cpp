// SPDX-License-Identifier: MIT
#include "engine/romaji.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/syllable_tables.h"
#include "tests/support/test_text.h"

namespace ludrin {
namespace {

using testing_text::Utf8;

// A name made of table entries, joined as the builders join them.
struct NameCase {
    std::vector<std::u16string_view> entries;
    const char* reading;
};

std::u16string Join(const NameCase& c) {
    std::u16string name;
    for (std::u16string_view entry : c.entries) name += entry;
    return name;
}

// Every entry of the five tables, each in a name where its reading, or what
// it does to its neighbour, shows.
const std::vector<NameCase>& TableCases() {
    static const std::vector<NameCase> cases = {
        // Plain kana, Hepburn's own spellings among them; へ is hiragana.
        {{u"ア", u"オ"}, "Ao"},
        {{u"サ", u"ユ", u"モ", u"ソン"}, "Sayumoson"},
        {{u"メ", u"シ", u"ニー"}, "Meshinii"},
        {{u"ケ", u"レ", u"ル", u"シス"}, "Kererushisu"},
        {{u"リ", u"ケ", u"ノン"}, "Rikenon"},
        {{u"セ", u"イサ"}, "Seisa"},
        {{u"ゲ", u"ミ", u"モ", u"ジェ"}, "Gemimoje"},
        {{u"メ", u"ゴ", u"フ"}, "Megofu"},
        {{u"シ", u"コ"}, "Shiko"},
        {{u"ユ", u"マル"}, "Yumaru"},
        {{u"タ", u"チ", u"ツ", u"テ"}, "Tachitsute"},
        {{u"ト", u"ダ", u"ヂ", u"ヅ"}, "Todajizu"},
        {{u"デ", u"ド", u"ザ", u"ジ"}, "Dedozaji"},
        {{u"ズ", u"ゼ", u"ゾ"}, "Zuzezo"},
        {{u"ナ", u"ニ", u"ヌ", u"ネ"}, "Naninune"},
        {{u"ノ", u"ハ", u"ヒ", u"フ"}, "Nohahifu"},
        {{u"へ", u"ホ", u"へ"}, "Hehohe"},
        {{u"バ", u"ビ", u"ブ", u"ベ"}, "Babibube"},
        {{u"ボ", u"パ", u"ピ", u"プ"}, "Bopapipu"},
        {{u"ペ", u"ポ", u"マ", u"ム"}, "Pepomamu"},
        {{u"ヤ", u"ヨ", u"ワ"}, "Yayowa"},
        {{u"ラ", u"ロ", u"カ", u"キ"}, "Rarokaki"},
        {{u"ク", u"ガ", u"ギ", u"グ"}, "Kugagigu"},
        {{u"ス", u"ソ", u"ウ", u"エ"}, "Susoue"},
        {{u"イ", u"ジロウ"}, "Ijirou"},
        {{u"ル", u"シエ"}, "Rushie"},  // a full-size エ does not join
        {{u"ア", u"シカ"}, "Ashika"},
        {{u"シ", u"シル"}, "Shishiru"},
        {{u"シ", u"シア"}, "Shishia"},
        {{u"タ", u"セラ"}, "Tasera"},
        {{u"ア", u"セリ"}, "Aseri"},
        {{u"ミ", u"チル"}, "Michiru"},
        {{u"ア", u"チム"}, "Achimu"},
        {{u"カ", u"チナ"}, "Kachina"},
        {{u"ア", u"テル"}, "Ateru"},
        {{u"ア", u"テム"}, "Atemu"},
        {{u"ア", u"テア"}, "Atea"},
        {{u"ミ", u"テナ"}, "Mitena"},
        {{u"ア", u"トナ"}, "Atona"},
        {{u"ハ", u"ナ"}, "Hana"},
        {{u"ル", u"ノエ"}, "Runoe"},
        {{u"ア", u"パム"}, "Apamu"},
        {{u"ア", u"ピム"}, "Apimu"},
        {{u"ソ", u"ピア"}, "Sopia"},
        {{u"ア", u"ポリ"}, "Apori"},
        {{u"ア", u"マナ"}, "Amana"},
        {{u"ア", u"ミナ"}, "Amina"},
        {{u"ア", u"ユノ"}, "Ayuno"},
        {{u"ア", u"ミル"}, "Amiru"},
        {{u"ラ", u"ララ"}, "Rarara"},
        {{u"ラ", u"ラナ"}, "Rarana"},
        {{u"ク", u"リス"}, "Kurisu"},
        {{u"ア", u"ルミ"}, "Arumi"},
        {{u"ア", u"ルマ"}, "Aruma"},
        {{u"ア", u"レナ"}, "Arena"},
        {{u"ア", u"クル"}, "Akuru"},
        {{u"リ", u"スケ"}, "Risuke"},
        {{u"タ", u"タロウ"}, "Tatarou"},
        {{u"ア", u"トス"}, "Atosu"},
        {{u"ア", u"トル"}, "Atoru"},
        {{u"ア", u"ネス"}, "Anesu"},
        {{u"ア", u"バル"}, "Abaru"},
        {{u"ア", u"ビス"}, "Abisu"},
        {{u"ア", u"プス"}, "Apusu"},
        {{u"ア", u"ペル"}, "Aperu"},
        {{u"ア", u"マス"}, "Amasu"},
        {{u"ア", u"ロス"}, "Arosu"},
        {{u"ア", u"シオン"}, "Ashion"},

        // ン is n, and n' before a vowel or y; w is neither.
        {{u"ン", u"アン"}, "N'an"},
        {{u"ミ", u"ン", u"アム"}, "Min'amu"},
        {{u"ワ", u"ン", u"アノ"}, "Wan'ano"},
        {{u"ン", u"アシュ"}, "N'ashu"},
        {{u"ン", u"アニー"}, "N'anii"},
        {{u"ン", u"アハ"}, "N'aha"},
        {{u"ン", u"アミュ"}, "N'amyu"},
        {{u"ン", u"イ"}, "N'i"},
        {{u"ン", u"イェ"}, "N'ye"},
        {{u"ン", u"イス"}, "N'isu"},
        {{u"ン", u"イシュ"}, "N'ishu"},
        {{u"ン", u"イナ"}, "N'ina"},
        {{u"ン", u"イユ"}, "N'iyu"},
        {{u"ン", u"イヨ"}, "N'iyo"},
        {{u"ン", u"イラ"}, "N'ira"},
        {{u"ン", u"イリス"}, "N'irisu"},
        {{u"ン", u"ウサ"}, "N'usa"},
        {{u"ン", u"エス"}, "N'esu"},
        {{u"ン", u"エマ"}, "N'ema"},
        {{u"ン", u"エム"}, "N'emu"},
        {{u"ン", u"エリ"}, "N'eri"},
        {{u"ン", u"エル"}, "N'eru"},
        {{u"ン", u"アー"}, "N'aa"},
        {{u"ン", u"アーク"}, "N'aaku"},
        {{u"ン", u"ウス"}, "N'usu"},
        {{u"ン", u"オン"}, "N'on"},
        {{u"ン", u"オス"}, "N'osu"},
        {{u"ン", u"オ"}, "N'o"},
        {{u"ン", u"ヤ", u"ン", u"ヨ"}, "N'yan'yo"},
        {{u"ン", u"ウァ", u"ン", u"ウィ"}, "Nwanwi"},
        {{u"ン", u"ン"}, "Nn"},
        {{u"ア", u"ンヌ"}, "Annu"},
        {{u"キャ", u"ブン"}, "Kyabun"},
        {{u"ア", u"ミン"}, "Amin"},
        {{u"カ", u"リン"}, "Karin"},
        {{u"ア", u"ルン"}, "Arun"},
        {{u"ミ", u"チャン"}, "Michan"},
        {{u"ド", u"ゴン"}, "Dogon"},
        {{u"ア", u"スン"}, "Asun"},
        {{u"ア", u"セン"}, "Asen"},
        {{u"ア", u"トン"}, "Aton"},
        {{u"ア", u"ドラゴン"}, "Adoragon"},
        {{u"ア", u"バラン"}, "Abaran"},
        {{u"ア", u"マン"}, "Aman"},
        {{u"ア", u"ロン"}, "Aron"},

        // ッ doubles the consonant after it, after a vowel or after ン.
        {{u"ア", u"ッタ"}, "Atta"},
        {{u"ン", u"ッタ"}, "Ntta"},
        {{u"ミ", u"ット"}, "Mitto"},
        {{u"カ", u"ッツ"}, "Kattsu"},
        {{u"ロ", u"ック"}, "Rokku"},
        {{u"ン", u"ック"}, "Nkku"},

        // ー repeats the vowel before it, a small one too.
        {{u"ゼ", u"ザ", u"カーン"}, "Zezakaan"},
        {{u"ジェ", u"メ", u"キー"}, "Jemekii"},
        {{u"ノ", u"ノー"}, "Nonoo"},
        {{u"ル", u"ルー"}, "Ruruu"},
        {{u"ガ", u"ガー"}, "Gagaa"},
        {{u"サ", u"サー"}, "Sasaa"},
        {{u"ア", u"スキー"}, "Asukii"},
        {{u"ア", u"ターク"}, "Ataaku"},
        {{u"ア", u"タイガー"}, "Ataigaa"},
        {{u"ア", u"ナー"}, "Anaa"},
        {{u"ア", u"バート"}, "Abaato"},
        {{u"ア", u"バーイ"}, "Abaai"},
        {{u"ア", u"ハーロ"}, "Ahaaro"},
        {{u"ア", u"マー"}, "Amaa"},
        {{u"ウィ", u"フォース"}, "Wifoosu"},
        {{u"ア", u"フォーク"}, "Afooku"},

        // A small vowel equal to the one before doubles it.
        {{u"キィ", u"シィ", u"ジィ", u"チィ"}, "Kiishiijiichii"},
        {{u"ニィ", u"ヒィ", u"ビィ", u"ピィ"}, "Niihiibiipii"},
        {{u"リィ", u"ミィ"}, "Riimii"},
        {{u"クゥ", u"ツゥ", u"ヌゥ", u"ブゥ"}, "Kuutsuunuubuu"},
        {{u"ルゥ", u"フゥ", u"リィ"}, "Ruufuurii"},

        // Small ャュョ, and ェ, after an i-column kana.
        {{u"キャ", u"キュ", u"キョ"}, "Kyakyukyo"},
        {{u"シャ", u"シュ", u"ショ"}, "Shashusho"},
        {{u"ジャ", u"ジュ", u"ジョ"}, "Jajujo"},
        {{u"チャ", u"チュ", u"チョ"}, "Chachucho"},
        {{u"ニャ", u"ニュ", u"ニョ"}, "Nyanyunyo"},
        {{u"ヒャ", u"ヒュ", u"ヒョ"}, "Hyahyuhyo"},
        {{u"ビャ", u"ビュ", u"ビョ"}, "Byabyubyo"},
        {{u"ピャ", u"ピュ", u"ピョ"}, "Pyapyupyo"},
        {{u"ミャ", u"ミュ", u"ミョ"}, "Myamyumyo"},
        {{u"リャ", u"リュ", u"リョ"}, "Ryaryuryo"},
        {{u"ギャ", u"ギュ", u"ギョ"}, "Gyagyugyo"},
        {{u"キェ", u"シェ", u"ジェ", u"チェ"}, "Kyeshejeche"},
        {{u"ニェ", u"ヒェ", u"ビェ", u"ピェ"}, "Nyehyebyepye"},
        {{u"ミェ", u"リェ", u"ギェ"}, "Myeryegye"},

        // Small vowels after other kana, as in loanwords.
        {{u"ファ", u"フィ", u"フェ", u"フォ"}, "Fafifefo"},
        {{u"ヴァ", u"ヴィ", u"ヴェ", u"ヴォ"}, "Vavivevo"},
        {{u"ティ", u"テュ", u"テョ"}, "Tityutyo"},
        {{u"ン", u"ウァ", u"ウィ", u"ウェ"}, "Nwawiwe"},
        {{u"クァ", u"クィ", u"クェ", u"クォ"}, "Kwakwikwekwo"},
        {{u"ツァ", u"ツィ", u"ツェ", u"ツォ"}, "Tsatsitsetso"},
        {{u"ブァ", u"ブィ", u"ブェ", u"ブォ"}, "Bwabwibwebwo"},
        {{u"ヌァ", u"ヌィ", u"ヌェ", u"ヌォ"}, "Nwanwinwenwo"},
    };
    return cases;
}

TEST(Romanize, NamesOfTableEntries) {
    for (const NameCase& c : TableCases()) {
        const std::u16string name = Join(c);
        EXPECT_EQ(Romanize(name), c.reading) << Utf8(name);
    }
}

// The cases above hold every entry of every table and nothing else, so a
// changed table shows here.
TEST(Romanize, CasesHoldExactlyTheTableEntries) {
    std::set<std::u16string_view> covered;
    for (const NameCase& c : TableCases()) covered.insert(c.entries.begin(), c.entries.end());

    struct Table {
        const char* name;
        const char16_t* const* entries;
    };
    const Table tables[] = {{"FemaleEndings", FemaleEndings},
                            {"MaleEndings", MaleEndings},
                            {"FemaleSyllables", FemaleSyllables},
                            {"MaleSyllables", MaleSyllables},
                            {"NeutralSyllables", NeutralSyllables}};
    std::set<std::u16string_view> all;
    for (const Table& table : tables) {
        for (int i = 0; table.entries[i] != nullptr; ++i) {
            all.insert(table.entries[i]);
            EXPECT_TRUE(covered.contains(table.entries[i]))
                << table.name << "[" << i << "] " << Utf8(table.entries[i]) << " has no case";
        }
    }
    for (std::u16string_view entry : covered) {
        EXPECT_TRUE(all.contains(entry)) << Utf8(entry) << " is in no table";
    }
}

struct TextCase {
    std::u16string_view name;
    const char* reading;
};

// What the tables never put side by side, read as romaji.h decides.
TEST(Romanize, CasesNoTableGives) {
    const TextCase cases[] = {
        // ッ with nothing to double is left out; before a consonant it doubles
        // even at the start.
        {u"アッ", "A"},
        {u"アッア", "Aa"},
        {u"アッン", "An"},
        {u"アッー", "A"},
        {u"アッッタ", "Atta"},
        {u"ッタ", "Tta"},
        {u"ッチャ", "Tcha"},
        {u"ンッア", "N'a"},
        // ー with no vowel right before it is left out.
        {u"ーア", "A"},
        {u"ンー", "N"},
        {u"ンーア", "N'a"},
        {u"カーァ", "Kaaa"},
        {u"カーー", "Kaaa"},
        // A small vowel with nothing to join is its own vowel.
        {u"ァ", "A"},
        {u"アィ", "Ai"},
        {u"ンァ", "N'a"},
        {u"キャァ", "Kyaa"},
        // Small ャュョ: with the consonant before, else ya yu yo.
        {u"ャ", "Ya"},
        {u"アャ", "Aya"},
        {u"ウュ", "Uyu"},
        {u"ンャ", "N'ya"},
        {u"フュ", "Fyu"},
        {u"ヴュ", "Vyu"},
        {u"デュ", "Dyu"},
        {u"ヂャ", "Ja"},
        {u"イャ", "Ya"},
        // Other joins of a small vowel.
        {u"トゥ", "Tu"},
        {u"キァ", "Kya"},
        {u"ユェ", "Ye"},
        {u"スィ", "Swi"},
        // Kana alone.
        {u"ヲ", "O"},
        {u"ヂ", "Ji"},
        {u"ヅ", "Zu"},
        {u"ヴ", "Vu"},
        {u"ン", "N"},
        // Hiragana as katakana; anything else is left out.
        {u"かっぱ", "Kappa"},
        {u"カ・ナ", "Kana"},
        {u"Aカ", "Ka"},
        {u"", ""},
        {u"・", ""},
    };
    for (const TextCase& c : cases) EXPECT_EQ(Romanize(c.name), c.reading) << Utf8(c.name);
}

// Names of every length up to past a page's longest, in the kana that reads
// longest, so the reading fills the room kept for it exactly.
TEST(Romanize, ReadingOfAnyLengthIsWhole) {
    std::u16string name;
    std::string reading;
    for (int length = 1; length <= 40; ++length) {
        name += u"ツ";
        reading += length == 1 ? "Tsu" : "tsu";
        EXPECT_EQ(Romanize(name), reading) << length;
    }
}

}  // namespace
}  // namespace ludrin
