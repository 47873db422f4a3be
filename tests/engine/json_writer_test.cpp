// SPDX-License-Identifier: MIT
#include "engine/json_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/cell_address.h"
#include "engine/name_export.h"

namespace ludrin {
namespace {

// The JSON library's own text for a string: what the shortlist file was
// written with before the writer had an escaper of its own.
std::string LibraryJson(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Quoted(std::string_view text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

struct StringCase {
    const char* what;
    std::string text;
    std::string json;
};

TEST(JsonString, EscapesAndRepairsAsTheLibraryDoes) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    // Several literals are split in two because a hex escape takes in every hex digit after it: in
    // "\x82A" the A would become part of the escape.
    const StringCase cases[] = {
        {"plain", "Sayumoson", R"("Sayumoson")"},
        {"empty", "", R"("")"},
        {"quote and backslash", R"(a"b\c)", R"("a\"b\\c")"},
        {"short escapes", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {"other controls", std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"delete and slash stay", "\x7f/", "\"\x7f/\""},
        {"katakana", "サユモソン", "\"サユモソン\""},
        {"outside the BMP", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
        {"lone continuation", "a\x80z", "\"a" + r + "z\""},
        {"overlong", "\xC0\xAF", "\"" + r + r + "\""},
        {"surrogate", "\xED\xA0\x80", "\"" + r + r + r + "\""},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\"" + r + r + r + r + "\""},
        {"cut short before ASCII",
         "\xE3\x82"
         "A",
         "\"" + r + "A\""},
        {"cut short at the end", "x\xF0\x9F\x98", "\"x" + r + "\""},
        {"broken before a good one", "\xE3\xE3\x82\xA2", "\"" + r + "\xE3\x82\xA2\""},
        {"never a lead", "\xFF\xF5", "\"" + r + r + "\""},
    };
    for (const StringCase& c : cases) {
        // The written text pins the result by itself, and the second check ties it to the library.
        // If only the second fails, it is the library's behavior that differs from the table.
        EXPECT_EQ(Quoted(c.text), c.json) << c.what;
        EXPECT_EQ(Quoted(c.text), LibraryJson(c.text)) << c.what;
    }
}

TEST(JsonString, MatchesTheLibraryOnArbitraryBytes) {
    // Short strings drawn mostly from the bytes around UTF-8's edges, where
    // a repair can go wrong.
    const unsigned char edges[] = {0x00, 0x1F, 0x22, 0x41, 0x5C, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                   0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED,
                                   0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
    // A fixed seed gives the same strings on every run, so a failure can be repeated.
    std::mt19937 random(20261215);
    for (int n = 0; n < 20000; ++n) {
        // Lengths run from 0 to 8, so the empty string is tried as well, and a four-byte sequence
        // has room for broken neighbors.
        std::string text(random() % 9, '\0');
        for (char& c : text) {
            // About one byte in four may be any value and the rest come from the edge list, so
            // near-valid sequences turn up far more often than with even draws.
            c = static_cast<char>(random() % 4 == 0 ? random() % 256
                                                    : edges[random() % std::size(edges)]);
        }
        ASSERT_EQ(Quoted(text), LibraryJson(text)) << testing::PrintToString(text);
    }
}

TEST(JsonString, WritesUtf16AsUtf8) {
    std::string out;
    // In UTF-16 the emoji is a pair of surrogates, which must be joined into one four-byte
    // sequence, not written as two three-byte ones.
    JsonWriter(out).String(std::u16string_view(u"ア\U0001F600"));
    EXPECT_EQ(out, "\"ア\xF0\x9F\x98\x80\"");
    out.clear();
    // The array has no terminator, so its length is passed below. The high half is followed by b
    // and not by a low half, so it becomes U+FFFD and b is kept.
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    JsonWriter(out).String(std::u16string_view(lone, 3));
    EXPECT_EQ(out,
              "\"a\xEF\xBF\xBD"
              "b\"");
}

TEST(JsonWriter, PutsCommasColonsAndLayoutWhereTheyBelong) {
    std::string out;
    JsonWriter json(out);
    json.BeginObject(kJsonSpaced)
        .Key("a")
        .Integer(std::numeric_limits<long long>::min())
        .Key("b")
        .BeginArray(JsonOnePerLine("\n  "))
        .BeginObject()
        .Key("t")
        .Bool(true)
        .Key("f")
        .Bool(false)
        .EndObject()
        .Null()
        .BeginArray(JsonOnePerLine("\n    "))
        .EndArray()
        .EndArray()
        .Key("c")
        .BeginObject()
        .EndObject()
        .EndObject();
    // Each container follows its own layout. The outer object has spaces after colons and commas,
    // the list breaks before each element and before its closing bracket, and the object inside
    // it, begun without a layout, is compact. An empty list stays [] even with one element per
    // line.
    EXPECT_EQ(out,
              "{\"a\": -9223372036854775808, \"b\": [\n"
              "  {\"t\":true,\"f\":false},\n"
              "  null,\n"
              "  []\n"
              "], \"c\": {}}");
    EXPECT_TRUE(json.Complete());
    EXPECT_EQ(nlohmann::json::parse(out)["a"], std::numeric_limits<long long>::min());
}

TEST(JsonWriter, GoesOnInAnotherString) {
    // The pager flushes its buffer between records; the list goes on.
    std::string first, second;
    JsonWriter json(first);
    json.BeginArray().Integer(1);
    // The writer keeps its place when the target changes: it knows that an element came before, so
    // the comma goes to the second string, giving "[1" and ",2]".
    json.Into(second).Integer(2).EndArray();
    EXPECT_EQ(first + second, "[1,2]");
    EXPECT_EQ(second, ",2]");
}

}  // namespace
}  // namespace ludrin
