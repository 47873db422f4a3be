// SPDX-License-Identifier: MIT
#include "pager/pager_args.h"

#include <CLI/CLI.hpp>
#include <string_view>

#include "engine/name_entries.h"
#include "engine/page_text.h"
#include "engine/utf8.h"
#include "texts/said_everywhere.h"
#include "texts/text.h"

namespace ludrin::pager {
namespace {

// Turns the command line into a Request in two stages: CLI11 sorts the arguments into strings and
// flags, then the Read functions judge each value and fill in the options. Any refusal is thrown
// as a UsageError with its finished message, and ParseArgs catches it and returns a Request of
// kind Error. Messages are translated at the moment they are thrown, so the caller must have set
// the language before. Typed text passes through Printable or Quoted before it enters a message.
// RefusalText puts a matcher's refusal into words, here for malformed patterns.
struct UsageError {
    std::string message;
};

// Text as typed, with each control character shown as \xNN: the error is
// one line on the terminal whatever was typed.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Where char is signed, the bytes of UTF-8 kana are negative and would pass for control
        // characters. As unsigned values they are 0x80 or more and are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            // The high four bits give the first digit and the low four the second, so a tab, 0x09,
            // becomes \x09.
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// The quotes make an empty value visible, as '', and show where spaces at the ends belong to the
// value.
std::string Quoted(std::string_view value) {
    return "'" + Printable(value) + "'";
}

// Plain decimal digits, at most `digits` of them, from `least` to `most`.
std::optional<std::uint64_t> ParseDecimal(std::string_view text, std::size_t digits,
                                          std::uint64_t least, std::uint64_t most) {
    // The length limit also keeps the sum from overflowing: ten digits reach 9999999999 at most,
    // far below what 64 bits hold. Leading zeros count as digits, so a longer text is refused even
    // when its value would fit.
    if (text.empty() || text.size() > digits) return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : text) {
        // Signs and spaces are refused here as well, so "+5" and " 5" are not numbers.
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (n < least || n > most) return std::nullopt;
    return n;
}

// 1 to 4294967296: every page once at most.
std::optional<std::uint64_t> ParseCount(std::string_view text) {
    return ParseDecimal(text, 10, 1, std::uint64_t{1} << 32);
}

// HH:MM:SS.mmm, every field with its full number of digits.
std::optional<TimeOfDay> ParseTime(std::string_view text) {
    // The exact length is tested first, which keeps the fixed positions here and in the field
    // reader inside the text.
    if (text.size() != 12 || text[2] != ':' || text[5] != ':' || text[8] != '.') {
        return std::nullopt;
    }
    auto field = [&](std::size_t at, std::size_t len) -> int {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) {
            // A character that is not a digit makes the whole field -1, which the range test below
            // turns into a refusal.
            if (text[i] < '0' || text[i] > '9') return -1;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    const TimeOfDay t{field(0, 2), field(3, 2), field(6, 2), field(9, 3)};
    // Milliseconds need no upper test, since three digits cannot pass 999. So 09:05:07.250 is read
    // as 9, 5, 7 and 250, while 24:00:00.000 is refused.
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
        t.second > 59 || t.millisecond < 0) {
        return std::nullopt;
    }
    return t;
}

// 0 to 1000000.
std::optional<std::uint64_t> ParseLimit(std::string_view text) {
    // Seven digits are needed for 1000000 itself; 9999999 has the right length and is stopped by
    // the range.
    return ParseDecimal(text, 7, 0, 1000000);
}

// "A-B" or "A", each 1 to 99.
bool ParseMorae(std::string_view text, int& min, int& max) {
    auto number = [](std::string_view t, int& out) {
        // Two digits at most keep the value to 99, so only zero is left to refuse at the end. The
        // output may already be changed when this returns false, so callers must not use it then.
        if (t.empty() || t.size() > 2) return false;
        out = 0;
        for (const char c : t) {
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        return out >= 1;
    };
    // The text is split at the first dash. "3-" leaves an empty second part and "3-5-7" leaves
    // "5-7", and both are refused by the number reader.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        if (!number(text, min)) return false;
        // A single number asks for exactly that length: "4" becomes 4 to 4.
        max = min;
        return true;
    }
    return number(text.substr(0, dash), min) && number(text.substr(dash + 1), max) && min <= max;
}

// A message in the pager's language, with what was typed in it.
std::string Say(std::string_view japanese, std::string_view typed = {}) {
    // The Japanese text is the key for the translation, so it is looked up before the typed text
    // takes the place of %1. Callers quote the text themselves; messages without %1 leave it out.
    return FormatText(TranslatePagerUtf8(japanese), {typed});
}

constexpr std::string_view kBadText = N_("テキスト %1 は使えません (かなかローマ字)");

// CLI11's refusals in the pager's words: an argument no option takes, an
// option without its value or given twice. Anything else is CLI11's first
// line; an argument it names is shown as typed.
void ThrowIfParseFails(CLI::App& app, int argc, const char* const* argv) {
    // The two special errors derive from CLI::ParseError, so their handlers must stand before its
    // own or they would never be reached.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ExtrasError&) {
        const std::vector<std::string> extras = app.remaining();
        throw UsageError{
            Say(N_("引数 %1 は使えません"), Quoted(extras.empty() ? std::string() : extras[0]))};
    } catch (const CLI::ArgumentMismatch& e) {
        // "--gender: 1 required TEXT missing", "--gender: At Most 1 required
        // but received 2": the option, then what is wrong.
        const std::string_view message = e.what();
        const std::string option(message.substr(0, message.find(':')));
        // This leans on CLI11's English wording: a mismatch whose message lacks "missing" is
        // reported as an option given twice. Check both when CLI11 is updated.
        if (message.find("missing") != std::string_view::npos) {
            throw UsageError{Say(N_("%1 には値が要ります"), Printable(option))};
        }
        throw UsageError{Say(N_("%1 は一度だけ使えます"), Printable(option))};
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        // The cut has to come before Printable, which would turn the line break into \x0A and
        // leave the later lines in the message.
        if (const auto nl = message.find('\n'); nl != std::string::npos) message.resize(nl);
        throw UsageError{Printable(message)};
    }
}

// Like the other Read helpers for values, this returns a usable value or throws, so callers need
// no test of their own.
Gender ReadGender(const std::string& text) {
    const auto g = ParseGender(text);
    if (!g)
        throw UsageError{
            Say(N_("性別 %1 は使えません (male、female、none のどれか)"), Quoted(text))};
    return *g;
}

ExportFormat ReadFormat(const std::string& text) {
    const auto f = ParseExportFormat(text);
    if (!f)
        throw UsageError{Say(N_("形式 %1 は使えません (tsv、lines、csv、json、markdown のどれか)"),
                             Quoted(text))};
    return *f;
}

// Serves both PAGE and --from, so the two take the same forms of page number.
std::int32_t ReadPage(const std::string& text) {
    const auto p = TryParsePage(text);
    if (!p) throw UsageError{Say(N_("ページ番号 %1 は使えません"), Quoted(text))};
    return *p;
}

// Zero is accepted and means no limit, for where as for find.
std::uint64_t ReadLimit(const std::string& text) {
    const auto n = ParseLimit(text);
    if (!n) throw UsageError{Say(N_("数 %1 は使えません (0 〜 1000000)"), Quoted(text))};
    return *n;
}

// A name or pattern text: kana, or rōmaji letters with apostrophes. `bad`
// says what is wrong with it.
std::u16string ReadText(std::string_view bad, const std::string& text) {
    // The text is returned as typed, only widened to UTF-16; the rōmaji form is made just to test
    // that something is left of it. An empty text is refused before either test.
    const std::u16string wide = FromUtf8(text);
    if (text.empty() || (!IsKanaText(wide) && NormalizeRomaji(text).empty())) {
        throw UsageError{Say(bad, Quoted(text))};
    }
    return wide;
}

// What both questions take: a gender, where to start, how many, and the
// output's format.
struct QuestionArgs {
    std::string gender, from, limit, format;

