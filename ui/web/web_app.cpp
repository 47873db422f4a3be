// SPDX-License-Identifier: MIT
#include "ui/web/web_app.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>

#include "engine/cell_address.h"
#include "engine/page_text.h"
#include "engine/utf8.h"
#include "ui/core/copy_text.h"
#include "ui/core/grid_actions.h"
#include "ui/core/name_view.h"
#include "ui/core/shortlist_presenter.h"

namespace ludrin::web {

namespace {

// Longer pages and finds are not read at all: no link this page writes
// comes near.
constexpr std::size_t kLongestFragment = 64;
// Compared with the query as it stands, escapes included. A find of 32 kana takes 9 characters for
// each, 288 in all, and with "find=*", a closing "*" and "&morae=10-12" comes to 307.
constexpr std::size_t kLongestFind = 400;
// More than any name has, in kana or in rōmaji.
constexpr std::size_t kLongestFindText = 32;

// %XX decoded; nothing when an escape is broken.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: in "%4", i + 2 is 2, the size of the text, so the escape is
        // refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const char* digits = text.data() + i + 1;
        unsigned char byte = 0;
        const auto [end, error] = std::from_chars(digits, digits + 2, byte, 16);
        // from_chars stops at the first character that is no hex digit. In "%4G" it reports
        // success after the 4, and only the check of end refuses the escape.
        if (error != std::errc{} || end != digits + 2) return std::nullopt;
        out += static_cast<char>(byte);
        i += 2;
    }
    return out;
}

// The fragment without its "#", and its page and find apart: the find
// follows the first "?", before any %-escape is decoded.
std::string_view WithoutHash(std::string_view fragment) {
    if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
    return fragment;
}

// Kana, or rōmaji with its apostrophes: anything else is no name's text.
bool NameCharacter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\'' ||
           (c >= u'\u3041' && c <= u'\u30FF');
}

// "12" of 0 to kFindMoraeLimit; nothing for anything else.
std::optional<int> ReadMorae(std::string_view text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    unsigned value = 0;  // unsigned: no sign is read
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // Having to end at last refuses "1a", which from_chars alone would read as 1.
    if (error != std::errc{} || end != last || value > unsigned(kFindMoraeLimit)) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::size_t CellIndex(int column, int row) {
    // The index is the cell's place on its page, so the page number given here does not matter.
    return CellAddress{0, column, row}.Index();
}

// Each key=value of the link's query (after '?'), in order, to `take`, which
// says whether to go on; a part without '=' is passed over. False when there
// is no query, it is too long to be one of ours, or `take` stopped.
template <typename Take>
bool ReadLinkQuery(std::string_view fragment, Take take) {
    fragment = WithoutHash(fragment);
    const std::size_t mark = fragment.find('?');
    if (mark == std::string_view::npos) return false;
    std::string_view query = fragment.substr(mark + 1);
    if (query.size() > kLongestFind) return false;
    while (!query.empty()) {
        const std::string_view part = query.substr(0, query.find('&'));
        // Drops the part and the "&" after it; min covers the last part, which has none. With
        // "find=a&lang=ja", 7 of 14 characters go first, then min(7, 8) takes the remaining 7 and
        // the loop ends.
        query.remove_prefix(std::min(query.size(), part.size() + 1));
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos) continue;
        // Split at the first "=", with key and value still escaped; decoding is left to the
        // caller.
        if (!take(part.substr(0, equals), part.substr(equals + 1))) return false;
    }
    return true;
}

}  // namespace

// Nothing is returned only for an empty fragment. One that is too long, broken or without a
// readable gender gives a default PageLink, and so does one with a query alone, such as
// "#?find=ka", because the part before "?" has no slash.
std::optional<PageLink> ReadPageLink(std::string_view fragment) {
    fragment = WithoutHash(fragment);
    if (fragment.empty()) return std::nullopt;
    fragment = fragment.substr(0, fragment.find('?'));
    PageLink link;
    if (fragment.size() > kLongestFragment) return link;
    const std::optional<std::string> text = Unescape(fragment);
    if (!text) return link;
    // Searched after decoding, so "%2F" separates as well as "/" does.
    const std::size_t slash = text->find('/');
    if (slash == std::string::npos) return link;
    const std::optional<Gender> gender = ParseGender(std::string_view(*text).substr(0, slash));
    if (!gender) return link;
    link.gender = *gender;
    // An unreadable page becomes 0, while the gender before it is kept.
    link.page = TryParsePage(std::string_view(*text).substr(slash + 1)).value_or(0);
    return link;
}

std::string WritePageLink(const PageLink& link) {
    std::string text(GenderName(link.gender));
    text += '/';
    text += FormatPageUtf8(link.page);
    return text;
}

