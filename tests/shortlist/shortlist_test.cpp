// SPDX-License-Identifier: MIT
// The shortlist as a list, and its file's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shortlist/shortlist.h"
#include "shortlist/shortlist_store.h"

namespace ludrin {
namespace {

using std::chrono::milliseconds;

// The 250 ms part is not zero, so a writer or reader that dropped the milliseconds would fail the
// comparisons below.
constexpr KeptTime kMay1 = KeptTime(milliseconds(1714555800250));  // 2024-05-01T09:30:00.250Z

// Column and row count from zero: column 1, row 0 is written as cell "B1", and column 3, row 7 as
// "D8".
ShortlistKey Key(std::int32_t page, int column, int row, Gender gender = Gender::Male) {
    return {gender, CellAddress{page, column, row}};
}

TEST(Shortlist, KeepsEachNameOnceAndChangesItsNoteAndMark) {
    Shortlist list;
    const ShortlistKey b1 = Key(0, 1, 0);
    // ASSERT stops the test when an add fails, because later lines dereference what Find(b1)
    // returns.
    ASSERT_TRUE(list.Keep(MakeShortlistEntry(b1, "Sayumoson", kMay1)));
    ASSERT_TRUE(list.Keep(MakeShortlistEntry(Key(12, 2, 3), "x", kMay1)));
    // The same address in another gender is another name.
    ASSERT_TRUE(list.Keep(MakeShortlistEntry(Key(0, 1, 0, Gender::Female), "y", kMay1)));
    // The note is set before the second Keep, so that a duplicate which replaced the entry or
    // cleared its note would show.
    ASSERT_TRUE(list.SetNote(b1, "長男に"));

    // Keeping it again changes nothing, the note stays.
    EXPECT_FALSE(list.Keep(MakeShortlistEntry(b1, "other", kMay1)));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.Find(b1)->note, "長男に");
    // No call passed this name in: MakeShortlistEntry got only the key, the romaji and the time,
    // so the name follows from the address.
    EXPECT_EQ(list.Find(b1)->name, "サユモソン");
    // The refused duplicate carried "other", so the first romaji must still be here.
    EXPECT_EQ(list.Find(b1)->romaji, "Sayumoson");

    EXPECT_TRUE(list.SetUsed(b1, true));
    // The result says whether the list changed, not whether the mark is now set, so setting the
    // same value again gives false.
    EXPECT_FALSE(list.SetUsed(b1, true));
    EXPECT_TRUE(list.Find(b1)->used);

