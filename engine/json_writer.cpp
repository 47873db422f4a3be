// SPDX-License-Identifier: MIT
#include "engine/json_writer.h"

#include <charconv>

#include "engine/utf8.h"

namespace ludrin {

namespace {

// Appends JSON text piece by piece to a string, with no tree in between. The value methods go
// through BeforeValue, which takes the separators from the innermost open level unless a key has
// just been written. Begin pushes a level with its own layout and End pops it, so containers
// nested in each other can be spaced differently. Pairing is not checked: the caller must follow a
// key with one value and close each container with its matching bracket.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// How many bytes follow a lead byte, and the range the first of them must
// fall in (the rest are 80..BF): this shuts out overlong forms, surrogates
// and anything above U+10FFFF. Zero for a byte no character starts with.
struct Lead {
    int following;
    unsigned char low, high;
};

constexpr Lead LeadOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {1, 0x80, 0xBF};
    if (b == 0xE0) return {2, 0xA0, 0xBF};
    if (b == 0xED) return {2, 0x80, 0x9F};
    // ED lies in this range too, so its narrower test has to come first, or encoded surrogates
    // would pass.
    if (b >= 0xE1 && b <= 0xEF) return {2, 0x80, 0xBF};
    if (b == 0xF0) return {3, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {3, 0x80, 0xBF};
    if (b == 0xF4) return {3, 0x80, 0x8F};
    return {0, 0, 0};
}

void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            break;
    }
    if (c < 0x20) {
        out += "\\u00";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
    } else {
        out.push_back(static_cast<char>(c));
    }
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            AppendEscaped(out, b);
            ++i;
            continue;
        }
        const Lead lead = LeadOf(b);
        // Counts the lead and the following bytes accepted so far. For E3 81 41 it ends at 2:
        // those two bytes become one U+FFFD and 41 is then read as "A". A stray 80 has no
        // following bytes and is replaced alone.
        std::size_t length = 1;
        bool whole = lead.following != 0;
        for (int k = 1; whole && k <= lead.following; ++k) {
            const std::size_t at = i + static_cast<std::size_t>(k);
            const unsigned char low = k == 1 ? lead.low : 0x80;
            const unsigned char high = k == 1 ? lead.high : 0xBF;
            whole = at < text.size() && static_cast<unsigned char>(text[at]) >= low &&
                    static_cast<unsigned char>(text[at]) <= high;
            if (whole) ++length;
        }
        // A broken sequence stands for one U+FFFD, up to the byte that broke
        // it, which is read again on its own.
        if (whole) {
            out.append(text.substr(i, length));
        } else {
            out += kReplacement;
        }
        i += length;
    }
    out.push_back('"');
}

JsonWriter& JsonWriter::Begin(char bracket, const JsonLayout& layout) {
    // Must run before the push, because the separators in front of a container belong to its
    // parent's level.
    BeforeValue();
    out_->push_back(bracket);
    levels_.push_back({layout});
    return *this;
}

namespace {
constexpr JsonLayout kJsonCompact{};
}  // namespace

JsonWriter& JsonWriter::BeginObject() {
    return Begin('{', kJsonCompact);
}

JsonWriter& JsonWriter::BeginArray() {
    return Begin('[', kJsonCompact);
}

JsonWriter& JsonWriter::BeginObject(const JsonLayout& layout) {
    return Begin('{', layout);
}

JsonWriter& JsonWriter::BeginArray(const JsonLayout& layout) {
    return Begin('[', layout);
}

JsonWriter& JsonWriter::End(char bracket) {
    if (!levels_.empty()) {
        // An empty container gets no closing layout, so its brackets stay together.
        if (!levels_.back().empty) *out_ += levels_.back().layout.beforeClose;
        levels_.pop_back();
    }
    out_->push_back(bracket);
    return *this;
}

// In a container the first item gets only beforeEach, later ones the comma and then beforeEach. A
// value after a key gets neither, since Key has already written them.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (!level.empty) *out_ += level.layout.comma;
    *out_ += level.layout.beforeEach;
    level.empty = false;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendJsonString(*out_, key);
    if (!levels_.empty()) *out_ += levels_.back().layout.colon;
    // Set only after BeforeValue has run for the key itself, so that it is the value that uses it
    // up.
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8) {
    BeforeValue();
    AppendJsonString(*out_, utf8);
    return *this;
}

JsonWriter& JsonWriter::String(std::u16string_view text) {
    return String(ToUtf8(text));
}

JsonWriter& JsonWriter::Integer(long long value) {
    BeforeValue();
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room. It writes no terminating NUL, hence the end pointer below.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out_->append(digits, result.ptr);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    *out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    *out_ += "null";
    return *this;
}

}  // namespace ludrin
