// SPDX-License-Identifier: MIT
// ludrin2-names: prints pages of names for scripts and files, in UTF-8.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/cell_address.h"
#include "engine/clock.h"
#include "engine/name_export.h"
#include "engine/page.h"
#include "engine/page_text.h"
#include "engine/random_page.h"
#include "engine/romaji.h"
#include "engine/utf8.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using ludrin::Gender;

constexpr std::string_view kUsage =
    "Usage: ludrin2-names [OPTIONS] [PAGE]\n"
    "       ludrin2-names [OPTIONS] PAGE:CELL\n"
    "       ludrin2-names [OPTIONS] --random | --at HH:MM:SS.mmm\n"
    "\n"
    "Prints a page of 32 katakana names: 8 lines of 4 names separated by tabs.\n"
    "The same page and gender always give the same names.\n"
    "\n"
    "  PAGE               page number: decimal (-2147483648 to 2147483647) or\n"
    "                     hexadecimal with $, x or 0x (default 0)\n"
    "  PAGE:CELL          one name: the cell is a column A-D and a row 1-8,\n"
    "                     as in 12:C4\n"
    "  -g, --gender G     male (default), female or none\n"
    "  -n, --count N      N consecutive pages from PAGE (1 to 4294967296),\n"
    "                     wrapping like the next-page button\n"
    "  -f, --format F     tsv (default: the window's grid, pages separated by an\n"
    "                     empty line), lines (one name a line), csv, json or\n"
    "                     markdown; csv, json and markdown give page, cell,\n"
    "                     gender, name and romaji for every name\n"
    "  -r, --romaji       add the Latin reading to tsv and lines: サユモソン (Sayumoson)\n"
    "      --random       the page made from the local time of day\n"
    "      --at TIME      the page made from the time of day TIME (HH:MM:SS.mmm)\n"
    "  -h, --help         show this help\n"
    "      --version      show the version\n"
    "\n"
    "With --random or --at, the chosen page is printed on standard error as 'page N'.\n"
    "Bad input prints one line on standard error and exits with status 2.\n";

struct UsageError {
    std::string message;
};

std::string Quoted(std::string_view value) {
    return "'" + std::string(value) + "'";
}

std::optional<std::uint64_t> ParseCount(std::string_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (n < 1 || n > (std::uint64_t{1} << 32)) return std::nullopt;
    return n;
}

// HH:MM:SS.mmm, every field with its full number of digits.
std::optional<ludrin::TimeOfDay> ParseTime(std::string_view text) {
    if (text.size() != 12 || text[2] != ':' || text[5] != ':' || text[8] != '.') {
        return std::nullopt;
    }
    auto field = [&](std::size_t at, std::size_t len) -> int {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    const ludrin::TimeOfDay t{field(0, 2), field(3, 2), field(6, 2), field(9, 3)};
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
        t.second > 59 || t.millisecond < 0) {
        return std::nullopt;
    }
    return t;
}

// Writes everything or ends the program: quietly when the reader has gone.
void Write(const std::string& text) {
    if (text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        if (errno == EPIPE || errno == EINVAL) std::exit(0);  // EINVAL: a closed pipe on Windows
        std::perror("ludrin2-names: write error");
        std::exit(1);
    }
}

struct Options {
    Gender gender = Gender::Male;
    std::uint64_t count = 1;
    ludrin::ExportFormat format = ludrin::ExportFormat::Tsv;
    bool romaji = false;
    std::int32_t page = 0;
    std::optional<ludrin::CellAddress> cell;  // one name instead of pages
    bool random = false;
    std::optional<ludrin::TimeOfDay> at;
};

