// SPDX-License-Identifier: MIT
#include "pager/pager_args.h"

#include <CLI/CLI.hpp>
#include <string_view>

#include "engine/page_text.h"

namespace ludrin::pager {
namespace {

struct UsageError {
    std::string message;
};

// Text as typed, with each control character shown as \xNN: the error is
// one line on the terminal whatever was typed.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string Quoted(std::string_view value) {
    return "'" + Printable(value) + "'";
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
std::optional<TimeOfDay> ParseTime(std::string_view text) {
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
    const TimeOfDay t{field(0, 2), field(3, 2), field(6, 2), field(9, 3)};
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
        t.second > 59 || t.millisecond < 0) {
        return std::nullopt;
    }
    return t;
}

Request Read(int argc, const char* const* argv) {
    CLI::App app{"ludrin2-names"};
    app.set_help_flag();  // printed by main, with the page grammar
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
        // Its first line; an argument it names is shown as typed.
        std::string message = e.what();
        if (const auto nl = message.find('\n'); nl != std::string::npos) message.resize(nl);
        throw UsageError{Printable(message)};
    }
    if (help) return {Request::Kind::Help, {}, {}};
    if (version) return {Request::Kind::Version, {}, {}};

    Options o;
    o.romaji = app.count("--romaji") > 0;
    o.random = random;
    if (app.count("--gender")) {
        const auto g = ParseGender(gender);
        if (!g) throw UsageError{"bad gender " + Quoted(gender) + " (male, female or none)"};
        o.gender = *g;
    }
    if (app.count("--count")) {
        const auto n = ParseCount(count);
        if (!n) throw UsageError{"bad count " + Quoted(count) + " (1 to 4294967296)"};
        o.count = *n;
    }
    if (app.count("--format")) {
        const auto f = ParseExportFormat(format);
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
            o.cell = ParseCellAddress(page);
            if (!o.cell) {
                throw UsageError{"bad address " + Quoted(page) + " (PAGE:CELL, as in 12:C4)"};
            }
            if (app.count("--count")) {
                throw UsageError{"an address " + Quoted(page) + " names one name; no --count"};
            }
        } else {
            const auto p = TryParsePage(page);
            if (!p) throw UsageError{"bad page number " + Quoted(page)};
            o.page = *p;
        }
    }
    return {Request::Kind::Print, o, {}};
}

}  // namespace

Request ParseArgs(int argc, const char* const* argv) {
    try {
        return Read(argc, argv);
    } catch (const UsageError& e) {
        return {Request::Kind::Error, {}, e.message};
    }
}

}  // namespace ludrin::pager
