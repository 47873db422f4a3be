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

#include "engine/clock.h"
#include "engine/name_generator.h"
#include "engine/page.h"
#include "engine/page_text.h"
#include "engine/random_page.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using ludrin::Gender;

constexpr std::string_view kUsage =
    "Usage: ludrin2-names [--gender male|female|none] [--count N] [PAGE]\n"
    "       ludrin2-names [--gender male|female|none] [--count N] --random\n"
    "       ludrin2-names [--gender male|female|none] [--count N] --at HH:MM:SS.mmm\n"
    "\n"
    "Prints a page of 32 katakana names: 8 lines of 4 names separated by tabs.\n"
    "The same page and gender always give the same names.\n"
    "\n"
    "  PAGE             page number: decimal (-2147483648 to 2147483647) or\n"
    "                   hexadecimal with $, x or 0x (default 0)\n"
    "  --gender G       male (default), female or none\n"
    "  --count N        N consecutive pages from PAGE (1 to 4294967296),\n"
    "                   separated by an empty line; wraps like the next-page button\n"
    "  --random         the page made from the local time of day\n"
    "  --at TIME        the page made from the time of day TIME (HH:MM:SS.mmm)\n"
    "  --help           show this help\n"
    "  --version        show the version\n"
    "\n"
    "With --random or --at, the chosen page is printed on standard error as 'page N'.\n";

struct UsageError {
    std::string message;
};

// UTF-8 to UTF-16 for the page argument; nullopt on malformed input, which no
// page text can contain anyway. Hand-written: a few lines, and the standard
// converters are deprecated.
std::optional<std::u16string> Utf8ToUtf16(std::string_view in) {
    std::u16string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        const auto b = static_cast<unsigned char>(in[i]);
        std::uint32_t cp;
        std::size_t len;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1Fu;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0Fu;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07u;
            len = 4;
        } else {
            return std::nullopt;
        }
        if (i + len > in.size()) return std::nullopt;
        for (std::size_t j = 1; j < len; ++j) {
            const auto c = static_cast<unsigned char>(in[i + j]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

// Names hold BMP characters only, so each unit is one to three bytes.
void AppendUtf8(std::string& out, std::u16string_view text) {
    for (const char16_t u : text) {
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
}

std::optional<Gender> ParseGender(std::string_view text) {
    if (text == "male") return Gender::Male;
    if (text == "female") return Gender::Female;
    if (text == "none") return Gender::None;
    return std::nullopt;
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

std::string Quoted(std::string_view value) {
    return "'" + std::string(value) + "'";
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
    std::optional<std::string> page;
    bool random = false;
    std::optional<ludrin::TimeOfDay> at;
    bool help = false;
    bool version = false;
};

Options ParseArgs(int argc, char** argv) {
    Options o;
    bool optionsDone = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsDone && arg.starts_with("--")) {
            if (arg == "--") {
                optionsDone = true;
                continue;
            }
            std::string_view name = arg;
            std::optional<std::string_view> value;
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
            }
            auto needValue = [&]() -> std::string_view {
                if (value) return *value;
                if (i + 1 >= argc)
                    throw UsageError{"option " + std::string(name) + " needs a value"};
                return argv[++i];
            };
            auto noValue = [&] {
                if (value) throw UsageError{"option " + std::string(name) + " takes no value"};
            };
            if (name == "--gender") {
                const std::string_view v = needValue();
                const auto g = ParseGender(v);
                if (!g) throw UsageError{"bad gender " + Quoted(v) + " (male, female or none)"};
                o.gender = *g;
            } else if (name == "--count") {
                const std::string_view v = needValue();
                const auto n = ParseCount(v);
                if (!n) throw UsageError{"bad count " + Quoted(v) + " (1 to 4294967296)"};
                o.count = *n;
            } else if (name == "--random") {
                noValue();
                o.random = true;
            } else if (name == "--at") {
                const std::string_view v = needValue();
                o.at = ParseTime(v);
                if (!o.at) throw UsageError{"bad time " + Quoted(v) + " (HH:MM:SS.mmm)"};
            } else if (name == "--help") {
                noValue();
                o.help = true;
            } else if (name == "--version") {
                noValue();
                o.version = true;
            } else {
                throw UsageError{"unknown option " + Quoted(name)};
            }
        } else if (!optionsDone && arg == "-h") {
            o.help = true;
        } else {
            // Anything else is a page, "-1" and " 7" included.
            if (o.page) throw UsageError{"more than one page given: " + Quoted(arg)};
            o.page = std::string(arg);
        }
    }
    if (o.page && (o.random || o.at)) {
        throw UsageError{"a page " + Quoted(*o.page) + " cannot go with --random or --at"};
    }
    if (o.random && o.at) throw UsageError{"--random and --at exclude each other"};
    return o;
}

std::int32_t ChoosePage(const Options& o) {
    if (o.page) {
        const auto text = Utf8ToUtf16(*o.page);
        const auto page = text ? ludrin::TryParsePage(*text) : std::nullopt;
        if (!page) throw UsageError{"bad page number " + Quoted(*o.page)};
        return *page;
    }
    if (o.random || o.at) {
        const ludrin::TimeOfDay t = o.at ? *o.at : ludrin::LocalTimeOfDay();
        const std::int32_t page = ludrin::RandomPageFromTime(t);
        std::fprintf(stderr, "page %s\n", ludrin::FormatPageUtf8(page).c_str());
        return page;
    }
    return 0;
}

void PrintPages(std::int32_t page, Gender gender, std::uint64_t count) {
    std::string out;
    out.reserve(1 << 16);
    for (std::uint64_t p = 0; p < count; ++p) {
        if (p != 0) out.push_back('\n');
        const ludrin::PageNames names = ludrin::BuildPage(page, gender);
        for (int row = 0; row < ludrin::kPageRows; ++row) {
            for (int column = 0; column < ludrin::kPageColumns; ++column) {
                if (column != 0) out.push_back('\t');
                AppendUtf8(
                    out,
                    names[static_cast<std::size_t>(row * ludrin::kPageColumns + column)].view());
            }
            out.push_back('\n');
        }
        if (out.size() > (1 << 16) - 2048) {
            Write(out);
            out.clear();
        }
        page = ludrin::NextPage(page);
    }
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
        const Options o = ParseArgs(argc, argv);
        if (o.help) {
            Write(std::string(kUsage));
            return 0;
        }
        if (o.version) {
            Write("ludrin2-names " LUDRIN_VERSION "\n");
            return 0;
        }
        PrintPages(ChoosePage(o), o.gender, o.count);
        return 0;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "ludrin2-names: %s\n", e.message.c_str());
        return 2;
    }
}