    // Removing the first keeps the others findable in their order.
    EXPECT_TRUE(list.Remove(b1));
    EXPECT_FALSE(list.Remove(b1));
    EXPECT_EQ(list.Find(b1), nullptr);
    // A note for a key that is not in the list is refused and adds no entry, which the size of 2
    // then confirms.
    EXPECT_FALSE(list.SetNote(b1, "gone"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.Entries()[0].Key(), Key(12, 2, 3));
    // These compare pointers, not values: Find must point into Entries() itself. With the entry at
    // position 0 gone, the other two move from 1 and 2 to 0 and 1, so a lookup still using the old
    // positions would give the wrong entry.
    EXPECT_EQ(list.Find(Key(12, 2, 3)), &list.Entries()[0]);
    EXPECT_EQ(list.Find(Key(0, 1, 0, Gender::Female)), &list.Entries()[1]);
}

TEST(Shortlist, RefusesAnEntryWhoseNameIsNotAtItsAddress) {
    ShortlistEntry entry = MakeShortlistEntry(Key(0, 1, 0), "Sayumoson", kMay1);
    EXPECT_TRUE(NameMatchesAddress(entry));
    // Only the page changes, so the entry still carries the name belonging to page 0 and no longer
    // fits its address.
    entry.address.page = 1;
    EXPECT_FALSE(NameMatchesAddress(entry));
    Shortlist list;
    // Keep makes the same check itself and leaves the list empty, so a caller cannot put a
    // mismatched entry in this way.
    EXPECT_FALSE(list.Keep(entry));
    EXPECT_TRUE(list.empty());
}

TEST(Shortlist, AppliesChangesAsValues) {
    Shortlist list;
    const ShortlistKey key = Key(-1, 3, 7, Gender::None);
    // Each kind of change goes through the one Apply, which reports whether anything changed, as
    // the direct methods do. The key also covers a negative page and the third gender value.
    EXPECT_TRUE(list.Apply(KeepChange{MakeShortlistEntry(key, "r", kMay1)}));
    EXPECT_TRUE(list.Apply(NoteChange{key, "n"}));
    EXPECT_TRUE(list.Apply(UsedChange{key, true}));
    EXPECT_EQ(list.Find(key)->note, "n");
    EXPECT_TRUE(list.Find(key)->used);
    EXPECT_TRUE(list.Apply(RemoveChange{key}));
    // Applying the same removal twice is harmless: the second finds nothing and returns false.
    EXPECT_FALSE(list.Apply(RemoveChange{key}));
    EXPECT_TRUE(list.empty());
}

TEST(KeptTime, WritesUtcWithMillisecondsAndReadsOnlyThatForm) {
    EXPECT_EQ(FormatKeptTime(kMay1), "2024-05-01T09:30:00.250Z");
    EXPECT_EQ(FormatKeptTime(KeptTime{}), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(ParseKeptTime("2024-05-01T09:30:00.250Z"), kMay1);
    // 2024 is a leap year, so 29 February must be accepted, and its last millisecond must lie
    // exactly 1 ms before 1 March.
    EXPECT_EQ(ParseKeptTime("2024-02-29T23:59:59.999Z"),
              ParseKeptTime("2024-03-01T00:00:00.000Z").value() - milliseconds(1));
    const KeptTime now = KeptNow();
    // This holds only if KeptNow gives nothing finer than a millisecond, since the text has just
    // three digits for the fraction.
    EXPECT_EQ(ParseKeptTime(FormatKeptTime(now)), now);
    // Some of these have the wrong shape: no fraction, two digits of it, no Z, an offset, a space
    // for the T, a trailing space. Others look right but name no real time, such as 29 February
    // 2023 or hour 24. "+024" and "0a" would get past a number parser that accepts signs or stops
    // at the first letter.
    for (const char* text :
         {"", "2024-05-01T09:30:00Z", "2024-05-01T09:30:00.25Z", "2024-05-01T09:30:00.250",
          "2024-05-01T09:30:00.250+09:00", "2024-05-01 09:30:00.250Z", "2023-02-29T00:00:00.000Z",
          "2024-13-01T00:00:00.000Z", "2024-05-01T24:00:00.000Z", "2024-05-01T09:60:00.000Z",
          "2024-05-01T09:30:60.000Z", "2024-05-0aT09:30:00.250Z", "+024-05-01T09:30:00.250Z",
          "2024-05-01T09:30:00.250Z "}) {
        EXPECT_EQ(ParseKeptTime(text), std::nullopt) << text;
    }
}

// Times a clock may give, even far from now, are written as the earlier
// printf version wrote them, signs and widths too.
TEST(KeptTime, WritesEveryYearAsBefore) {
    auto printfVersion = [](KeptTime time) {
        using namespace std::chrono;
        // Rounds down, not towards zero. For -1 ms the day is 1969-12-31 and the remainder
        // 86,399,999 ms, which prints as 23:59:59.999; rounding towards zero would give 1970-01-01
        // and a negative clock.
        const sys_days day = floor<days>(time);
        const year_month_day date{day};
        const hh_mm_ss<milliseconds> clock{time - day};
        // A four-digit year makes 24 characters. A sign and five digits make 26, so the text and
        // its terminator still fit.
        char text[32];
        // The width in %04d counts the sign, so year -1 prints as "-001", while year 10000 simply
        // grows to five digits.
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()),
                      unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                      int(clock.minutes().count()), int(clock.seconds().count()),
                      int(clock.subseconds().count()));
        return std::string(text);
    };
    // The values sit on both sides of the edges: the epoch, the end of its first day, the step
    // from year 9999 to 10000, and the years around zero.
    for (const long long ms : {0LL, 1LL, -1LL, 999LL, 86'399'999LL, 1714555800250LL,
                               253'402'300'799'999LL, 253'402'300'800'000LL, -62'135'596'800'001LL,
                               -62'167'219'200'000LL, -62'198'755'200'000LL, -377'705'116'800'000LL,
                               971'890'963'199'999LL, -1'011'657'600'000'000LL}) {
        const KeptTime time{milliseconds(ms)};
        EXPECT_EQ(FormatKeptTime(time), printfVersion(time)) << ms;
    }
}

// The file's text is the format other programs and older versions read:
// pinned here, so a change to it is a decision.
TEST(ShortlistJson, WritesTheDocumentedFormat) {
    Shortlist list;
    ShortlistEntry entry = MakeShortlistEntry(Key(0, 1, 0), "Sayumoson", kMay1);
    // Quotes and the line break must come out escaped, while the Japanese text stays as plain
    // UTF-8.
    entry.note = "\"長男\"\nに";
    entry.used = true;
    ASSERT_TRUE(list.Keep(entry));
    ASSERT_TRUE(list.Keep(MakeShortlistEntry(Key(-5, 3, 7, Gender::Female), "", kMay1)));
    // The expected name is looked up from the key, so this test pins the layout of the second
    // entry without spelling out its name.
    const std::string female = NameAt(Key(-5, 3, 7, Gender::Female));
    EXPECT_EQ(ShortlistToJson(list),
              "{\"format\": \"ludrin2-shortlist\", \"version\": 1, \"entries\": [\n"
              "{\"gender\":\"male\",\"page\":0,\"cell\":\"B1\",\"name\":\"サユモソン\","
              "\"romaji\":\"Sayumoson\",\"note\":\"\\\"長男\\\"\\nに\",\"used\":true,"
              "\"kept\":\"2024-05-01T09:30:00.250Z\"},\n"
              "{\"gender\":\"female\",\"page\":-5,\"cell\":\"D8\",\"name\":\"" +
                  female +
                  "\",\"romaji\":\"\",\"note\":\"\",\"used\":false,"
                  "\"kept\":\"2024-05-01T09:30:00.250Z\"}\n"
                  "]}\n");
    // An empty list is still a complete file, with the brackets closed on the same line instead of
    // one line per entry.
    EXPECT_EQ(ShortlistToJson(Shortlist{}),
              "{\"format\": \"ludrin2-shortlist\", \"version\": 1, \"entries\": []}\n");
}

TEST(ShortlistJson, ReadsBackWhatItWrites) {
    Shortlist list;
    // The first two pages are the ends of the 32-bit range, where a narrower or unsigned number in
    // the reader would fail.
    const ShortlistKey keys[] = {Key(INT32_MIN, 0, 0), Key(INT32_MAX, 3, 7, Gender::None),
                                 Key(7, 2, 4, Gender::Female)};
    for (const ShortlistKey& key : keys) {
        // Adding the row gives the entries times 0, 7 and 4 ms after kMay1, so mixed-up times
        // would be noticed.
        ShortlistEntry entry =
            MakeShortlistEntry(key, "Ro'ma", kMay1 + milliseconds(key.address.row));
        // Covers a tab, a backslash, a control character and a character that takes four bytes in
        // UTF-8.
        entry.note = "tab\there, 𠮷, \\ and \x01";
        // Columns 0, 3 and 2 give false, true and false, so both values make the trip.
        entry.used = key.address.column % 2 == 1;
        ASSERT_TRUE(list.Keep(entry));
    }
    const ShortlistRead read = ShortlistFromJson(ShortlistToJson(list));
    EXPECT_EQ(read.problem, std::nullopt);
    EXPECT_EQ(read.list, list);
}

using Members = std::vector<std::pair<std::string, std::string>>;

// An entry's text, 0:B1 male, with members' JSON values replaced; a member
// it does not have is added at the end.
std::string EntryText(const Members& changes = {}) {
    // The values are raw JSON text, so strings bring their own quotes. That lets a caller put in a
    // value of the wrong type, such as "\"0\"" for the page.
    Members members = {{"gender", R"("male")"},
                       {"page", "0"},
                       {"cell", R"("B1")"},
                       {"name", R"("サユモソン")"},
                       {"romaji", R"("Sayumoson")"},
                       {"note", R"("")"},
                       {"used", "false"},
                       {"kept", R"("2024-05-01T09:30:00.250Z")"}};
    for (const auto& [name, value] : changes) {
        auto found = std::find_if(members.begin(), members.end(),
                                  [&name](const auto& m) { return m.first == name; });
        if (found == members.end()) {
            members.emplace_back(name, value);
        } else {
            found->second = value;
        }
    }
    std::string out = "{";
    for (const auto& [name, value] : members) {
        // The text starts as "{", so a length of 1 means no member has been written yet and no
        // comma is needed.
        out += (out.size() > 1 ? ",\"" : "\"") + name + "\":" + value;
    }
    return out + "}";
}

// The version is pasted in as text too, so it can be a string, a fraction or a number too large
// for an int.
std::string FileText(const std::string& entries, const std::string& version = "1") {
    return R"({"format": "ludrin2-shortlist", "version": )" + version + R"(, "entries": [)" +
           entries + "]}";
}

// Texts that do not read wholly: what they are taken for, and how many
// entries still come through.
TEST(ShortlistJson, TellsWhyAFileDoesNotReadWholly) {
    const std::string good = EntryText({});
    // The leading comma lets this follow any first entry. Cell and name are changed together so
    // that it stays valid, and it is the one entry left when the first is spoiled.
    const std::string a1 = "," + EntryText({{"cell", R"("A1")"}, {"name", R"("アオ")"}});

    struct Case {
        const char* what;
        std::string text;
        std::optional<ShortlistProblem> problem;
        std::size_t entries;
    };
    using P = ShortlistProblem;
    // The header takes 58 bytes, so a cut at 120 falls inside the first entry and nothing is
    // whole. The +9 cut keeps the comma and the start of the second entry, so one is whole. Damage
    // inside one entry costs only that entry, and a repeated entry counts once: good, a1, good
    // gives 2. With several problems the first in the file is reported, so a mismatch followed by
    // 3 stays NameMismatch.
    const Case cases[] = {
        {"whole", FileText(good + a1), std::nullopt, 2},
        {"empty file", "", P::BrokenJson, 0},
        {"cut short", FileText(good + a1).substr(0, 120), P::BrokenJson, 0},
        // Whole entries before a cut still read, once the version is known.
        {"cut after an entry", FileText(good + a1).substr(0, FileText(good + a1).find(a1) + 9),
         P::BrokenJson, 1},
        {"cut before the version",
         R"({"format": "ludrin2-shortlist", "entries": [)" + good + a1 + R"(], "vers)",
         P::BrokenJson, 0},
        {"not UTF-8", FileText(EntryText({{"note", "\"\xff\""}})), P::BrokenJson, 0},
        {"an array", "[" + good + "]", P::NotAShortlist, 0},
        {"another format", R"({"format": "other", "version": 1, "entries": []})", P::NotAShortlist,
         0},
        {"no format", R"({"version": 1, "entries": []})", P::NotAShortlist, 0},
        {"newer version", FileText(good, "2"), P::NewerVersion, 0},
        {"huge version", FileText(good, "18446744073709551615"), P::NewerVersion, 0},
        {"version 0", FileText(good, "0"), P::WrongTypes, 0},
        {"version as text", FileText(good, "\"1\""), P::WrongTypes, 0},
        {"version 1.0", FileText(good, "1.0"), P::WrongTypes, 0},
        {"entries an object", R"({"format": "ludrin2-shortlist", "version": 1, "entries": {}})",
         P::WrongTypes, 0},
        {"a member too many at the top",
         R"({"format": "ludrin2-shortlist", "version": 1, "x": 0, "entries": [)" + good + "]}",
         P::WrongTypes, 1},
        {"page as text", FileText(EntryText({{"page", "\"0\""}}) + a1), P::WrongTypes, 1},
        {"page past 32 bits", FileText(EntryText({{"page", "2147483648"}}) + a1), P::WrongTypes, 1},
        {"page as a fraction", FileText(EntryText({{"page", "0.5"}}) + a1), P::WrongTypes, 1},
        {"used as text", FileText(EntryText({{"used", "\"true\""}}) + a1), P::WrongTypes, 1},
        {"note as null", FileText(EntryText({{"note", "null"}}) + a1), P::WrongTypes, 1},
        {"gender unknown", FileText(EntryText({{"gender", "\"Male\""}}) + a1), P::WrongTypes, 1},
        {"cell lower case", FileText(EntryText({{"cell", "\"b1\""}}) + a1), P::WrongTypes, 1},
        {"cell off the page", FileText(EntryText({{"cell", "\"E1\""}}) + a1), P::WrongTypes, 1},
        {"kept without zone", FileText(EntryText({{"kept", "\"2024-05-01T09:30:00.250\""}}) + a1),
         P::WrongTypes, 1},
        {"a member missing", FileText(R"({"gender":"male"})" + a1), P::WrongTypes, 1},
        {"a member too many", FileText(EntryText({{"x", "1"}}) + a1), P::WrongTypes, 1},
        {"an entry not an object", FileText("3" + a1), P::WrongTypes, 1},
        {"kept twice", FileText(good + a1 + "," + good), P::WrongTypes, 2},
        {"name not at its address", FileText(EntryText({{"cell", R"("A1")"}}) + "," + good),
         P::NameMismatch, 1},
        {"first problem told", FileText(EntryText({{"cell", R"("A1")"}}) + ",3," + good),
         P::NameMismatch, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShortlistRead read = ShortlistFromJson(c.text);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.list.size(), c.entries);
        // Whatever was wrong with the text, an entry that comes through must still fit its
        // address.
        for (const ShortlistEntry& entry : read.list.Entries()) {
            EXPECT_TRUE(NameMatchesAddress(entry));
        }
    }
}

}  // namespace
}  // namespace ludrin
