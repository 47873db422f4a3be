// SPDX-License-Identifier: MIT
// Names on their way out, in the formats other tools read: the window's grid
// as tab-separated text, one name a line, CSV (RFC 4180), JSON and a Markdown
// table. The shortlist and the pager share them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/cell_address.h"
#include "engine/json_writer.h"
#include "engine/name_generator.h"

namespace ludrin {

enum class ExportFormat { Tsv, Lines, Csv, Json, Markdown };

// "tsv", "lines", "csv", "json", "markdown".
std::optional<ExportFormat> ParseExportFormat(std::string_view name);
std::string_view ExportFormatName(ExportFormat format);

// "male", "female", "none".
std::string_view GenderName(Gender gender);
std::optional<Gender> ParseGender(std::string_view name);

struct NameRecord {
    CellAddress address;
    Gender gender = Gender::Male;
    std::string name;    // UTF-8
    std::string romaji;  // ASCII
};

// Writes records one by one in a format. Tab-separated text lays the names
// out as the window's grid, four to a line; "lines" puts one on each. With
// `withRomaji` both add the reading as "サユモソン (Sayumoson)". CSV, JSON and
// Markdown always carry page, cell, gender, name and rōmaji.
class NameExporter {
  public:
    NameExporter(ExportFormat format, bool withRomaji);

    void Begin(std::string& out);
    void Add(std::string& out, const NameRecord& record);
    // Between two whole pages: an empty line in tab-separated text, as
    // between pages in the pager; nothing in the other formats.
    void PageBreak(std::string& out);
    void End(std::string& out);

  private:
    ExportFormat format_;
    bool withRomaji_;
    std::size_t onLine_ = 0;  // tab-separated: names on the current line
    JsonWriter json_;         // JSON: the list of records, open between Begin and End
};

// The fast road for the pager's default output: a whole page as
// tab-separated UTF-8, eight lines of four names, with no text in between.
void AppendPageTsv(std::int32_t page, Gender gender, std::string& out);

}  // namespace ludrin
