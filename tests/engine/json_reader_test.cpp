// SPDX-License-Identifier: MIT
// The JSON reader against the JSON library it replaces: the same events, in
// the same order, and the same verdict, on tricky texts and on many broken
// ones.
#include "engine/json_reader.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/json_events.h"

namespace ludrin {
namespace {

using testing_json::ReadWithLibrary;
using testing_json::ReadWithReader;

using namespace std::literals;

// 2^1024 - 2^970: from here on a number rounds to infinity as a double.
const std::string kOverflow =
    "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649"
    "017977587207096330286416692887910946555547851940402630657488671505820681908902000708383"
    "676273854845817711531764475730270069855571366959622842914819860834936475292719074168444"
    "365510704342711559699508093042880177904174497792";
// One less, the largest integer that still rounds to the largest double.
const std::string kBelowOverflow = kOverflow.substr(0, kOverflow.size() - 1) + "1";

// The verdict is written out by hand as well as taken from the library, so a change that moved
// both readers the same way would still fail here.
struct Case {
    // This is a std::string and not a C string because some texts hold NUL bytes. Those need the s
    // suffix on their literal, or the text would be cut at the first NUL before a reader saw it.
    std::string text;
    bool accepted;
};

// The table must stay below kOverflow and kBelowOverflow in this file, since globals built at run
// time are initialized in the order they are written. In the number cases only the final value
// counts, not the size of the digits or of the exponent: 1 with 400 zeros and e-92 is 10^308 and
// fits, with e-91 it is 10^309 and does not. Likewise 400 zeros after the point and then 1e709 is
// 10^(709 - 401) = 10^308.
const std::vector<Case> kCases = {
    // Empty texts, whitespace, what may follow the value.
    {"", false},
    {" \t\r\n", false},
    {" \t\r\n1 \t\r\n", true},
    {"\f1", false},
    {"\v1", false},
    {"1\f", false},
    {"\xC2\xA0"
     "1",
     false},
    {"1 2", false},
    {"{} {}", false},
    {"[]]", false},
    {"1\0junk"s, true},  // a NUL ends the text
    {"[1]\n\0\0\0"s, true},
    {"\0"s, false},
    {"[\0]"s, false},
    {"\"a\0\""s, false},
    // The byte order mark.
    {"\xEF\xBB\xBF{}", true},
    {"\xEF\xBB\xBF", false},
    {"\xEF\xBB{}", false},
    {" \xEF\xBB\xBF{}", false},
    {"\xEF\xBB\xBF\xEF\xBB\xBF{}", false},
    // Literals.
    {"true", true},
    {"false", true},
    {"null", true},
    {"tru", false},
    {"True", false},
    {"nul", false},
    {"truex", false},
    {"[true false]", false},
    {"NaN", false},
    {"Infinity", false},
    // Integers: unsigned when not negative, signed when negative, as the
    // library reports them; past 64 bits a double.
    {"0", true},
    {"-0", true},
    {"1", true},
    {"-1", true},
    {"18446744073709551615", true},
    {"18446744073709551616", true},
    {"99999999999999999999999", true},
    {"9223372036854775807", true},
    {"9223372036854775808", true},
    {"-9223372036854775808", true},
    {"-9223372036854775809", true},
    {"-18446744073709551615", true},
    {"-18446744073709551616", true},
    {"00", false},
    {"01", false},
    {"[01]", false},
    {"-01", false},
    {"+1", false},
    {"-", false},
    {"--1", false},
    {"-a", false},
    {"1-", false},
    {"0x10", false},
    {"[1,]", false},
    // Fractions and exponents.
    {"1.5", true},
    {"-0.0", true},
    {"0.000", true},
    {"1e5", true},
    {"1E+5", true},
    {"1e-5", true},
    {"-1.25e-300", true},
    {"1e-99999999999999999999", true},
    {"0e99999999999999999999", true},
    {"0.0e400", true},
    {"1.", false},
    {".5", false},
    {"1.e5", false},
    {"1e", false},
    {"1e+", false},
    {"1e-", false},
    {"1.5.3", false},
    {"1e5e5", false},
    {"[1.]", false},
    // Overflow to infinity, which the library refuses.
    {"1e308", true},
    {"1.7976931348623157e308", true},
    {"1e309", false},
    {"-1e309", false},
    {"1e99999999999999999999", false},
    {"[1, 2, 1e400]", false},
    {kOverflow, false},
    {"-" + kOverflow, false},
    {kOverflow + "0", false},
    {kBelowOverflow, true},
    {"-" + kBelowOverflow + ".999999999", true},
    {kOverflow + ".0e-1", true},
    {"0." + kOverflow + "e309", false},
    {"0.00" + kBelowOverflow + "e311", true},
    {"0.00" + kOverflow + "e311", false},
    {"1" + std::string(400, '0') + "e-92", true},
    {"1" + std::string(400, '0') + "e-91", false},
    {"0." + std::string(400, '0') + "1e709", true},
    {"0." + std::string(400, '0') + "1e710", false},
    // Strings and escapes.
    {R"("")", true},
    {R"("abc")", true},
    {R"("\"\\\/\b\f\n\r\t")", true},
    {R"("\a")", false},
    {R"("\x41")", false},
    {R"("\')", false},
    {R"("\u0041\u00e9\u00E9\u4e2d\u0000")", true},
    {R"("\u004")", false},
    {R"("\u004g")", false},
    {R"("\U0041")", false},
    {R"("\uD83D\uDE00")", true},
    {R"("\ud83d\ude00")", true},
    {R"("\uDBFF\uDFFF")", true},
    {R"("\uD83D")", false},
    {R"("\uD83D x")", false},
    {R"("\uD83D\n")", false},
    {R"("\uD83D\u0041")", false},
    {R"("\uD83D\uD83D")", false},
    {R"("\uDE00")", false},
    {R"("\uDE00\uD83D")", false},
    {R"("\uD83D\uDE0")", false},
    {"\"abc", false},
    {"\"\\", false},
    {"\"\\u12", false},
    {"\"tab\there\"", false},
    {"\"line\nbreak\"", false},
    {"\"\x1F\"", false},
    {"\"\x7F\"", true},
    // UTF-8 as RFC 3629 has it.
    {"\"\xE3\x82\xA2\xE3\x82\xAA\"", true},
    {"\"\xC2\x80\xDF\xBF\"", true},
    {"\"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\"", true},
    {"\"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\xF1\x80\x80\x80\"", true},
    {"\"\x80\"", false},
    {"\"\xBF\"", false},
    {"\"\xC0\xAF\"", false},
    {"\"\xC1\xBF\"", false},
    {"\"\xC2\"", false},
    {"\"\xC2\x41\"", false},
    {"\"\xE0\x9F\xBF\"", false},
    {"\"\xED\xA0\x80\"", false},
    {"\"\xE3\x82\"", false},
    {"\"\xF0\x8F\xBF\xBF\"", false},
    {"\"\xF4\x90\x80\x80\"", false},
    {"\"\xF5\x80\x80\x80\"", false},
    {"\"\xFF\"", false},
    {"\"\xE3\x82\xA2", false},
    {"\xE3\x82\xA2", false},
    // Objects and arrays, the events up to a fault.
    {"{}", true},
    {"[]", true},
    {R"({"a":1,"b":[true,null,{}],"a":"x"})", true},
    {R"({"a" 1})", false},
    {R"({"a":})", false},
    {R"({"a":1,})", false},
    {R"({"a":1 "b":2})", false},
    {R"({1:2})", false},
    {R"({a:1})", false},
    {R"({"a":1])", false},
    {R"(["a":1])", false},
    {R"([1 2])", false},
    {R"([,1])", false},
    {"[", false},
    {"{", false},
    {R"({"a")", false},
    {R"({"a":)", false},
    {R"({"a":1)", false},
    {"[[[[[]]]]", false},
    {"[[[[]]]]]", false},
    {"]", false},
    {"}", false},
    {":", false},
    {",", false},
    {R"({"format": "ludrin2-shortlist", "version": 1, "entries": [)", false},
    {"/* comment */ 1", false},
    {"1 // comment", false},
};

TEST(JsonReader, GivesTheLibrarysEventsAndVerdictOnTrickyTexts) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const testing_json::JsonEvents ours = ReadWithReader(c.text);
        EXPECT_EQ(ours, ReadWithLibrary(c.text));
        EXPECT_EQ(ours.accepted, c.accepted);
        // A refused text must end in an "error" event and an accepted one must not. With no events
        // at all the right side is true, so a refusal that reported nothing fails here too. The
        // empty() test comes first because back() needs an element.
        EXPECT_EQ(ours.accepted, ours.events.empty() || ours.events.back() != "error");
    }
}

// The handler is made to stop at each event in turn. Both readers must then have given exactly
// that many events, and being stopped counts as not accepted. The nested text puts a stop on
// starts, keys, ends and each kind of value, and the junk after it makes the full run a refused
// one.
TEST(JsonReader, StopsWhereTheHandlerAsks) {
    const std::string text = R"({"a":[1,-2,3.5,"x",true,null,{"b":{}}],"c":[]} junk)";
    const std::size_t all = ReadWithLibrary(text).events.size();
    for (std::size_t stop = 1; stop <= all; ++stop) {
        SCOPED_TRACE(stop);
        const testing_json::JsonEvents ours = ReadWithReader(text, stop);
        EXPECT_EQ(ours, ReadWithLibrary(text, stop));
        EXPECT_EQ(ours.events.size(), stop);
        EXPECT_FALSE(ours.accepted);
    }
}

TEST(JsonReader, NestsToAnyDepth) {
    // A reader that called itself for each level would run out of call stack long before a
    // million. Only the reader under test gets this text; each bracket is one event, which gives 2
    // * kDepth.
    constexpr std::size_t kDepth = 1'000'000;
    const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
    const testing_json::JsonEvents read = ReadWithReader(deep);
    EXPECT_EQ(read.events.size(), 2 * kDepth);
    EXPECT_TRUE(read.accepted);
    std::string objects;
    // Objects and arrays alternate for 2000 open levels, so the reader has to remember which kind
    // each level is. The text ends where a value is due, and both readers must report the same
    // events up to that fault.
    for (std::size_t i = 0; i < 1000; ++i) objects += R"({"k":[)";
    EXPECT_EQ(ReadWithReader(objects), ReadWithLibrary(objects));
    EXPECT_FALSE(ReadWithReader(objects).accepted);
}

// Texts the program meets: shortlist files and the replies' kind of JSON.
const std::vector<std::string> kSeeds = {
    "{\"format\": \"ludrin2-shortlist\", \"version\": 1, \"entries\": [\n"
    "{\"gender\":\"male\",\"page\":0,\"cell\":\"A1\",\"name\":\"アオ\",\"romaji\":\"Ao\","
    "\"note\":\"\",\"used\":false,\"kept\":\"2024-05-01T09:30:00.250Z\"},\n"
    "{\"gender\":\"female\",\"page\":-2147483648,\"cell\":\"D8\",\"name\":\"サユモソン\","
    "\"romaji\":\"Sayumoson\",\"note\":\"次男 \\\"x\\\"\\n\\u0000\\uD83D\\uDE00\",\"used\":true,"
    "\"kept\":\"2024-05-01T09:30:00.251Z\"}\n]}\n",
    R"({"format": "ludrin2-shortlist", "version": 1, "entries": []})",
    R"([1, -0, 0.5, 1e308, -9223372036854775808, 18446744073709551615, true, false, null])",
    R"({"a": {"b": [[], {}, [{"c": "\u00e9\t\/"}]]}, "d": 12345678901234567890123})",
};

// Bytes that change the grammar's course: structure, number parts, escapes,
// the ends of UTF-8 sequences, and a few of any kind.
std::string Mutate(std::string text, std::mt19937& random) {
    // The sv suffix keeps the final NUL in the view; built from a plain literal, the view would
    // end before it.
    static constexpr std::string_view kBytes =
        "{}[]:,\" \t\n\r\\/0123456789-+.eEtfnulrsabu\x7F\x80\xBF\xC2\xE3\xED\xF0\xF4\xFF\0"sv;
    // Gives 0 to n - 1, both included. n must be at least 1, as n - 1 would wrap round to the
    // largest size_t for 0; this is why the calls that depend on the text's length pass size() +
    // 1.
    auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    // One time in four it is any of the 256 values, otherwise one from kBytes, so most edits touch
    // the grammar and not just the inside of a string.
    auto byte = [&] {
        return pick(4) == 0 ? static_cast<char>(pick(256)) : kBytes[pick(kBytes.size())];
    };
    const std::size_t edits = 1 + pick(3);
    for (std::size_t e = 0; e < edits; ++e) {
        // The position may be one past the last byte, so that insertions can also append.
        // Replacing and erasing need a byte to work on and do nothing there.
        const std::size_t at = text.empty() ? 0 : pick(text.size() + 1);
        switch (pick(6)) {
            case 0:
                if (at < text.size()) text[at] = byte();
                break;
            case 1:
                text.insert(text.begin() + at, byte());
                break;
            case 2:
                if (at < text.size()) text.erase(at, 1 + pick(4));
                // Takes out one to four bytes; erase stops at the end of the text when fewer are
                // left.
                break;
            case 3:
                // Cuts the text off at the position, possibly to nothing. Later edits then still
                // work, since position 0 is valid for an insertion into an empty text.
                text.resize(at);
                break;
            case 4: {  // a piece of the text again, somewhere else
                const std::size_t from = pick(text.size() + 1);
                // substr copies the piece before insert moves anything, so the piece may overlap
                // the place it goes to. It is 0 to 15 bytes long, shorter when the text ends
                // first.
                text.insert(at, text.substr(from, pick(16)));
                break;
            }
            default: {
                // Sequences that single random bytes would seldom build: halves of surrogate
                // pairs, exponents past the range of a double, integers just past 64 bits, a byte
                // order mark.
                static const char* const kPieces[] = {"\\u",
                                                      "\\uD83D",
                                                      "\\uDE00",
                                                      "e309",
                                                      "e-",
                                                      "1e400",
                                                      "-0",
                                                      "00",
                                                      ".",
                                                      "18446744073709551616",
                                                      "-9223372036854775809",
                                                      "\xEF\xBB\xBF",
                                                      "\"",
                                                      "[",
                                                      "{"};
                text.insert(at, kPieces[pick(std::size(kPieces))]);
            }
        }
    }
    return text;
}

TEST(JsonReader, GivesTheLibrarysEventsOnMutatedTexts) {
    // The fixed seed makes a failure repeatable with the same standard library. Another library
    // may give other texts, because the standard fixes the output of mt19937 but not how
    // uniform_int_distribution maps it.
    std::mt19937 random(20240501);
    int accepted = 0, differences = 0;
    for (int i = 0; i < 100'000; ++i) {
        // The seeds take turns, 25,000 texts from each. Mutate works on its own copy, so edits
        // never add up from one round to the next.
        const std::string text = Mutate(kSeeds[i % kSeeds.size()], random);
        const testing_json::JsonEvents ours = ReadWithReader(text);
        // The count goes up for every difference, but only the first five are printed. The order
        // of the && matters: the increment runs only when the events differ.
        if (ours != ReadWithLibrary(text) && ++differences <= 5) {
            ADD_FAILURE() << "on " << testing::PrintToString(text);
        }
        accepted += ours.accepted ? 1 : 0;
    }
    EXPECT_EQ(differences, 0);
    // The mutations reach both sides of the verdict.
    EXPECT_GT(accepted, 5'000);
    EXPECT_LT(accepted, 95'000);
}

}  // namespace
}  // namespace ludrin