    // CLI11 keeps references to these strings and fills them while parsing, so this object must
    // stay in place until the parse is over; a copy would not receive the values.
    explicit QuestionArgs(CLI::App& app) {
        app.add_option("-g,--gender", gender);
        app.add_option("--from", from);
        app.add_option("--limit", limit);
        app.add_option("-f,--format", format);
    }

    template <typename Options>
    void ReadPlace(const CLI::App& app, Options& o) const {
        if (app.count("--from")) o.from = ReadPage(from);
        if (app.count("--limit")) o.limit = ReadLimit(limit);
        if (app.count("--format")) o.format = ReadFormat(format);
    }
};

Request HelpFor(Request::Topic topic) {
    Request r;
    r.kind = Request::Kind::Help;
    r.topic = topic;
    return r;
}

// Here argv begins at the word "where", which CLI11 skips as it would a program name.
Request ReadWhere(int argc, const char* const* argv) {
    CLI::App app{"ludrin2-names where"};
    // Takes away CLI11's own help option, which would otherwise clash with the -h added below and
    // print CLI11's text instead of the pager's.
    app.set_help_flag();
    QuestionArgs args(app);
    bool allGenders = false, help = false;
    std::string name;
    app.add_flag("--all-genders", allGenders);
    app.add_flag("-h,--help", help);
    app.add_option("name", name);
    ThrowIfParseFails(app, argc, argv);
    // Help is answered before any value is judged, so a bad gender beside --help does no harm;
    // arguments CLI11 cannot place are still refused first.
    if (help) return HelpFor(Request::Topic::Where);
    Request r;
    r.kind = Request::Kind::Where;
    WhereOptions& o = r.where;
    if (app.count("--gender") && allGenders) {
        throw UsageError{Say(N_("--gender と --all-genders は一緒に使えません"))};
    }
    // The assignment replaces the default list, so Male does not stay in it beside the gender
    // asked for.
    if (app.count("--gender")) o.genders = {ReadGender(args.gender)};
    // PrintWhere goes through the list in this order, so it is also the order of the output.
    if (allGenders) o.genders = {Gender::Male, Gender::Female, Gender::None};
    args.ReadPlace(app, o);
    if (!app.count("name")) throw UsageError{Say(N_("where: 名前が要ります (例: where アオ)"))};
    o.name = ReadText(N_("名前 %1 は使えません (かなかローマ字)"), name);
    return r;
}

Request ReadFind(int argc, const char* const* argv) {
    CLI::App app{"ludrin2-names find"};
    app.set_help_flag();
    QuestionArgs args(app);
    bool backward = false, help = false;
    std::string starts, ends, contains, morae;
    app.add_flag("-h,--help", help);
    app.add_option("--starts", starts);
    app.add_option("--ends", ends);
    app.add_option("--contains", contains);
    app.add_option("--morae", morae);
    app.add_flag("--backward", backward);
    ThrowIfParseFails(app, argc, argv);
    if (help) return HelpFor(Request::Topic::Find);
    Request r;
    r.kind = Request::Kind::Find;
    FindOptions& o = r.find;
    o.backward = backward;
    if (app.count("--gender")) o.gender = ReadGender(args.gender);
    if (app.count("--starts")) o.pattern.startsWith = ReadText(kBadText, starts);
    if (app.count("--ends")) o.pattern.endsWith = ReadText(kBadText, ends);
    if (app.count("--contains")) o.pattern.contains = ReadText(kBadText, contains);
    // Without --morae the range keeps its defaults. ParseMorae may leave a half-read range behind
    // when it fails, but the throw discards it.
    if (app.count("--morae") && !ParseMorae(morae, o.pattern.moraeMin, o.pattern.moraeMax)) {
        throw UsageError{Say(N_("モーラ数 %1 は使えません (A-B か A、1 〜 99)"), Quoted(morae))};
    }
    args.ReadPlace(app, o);
    // Built only to judge the pattern, once gender and every condition are in place; PrintFind
    // builds its own. A pattern that is well formed but fits no name passes here and is reported
    // by PrintFind with exit code 1.
    const NameMatcher matcher(o.gender, o.pattern);
    if (matcher.status() == NameMatcher::Status::Empty) {
        throw UsageError{
            Say(N_("find: 探すものがありません (--starts、--ends、--contains、--morae のどれか)"))};
    }
    if (matcher.status() == NameMatcher::Status::BadText) {
        throw UsageError{RefusalText(matcher.refusal())};
    }
    return r;
}

Request Read(int argc, const char* const* argv) {
    // Only the first argument can choose a question. After an option, as in "-g female where", the
    // word is taken for a page and refused. Dropping one argument leaves the word in the program
    // name's place.
    if (argc >= 2 && std::string_view(argv[1]) == "where") return ReadWhere(argc - 1, argv + 1);
    if (argc >= 2 && std::string_view(argv[1]) == "find") return ReadFind(argc - 1, argv + 1);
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
    ThrowIfParseFails(app, argc, argv);
    // Help wins over --version, and both win over wrong values in the options below.
    if (help) return HelpFor(Request::Topic::Pages);
    // The braces follow the order of Request's members: kind, options, where, find, error. The
    // topic keeps its default. A member added in between would shift them, here and in the return
    // at the end.
    if (version) return {Request::Kind::Version, {}, {}, {}, {}};

    Options o;
    o.romaji = app.count("--romaji") > 0;
    o.random = random;
    if (app.count("--gender")) o.gender = ReadGender(gender);
    if (app.count("--count")) {
        const auto n = ParseCount(count);
        if (!n)
            throw UsageError{Say(N_("ページ数 %1 は使えません (1 〜 4294967296)"), Quoted(count))};
        o.count = *n;
    }
    if (app.count("--format")) o.format = ReadFormat(format);
    if (app.count("--at")) {
        o.at = ParseTime(at);
        if (!o.at) throw UsageError{Say(N_("時刻 %1 は使えません (HH:MM:SS.mmm)"), Quoted(at))};
    }
    if (app.count("page")) {
        // A time chooses the page by itself, so a page beside it would be ignored. This test needs
        // --at to have been read already.
        if (o.random || o.at) {
            throw UsageError{
                Say(N_("ページ %1 は --random や --at と一緒に使えません"), Quoted(page))};
        }
        // The colon alone tells an address from a page number, so 12:C4 goes to the cell reader
        // and 12 to ReadPage.
        if (page.find(':') != std::string::npos) {
            o.cell = ParseCellAddress(page);
            if (!o.cell) {
                throw UsageError{
                    Say(N_("番地 %1 は使えません (PAGE:CELL、例: 12:C4)"), Quoted(page))};
            }
            // What counts is that the option was given, not its value, so even --count 1 is
            // refused with an address.
            if (app.count("--count")) {
                throw UsageError{
                    Say(N_("番地 %1 は名前１つを指すので、--count は使えません"), Quoted(page))};
            }
        } else {
            o.page = ReadPage(page);
        }
    }
    return {Request::Kind::Print, o, {}, {}, {}};
}

}  // namespace