std::optional<FindQuestion> ReadFindLink(std::string_view fragment) {
    std::optional<std::string_view> find, morae;
    const bool read = ReadLinkQuery(fragment, [&](std::string_view key, std::string_view value) {
        std::optional<std::string_view>* slot = key == "find"    ? &find
                                                : key == "morae" ? &morae
                                                                 : nullptr;
        // Other keys, such as "lang", are passed over so that they can share the query with a
        // find.
        if (slot == nullptr) return true;
        if (*slot) return false;  // twice: which one was meant?
        *slot = value;
        return true;
    });
    if (!read || !find) return std::nullopt;
    const std::optional<std::string> text = Unescape(*find);
    if (!text) return std::nullopt;

    std::string_view name = *text;
    const bool starred = !name.empty() && name.front() == '*';
    if (starred) name.remove_prefix(1);
    // Tested after the leading star is gone, so a lone "*" does not count at both ends; it leaves
    // an empty text, which is refused below.
    const bool open = !name.empty() && name.back() == '*';
    if (open) name.remove_suffix(1);
    FindQuestion question;
    // So "ka" reads as Where, "ka*" as StartsWith, "*ka" as EndsWith and "*ka*" as Contains.
    question.kind = starred && open ? FindKind::Contains
                    : open          ? FindKind::StartsWith
                    : starred       ? FindKind::EndsWith
                                    : FindKind::Where;
    question.text = FromUtf8(name);
    if (question.text.empty() || question.text.size() > kLongestFindText) return std::nullopt;
    for (const char16_t c : question.text) {
        if (!NameCharacter(c)) return std::nullopt;
    }
    // Beside a Where find the morae value is ignored, even an unreadable one. For the other kinds
    // a bad range refuses the whole find.
    if (morae && question.kind != FindKind::Where) {
        const std::size_t dash = morae->find('-');
        const auto low = ReadMorae(morae->substr(0, dash));
        const auto high = dash == std::string_view::npos ? low : ReadMorae(morae->substr(dash + 1));
        // A single number is both ends: "2" means 2 to 2. A high of 0 is exempt from the order
        // check, so "2-0" passes it while "2-1" is refused. "-2" fails as well, because ReadMorae
        // takes no empty text.
        if (!low || !high || (*high != 0 && *low > *high)) return std::nullopt;
        question.moraeMin = *low;
        question.moraeMax = *high;
    }
    return question;
}

std::optional<Language> ReadLanguageLink(std::string_view fragment) {
    std::optional<Language> language;
    const bool read = ReadLinkQuery(fragment, [&](std::string_view key, std::string_view tag) {
        if (key != "lang") return true;
        if (language) return false;  // twice: which one was meant?
        language = LanguageOfTag(tag);
        // The tag has to be spelled just as TagOf writes it; any other spelling stops the reading,
        // even if LanguageOfTag finds a language for it.
        return language && TagOf(*language) == tag;
    });
    // language can be set although the reading was stopped, by a second "lang" for instance, so
    // read has to decide.
    return read ? language : std::nullopt;
}

// A link's language goes before the stored choice, and that before the preferred languages. A
// stored tag counts only in TagOf's own spelling, as in a link.
Language ChoosePageLanguage(std::string_view fragment, std::string_view stored,
                            std::string_view preferred) {
    if (const auto linked = ReadLanguageLink(fragment)) return *linked;
    if (const auto chosen = LanguageOfTag(stored); chosen && TagOf(*chosen) == stored) {
        return *chosen;
    }
    return PickLanguage(preferred, 32);
}

// Writes the form that ReadFindLink reads, without the "?" in front, which Link adds. The stars
// that mark the kind are written bare, outside the escaping loop.
std::string WriteFindLink(const FindQuestion& question) {
    constexpr char kHex[] = "0123456789ABCDEF";
    const bool starred = question.kind == FindKind::EndsWith || question.kind == FindKind::Contains;
    const bool open = question.kind == FindKind::StartsWith || question.kind == FindKind::Contains;
    std::string link = starred ? "find=*" : "find=";
    for (const char c : ToUtf8(question.text)) {
        // Unsigned, because where char is signed a byte above 127 would give a negative index into
        // kHex. か is the bytes E3 81 8B and becomes "%E3%81%8B".
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            link += c;
        } else {
            link += '%';
            link += kHex[byte >> 4];
            link += kHex[byte & 15];
        }
    }
    if (open) link += '*';
    // Limits of 0 and 0 are left out, and so are those of a Where find, which ReadFindLink would
    // ignore.
    if (question.kind != FindKind::Where && (question.moraeMin != 0 || question.moraeMax != 0)) {
        link +=
            "&morae=" + std::to_string(question.moraeMin) + "-" + std::to_string(question.moraeMax);
    }
    return link;
}

// --- The page ---------------------------------------------------------------

WebApp::WebApp() : commands_(*this), checked_(Role::MaleRadio) {
    // As the window starts: the page box's text from the form, its checked
    // radio, an empty grid.
    pageText_ = kMainForm.Find(Role::PageBox)->text;
    // A radio the form has checked replaces the male one set above; if several were, the last in
    // kFormRadios would count.
    for (const Role radio : kFormRadios) {
        if (kMainForm.Find(radio)->checked) checked_ = radio;
    }
}