// The command line, read by CLI11 so every usual form works (--gender=female,
// -g female, -gfemale, -rn3); the values are judged here, so each error is one
// line naming what was wrong. Returns nothing when help or the version was
// printed.
std::optional<Options> ParseArgs(int argc, char** argv) {
    CLI::App app{"ludrin2-names"};
    app.set_help_flag();  // printed by hand below, with the page grammar
    bool help = false, version = false, random = false;
    std::string gender, count, format, at, page;
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);
    app.add_option("-g,--gender", gender);
    app.add_option("-n,--count", count);
    app.add_option("-f,--format", format);
    app.add_flag("-r,--romaji");
    app.add_flag("--random", random);
    app.add_option("--at", at);
    app.add_option("page", page);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        if (const auto nl = message.find('\n'); nl != std::string::npos) message.resize(nl);
        throw UsageError{message};
    }
    if (help) {
        Write(std::string(kUsage));
        return std::nullopt;
    }
    if (version) {
        Write("ludrin2-names " LUDRIN_VERSION "\n");
        return std::nullopt;
    }

    Options o;
    o.romaji = app.count("--romaji") > 0;
    o.random = random;
    if (app.count("--gender")) {
        const auto g = ludrin::ParseGender(gender);
        if (!g) throw UsageError{"bad gender " + Quoted(gender) + " (male, female or none)"};
        o.gender = *g;
    }
    if (app.count("--count")) {
        const auto n = ParseCount(count);
        if (!n) throw UsageError{"bad count " + Quoted(count) + " (1 to 4294967296)"};
        o.count = *n;
    }
    if (app.count("--format")) {
        const auto f = ludrin::ParseExportFormat(format);
        if (!f) {
            throw UsageError{"bad format " + Quoted(format) +
                             " (tsv, lines, csv, json or markdown)"};
        }
        o.format = *f;
    }
    if (app.count("--at")) {
        o.at = ParseTime(at);
        if (!o.at) throw UsageError{"bad time " + Quoted(at) + " (HH:MM:SS.mmm)"};
    }
    if (app.count("page")) {
        if (o.random || o.at) {
            throw UsageError{"a page " + Quoted(page) + " cannot go with --random or --at"};
        }
        if (page.find(':') != std::string::npos) {
            o.cell = ludrin::ParseCellAddress(page);
            if (!o.cell) {
                throw UsageError{"bad address " + Quoted(page) + " (PAGE:CELL, as in 12:C4)"};
            }
            if (app.count("--count")) {
                throw UsageError{"an address " + Quoted(page) + " names one name; no --count"};
            }
        } else {
            const auto p = ludrin::TryParsePage(page);
            if (!p) throw UsageError{"bad page number " + Quoted(page)};
            o.page = *p;
        }
    }
    if (o.random || o.at) {
        // --at gives that time's page; with --random too it means the same.
        const ludrin::TimeOfDay t = o.at ? *o.at : ludrin::LocalTimeOfDay();
        o.page = ludrin::RandomPageFromTime(t);
        std::fprintf(stderr, "page %s\n", ludrin::FormatPageUtf8(o.page).c_str());
    }
    return o;
}

ludrin::NameRecord Record(const ludrin::NameText& name, const ludrin::CellAddress& address,
                          Gender gender, bool withRomaji) {
    return {address, gender, ludrin::ToUtf8(name.view()),
            withRomaji ? ludrin::Romanize(name.view()) : std::string()};
}

void PrintName(const Options& o) {
    const ludrin::CellAddress& cell = *o.cell;
    const ludrin::PageNames names = ludrin::BuildPage(cell.page, o.gender);
    std::string out;
    ludrin::NameExporter exporter(o.format, o.romaji);
    exporter.Begin(out);
    exporter.Add(out, Record(names[cell.Index()], cell, o.gender, true));
    exporter.End(out);  // one name is one line in tab-separated text too
    Write(out);
}

void PrintPages(const Options& o) {
    constexpr std::size_t kFlushAt = std::size_t{1} << 16;
    std::string out;
    out.reserve(kFlushAt + 4096);
    std::int32_t page = o.page;
    const bool fast = o.format == ludrin::ExportFormat::Tsv && !o.romaji;
    const bool readings = o.romaji || (o.format != ludrin::ExportFormat::Tsv &&
                                       o.format != ludrin::ExportFormat::Lines);
    ludrin::NameExporter exporter(o.format, o.romaji);
    exporter.Begin(out);
    for (std::uint64_t p = 0; p < o.count; ++p) {
        if (p != 0) {
            if (fast) {
                out.push_back('\n');
            } else {
                exporter.PageBreak(out);
            }
        }
        if (fast) {
            ludrin::AppendPageTsv(page, o.gender, out);
        } else {
            const ludrin::PageNames names = ludrin::BuildPage(page, o.gender);
            for (int i = 0; i < ludrin::kNamesPerPage; ++i) {
                const ludrin::CellAddress address{page, i % ludrin::kPageColumns,
                                                  i / ludrin::kPageColumns};
                exporter.Add(
                    out, Record(names[static_cast<std::size_t>(i)], address, o.gender, readings));
            }
        }
        if (out.size() >= kFlushAt) {
            Write(out);
            out.clear();
        }
        page = ludrin::NextPage(page);
    }
    exporter.End(out);
    Write(out);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Bytes out exactly as built: no CR before LF.
    _setmode(_fileno(stdout), _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows up as EPIPE from the write
#endif
    try {
        const std::optional<Options> o = ParseArgs(argc, argv);
        if (!o) return 0;
        if (o->cell) {
            PrintName(*o);
        } else {
            PrintPages(*o);
        }
        return 0;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "ludrin2-names: %s\n", e.message.c_str());
        return 2;
    }
}
