// SPDX-License-Identifier: MIT
#include "ui/web/web_app.h"

#include <utility>

#include "engine/cell_address.h"
#include "engine/page_text.h"
#include "engine/utf8.h"
#include "ui/core/grid_actions.h"
#include "ui/core/shortlist_presenter.h"

namespace ludrin::web {

namespace {

// Longer fragments are not read at all: no link this page writes comes near.
constexpr std::size_t kLongestFragment = 64;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX decoded; nothing when an escape is broken.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::size_t CellIndex(int column, int row) {
    return CellAddress{0, column, row}.Index();
}

}  // namespace

std::optional<PageLink> ReadPageLink(std::string_view fragment) {
    if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
    if (fragment.empty()) return std::nullopt;
    PageLink link;
    if (fragment.size() > kLongestFragment) return link;
    const std::optional<std::string> text = Unescape(fragment);
    if (!text) return link;
    const std::size_t slash = text->find('/');
    if (slash == std::string::npos) return link;
    const std::optional<Gender> gender = ParseGender(std::string_view(*text).substr(0, slash));
    if (!gender) return link;
    link.gender = *gender;
    link.page = TryParsePage(std::string_view(*text).substr(slash + 1)).value_or(0);
    return link;
}

std::string WritePageLink(const PageLink& link) {
    std::string text(GenderName(link.gender));
    text += '/';
    text += FormatPageUtf8(link.page);
    return text;
}

// --- The page ---------------------------------------------------------------

WebApp::WebApp() : commands_(*this), checked_(Role::MaleRadio) {
    // As the window starts: the page box's text from the form, its checked
    // radio, an empty grid.
    pageText_ = kMainForm.Find(Role::PageBox)->text;
    for (const Role radio : kFormRadios) {
        if (kMainForm.Find(radio)->checked) checked_ = radio;
    }
}

void WebApp::SetControls(std::u16string pageText, Gender gender) {
    pageText_ = std::move(pageText);
    checked_ = RadioOf(gender);
}

Gender WebApp::CheckedGender() const {
    for (const Gender gender : {Gender::Female, Gender::None}) {
        if (checked_ == RadioOf(gender)) return gender;
    }
    return Gender::Male;
}

bool WebApp::Run(Command command) {
    error_.clear();
    return commands_.RunGuarded(command, [this](const std::u16string& text) { error_ = text; });
}

bool WebApp::OpenLink(std::string_view fragment) {
    const std::optional<PageLink> link = ReadPageLink(fragment);
    if (!link) return false;
    ShowPageOf(link->page, link->gender);
    return true;
}

void WebApp::ShowPageOf(std::int32_t page, Gender gender) {
    error_.clear();
    commands_.ShowPageOf(page, gender);
}

void WebApp::SetCell(int column, int row, std::u16string_view text) {
    cells_.at(CellIndex(column, row)) = text;
}

void WebApp::SetCellHint(int column, int row, std::u16string_view hint) {
    hints_.at(CellIndex(column, row)) = hint;
}

const std::u16string& WebApp::Cell(int column, int row) const {
    return cells_.at(CellIndex(column, row));
}

const std::u16string& WebApp::Hint(int column, int row) const {
    return hints_.at(CellIndex(column, row));
}

std::string WebApp::Link() const {
    if (!Shown()) return {};
    return WritePageLink({Shown()->page, Shown()->gender});
}

std::u16string WebApp::Announcement() const {
    if (!Shown()) return {};
    std::u16string text = u"ページ ";
    text += FormatPage(Shown()->page);
    text += u"、";
    text += GenderCaption(Shown()->gender);
    return text;
}

std::u16string WebApp::Copy(const CellRange& range, bool withReading) const {
    return CopyText(
        range, [this](int column, int row) { return Cell(column, row); }, u"\n", withReading);
}

}  // namespace ludrin::web
