// SPDX-License-Identifier: MIT
// ludrin2-names: prints pages of names for scripts and files, in UTF-8.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/cell_address.h"
#include "engine/clock.h"
#include "engine/name_export.h"
#include "engine/name_locator.h"
#include "engine/name_pattern.h"
#include "engine/page.h"
#include "engine/page_text.h"
#include "engine/random_page.h"
#include "engine/romaji.h"
#include "engine/utf8.h"
#include "pager/pager_args.h"
#include "texts/language.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using ludrin::Gender;

// Answers one command line: it writes pages of names, the addresses of one name, or the names that
// fit a pattern. main sets the language, parses the arguments into a Request and picks a printing
// function by its kind. The printing functions gather text in a string, with a NameExporter
// shaping the record formats, and hand it to Write, which ends the process itself when output
// fails. Standard error takes messages, the page chosen from a time, and counts that would not fit
// a record format. The exit code is 1 when find has no match or a write fails, and 2 for a bad
// command line.
constexpr std::string_view kWhereSynopsis =
    "ludrin2-names where [-g G | --all-genders] [--from P] [--limit N] [-f F] NAME\n";
constexpr std::string_view kFindSynopsis =
    "ludrin2-names find [-g G] [--starts T] [--ends T] [--contains T] [--morae A-B]\n"
    "                          [--from P] [--backward] [--limit N] [-f F]\n";

// The help's paragraphs, each a text of the catalogues: Japanese here, the
// English of a system that does not prefer Japanese in po/en.po.
constexpr std::string_view kPagesHelp =
    N_("\n"
       "カタカナの名前 32 個の１ページを表示します: 4 個ずつタブで区切った 8 行です。\n"
       "同じページと性別からは、いつも同じ名前が出ます。\n"
       "\n"
       "  PAGE               ページ番号: 10 進数 (-2147483648 〜 2147483647) か、\n"
       "                     $、x、0x を付けた 16 進数 (省略時 0)\n"
       "  PAGE:CELL          名前１つ: マスは列 A-D と行 1-8 で、\n"
       "                     12:C4 のように書きます\n"
       "  -g, --gender G     male (省略時)、female、none のどれか\n"
       "  -n, --count N      PAGE から続く N ページ (1 〜 4294967296)、\n"
       "                     次のページのボタンと同じく一周します\n"
       "  -f, --format F     tsv (省略時: ウィンドウの表と同じ、ページの間は空行)、\n"
       "                     lines (１行に１名)、csv、json、markdown のどれか。\n"
       "                     csv、json、markdown は名前ごとにページ、マス、\n"
       "                     性別、名前、ローマ字を出します\n"
       "  -r, --romaji       tsv と lines にローマ字の読みを付けます: サユモソン (Sayumoson)\n"
       "      --random       その時の時刻から作ったページ\n"
       "      --at TIME      時刻 TIME (HH:MM:SS.mmm) から作ったページ\n"
       "  -h, --help         このヘルプを表示します (where --help と find --help はそれぞれの分)\n"
       "      --version      版を表示します\n"
       "\n");

constexpr std::string_view kWhereHelp =
    N_("\n"
       "where: 4294967296 ページ全部にわたる、名前の番地すべて。NAME はかな、または\n"
       "読みと比べるローマ字 (where Kererushisu)。まず数を、次にページ P (省略時 0) に\n"
       "近い番地を前後に N 個ずつ (省略時 5) 表示します。--limit 0 ならすべての番地を\n"
       "ページ順に表示します。行は 'count<TAB>GENDER<TAB>N' と\n"
       "'PAGE:CELL<TAB>GENDER<TAB>NAME<TAB>Reading' です。csv、json、markdown では、\n"
       "数は標準エラー出力に 'count GENDER N' として出ます。\n");

constexpr std::string_view kFindHelp =
    N_("\n"
       "find: パターンに合う名前を、P (P 自身から) からページ順に、--backward なら逆順に、\n"
       "ページのボタンと同じく一周しながら N 個まで (省略時 32、0 なら制限なし) 表示します。\n"
       "テキストはかなかローマ字です。--morae は小さいャュョァィゥェォを前のかなと\n"
       "合わせて数えます。合う名前が少ないときは、where と同じく、全ページでの数を\n"
       "最初に表示します。どの名前も合わないパターンや、合うページがないときは、\n"
       "標準エラー出力に１行書いて、終了コード 1 で終わります。\n");

