// SPDX-License-Identifier: MIT
#include "shortlist/shortlist_json.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "engine/cell_address.h"
#include "engine/json_reader.h"
#include "engine/json_writer.h"
#include "engine/name_export.h"
#include "engine/page.h"

namespace ludrin {

namespace {

// Reads the file's text as the parser goes, without building the whole
// document first (a long shortlist loads in a little more than half the
// time). It notes everything that is not as the format says and leaves the
// verdict to Finish().
class ShortlistReader final : public JsonHandler {
  public:
    ShortlistRead Finish();

    // Null carries Kind::Other, which no member accepts. None of these callbacks returns false:
    // wrong content is only recorded, for Finish to judge.
    bool Null() override { return Scalar({}); }
    bool Boolean(bool value) override { return Scalar({Kind::Bool, value}); }
    bool NumberInteger(std::int64_t value) override { return Scalar({Kind::Signed, false, value}); }
    bool NumberUnsigned(std::uint64_t value) override {
        return Scalar({Kind::Unsigned, false, 0, value});
    }
    bool NumberFloat(std::string_view) override { return Scalar({Kind::Float}); }
    // Passes the parser's own string by pointer, so it has to be used within the callback;
    // MemberValue moves the text out of it.
    bool String(std::string& value) override { return Scalar({Kind::String, false, 0, 0, &value}); }
    bool StartObject() override { return Open(true); }
    bool StartArray() override { return Open(false); }
    bool EndObject() override { return Close(); }
    bool EndArray() override { return Close(); }
    bool Key(std::string& name) override;
    // What was gathered before the error stays. An entry still open at that point is not in
    // entries_, because Close is what adds it.
    void ParseError(std::size_t) override { broken_ = true; }

  private:
    enum class Kind { Other, Bool, Signed, Unsigned, Float, String };
    // Only the field that `kind` names is filled in; the others keep their defaults.
    struct Value {
        Kind kind = Kind::Other;
        bool boolean = false;
        std::int64_t signedNumber = 0;
        std::uint64_t unsignedNumber = 0;
        std::string* text = nullptr;
    };
    // The members of an entry, one bit each.
    enum Member : unsigned {
        kGender = 1,
        kPage = 2,
        kCell = 4,
        kName = 8,
        kRomaji = 16,
        kNote = 32,
        kUsed = 64,
        kKept = 128,
        // The sum of the eight bits, which `seen` must reach. It also serves as member_ for a key
        // that is not accepted. A new member needs its own bit and a larger sum.
        kAllMembers = 255,
    };
    struct RawEntry {
        ShortlistEntry entry;
        unsigned seen = 0;
        bool wrong = false;
    };

    bool Scalar(const Value& value);
    bool Open(bool object);
    bool Close();
    void TopValue(const Value& value);
    bool MemberValue(const Value& value);