// Gives an empty string when there is no refusal. The switch has no default, so compilers that
// check enum switches can point out a kind added without a message.
std::string RefusalText(const NameMatcher::Refusal& refusal) {
    using Kind = NameMatcher::Refusal::Kind;
    const std::string quoted = Quoted(refusal.text);
    switch (refusal.kind) {
        case Kind::None:
            break;
        case Kind::NotKanaOrRomaji:
            return Say(N_("%1 はかなでもローマ字でもありません"), quoted);
        case Kind::BadMoraeRange:
            return ToUtf8(said::kBadMoraeRange.Shown());
        case Kind::Empty:
            return Say(N_("パターンが空です"));
        case Kind::MoraeOutOfReach:
            // Say fills in a single value and this message takes four: the range asked for, then
            // the shortest and longest that names of this gender reach.
            return FormatText(
                TranslatePagerUtf8(N_("この性別に %1 〜 %2 モーラの名前はありません (%3 〜 %4)")),
                {std::to_string(refusal.from), std::to_string(refusal.to),
                 std::to_string(refusal.shortest), std::to_string(refusal.longest)});
        case Kind::KanaNoNameHolds:
            return Say(N_("この性別の名前に %1 はありません"), quoted);
        case Kind::LetterNoReadingHas:
            return Say(N_("この性別の名前の読みに %1 はありません"), quoted);
        case Kind::LongerThanNames:
            return Say(N_("%1 は求める名前より長いです"), quoted);
        case Kind::NoNameStartsWith:
            return Say(N_("この性別に %1 で始まる名前はありません"), quoted);
        case Kind::NoNameEndsWith:
            return Say(N_("この性別に %1 で終わる名前はありません"), quoted);
    }
    return {};
}

// Only UsageError is caught here. The error goes into a fresh Request, so options read before the
// failure are not passed on half filled.
Request ParseArgs(int argc, const char* const* argv) {
    try {
        return Read(argc, argv);
    } catch (const UsageError& e) {
        Request r;
        r.kind = Request::Kind::Error;
        r.error = e.message;
        return r;
    }
}

}  // namespace ludrin::pager