// Shared by the help of where and find, so it gives no default for --limit: where starts from 5 on
// each side and find from 32 names.
constexpr std::string_view kQuestionOptions =
    N_("\n"
       "  -g, --gender G     male (省略時)、female、none のどれか\n"
       "      --from P       始めるページ (省略時 0)\n"
       "      --limit N      表示する数\n"
       "  -f, --format F     tsv (省略時)、lines、csv、json、markdown のどれか\n");

constexpr std::string_view kHelpTail =
    N_("\n"
       "--random か --at のときは、選んだページを標準エラー出力に 'page N' として出します。\n"
       "入力が正しくないときは、標準エラー出力に１行書いて、終了コード 2 で終わります。\n");

// The usage of the pages, or of one question, as --help asks for it.
std::string Usage(ludrin::pager::Request::Topic topic) {
    using Topic = ludrin::pager::Request::Topic;
    using ludrin::TranslatePagerUtf8;
    // Texts are looked up when this runs, not when the constants are built, so SetLanguage has to
    // come first. The synopses are added untranslated, since option names are the same in every
    // language.
    std::string text = TranslatePagerUtf8(N_("使い方: "));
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
            text += TranslatePagerUtf8(kPagesHelp);
            text += TranslatePagerUtf8(kWhereHelp);
            text += TranslatePagerUtf8(kFindHelp);
            text += TranslatePagerUtf8(kHelpTail);
            break;
        case Topic::Where:
            text += kWhereSynopsis;
            text += TranslatePagerUtf8(kWhereHelp);
            text += TranslatePagerUtf8(kQuestionOptions);
            text += TranslatePagerUtf8(N_("      --all-genders  すべての性別を順に\n"));
            text += TranslatePagerUtf8(N_("  -h, --help         このヘルプを表示します\n"));
            break;
        case Topic::Find:
            text += kFindSynopsis;
            text += TranslatePagerUtf8(kFindHelp);
            text += TranslatePagerUtf8(kQuestionOptions);
            text += TranslatePagerUtf8(
                N_("      --starts T     T で始まる名前\n"
                   "      --ends T       T で終わる名前\n"
                   "      --contains T   どこかに T を含む名前\n"
                   "      --morae A-B    A 〜 B モーラの名前 (または A モーラちょうど)\n"
                   "      --backward     P より前のページを見ます\n"));
            break;
    }
    return text;
}

// One line on standard error, as every message of the pager is said.
void Complain(const std::string& text) {
    // The text goes through %s rather than serving as the format itself, because it can hold what
    // the user typed, percent signs included.
    std::fprintf(stderr, "ludrin2-names: %s\n", text.c_str());
}

// Writes everything or ends the program: quietly when the reader has gone.
void Write(const std::string& text) {
    if (text.empty()) return;
    // Flushing after each block makes a full disk or a closed pipe show up here, where errno can
    // still be read, rather than at exit, where nobody checks.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        if (errno == EPIPE || errno == EINVAL) std::exit(0);  // EINVAL: a closed pipe on Windows
        // Translating and formatting the message may call functions that change errno, so it is
        // copied first.
        const int error = errno;
        Complain(ludrin::FormatText(ludrin::TranslatePagerUtf8(N_("書き出せません: %1")),
                                    {std::strerror(error)}));
        std::exit(1);
    }
}

using ludrin::pager::Options;

// Joins a generated name to its place. The reading is worked out only on request and is otherwise
// an empty string, which saves the work when no output column needs it.
ludrin::NameRecord Record(const ludrin::NameText& name, const ludrin::CellAddress& address,
                          Gender gender, bool withRomaji) {
    return {address, gender, ludrin::ToUtf8(name.view()),
            withRomaji ? ludrin::Romanize(name.view()) : std::string()};
}

