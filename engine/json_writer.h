// SPDX-License-Identifier: MIT
// The one way this program writes JSON: the pager's JSON export, the web
// page's replies and the shortlist file. Small on purpose (the web module
// carries it), and exact: each caller chooses where the spaces and line
// breaks go, so a file written today reads byte for byte as before.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ludrin {

// Where a container puts its spaces and line breaks. The texts are
// literals: a layout only points at them.
struct JsonLayout {
    std::string_view comma = ",";       // between two members
    std::string_view colon = ":";       // between a key and its value
    std::string_view beforeEach = "";   // before every member, the first too
    std::string_view beforeClose = "";  // before the closing bracket, when not empty
};

// {"a": 1, "b": 2}
inline constexpr JsonLayout kJsonSpaced{", ", ": ", "", ""};

// One member a line, after `indent`; the closing bracket on a line of its
// own: "[\n  1,\n  2\n]". Empty, it stays "[]".
constexpr JsonLayout JsonOnePerLine(std::string_view newlineAndIndent) {
    return JsonLayout{",", ":", newlineAndIndent, "\n"};
}

// `text` as a JSON string, quoted: '"' and '\' escaped, control characters
// as \b \t \n \f \r or \u001f, everything else as it is. Bytes that are not
// UTF-8 become U+FFFD, one for each broken sequence (its longest start that
// could still have been a character), as the JSON library writes them.
void AppendJsonString(std::string& out, std::string_view text);

// Writes values one after the other into a string, with the commas and
// colons between them. It does not check that the calls make sense: a key
// outside an object is the caller's mistake.
class JsonWriter {
  public:
    explicit JsonWriter(std::string* out = nullptr) : out_(out) {}
    explicit JsonWriter(std::string& out) : out_(&out) {}

    // Goes on writing into `out`: a document written piece by piece into
    // buffers that are flushed in between.
    JsonWriter& Into(std::string& out) {
        out_ = &out;
        return *this;
    }

    // Without a layout: no spaces, no line breaks. Not a default argument,
    // so a call does not build a layout of its own.
    JsonWriter& BeginObject();
    JsonWriter& BeginObject(const JsonLayout& layout);
    JsonWriter& EndObject() { return End('}'); }
    JsonWriter& BeginArray();
    JsonWriter& BeginArray(const JsonLayout& layout);
    JsonWriter& EndArray() { return End(']'); }

    // A member's key; its value is the next thing written.
    JsonWriter& Key(std::string_view key);

    JsonWriter& String(std::string_view utf8);
    // UTF-16 is written as UTF-8; a lone surrogate becomes U+FFFD.
    JsonWriter& String(std::u16string_view text);
    JsonWriter& Integer(long long value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    // Whether every object and array begun has been ended.
    bool Complete() const { return levels_.empty(); }

  private:
    struct Level {
        JsonLayout layout;
        bool empty = true;
    };

    JsonWriter& Begin(char bracket, const JsonLayout& layout);
    JsonWriter& End(char bracket);
    void BeforeValue();

    std::string* out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

}  // namespace ludrin
