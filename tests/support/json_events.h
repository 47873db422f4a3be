// SPDX-License-Identifier: MIT
// The events a JSON text gives, as one line of text each, from the
// program's reader and from the JSON library's: the reader's tests and its
// fuzz target compare the two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_reader.h"

namespace ludrin::testing_json {

// Turns one JSON text into two lists of plain strings, one made through ReadJson and one through
// nlohmann's sax_parse, so that comparing the readers comes down to comparing vectors.
// ReadWithReader and ReadWithLibrary each build a fresh handler, set its stop count, parse, and
// move the collected events out beside the parser's verdict. Both handlers must spell an event
// alike: a word changed in one of them would look like a difference between the parsers.
struct JsonEvents {
    std::vector<std::string> events;
    bool accepted = false;

    // Compares the verdict as well as the events: two runs with the same lines still differ if
    // only one accepted the text.
    bool operator==(const JsonEvents&) const = default;
};

// Each records until it has `stopAfter` events, then asks the reader to stop.
class ReaderEvents final : public JsonHandler {
  public:
    std::vector<std::string> events;
    std::size_t stopAfter = std::size_t(-1);

    bool Null() override { return Add("null"); }
    bool Boolean(bool value) override { return Add(value ? "true" : "false"); }
    bool NumberInteger(std::int64_t value) override { return Add("int " + std::to_string(value)); }
    bool NumberUnsigned(std::uint64_t value) override {
        return Add("uint " + std::to_string(value));
    }
    bool NumberFloat(std::string_view text) override { return Add("float " + std::string(text)); }
    bool String(std::string& value) override { return Add("string " + value); }
    bool Key(std::string& name) override { return Add("key " + name); }
    bool StartObject() override { return Add("{"); }
    bool EndObject() override { return Add("}"); }
    bool StartArray() override { return Add("["); }
    bool EndArray() override { return Add("]"); }
    void ParseError(std::size_t) override { Add("error"); }

  private:
    bool Add(std::string event) {
        events.push_back(std::move(event));
        // The event is stored before the count is checked: with stopAfter 3 the third is kept and
        // returns false, and with 0 the first one still is.
        return events.size() < stopAfter;
    }
};

class LibraryEvents final : public nlohmann::json_sax<nlohmann::json> {
  public:
    std::vector<std::string> events;
    std::size_t stopAfter = std::size_t(-1);

    bool null() override { return Add("null"); }
    bool boolean(bool value) override { return Add(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override {
        return Add("int " + std::to_string(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        return Add("uint " + std::to_string(value));
    }
    // The parsed value is left out and its source text recorded, so 1.0 and 1.00 stay apart and
    // rounding does not enter the comparison.
    bool number_float(number_float_t, const string_t& text) override {
        return Add("float " + text);
    }
    bool string(string_t& value) override { return Add("string " + value); }
    // JSON text has no binary values; the override is here because the base class declares it pure
    // virtual.
    bool binary(binary_t&) override { return Add("binary"); }
    bool key(string_t& name) override { return Add("key " + name); }
    bool start_object(std::size_t) override { return Add("{"); }
    bool end_object() override { return Add("}"); }
    bool start_array(std::size_t) override { return Add("["); }
    bool end_array() override { return Add("]"); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        Add("error");
        // False whatever the count says, so an error ends the library's parse even when stopAfter
        // is far off.
        return false;
    }

  private:
    bool Add(std::string event) {
        events.push_back(std::move(event));
        return events.size() < stopAfter;
    }
};

inline JsonEvents ReadWithReader(std::string_view text, std::size_t stopAfter = -1) {
    ReaderEvents handler;
    handler.stopAfter = stopAfter;
    const bool accepted = ReadJson(text, handler);
    return {std::move(handler.events), accepted};
}

inline JsonEvents ReadWithLibrary(std::string_view text, std::size_t stopAfter = -1) {
    LibraryEvents handler;
    handler.stopAfter = stopAfter;
    const bool accepted = nlohmann::json::sax_parse(text, &handler);
    return {std::move(handler.events), accepted};
}

}  // namespace ludrin::testing_json