// Needs o.cell to be set, which main checks. The whole page is built and one name picked by the
// cell's index, so the result is the same name that page shows in that cell.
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
    // Output is handed on in blocks of about 64 KiB. The size is tested only after a whole page,
    // so a block can run past the mark; the 4096 extra bytes reserved below leave room for that.
    constexpr std::size_t kFlushAt = std::size_t{1} << 16;
    std::string out;
    out.reserve(kFlushAt + 4096);
    std::int32_t page = o.page;
    // Plain tsv without readings needs neither records nor the exporter's page handling, so each
    // page is appended straight from its text. The exporter still gets Begin and End.
    const bool fast = o.format == ludrin::ExportFormat::Tsv && !o.romaji;
    // The record formats have a reading column whether or not --romaji is given; tsv and lines
    // need readings only with it. So csv alone gives true, and lines without -r gives false.
    const bool readings = o.romaji || (o.format != ludrin::ExportFormat::Tsv &&
                                       o.format != ludrin::ExportFormat::Lines);
    ludrin::NameExporter exporter(o.format, o.romaji);
    exporter.Begin(out);
    // The counter has 64 bits because the count may be 4294967296, which a 32-bit counter could
    // never reach: it would wrap to 0 and loop forever.
    for (std::uint64_t p = 0; p < o.count; ++p) {
        // The separator goes in front of each page but the first, so nothing trails after the last
        // one.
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
                // Names run along the rows: the remainder is the column and the quotient the row,
                // both from 0. With four columns, i = 30 gives column 2 and row 7, the cell the
                // help writes as C8.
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
        // Pages go round after the last one, as the help says; a plain increment would overflow at
        // 2147483647.
        page = ludrin::NextPage(page);
    }
    exporter.End(out);
    Write(out);
}

// Hands the buffer on once it is large enough, or at once when forced at the end of the output.
// Write does not return after a failure, so the text is cleared only when all of it was written.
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
    // The name is built again from its address and not taken from the query, so a query typed in
    // rōmaji still prints the name as the page holds it.
    const std::string name =
        ludrin::PageNameUtf8(address.page, gender, static_cast<int>(address.Index()));
    const std::string reading = ludrin::Romanize(ludrin::FromUtf8(name));
    // Here tsv and lines look the same and bypass the exporter: address, gender, name and reading
    // on one line, whatever the format would do for whole pages.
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

// AddFound makes the same test on its own, so another format of plain lines has to be added in
// both places.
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
        // The temporary string gives %s a terminated text and lives until the call is done. The
        // cast matches %llu on platforms where the 64-bit type is unsigned long.
        std::fprintf(stderr, "count %s %llu\n", std::string(ludrin::GenderName(gender)).c_str(),
                     static_cast<unsigned long long>(n));
    }
}