// Only takes over the state of the controls; it shows no page and leaves the find alone.
void WebApp::SetControls(std::u16string pageText, Gender gender) {
    pageText_ = std::move(pageText);
    checked_ = RadioOf(gender);
}

Gender WebApp::CheckedGender() const {
    // Male is the fallback for whatever matches neither of these two, so the loop does not test
    // for it.
    for (const Gender gender : {Gender::Female, Gender::None}) {
        if (checked_ == RadioOf(gender)) return gender;
    }
    return Gender::Male;
}

bool WebApp::Run(Command command) {
    // Cleared first, so that error_ afterwards speaks of this run and not an earlier one. finding_
    // is told whether or not the command succeeded.
    error_.clear();
    const bool ran =
        commands_.RunGuarded(command, [this](const std::u16string& text) { error_ = text; });
    finding_.PageShown();
    return ran;
}

// False only when the fragment is empty; a broken link still shows the page of a default PageLink.
bool WebApp::OpenLink(std::string_view fragment) {
    const std::optional<PageLink> link = ReadPageLink(fragment);
    if (!link) return false;
    ShowPageOf(link->page, link->gender);
    // The link is what the page shows: its find, or none.
    job_.reset();
    // ShowPageOf has already run, so the find starts from the link's page. Any job it leaves in
    // job_ waits there for TakeFindJob, since the result here tells only whether there was a link.
    if (const std::optional<FindQuestion> question = ReadFindLink(fragment)) {
        finding_.FindHere(*question);
    } else {
        finding_.Clear();
    }
    return true;
}

std::optional<FindJob> WebApp::Find(const FindQuestion& question, bool forward) {
    error_.clear();
    // finding_ leaves its job in job_ during the call below. Emptying it first keeps an earlier
    // job from being returned as this question's.
    job_.reset();
    finding_.Find(question, forward);
    return job_;
}

bool WebApp::AcceptFind(const FindOutcome& outcome) {
    error_.clear();
    return finding_.Accept(outcome);
}

std::optional<CellAddress> WebApp::OpenFound(std::size_t index) {
    error_.clear();
    // OpenAddress reports the cell to select through select_. It is emptied before the call so no
    // older cell comes back, and taken after it so the cell is handed out once.
    select_.reset();
    finding_.OpenAddress(index);
    return std::exchange(select_, std::nullopt);
}

std::optional<FindJob> WebApp::TakeFindJob() {
    // Hands the job out once: a second call gets nothing until another job is set.
    return std::exchange(job_, std::nullopt);
}

bool WebApp::TakeSearchStopped() {
    // Reading the flag clears it, so one stop is reported once.
    return std::exchange(stopped_, false);
}

FindKeyCommand WebApp::FindKey(const FindKeyPress& press, FindKeyPlace place, FindKind kind) const {
    return CommandOfKey(press, place, kind, finding_.Session().Busy(), finding_.Asked());
}

void WebApp::ShowPageOf(std::int32_t page, Gender gender) {
    error_.clear();
    // The page has to be up before finding_ hears of it, the same order as in Run.
    commands_.ShowPageOf(page, gender);
    finding_.PageShown();
}

void WebApp::SetCell(int column, int row, const NameCell& cell) {
    // at() throws for an index outside the grid, here and in the readers below.
    cells_.at(CellIndex(column, row)) = cell;
}

const std::u16string& WebApp::Cell(int column, int row) const {
    return cells_.at(CellIndex(column, row)).name;
}

std::u16string WebApp::Hint(int column, int row) const {
    // Passes false where Face passes readingsShown_, so the hint does not change when readings are
    // switched on.
    return FaceOf(cells_.at(CellIndex(column, row)), false).hint;
}

CellFace WebApp::Face(int column, int row) const {
    return FaceOf(cells_.at(CellIndex(column, row)), readingsShown_);
}

std::string WebApp::Link() const {
    // Built from the page last shown, not from the controls, which may have changed since. Before
    // the first page there is no link.
    if (!Shown()) return {};
    std::string link = WritePageLink({Shown()->page, Shown()->gender});
    if (const std::optional<FindQuestion>& question = Finding().Question()) {
        link += '?';
        link += WriteFindLink(*question);
    }
    return link;
}

std::u16string WebApp::Announcement() const {
    if (!Shown()) return {};
    return FormatText(Translate(N_(u"ページ %1、%2")),
                      {FormatPage(Shown()->page), GenderCaption(Shown()->gender)});
}

std::u16string WebApp::Copy(const CellRange& range, bool withReading) const {
    // The names come through Cell, so the copy holds what SetCell last stored; whether readings
    // are on is passed along separately.
    return CopyText(
        range, [this](int column, int row) { return Cell(column, row); }, u"\n", withReading,
        readingsShown_);
}

}  // namespace ludrin::web
