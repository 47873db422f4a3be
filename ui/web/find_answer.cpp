// SPDX-License-Identifier: MIT
#include "ui/web/find_answer.h"

#include <cstdint>
#include <string_view>

#include "engine/json_reader.h"
#include "engine/json_writer.h"

namespace ludrin::web {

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

std::int32_t PageOf(std::uint64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Reads the fields above, in any order; anything else stops the reading.
class AnswerReader final : public JsonHandler {
  public:
    FindOutcome outcome;
    bool seenGeneration = false;

    bool Null() override { return depth_ == 1 && (key_ == "page" || key_ == "total"); }
    bool Boolean(bool value) override {
        if (depth_ != 1) return false;
        if (key_ == "stopped") {
            outcome.stopped = value;
        } else if (key_ == "solved") {
            outcome.solved = value;
        } else {
            return false;
        }
        return true;
    }
    bool NumberInteger(std::int64_t) override { return false; }
    bool NumberUnsigned(std::uint64_t value) override {
        if (depth_ == 3) return Address(value);
        if (depth_ != 1) return false;
        if (key_ == "generation") {
            outcome.generation = value;
            seenGeneration = true;
        } else if (key_ == "page" && value <= UINT32_MAX) {
            outcome.page = PageOf(value);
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
        key_ = name;
        return depth_ == 1;
    }
    bool StartObject() override { return ++depth_ == 1; }
    bool EndObject() override {
        --depth_;
        return true;
    }
    bool StartArray() override {
        ++depth_;
        item_ = 0;
        return (depth_ == 2 && key_ == "addresses") || depth_ == 3;
    }
    bool EndArray() override {
        if (depth_-- == 3 && item_ != 2) return false;
        return true;
    }
    void ParseError(std::size_t) override {}

  private:
    // [page, cell]: the page first, then its cell's place.
    bool Address(std::uint64_t value) {
        if (item_ == 0) {
            if (value > UINT32_MAX) return false;
            page_ = PageOf(value);
        } else if (item_ == 1 && value < kNamesPerPage) {
            const int cell = static_cast<int>(value);
            outcome.nearest.after.push_back({page_, cell % kPageColumns, cell / kPageColumns});
        } else {
            return false;
        }
        ++item_;
        return true;
    }

    int depth_ = 0;
    int item_ = 0;
    std::int32_t page_ = 0;
    std::string key_;
};

}  // namespace

std::optional<FindOutcome> ReadFindAnswer(std::string_view text) {
    AnswerReader reader;
    if (!ReadJson(text, reader) || !reader.seenGeneration) return std::nullopt;
    return reader.outcome;
}

}  // namespace ludrin::web
