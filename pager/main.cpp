// SPDX-License-Identifier: MIT
// ludrin2-names: prints pages of names for scripts and files, in UTF-8.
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
#include "pager/pager_args.h"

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

using ludrin::pager::Options;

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
    ludrin::pager::Request request = ludrin::pager::ParseArgs(argc, argv);
    switch (request.kind) {
        case ludrin::pager::Request::Kind::Error:
            std::fprintf(stderr, "ludrin2-names: %s\n", request.error.c_str());
            return 2;
        case ludrin::pager::Request::Kind::Help:
            Write(std::string(kUsage));
            return 0;
        case ludrin::pager::Request::Kind::Version:
            Write("ludrin2-names " LUDRIN_VERSION "\n");
            return 0;
        case ludrin::pager::Request::Kind::Print:
            break;
    }
    Options& o = request.options;
    if (o.random || o.at) {
        // --at gives that time's page; with --random too it means the same.
        const ludrin::TimeOfDay t = o.at ? *o.at : ludrin::LocalTimeOfDay();
        o.page = ludrin::RandomPageFromTime(t);
        std::fprintf(stderr, "page %s\n", ludrin::FormatPageUtf8(o.page).c_str());
    }
    if (o.cell) {
        PrintName(o);
    } else {
        PrintPages(o);
    }
    return 0;
}
