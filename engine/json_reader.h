// SPDX-License-Identifier: MIT
// The one way this program reads JSON: the shortlist file and the browser's
// import. A strict reader that hands each value to a handler as it goes, so
// a long file is never built as a tree. Written here rather than taken from
// the JSON library for the web page's size; it reads exactly what the
// library reads, and its tests compare the two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ludrin {

// What the reader found, in the text's order. Returning false from any of
// them stops the reading.
class JsonHandler {
  public:
    virtual ~JsonHandler() = default;

    virtual bool Null() = 0;
    virtual bool Boolean(bool value) = 0;
    // A number without fraction or exponent: a negative one (and "-0") that
    // fits 64 bits is signed, a non-negative one that fits 64 bits unsigned.
    virtual bool NumberInteger(std::int64_t value) = 0;
    virtual bool NumberUnsigned(std::uint64_t value) = 0;
    // Any other number, as written; the reader has checked that it is a
    // finite double.
    virtual bool NumberFloat(std::string_view text) = 0;
    // The decoded text, valid UTF-8; the handler may move it away.
    virtual bool String(std::string& value) = 0;
    virtual bool Key(std::string& name) = 0;
    virtual bool StartObject() = 0;
    virtual bool EndObject() = 0;
    virtual bool StartArray() = 0;
    virtual bool EndArray() = 0;
    // The text stops being JSON at byte `offset`; nothing follows.
    virtual void ParseError(std::size_t offset) = 0;
};

// Reads one JSON value (RFC 8259) and then only whitespace: space, tab, CR
// and LF. Like the JSON library, it skips a UTF-8 byte order mark at the
// start and takes a NUL byte after the value as the end of the text.
// Containers nest to any depth (no recursion). True when the whole text was
// read and no handler asked to stop.
bool ReadJson(std::string_view text, JsonHandler& handler);

}  // namespace ludrin
