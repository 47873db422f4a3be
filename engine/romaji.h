// SPDX-License-Identifier: MIT
// The Latin reading of a name: modified Hepburn without macrons, read over
// the whole name because a kana can change the one before it.
//
//   plain kana      シ shi, チ chi, ツ tsu, フ fu, ジ ji, ヂ ji, ヅ zu, ヴ vu,
//                   ヲ o (as Hepburn writes the particle)
//   ン              n; n' before a vowel or y (ンア n'a, ンヤ n'ya, but ンウィ nwi)
//   ー              repeats the vowel before it (カーン kaan); with no vowel
//                   right before it (at the start, after ン or ッ) it is left out
//   ッ              doubles the first consonant after it, ch as tch (ット tto,
//                   ッチ tchi); with no consonant to double (at the end, before
//                   a vowel, ン, ー or another ッ) it is left out, so ッッタ is tta
//   small ャュョ    after an i-column kana, Hepburn's yoon: キャ kya, シュ shu,
//                   ジョ jo, イャ ya; after any other kana with a consonant, that
//                   consonant and y, as テュ tyu, フュ fyu, ヴュ vyu; anywhere else
//                   (the start, after ア ウ エ オ ヲ, ン, ッ or ー) ya yu yo
//   small vowels    the same vowel as the one just written doubles it (キィ kii,
//                   ルゥ ruu, カーァ kaaa). A different one joins the kana before:
//                   after an i-column kana with y as above (イェ ye, キェ kye,
//                   シェ she, キァ kya); after a u-column kana with w (ウァ wa,
//                   クァ kwa, ヌィ nwi), except ツ フ ヴ ユ, whose own consonant
//                   takes the vowel (ツァ tsa, ファ fa, ヴォ vo); after any other
//                   kana with a consonant, that consonant (ティ ti, トゥ tu). After
//                   ア エ オ ヲ, ン, ッ, ー or at the start it is its own vowel
//                   (アィ ai, ンァ n'a, ァ a).
//
// Hiragana reads as the katakana it pairs with (the tables hold へ twice);
// anything that is not kana is left out. The first letter is a capital.
// Every name a page gives has a kana that writes letters, so its reading is
// never empty; it holds ASCII letters and the apostrophe of n' only.
#pragma once

#include <string>
#include <string_view>

namespace ludrin {

std::string Romanize(std::u16string_view name);

}  // namespace ludrin
