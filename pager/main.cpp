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
#include "engine/name_pattern.h"
#include "engine/name_search.h"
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

// The synopses carry no "Usage: " of their own, because Usage puts either that word or an indent
// of the same width in front of them. Continuation lines are indented to fit either case.
constexpr std::string_view kWhereSynopsis =
    "ludrin2-names where [-g G | --all-genders] [--from P] [--limit N] [-f F] NAME\n";
constexpr std::string_view kFindSynopsis =
    "ludrin2-names find [-g G] [--starts T] [--ends T] [--contains T] [--morae A-B]\n"
    "                          [--from P] [--backward] [--limit N] [-f F]\n";

// The ranges and defaults in the help are plain text, not built from constants, so a change to one
// of them in the code has to be repeated here.
constexpr std::string_view kPagesHelp =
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
    "  -h, --help         show this help (where --help and find --help: theirs)\n"
    "      --version      show the version\n"
    "\n";

// Shown both in the general help and in where --help. The line shapes it promises are the ones
// AddFound and AddCount write, so they have to change together.
constexpr std::string_view kWhereHelp =
    "\n"
    "where: every address of a name over all 4294967296 pages. NAME is kana, or\n"
    "rōmaji compared with the readings (where Kererushisu). Prints the count, then\n"
    "the N (default 5) addresses nearest to page P (default 0) on each side;\n"
    "--limit 0 prints every address in page order. Lines are\n"
    "'count<TAB>GENDER<TAB>N' and 'PAGE:CELL<TAB>GENDER<TAB>NAME<TAB>Reading'; with\n"
    "csv, json or markdown the count goes to standard error as 'count GENDER N'.\n";

constexpr std::string_view kFindHelp =
    "\n"
    "find: the names matching a pattern, page by page from P (itself first), or\n"
    "backwards with --backward, wrapping like the page buttons, up to N names\n"
    "(default 32, 0 for no limit). Texts are kana or rōmaji; --morae counts small\n"
    "ャュョァィゥェォ with the kana before. When few names match, their count over\n"
    "all pages comes first, as where prints it. A pattern no name can match, or no\n"
    "page matching, prints one line on standard error and exits with status 1.\n";

// Shared by both questions, so --limit names no default here: where's is 5 and find's is 32, and
// each is given in that question's own text.
constexpr std::string_view kQuestionOptions =
    "\n"
    "  -g, --gender G     male (default), female or none\n"
    "      --from P       the page to start from (default 0)\n"
    "      --limit N      how many to print\n"
    "  -f, --format F     tsv (default), lines, csv, json or markdown\n";

constexpr std::string_view kHelpTail =
    "\n"
    "With --random or --at, the chosen page is printed on standard error as 'page N'.\n"
    "Bad input prints one line on standard error and exits with status 2.\n";

// The usage of the pages, or of one question, as --help asks for it.
std::string Usage(ludrin::pager::Request::Topic topic) {
    using Topic = ludrin::pager::Request::Topic;
    // Seven characters, matched by the seven spaces put before each further synopsis line.
    std::string text = "Usage: ";
    switch (topic) {
        case Topic::Pages:
            text +=
                "ludrin2-names [OPTIONS] [PAGE]\n"
                "       ludrin2-names [OPTIONS] PAGE:CELL\n"
                "       ludrin2-names [OPTIONS] --random | --at HH:MM:SS.mmm\n";
            text += "       ";
            text += kWhereSynopsis;
            text += "       ";
            text += kFindSynopsis;
            text += kPagesHelp;
            text += kWhereHelp;
            text += kFindHelp;
            text += kHelpTail;
            break;
        case Topic::Where:
            text += kWhereSynopsis;
            text += kWhereHelp;
            text += kQuestionOptions;
            text += "      --all-genders  every gender in turn\n";
            text += "  -h, --help         show this help\n";
            break;
        case Topic::Find:
            text += kFindSynopsis;
            text += kFindHelp;
            text += kQuestionOptions;
            text +=
                "      --starts T     names that start with T\n"
                "      --ends T       names that end with T\n"
                "      --contains T   names that hold T anywhere\n"
                "      --morae A-B    names of A to B morae (or exactly A)\n"
                "      --backward     look at the pages before P instead\n";
            break;
    }
    return text;
}