    // Depth 0 is the document, 1 the top object's members, 2 the entries,
    // 3 an entry's members. A container where none belongs is skipped whole.
    int depth_ = 0;
    // -1 while nothing is skipped. Otherwise the depth outside the skipped container, so that its
    // own end can be told from those nested in it.
    int skipFrom_ = -1;  // the depth of the container being skipped
    bool broken_ = false;
    bool topIsObject_ = false;
    std::string topKey_;
    // Counted rather than flagged, so that a repeated member shows as 2.
    int formats_ = 0, versions_ = 0, entryLists_ = 0;
    bool formatOk_ = false;
    std::optional<std::uint64_t> version_;
    bool entriesWrong_ = false, extraTop_ = false, inEntries_ = false;
    // Set by Key and used by the value that follows it.
    Member member_ = kGender;
    RawEntry current_;
    std::vector<RawEntry> entries_;
};

bool ShortlistReader::Key(std::string& name) {
    // Keys inside a skipped container must not replace topKey_ or member_, which belong to the
    // levels outside it.
    if (skipFrom_ >= 0) return true;
    if (depth_ == 1) {
        topKey_ = name;
    } else if (depth_ == 3) {
        static constexpr std::pair<std::string_view, Member> kMembers[] = {
            {"gender", kGender}, {"page", kPage}, {"cell", kCell}, {"name", kName},
            {"romaji", kRomaji}, {"note", kNote}, {"used", kUsed}, {"kept", kKept}};
        const auto found = std::find_if(std::begin(kMembers), std::end(kMembers),
                                        [&name](const auto& m) { return m.first == name; });
        if (found == std::end(kMembers) || (current_.seen & found->second) != 0) {
            current_.wrong = true;  // a member the format does not name, or one twice
            // Sends the value to MemberValue's default case, so a repeated member does not
            // overwrite the first one's value.
            member_ = kAllMembers;
        } else {
            member_ = found->second;
            current_.seen |= found->second;
        }
    }
    return true;
}

bool ShortlistReader::Scalar(const Value& value) {
    // A lone value at depth 0 matches no branch below; topIsObject_ then stays false and Finish
    // answers NotAShortlist.
    if (skipFrom_ >= 0) return true;
    if (depth_ == 1) {
        TopValue(value);
    } else if (depth_ == 2 && inEntries_) {
        entries_.push_back({{}, 0, true});  // an entry that is not an object
    } else if (depth_ == 3) {
        if (!MemberValue(value)) current_.wrong = true;
    }
    return true;
}

void ShortlistReader::TopValue(const Value& value) {
    if (topKey_ == "format") {
        ++formats_;
        formatOk_ = value.kind == Kind::String && *value.text == kShortlistFormat;
    } else if (topKey_ == "version") {
        ++versions_;
        // A version written as -1, 1.5 or "1" leaves version_ empty, which Finish reports as
        // WrongTypes.
        if (value.kind == Kind::Unsigned) version_ = value.unsignedNumber;
    } else if (topKey_ == "entries") {
        ++entryLists_;
        // Only single values come here, and "entries" has to be an array; Open handles the
        // containers.
        entriesWrong_ = true;
    } else {
        extraTop_ = true;
    }
}

bool ShortlistReader::MemberValue(const Value& value) {
    ShortlistEntry& entry = current_.entry;
    switch (member_) {
        case kGender: {
            if (value.kind != Kind::String) return false;
            const std::optional<Gender> gender = ParseGender(*value.text);
            if (gender) entry.gender = *gender;
            return gender.has_value();
        }
        case kPage:
            // Compared before the cast, so 3000000000 is refused instead of wrapping to a negative
            // page.
            if (value.kind == Kind::Unsigned &&
                value.unsignedNumber <= std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
                entry.address.page = static_cast<std::int32_t>(value.unsignedNumber);
                return true;
            }
            // A negative page can arrive only as Signed; both kinds are taken because the parser
            // has a callback for each.
            if (value.kind == Kind::Signed &&
                value.signedNumber >= std::numeric_limits<std::int32_t>::min() &&
                value.signedNumber <= std::numeric_limits<std::int32_t>::max()) {
                entry.address.page = static_cast<std::int32_t>(value.signedNumber);
                return true;
            }
            return false;
        case kCell: {
            // Only the form the writer writes, "C4", so the file reads back
            // unchanged.
            if (value.kind != Kind::String) return false;
            const std::string& cell = *value.text;
            // The length is tested before the characters are read. The row is a single digit from
            // '1' up.
            if (cell.size() != 2 || cell[0] < 'A' || cell[0] >= 'A' + kPageColumns ||
                cell[1] < '1' || cell[1] >= '1' + kPageRows) {
                return false;
            }
            // The address counts from zero: "C4" is column 2, row 3.
            entry.address.column = cell[0] - 'A';
            entry.address.row = cell[1] - '1';
            return true;
        }
        case kName:
        case kRomaji:
        case kNote: {
            if (value.kind != Kind::String) return false;
            std::string& target = member_ == kName     ? entry.name
                                  : member_ == kRomaji ? entry.romaji
                                                       : entry.note;
            target = std::move(*value.text);
            return true;
        }
        case kUsed:
            // For a value of another kind this stores the default false, and the result below
            // marks the entry wrong.
            entry.used = value.boolean;
            return value.kind == Kind::Bool;
        case kKept: {
            if (value.kind != Kind::String) return false;
            const std::optional<KeptTime> kept = ParseKeptTime(*value.text);
            if (kept) entry.keptAt = *kept;
            return kept.has_value();
        }
        default:
            return false;
    }
}

// depth_ is still that of the parent here, so each branch asks what may open at that place.
bool ShortlistReader::Open(bool object) {
    bool expected = false;
    if (skipFrom_ < 0) {
        if (depth_ == 0) {
            topIsObject_ = object;
            expected = object;
        } else if (depth_ == 1 && topKey_ == "entries") {
            ++entryLists_;
            inEntries_ = expected = !object;
            // Once set it stays set: a proper array later does not clear it.
            entriesWrong_ = entriesWrong_ || object;
        } else if (depth_ == 1) {
            extraTop_ = extraTop_ || (topKey_ != "format" && topKey_ != "version");
        } else if (depth_ == 2 && inEntries_) {
            expected = object;
            if (object) {
                // Starts afresh, or the members seen in the previous entry would count for this
                // one.
                current_ = RawEntry();
            } else {
                entries_.push_back({{}, 0, true});
            }
        } else if (depth_ == 3) {
            current_.wrong = true;  // no member holds an object or an array
        }
        // Taken before depth_ goes up. An array given as a note sets 3 and raises depth_ to 4; an
        // object inside it goes to 5 and back, and only the array's own end returns to 3 and stops
        // the skipping.
        if (!expected) skipFrom_ = depth_;
    }
    ++depth_;
    return true;
}

bool ShortlistReader::Close() {
    --depth_;
    if (skipFrom_ >= 0) {
        // The end of the skipped container itself adds nothing; whatever opened it has already
        // noted the fault.
        if (depth_ == skipFrom_) skipFrom_ = -1;
        return true;
    }
    // After the decrement, depth 2 means an entry has just ended, and depth 1 the list of entries.
    if (depth_ == 2 && inEntries_) entries_.push_back(std::move(current_));
    if (depth_ == 1) inEntries_ = false;
    return true;
}

// Judges the notes once the parse is over. The checks run from the whole file down to single
// entries: the early returns give an empty list, the later ones keep every good entry. Call it
// once, since it moves the entries out.
ShortlistRead ShortlistReader::Finish() {
    ShortlistRead read;
    auto problem = [&read](ShortlistProblem p) {
        // The first problem found is the one reported, so the order of the checks decides which
        // that is.
        if (!read.problem) read.problem = p;
    };
    // A text cut short still gives the whole entries before the cut, once
    // the format and version before them are right.
    if (broken_) problem(ShortlistProblem::BrokenJson);
    if (!topIsObject_ || formats_ != 1 || !formatOk_) {
        problem(ShortlistProblem::NotAShortlist);
        return read;
    }
    if (versions_ != 1 || !version_ || *version_ < 1) {
        problem(ShortlistProblem::WrongTypes);
        return read;
    }
    // The entries of a newer version are not taken in, even if they look right.
    if (*version_ > std::uint64_t(kShortlistVersion)) {
        problem(ShortlistProblem::NewerVersion);
        return read;
    }
    // A text cut before "entries" has no list at all; it goes on with no entries and keeps
    // BrokenJson as its problem.
    if ((entryLists_ != 1 || entriesWrong_) && !broken_) {
        problem(ShortlistProblem::WrongTypes);
        return read;
    }
    if (extraTop_) problem(ShortlistProblem::WrongTypes);
    read.list.Reserve(entries_.size());
    for (RawEntry& raw : entries_) {
        // Drops this entry and goes on with the rest. One without its note has seen 255 - 32 =
        // 223.
        if (raw.wrong || raw.seen != kAllMembers) {
            problem(ShortlistProblem::WrongTypes);
        } else if (read.list.Find(raw.entry.Key()) != nullptr) {
            problem(ShortlistProblem::WrongTypes);  // the same name twice
        } else if (!read.list.Keep(std::move(raw.entry))) {
            problem(ShortlistProblem::NameMismatch);
        }
    }
    return read;
}

}  // namespace

std::string ShortlistToJson(const Shortlist& list) {
    // A spaced head, then one entry a line: easy to read, and to compare two
    // files line by line.
    std::string out;
    // An estimate, not a limit: 100 entries reserve 16064 bytes, and longer notes make the string
    // grow.
    out.reserve(64 + list.size() * 160);
    JsonWriter json(out);
    json.BeginObject(kJsonSpaced)
        .Key("format")
        .String(kShortlistFormat)
        .Key("version")
        .Integer(kShortlistVersion)
        .Key("entries")
        .BeginArray(JsonOnePerLine("\n"));
    for (const ShortlistEntry& entry : list.Entries()) {
        // The reader takes the members in any order but wants exactly these eight, so a member
        // added or renamed here must change in kMembers and MemberValue too.
        json.BeginObject()
            .Key("gender")
            .String(GenderName(entry.gender))
            .Key("page")
            .Integer(entry.address.page)
            .Key("cell")
            .String(FormatCell(entry.address.column, entry.address.row))
            .Key("name")
            .String(entry.name)
            .Key("romaji")
            .String(entry.romaji)
            .Key("note")
            .String(entry.note)
            .Key("used")
            .Bool(entry.used)
            .Key("kept")
            .String(FormatKeptTime(entry.keptAt))
            .EndObject();
    }
    json.EndArray().EndObject();
    out.push_back('\n');
    return out;
}

ShortlistRead ShortlistFromJson(std::string_view text) {
    // A reader serves one text, as its state is not reset. Errors reach it through ParseError. An
    // empty text opens no object, so it gives an empty list with a problem set.
    ShortlistReader reader;
    ReadJson(text, reader);
    return reader.Finish();
}

}  // namespace ludrin
