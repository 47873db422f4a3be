// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/name_export.h"
#include "engine/page.h"
#include "engine/random_sequence.h"
#include "engine/utf8.h"

namespace ludrin {
namespace {

// The grid as the slow road writes it: build the page, convert each name.
std::string SlowPageTsv(std::int32_t page, Gender gender) {
    // This goes through UTF-16 names and a conversion for each, so it can serve as the reference
    // for the direct UTF-8 writer.
    const PageNames names = BuildPage(page, gender);
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        AppendUtf8(out, names[i].view());
        // The separator comes after the name, so the last name of a row is followed by a line
        // break and not by a tab, and the text ends with a line break when the rows are full.
        out.push_back((i + 1) % kPageColumns == 0 ? '\n' : '\t');
    }
    return out;
}

TEST(NameExport, FastPageTsvIsTheBuiltPage) {
    for (Gender g : {Gender::Male, Gender::Female, Gender::None}) {
        // The two ends of the 32-bit range are here because a page number is signed while the
        // random state is unsigned.
        for (std::int32_t page : {0, 1, -1, 12, INT32_MIN, INT32_MAX, 1511872763}) {
            // Text already in the string must survive, since the function appends and does not
            // start afresh.
            std::string fast = "before|";
            AppendPageTsv(page, g, fast);
            EXPECT_EQ(fast, "before|" + SlowPageTsv(page, g)) << page;
        }
    }
}

TEST(NameExport, Utf8NamesMatchTheUtf16OnesOverManyStates) {
    char buffer[kNameUtf8Room];
    for (Gender g : {Gender::Male, Gender::Female, Gender::None}) {
        for (std::uint32_t seed = 0; seed < 100000; ++seed) {
            // The multiplier is odd, so different seeds give different states modulo 2^32,
            // scattered over the whole range: seed 1 gives 2654435761 and seed 2 gives 1013904226.
            std::uint32_t a = seed * 2654435761u;
            std::uint32_t b = a;
            const NameText name = MakeName(g, &a);
            char* end = WriteNameUtf8(g, &b, buffer);
            // The name's length comes from the returned end pointer, so the check does not need a
            // terminator in the buffer.
            ASSERT_EQ(std::string(buffer, static_cast<std::size_t>(end - buffer)),
                      ToUtf8(name.view()))
                << seed;
            // Equal text is not enough. If one builder drew once more or less, this name could
            // still be right while the next one from the same state went wrong.
            ASSERT_EQ(a, b);  // the same draws
        }
    }
}

std::string Export(ExportFormat format, bool withRomaji, const std::vector<NameRecord>& records,
                   bool pageBreakAfterFirst = false) {
    // One exporter serves the whole list because it carries state from record to record, such as
    // the column reached in tab-separated text. Begin, Add and End must come in this order.
    NameExporter exporter(format, withRomaji);
    std::string out;
    exporter.Begin(out);
    for (std::size_t i = 0; i < records.size(); ++i) {
        exporter.Add(out, records[i]);
        if (i == 0 && pageBreakAfterFirst) exporter.PageBreak(out);
    }
    exporter.End(out);
    return out;
}

// The position is page, column, row, the last two counted from zero: {-1, 3, 7} is cell D8 on page
// -1. Five records are one more than a row of four, so the tab-separated text has to start a
// second line.
const std::vector<NameRecord> kRecords = {
    {{0, 0, 0}, Gender::Male, "アオ", "Ao"},
    {{0, 1, 0}, Gender::Male, "サユモソン", "Sayumoson"},
    {{-1, 3, 7}, Gender::Female, "ミィ", "Mii"},
    {{12, 2, 3}, Gender::None, "ア", "A"},
    {{255, 0, 1}, Gender::Male, "カ", "Ka"},
};

TEST(NameExport, EachFormat) {
    // The romaji flag is varied for the two plain text formats only. The other three have a romaji
    // column of their own and write it here with the flag off.
    const struct {
        ExportFormat format;
        bool withRomaji;
        std::string text;
    } cases[] = {
        {ExportFormat::Tsv, false, "アオ\tサユモソン\tミィ\tア\nカ\n"},
        {ExportFormat::Tsv, true,
         "アオ (Ao)\tサユモソン (Sayumoson)\tミィ (Mii)\tア (A)\nカ (Ka)\n"},
        {ExportFormat::Lines, false, "アオ\nサユモソン\nミィ\nア\nカ\n"},
        {ExportFormat::Lines, true,
         "アオ (Ao)\nサユモソン (Sayumoson)\nミィ (Mii)\nア (A)\nカ (Ka)\n"},
        {ExportFormat::Csv, false,
         "page,cell,gender,name,romaji\r\n0,A1,male,アオ,Ao\r\n0,B1,male,サユモソン,Sayumoson\r\n"
         "-1,D8,female,ミィ,Mii\r\n12,C4,none,ア,A\r\n255,A2,male,カ,Ka\r\n"},
        {ExportFormat::Json, false,
         "[\n  "
         "{\"page\":0,\"cell\":\"A1\",\"gender\":\"male\",\"name\":\"アオ\",\"romaji\":\"Ao\"},\n"
         "  {\"page\":0,\"cell\":\"B1\",\"gender\":\"male\",\"name\":\"サユモソン\",\"romaji\":"
         "\"Sayumoson\"},\n"
         "  "
         "{\"page\":-1,\"cell\":\"D8\",\"gender\":\"female\",\"name\":\"ミィ\",\"romaji\":\"Mii\"},"
         "\n"
         "  {\"page\":12,\"cell\":\"C4\",\"gender\":\"none\",\"name\":\"ア\",\"romaji\":\"A\"},\n"
         "  "
         "{\"page\":255,\"cell\":\"A2\",\"gender\":\"male\",\"name\":\"カ\",\"romaji\":\"Ka\"}\n]"
         "\n"},
        {ExportFormat::Markdown, false,
         "| page | cell | gender | name | romaji |\n|---:|---|---|---|---|\n"
         "| 0 | A1 | male | アオ | Ao |\n| 0 | B1 | male | サユモソン | Sayumoson |\n"
         "| -1 | D8 | female | ミィ | Mii |\n| 12 | C4 | none | ア | A |\n"
         "| 255 | A2 | male | カ | Ka |\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ExportFormatName(c.format)) + (c.withRomaji ? " romaji" : ""));
        // End closes a row that is not full: after the fourth name comes a line break, and カ alone
        // still gets its own.
        EXPECT_EQ(Export(c.format, c.withRomaji, kRecords), c.text);
    }
}

TEST(NameExport, EmptyListsAndPageBreaks) {
    // With no records, what Begin and End write must still be a whole document: an empty JSON
    // list, nothing at all, or just the CSV header.
    EXPECT_EQ(Export(ExportFormat::Json, false, {}), "[]\n");
    EXPECT_EQ(Export(ExportFormat::Tsv, false, {}), "");
    EXPECT_EQ(Export(ExportFormat::Csv, false, {}), "page,cell,gender,name,romaji\r\n");
    // A break ends the line and leaves one empty line, in tab-separated text only.
    EXPECT_EQ(Export(ExportFormat::Tsv, false, kRecords, true),
              "アオ\n\nサユモソン\tミィ\tア\tカ\n");
    EXPECT_EQ(Export(ExportFormat::Lines, false, kRecords, true),
              Export(ExportFormat::Lines, false, kRecords));
}

TEST(NameExport, FieldsThatNeedQuotingOrEscaping) {
    const std::vector<NameRecord> odd = {{{0, 0, 0}, Gender::Male, "a,\"b\"", "x|y\\z"}};
    // A comma or a quote puts the CSV field in quotes and doubles the quotes inside it, so a,"b"
    // becomes "a,""b""". The pipe and the backslash mean nothing to CSV, so the romaji stays bare.
    EXPECT_EQ(Export(ExportFormat::Csv, false, odd),
              "page,cell,gender,name,romaji\r\n0,A1,male,\"a,\"\"b\"\"\",x|y\\z\r\n");
    // A bare pipe would end the table cell, so it gets a backslash, and a backslash is itself
    // doubled to keep the two apart.
    EXPECT_NE(Export(ExportFormat::Markdown, false, odd).find("| x\\|y\\\\z |"), std::string::npos);
    EXPECT_NE(Export(ExportFormat::Json, false, odd).find(R"("name":"a,\"b\"","romaji":"x|y\\z")"),
              std::string::npos);
}

TEST(NameExport, FormatAndGenderNamesReadBack) {
    for (ExportFormat f : {ExportFormat::Tsv, ExportFormat::Lines, ExportFormat::Csv,
                           ExportFormat::Json, ExportFormat::Markdown}) {
        EXPECT_EQ(ParseExportFormat(ExportFormatName(f)), f);
    }
    for (Gender g : {Gender::Male, Gender::Female, Gender::None}) {
        EXPECT_EQ(ParseGender(GenderName(g)), g);
    }
    // Names are matched by case, and an unknown name gives an empty optional, not a default format
    // or gender.
    EXPECT_EQ(ParseExportFormat("TSV"), std::nullopt);
    EXPECT_EQ(ParseGender("robot"), std::nullopt);
}

TEST(Utf8, ReadingBackAndBadBytes) {
    for (const std::u16string text : {u"", u"メモ: 悪役 \U0001F600", u"a\u00E9\u30A2"}) {
        EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    }
    // Here each bad byte gives its own U+FFFD, so the cut-short E3 82 gives two. The JSON writer
    // gives one for the same two bytes, so the two decoders are not interchangeable.
    const std::pair<std::string, std::u16string> bad[] = {
        {"\xFF", u"\uFFFD"},                      // never in UTF-8
        {"\xE3\x82", u"\uFFFD\uFFFD"},            // cut short
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // an overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"a\x80"
         "b",
         u"a\uFFFDb"},
    };
    for (const auto& [bytes, text] : bad) EXPECT_EQ(FromUtf8(bytes), text);
}

TEST(Utf8, SurrogatesAndLoneHalves) {
    EXPECT_EQ(ToUtf8(u"a\u00E9\u30A2"), "a\xC3\xA9\xE3\x82\xA2");
    EXPECT_EQ(ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace ludrin