// Writes everything or ends the program: quietly when the reader has gone.
void Write(const std::string& text) {
    // With nothing to write there is also no flush, so an error can only come from a call that had
    // text.
    if (text.empty()) return;
    // Flushing every time brings a failed write to light here, while errno still belongs to it.
    // Otherwise the text could wait in stdio's buffer and fail after main has already returned 0.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        // EPIPE can only be seen because main ignores SIGPIPE. A reader such as head that stops
        // early is no failure, so the status is 0.
        if (errno == EPIPE || errno == EINVAL) std::exit(0);  // EINVAL: a closed pipe on Windows
        std::perror("ludrin2-names: write error");
        std::exit(1);
    }
}

using ludrin::pager::Options;

// Without withRomaji the reading stays empty, which spares a Romanize call for every name in
// formats that would not show it.
ludrin::NameRecord Record(const ludrin::NameText& name, const ludrin::CellAddress& address,
                          Gender gender, bool withRomaji) {
    return {address, gender, ludrin::ToUtf8(name.view()),
            withRomaji ? ludrin::Romanize(name.view()) : std::string()};
}

// Needs o.cell to be set, as main checks. The page comes from the cell itself, not from o.page,
// and the whole page is built to take one name from it.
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

// Keeps one buffer for the whole run and writes it out whenever it passes the threshold, so even
// 4294967296 pages need little memory. Plain tsv is appended a page at a time; everything else
// goes name by name through the exporter.
void PrintPages(const Options& o) {
    constexpr std::size_t kFlushAt = std::size_t{1} << 16;
    std::string out;
    // The size is tested only after a whole page, so there is some room past the threshold for the
    // page that crosses it.
    out.reserve(kFlushAt + 4096);
    std::int32_t page = o.page;
    const bool fast = o.format == ludrin::ExportFormat::Tsv && !o.romaji;
    // csv, json and markdown carry a reading for every name whether or not --romaji was given; tsv
    // and lines only when it was.
    const bool readings = o.romaji || (o.format != ludrin::ExportFormat::Tsv &&
                                       o.format != ludrin::ExportFormat::Lines);
    ludrin::NameExporter exporter(o.format, o.romaji);
    exporter.Begin(out);
    // The counter is 64 bits wide because count may be 4294967296, which a 32-bit one could never
    // reach. The page number moves separately and may wrap past 2147483647 on the way.
    for (std::uint64_t p = 0; p < o.count; ++p) {
        // The break goes before every page but the first, so three pages have two breaks and none
        // trails at the end.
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
                // Names run along the rows, column before row in the address: with four columns, i
                // = 9 is column 1 and row 2, written B3.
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

// Without force, text below the threshold stays in the buffer, so a caller has to finish with
// force set or lose the last part.
void Flush(std::string& out, bool force) {
    constexpr std::size_t kFlushAt = std::size_t{1} << 16;
    if (force || out.size() >= kFlushAt) {
        Write(out);
        out.clear();
    }
}

// One found name: a line of its own in tsv and lines, a record otherwise.
void AddFound(std::string& out, ludrin::NameExporter& exporter, ludrin::ExportFormat format,
              const ludrin::CellAddress& address, Gender gender) {
    // The name comes as UTF-8, but Romanize reads UTF-16, hence the way back through FromUtf8. The
    // reading is made for every format, since answers show it in each.
    const std::string name =
        ludrin::PageNameUtf8(address.page, gender, static_cast<int>(address.Index()));
    const std::string reading = ludrin::Romanize(ludrin::FromUtf8(name));
    // These two formats go round the exporter, because an answer's line needs its address and
    // gender beside the name.
    if (format == ludrin::ExportFormat::Tsv || format == ludrin::ExportFormat::Lines) {
        out += ludrin::FormatCellAddress(address);
        out += '\t';
        out += ludrin::GenderName(gender);
        out += '\t';
        out += name;
        out += '\t';
        out += reading;
        out += '\n';
    } else {
        exporter.Add(out, {address, gender, name, reading});
    }
}

bool LineFormat(ludrin::ExportFormat format) {
    return format == ludrin::ExportFormat::Tsv || format == ludrin::ExportFormat::Lines;
}

// A question's count over all pages: a line of its own in tsv and lines,
// on standard error otherwise, so the records stay the format's own.
void AddCount(std::string& out, ludrin::ExportFormat format, Gender gender, std::uint64_t n) {
    if (LineFormat(format)) {
        out +=
            "count\t" + std::string(ludrin::GenderName(gender)) + '\t' + std::to_string(n) + '\n';
    } else {
        std::fprintf(stderr, "count %s %llu\n", std::string(ludrin::GenderName(gender)).c_str(),
                     static_cast<unsigned long long>(n));
    }
}

// One exporter serves all the genders, so the answer stays one document with a single Begin and
// End. For each gender the count comes first, then the addresses. A name with no address still
// returns 0, unlike a find without a match.
int PrintWhere(const ludrin::pager::WhereOptions& o) {
    std::string out;
    ludrin::NameExporter exporter(o.format, true);
    exporter.Begin(out);
    for (const Gender gender : o.genders) {
        const ludrin::NameLocator locator(gender, o.name);
        auto count = [&](std::uint64_t n) { AddCount(out, o.format, gender, n); };
        if (o.limit == 0) {
            count(locator.Count());
            // Addresses are written as they are found and never gathered in a list, so a name with
            // very many of them does not fill memory.
            locator.ForEachInPageOrder([&](const ludrin::CellAddress& address) {
                AddFound(out, exporter, o.format, address, gender);
                Flush(out, false);
            });
        } else {
            const ludrin::NearestAddresses near =
                locator.Nearest(o.from, static_cast<std::size_t>(o.limit));
            count(near.count);
            // The limit holds for each side, so --limit 5 can print ten addresses for a gender.
            for (const auto* side : {&near.before, &near.after}) {
                for (const ludrin::CellAddress& address : *side) {
                    AddFound(out, exporter, o.format, address, gender);
                }
            }
        }
        Flush(out, false);
    }
    exporter.End(out);
    Flush(out, true);
    return 0;
}

// Walks from P to each next matching page until the limit is met, no page is left, or the walk has
// gone full circle. Returns 0 if it printed at least one name and 1 if there was none.
int PrintFind(const ludrin::pager::FindOptions& o) {
    const ludrin::NameMatcher matcher(o.gender, o.pattern);
    // Tested before the exporter begins, so a pattern that cannot match leaves standard output
    // empty.
    if (matcher.status() != ludrin::NameMatcher::Status::Ready) {
        std::fprintf(stderr, "ludrin2-names: no match: %s\n", matcher.reason().c_str());
        return 1;
    }
    std::string out;
    ludrin::NameExporter exporter(o.format, true);
    exporter.Begin(out);
    // A pattern few names match is solved, so its count over all pages is
    // known and goes first, as where's does; a common one's is not counted.
    const auto total = matcher.Solves() ? matcher.SolvedCount() : std::nullopt;
    if (total) AddCount(out, o.format, o.gender, *total);
    // False when total holds no value, so a pattern that was not counted goes on to the walk. Only
    // a known count of zero stops here, and End still runs to close the document.
    if (total == 0u) {
        exporter.End(out);
        Flush(out, true);
        std::fprintf(stderr, "ludrin2-names: no page has a match\n");
        return 1;
    }
    std::uint64_t found = 0;
    std::int32_t page = o.from;
    bool first = true;
    // Pages gone past since P, so the walk ends once it comes round to P
    // again, whether or not P itself has a match.
    std::uint64_t travelled = 0;
    while (o.limit == 0 || found < o.limit) {
        // The first round skips the search, so P itself is looked at before any other page.
        if (!first) {
            const auto next = matcher.FindPage(page, !o.backward);
            if (!next) break;
            const auto from = static_cast<std::uint32_t>(page);
            const auto to = static_cast<std::uint32_t>(*next);
            // Unsigned subtraction gives the distance even across the wrap: forward from
            // 2147483647 to -2147483648 is 0x80000000 - 0x7FFFFFFF = 1.
            const std::uint32_t step = o.backward ? from - to : to - from;
            // A distance of 0 means the search came back to the page it left, which is a full
            // circle and not a standstill. Counted as 0, it would print the same page for ever
            // under --limit 0.
            travelled += step == 0 ? ludrin::kAllPages : step;
            // Tested before page moves on, so P is not printed twice. With P = 10 and matches only
            // on 10 and 12, the steps are 2 and 4294967294, which add up to all pages and end the
            // walk.
            if (travelled >= ludrin::kAllPages) break;  // every page seen
            page = *next;
        }
        first = false;
        const auto marks = matcher.MatchPage(page);
        // The limit is tested here as well, so it can stop in the middle of a page. Within a page
        // the names go in cell order, with --backward too.
        for (int i = 0; i < ludrin::kNamesPerPage && (o.limit == 0 || found < o.limit); ++i) {
            if (!marks[static_cast<std::size_t>(i)]) continue;
            AddFound(out, exporter, o.format,
                     {page, i % ludrin::kPageColumns, i / ludrin::kPageColumns}, o.gender);
            ++found;
        }
        Flush(out, false);
    }
    exporter.End(out);
    Flush(out, true);
    // Reached with nothing found when the pattern was not counted beforehand and neither P nor the
    // search gave a match.
    if (found == 0) {
        std::fprintf(stderr, "ludrin2-names: no page has a match\n");
        return 1;
    }
    return 0;
}

}  // namespace

// Reads the request once and hands it to one printer. The status is 2 for bad input, 1 for a find
// without a match or a failed write, and 0 otherwise, including when the reader closes the pipe.
int main(int argc, char** argv) {
#ifdef _WIN32
    // Bytes out exactly as built: no CR before LF.
    _setmode(_fileno(stdout), _O_BINARY);
#else
    // Has to come before the first Write: by default the signal would end the process before Write
    // could see the error and exit with 0.
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows up as EPIPE from the write
#endif
    ludrin::pager::Request request = ludrin::pager::ParseArgs(argc, argv);
    switch (request.kind) {
        case ludrin::pager::Request::Kind::Error:
            std::fprintf(stderr, "ludrin2-names: %s\n", request.error.c_str());
            return 2;
        case ludrin::pager::Request::Kind::Help:
            Write(Usage(request.topic));
            return 0;
        case ludrin::pager::Request::Kind::Version:
            // LUDRIN_VERSION has to be a string literal, since it is joined to its neighbours at
            // compile time.
            Write("ludrin2-names " LUDRIN_VERSION "\n");
            return 0;
        case ludrin::pager::Request::Kind::Where:
            return PrintWhere(request.where);
        case ludrin::pager::Request::Kind::Find:
            return PrintFind(request.find);
        case ludrin::pager::Request::Kind::Print:
            break;
    }
    // A reference, so the page chosen below is the one PrintPages starts from.
    Options& o = request.options;
    if (o.random || o.at) {
        // --at gives that time's page; with --random too it means the same.
        const ludrin::TimeOfDay t = o.at ? *o.at : ludrin::LocalTimeOfDay();
        o.page = ludrin::RandomPageFromTime(t);
        // On standard error, so standard output holds names only, while the number can still be
        // given as PAGE to print the same page again.
        std::fprintf(stderr, "page %s\n", ludrin::FormatPageUtf8(o.page).c_str());
    }
    if (o.cell) {
        PrintName(o);
    } else {
        PrintPages(o);
    }
    return 0;
}
