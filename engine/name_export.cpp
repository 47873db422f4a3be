// SPDX-License-Identifier: MIT
#include "engine/name_export.h"

#include "engine/json_writer.h"
#include "engine/page.h"
#include "engine/page_text.h"
#include "engine/random_sequence.h"

namespace ludrin {

namespace {

// Turns name records into text in one of five formats, and whole generated pages straight into
// tab-separated text. An exporter is used in order: Begin, Add for each record with PageBreak
// between pages, then End. The position on the grid line and the open JSON list live in the
// exporter, not in the output string, so the caller may flush or change that string between calls.
constexpr std::string_view kFormatNames[] = {"tsv", "lines", "csv", "json", "markdown"};
// Indexed by the enum's value and searched to get it back, so the order must stay that of Gender.
constexpr std::string_view kGenderNames[] = {"male", "female", "none"};
// "[\n  {...},\n  {...}\n]": a record a line, indented.
constexpr JsonLayout kJsonExportList = JsonOnePerLine("\n  ");

// A CSV field: quoted when it holds a comma, a quote or a line break, with
// quotes doubled inside.
void AppendCsvField(std::string& out, std::string_view field) {
    // A field such as a"b,c comes out as "a""b,c"; one without these characters goes out unquoted.
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

// A Markdown table cell: pipes and backslashes escaped, line breaks as spaces.
void AppendMarkdownCell(std::string& out, std::string_view cell) {
    // Each cell brings only its opening pipe; Add writes the one that closes the row. The text a|b
    // becomes "| a\|b ".
    out += "| ";
    for (const char c : cell) {
        if (c == '|' || c == '\\') out.push_back('\\');
        out.push_back(c == '\n' || c == '\r' ? ' ' : c);
    }
    out.push_back(' ');
}

void AppendNameWithReading(std::string& out, const NameRecord& record, bool withRomaji) {
    out += record.name;
    if (withRomaji) {
        out += " (";
        out += record.romaji;
        out.push_back(')');
    }
}

}  // namespace

std::optional<ExportFormat> ParseExportFormat(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kFormatNames); ++i) {
        // The match is exact and case-sensitive, and the index found is the enum value, so the
        // names must keep the order of ExportFormat.
        if (name == kFormatNames[i]) return static_cast<ExportFormat>(i);
    }
    return std::nullopt;
}

std::string_view ExportFormatName(ExportFormat format) {
    return kFormatNames[static_cast<std::size_t>(format)];
}

std::string_view GenderName(Gender gender) {
    return kGenderNames[static_cast<std::size_t>(gender)];
}

std::optional<Gender> ParseGender(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kGenderNames); ++i) {
        if (name == kGenderNames[i]) return static_cast<Gender>(i);
    }
    return std::nullopt;
}

NameExporter::NameExporter(ExportFormat format, bool withRomaji)
    : format_(format), withRomaji_(withRomaji) {}

void NameExporter::Begin(std::string& out) {
    switch (format_) {
        case ExportFormat::Csv:
            out += "page,cell,gender,name,romaji\r\n";
            break;
        case ExportFormat::Json:
            // Leaves the list open in json_: it is this level that puts the comma and indent
            // before each record, and End closes it.
            json_.Into(out).BeginArray(kJsonExportList);
            break;
        case ExportFormat::Markdown:
            out += "| page | cell | gender | name | romaji |\n|---:|---|---|---|---|\n";
            break;
        case ExportFormat::Tsv:
        case ExportFormat::Lines:
            break;
    }
}

void NameExporter::Add(std::string& out, const NameRecord& record) {
    const std::string page = FormatPageUtf8(record.address.page);
    const std::string cell = FormatCell(record.address.column, record.address.row);
    const std::string_view gender = GenderName(record.gender);
    switch (format_) {
        case ExportFormat::Tsv:
            // The tab goes before a name rather than after it, so a line that ends early has no
            // trailing tab.
            if (onLine_ != 0) out.push_back('\t');
            AppendNameWithReading(out, record, withRomaji_);
            if (++onLine_ == kPageColumns) {
                out.push_back('\n');
                onLine_ = 0;
            }
            break;
        case ExportFormat::Lines:
            AppendNameWithReading(out, record, withRomaji_);
            out.push_back('\n');
            break;
        case ExportFormat::Csv:
            for (const std::string_view field :
                 {std::string_view(page), std::string_view(cell), gender,
                  std::string_view(record.name), std::string_view(record.romaji)}) {
                // The first field is known by its address, not its text, so a name that happens to
                // equal the page number still gets its comma.
                if (field.data() != page.data()) out.push_back(',');
                AppendCsvField(out, field);
            }
            out += "\r\n";
            break;
        // Into is called again because the string may differ from the last call's. The record's
        // own layout has no line breaks; the list's level supplies them.
        case ExportFormat::Json:
            // Members in this order, one record a line.
            json_.Into(out)
                .BeginObject()
                .Key("page")
                .Integer(record.address.page)
                .Key("cell")
                .String(cell)
                .Key("gender")
                .String(gender)
                .Key("name")
                .String(record.name)
                .Key("romaji")
                .String(record.romaji)
                .EndObject();
            break;
        case ExportFormat::Markdown:
            for (const std::string_view field :
                 {std::string_view(page), std::string_view(cell), gender,
                  std::string_view(record.name), std::string_view(record.romaji)}) {
                AppendMarkdownCell(out, field);
            }
            out += "|\n";
            break;
    }
}

void NameExporter::PageBreak(std::string& out) {
    if (format_ != ExportFormat::Tsv) return;
    // A part-filled line is ended first, so that the next newline makes an empty line. After a
    // full line only that second newline is written.
    if (onLine_ != 0) {
        out.push_back('\n');
        onLine_ = 0;
    }
    out.push_back('\n');
}

void NameExporter::End(std::string& out) {
    // Six names leave two on the second line, which still needs its newline; after eight nothing
    // is added.
    if (format_ == ExportFormat::Tsv && onLine_ != 0) {
        out.push_back('\n');
        onLine_ = 0;
    }
    if (format_ == ExportFormat::Json) {
        // Closes with "\n]" after records, or at once as "[]" when none were added.
        json_.Into(out).EndArray();
        out.push_back('\n');
    }
}

void AppendPageTsv(std::int32_t page, Gender gender, std::string& out) {
    // Every name straight into the string's own bytes: grown once for the
    // longest page, cut back to what was written.
    const std::size_t start = out.size();
    // Room for every name at its longest plus one tab or newline each. The string must not grow
    // again before the final cut, since `at` points into it.
    out.resize(start + kNamesPerPage * (kNameUtf8Room + 1));
    char* at = out.data() + start;
    std::uint32_t state = 0;
    // The page seeds the sequence once and each name goes on from the state the last one left, so
    // the cells must be drawn row by row, left to right.
    SetRandomSeed(&state, page);
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) {
            // WriteNameUtf8 copies whole entry slots, so bytes past the returned cursor may be
            // written too; the separator and the next name overwrite them.
            at = WriteNameUtf8(gender, &state, at);
            *at++ = column + 1 == kPageColumns ? '\n' : '\t';
        }
    }
    // Measured from the start of the string, so what it held before the call is kept.
    out.resize(static_cast<std::size_t>(at - out.data()));
}

}  // namespace ludrin
