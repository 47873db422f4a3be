// SPDX-License-Identifier: MIT
#include "ui/web/find_answer.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/json_reader.h"
#include "engine/json_writer.h"

namespace ludrin::web {

// Turns a search's outcome into one JSON text and back. WriteFindAnswer puts the fields out in a
// fixed order; ReadFindAnswer runs AnswerReader over the text, which uses the nesting depth and
// the last key to decide where a value goes. Depth 1 is the object, 2 the address list, 3 one
// [page, cell] pair. A handler that returns false ends the reading, and the whole answer is
// dropped. The split of the addresses into before and after is not carried: the reader puts them
// all in after.
std::string WriteFindAnswer(const FindOutcome& outcome) {
    std::string text;
    JsonWriter r(text);
    r.BeginObject();
    r.Key("generation").Integer(static_cast<long long>(outcome.generation));
    r.Key("stopped").Bool(outcome.stopped);
    // Pages as the 32-bit numbers they are, never negative.
    auto page = [&r](std::int32_t p) { r.Integer(static_cast<std::uint32_t>(p)); };
    r.Key("page");
    if (outcome.page) {
        page(*outcome.page);
    } else {
        r.Null();
    }
    r.Key("total");
    if (outcome.total) {
        r.Integer(static_cast<long long>(*outcome.total));
    } else {
        r.Null();
    }
    r.Key("count").Integer(static_cast<long long>(outcome.nearest.count));
    r.Key("addresses").BeginArray();
    for (const auto* side : {&outcome.nearest.before, &outcome.nearest.after}) {
        for (const CellAddress& a : *side) {
            r.BeginArray();
            page(a.page);
            r.Integer(static_cast<int>(a.Index())).EndArray();
        }
    }
    r.EndArray();
    r.Key("built").Integer(static_cast<long long>(outcome.built));
    r.Key("solved").Bool(outcome.solved);
    r.EndObject();
    return text;
}

namespace {

// Reads the fields above, in any order; anything else stops the reading.
class AnswerReader final : public JsonHandler {
  public:
    FindOutcome outcome;
    bool seenGeneration = false;

    bool Null() override { return depth_ == 1 && (key_ == "page" || key_ == "total"); }
    bool Boolean(bool value) override {
        if (depth_ != 1 || (key_ != "stopped" && key_ != "solved")) return false;
        (key_ == "stopped" ? outcome.stopped : outcome.solved) = value;
        return true;
    }
    bool NumberInteger(std::int64_t) override { return false; }
    bool NumberUnsigned(std::uint64_t value) override {
        if (depth_ == 3) {
            // [page, cell]: the page, then its cell's place on the page.
            if (item_++ == 0) {
                page_ = value;
                return value <= UINT32_MAX;
            }
            if (item_ > 2 || value >= kNamesPerPage) return false;
            const int cell = static_cast<int>(value);
            // Undoes the row-by-row count: cell kPageColumns is column 0 of row 1.
            outcome.nearest.after.push_back(
                {static_cast<std::int32_t>(page_), cell % kPageColumns, cell / kPageColumns});
            return true;
        }
        if (depth_ != 1) return false;
        if (key_ == "generation") {
            seenGeneration = true;
            outcome.generation = value;
        } else if (key_ == "page") {
            // Reverses the writer's cast: page -1 travels as 4294967295 and wraps back to -1 here.
            outcome.page = static_cast<std::int32_t>(value);
            return value <= UINT32_MAX;
        } else if (key_ == "total") {
            outcome.total = value;
        } else if (key_ == "count") {
            outcome.nearest.count = value;
        } else if (key_ == "built") {
            outcome.built = value;
        } else {
            return false;
        }
        return true;
    }
    bool NumberFloat(std::string_view) override { return false; }
    bool String(std::string&) override { return false; }
    bool Key(std::string& name) override {
        key_ = std::move(name);
        return true;
    }
    bool StartObject() override { return ++depth_ == 1; }
    bool EndObject() override { return depth_-- == 1; }
    bool StartArray() override {
        item_ = 0;
        return ++depth_ == 3 || (depth_ == 2 && key_ == "addresses");
    }
    // Closing the list finds depth_ at 2. Closing a pair finds it at 3 and needs exactly two
    // numbers, so [5] is refused.
    bool EndArray() override { return depth_-- == 2 || item_ == 2; }
    void ParseError(std::size_t) override {}

  private:
    int depth_ = 0;
    int item_ = 0;
    std::uint64_t page_ = 0;
    std::string key_;
};

}  // namespace

std::optional<FindOutcome> ReadFindAnswer(std::string_view text) {
    AnswerReader reader;
    // Only generation is required; other fields that are absent keep the values a new FindOutcome
    // has.
    if (!ReadJson(text, reader) || !reader.seenGeneration) return std::nullopt;
    return reader.outcome;
}

}  // namespace ludrin::web
