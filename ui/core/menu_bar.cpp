// SPDX-License-Identifier: MIT
#include "ui/core/menu_bar.h"

#include <iterator>

namespace ludrin {

namespace {

// The result is a view into the caller's text, so it must not outlive it.
std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && text.back() == u'.') text.remove_suffix(1);
    return text;
}

// The keys no menu item shows, with what they do.
struct OtherKey {
    // Held in the source language; HelpText() translates it each time the help is built.
    std::u16string_view what;
    std::u16string_view key;
};
constexpr OtherKey kOtherKeys[] = {
    {N_(u"名前の表のメニュー"), u"Shift+F10"},
    {N_(u"検索を止める"), u"Esc"},
    {N_(u"項目を移動"), u"Tab"},
};

}  // namespace

MenuState MenuStateOf(const GridState& grid, bool asked, const std::optional<CellRange>& selected) {
    MenuState state{grid};
    state.asked = asked;
    // A range is one cell when its opposite edges coincide. Without a selection the flag is false,
    // and CanRun() then refuses FindAddresses.
    state.oneNameSelected =
        selected && selected->left == selected->right && selected->top == selected->bottom;
    return state;
}

bool CanRun(const MenuItemDesc& item, const MenuState& state) {
    switch (item.kind) {
        case MenuItemKind::Grid:
            return CanRun(item.grid, state.grid);
        case MenuItemKind::Separator:
            return false;
        case MenuItemKind::Languages:
            return true;
        case MenuItemKind::Command:
            break;
    }
    // Only items of kind Command get here; for the other kinds `command` has no say.
    switch (item.command) {
        case MenuCommand::Export:
            return state.grid.haveShortlist;
        case MenuCommand::NextMatch:
        case MenuCommand::PreviousMatch:
            return state.asked;
        case MenuCommand::FindAddresses:
            return state.grid.pageShown && state.oneNameSelected;
        default:
            return true;
    }
}

std::u16string PlainMenuText(std::u16string_view text) {
    // The dots have to go first, or the access key in "(&E)..." would not be at the end, where the
    // next test looks for it.
    text = Trimmed(text);
    // Japanese marks the key after the words, "(&E)"; other languages in
    // them, "&Export".
    if (text.size() >= 4 && text.back() == u')' && text[text.size() - 4] == u'(' &&
        text[text.size() - 3] == u'&') {
        // The mark is exactly four characters, "(&E)", so a longer bracketed ending is kept as
        // part of the words.
        text.remove_suffix(4);
    }
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skipping the mark and copying whatever follows turns "&Export" into "Export" and "&&"
        // into a single "&". A lone "&" at the very end has nothing after it and is kept.
        if (text[i] == u'&' && i + 1 < text.size()) ++i;  // "&&" is one "&"
        out += text[i];
    }
    // Trimmed a second time for dots that stood before the access key: "Open...(&O)" is "Open..."
    // at this point and becomes "Open".
    return std::u16string(Trimmed(out));
}

std::u16string HelpText() {
    std::u16string out;
    for (const MenuDesc& menu : kMenuBar) {
        out += PlainMenuText(menu.title.Shown());
        out += u'\n';
        // Items are listed whether or not they can run now, so the help does not change with the
        // window's state. The language submenu gets one line for its title, not one per language.
        for (const MenuItemDesc& item : menu.items) {
            if (item.kind == MenuItemKind::Separator) continue;
            out += u"    ";
            out += PlainMenuText(item.text.Shown());
            // The tab separates the words from the key; an item without a key gets no trailing
            // tab.
            if (!item.keyText.empty()) {
                out += u"\t";
                out += item.keyText;
            }
            out += u'\n';
        }
    }
    out += Translate(N_(u"その他のキー"));
    out += u'\n';
    for (const OtherKey& key : kOtherKeys) {
        out += u"    ";
        out += Translate(key.what);
        out += u"\t";
        out += key.key;
        out += u'\n';
    }
    // Every line above ends in a newline, so the last one is taken off to leave no blank line at
    // the end.
    if (!out.empty()) out.pop_back();
    return out;
}

std::u16string AboutText(std::u16string_view shortlistPath) {
    std::u16string out =
        FormatText(Translate(N_(u"ルドリン２ バージョン %1")), {u"" LUDRIN_VERSION});
    out += u"\n\n";
    out += Translate(N_(u"同じ性別の同じページは、2.x のどのバージョンでも同じ名前になります。"));
    out += u"\n\n";
    out += Translate(N_(u"MIT ライセンスで配布しています。"));
    out += u"\n\n";
    // An empty path means there is nowhere to keep the shortlist, and the box says so instead of
    // showing an empty location.
    if (shortlistPath.empty()) {
        out += Translate(N_(u"候補リストを保存する場所がありません。"));
    } else {
        out += FormatText(Translate(N_(u"候補リストの保存先: %1")), {shortlistPath});
    }
    return out;
}

std::u16string AboutTitle() {
    return std::u16string(Translate(N_(u"ルドリン２について")));
}

std::u16string HelpTitle() {
    return std::u16string(Translate(N_(u"キーと機能")));
}

std::u16string_view LanguageName(Language language) {
    // Each catalogue names its own language.
    return Translate(N_(u"日本語"), language);
}

std::u16string_view LanguageChosenText() {
    return Translate(N_(u"言語は次に起動したときから変わります。"));
}

}  // namespace ludrin