int PrintWhere(const ludrin::pager::WhereOptions& o) {
    std::string out;
    // One exporter serves every gender asked for, so Begin and End frame the output once and the
    // records of all genders form a single document.
    ludrin::NameExporter exporter(o.format, true);
    exporter.Begin(out);
    for (const Gender gender : o.genders) {
        const ludrin::NameLocator locator(gender, o.name);
        auto count = [&](std::uint64_t n) { AddCount(out, o.format, gender, n); };
        // With no limit the addresses are written as the locator visits them, flushing on the way,
        // so a name with very many addresses does not pile up in memory.
        if (o.limit == 0) {
            count(locator.Count());
            locator.ForEachInPageOrder([&](const ludrin::CellAddress& address) {
                AddFound(out, exporter, o.format, address, gender);
                Flush(out, false);
            });
        } else {
            // The limit counts for each side, so 5 asks for up to 10 addresses. ReadLimit has
            // capped it at 1000000, so the cast to size_t loses nothing.
            const ludrin::NearestAddresses near =
                locator.Nearest(o.from, static_cast<std::size_t>(o.limit));
            count(near.count);
            // The count goes out first, then the addresses before the starting page, then those
            // after it.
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

int PrintFind(const ludrin::pager::FindOptions& o) {
    const ludrin::NameMatcher matcher(o.gender, o.pattern);
    // ReadFind has already refused empty and malformed patterns with exit code 2. What stops here
    // is a well-formed pattern that no name can match, which counts as an answer of nothing and
    // gives 1.
    if (matcher.status() != ludrin::NameMatcher::Status::Ready) {
        Complain(ludrin::FormatText(ludrin::TranslatePagerUtf8(N_("合う名前はありません: %1")),
                                    {ludrin::pager::RefusalText(matcher.refusal())}));
        return 1;
    }
    std::string out;
    ludrin::NameExporter exporter(o.format, true);
    exporter.Begin(out);
    // A pattern few names match is solved, so its count over all pages is
    // known and goes first, as where's does; a common one's is not counted.
    const auto total = matcher.Solves() ? matcher.SolvedCount() : std::nullopt;
    if (total) AddCount(out, o.format, o.gender, *total);
    // An optional without a value is not equal to 0, so a pattern that was not counted goes on to
    // the walk. Only a known total of zero stops here.
    if (total == 0u) {
        // The output is closed and flushed before the complaint, so the zero count reaches
        // standard output ahead of the message.
        exporter.End(out);
        Flush(out, true);
        Complain(ludrin::TranslatePagerUtf8(N_("合うページがありません")));
        return 1;
    }
    std::uint64_t found = 0;
    std::int32_t page = o.from;
    bool first = true;
    // Pages gone past since P, so the walk ends once it comes round to P
    // again, whether or not P itself has a match.
    std::uint64_t travelled = 0;
    while (o.limit == 0 || found < o.limit) {
        // The starting page is tried directly, whether or not it has a match; FindPage is asked
        // only for the pages after it.
        if (!first) {
            const auto next = matcher.FindPage(page, !o.backward);
            if (!next) break;
            // Unsigned subtraction gives the distance even across the end of the page range. Going
            // forward from 2147483647 to -2147483648 gives a step of 1.
            const auto from = static_cast<std::uint32_t>(page);
            const auto to = static_cast<std::uint32_t>(*next);
            const std::uint32_t step = o.backward ? from - to : to - from;
            // A step of 0 means the search came back to the same page, a full round and not a
            // standstill. From page 0 with matches on 0 and 10 only, the steps are 10 and
            // 4294967286; together they make 4294967296, so the walk stops before page 0 is
            // printed twice.
            travelled += step == 0 ? ludrin::kAllPages : step;
            if (travelled >= ludrin::kAllPages) break;  // every page seen
            page = *next;
        }
        first = false;
        const auto marks = matcher.MatchPage(page);
        // A page can hold several matches, so the limit is tested for each cell too; without that,
        // the last page could print more names than asked for.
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
    // A solved total of zero has returned above, so this serves patterns whose count was not known
    // before the walk.
    if (found == 0) {
        Complain(ludrin::TranslatePagerUtf8(N_("合うページがありません")));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Bytes out exactly as built: no CR before LF.
    _setmode(_fileno(stdout), _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows up as EPIPE from the write
#endif
    // Help and messages in the user's language, as gettext programs choose it;
    // the names and the formats for programs are the same in every language.
    ludrin::SetLanguage(ludrin::PickLanguage(ludrin::UserLanguages()));
    // Errors are put into words while parsing, so the language must be set by now or they would
    // not follow the user's choice.
    ludrin::pager::Request request = ludrin::pager::ParseArgs(argc, argv);
    switch (request.kind) {
        case ludrin::pager::Request::Kind::Error:
            Complain(request.error);
            return 2;
        case ludrin::pager::Request::Kind::Help:
            Write(Usage(request.topic));
            return 0;
        case ludrin::pager::Request::Kind::Version:
            Write("ludrin2-names " LUDRIN_VERSION "\n");
            return 0;
        case ludrin::pager::Request::Kind::Where:
            return PrintWhere(request.where);
        case ludrin::pager::Request::Kind::Find:
            return PrintFind(request.find);
        case ludrin::pager::Request::Kind::Print:
            // Only Print goes on below the switch, since its page may still have to be worked out
            // from a time.
            break;
    }
    Options& o = request.options;
    if (o.random || o.at) {
        // --at gives that time's page; with --random too it means the same.
        const ludrin::TimeOfDay t = o.at ? *o.at : ludrin::LocalTimeOfDay();
        o.page = ludrin::RandomPageFromTime(t);
        // Sent to standard error so that standard output holds names alone, while the user still
        // learns which page to ask for again.
        std::fprintf(stderr, "page %s\n", ludrin::FormatPageUtf8(o.page).c_str());
    }
    // The parser refuses an address together with --random or --at, so a cell set here was typed
    // with its own page.
    if (o.cell) {
        PrintName(o);
    } else {
        PrintPages(o);
    }
    return 0;
}
