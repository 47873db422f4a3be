// SPDX-License-Identifier: MIT
// The choice of language and the texts read in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "shortlist/shortlist_messages.h"
#include "tests/support/test_language.h"
#include "texts/language.h"
#include "ui/core/form_description.h"
#include "ui/core/shortlist_commands.h"

namespace ludrin {
namespace {

using test::ScopedLanguage;

// Order decides, not any liking for Japanese: {"en-GB", "ja"} gives English because its first tag
// already has a catalogue. A tag counts by its language part, whatever its case or separator, so
// ja_JP.UTF-8 and JA match while jav, which shares the first two letters, does not. An empty list
// falls through to English.
TEST(Language, TheFirstPreferredLanguageWithACatalogueWinsElseEnglish) {
    const struct {
        std::vector<std::string> preferred;
        Language chosen;
    } cases[] = {
        {{"ja-JP", "en-US"}, Language::Japanese},
        {{"en-GB", "ja"}, Language::English},
        {{"qaa-XX", "ja-JP"}, Language::Japanese},  // no catalogue (a local-use tag): Japanese next
        {{"qaa-XX", "qab"}, Language::English},
        {{"ja_JP.UTF-8"}, Language::Japanese},
        {{"JA"}, Language::Japanese},
        {{"jav"}, Language::English},  // Javanese is not Japanese
        {{"C"}, Language::English},
        {{}, Language::English},
    };
    for (const auto& c : cases) {
        // The list is printed because each case fails at this same line, which alone would not
        // tell them apart.
        EXPECT_EQ(PickLanguage(c.preferred), c.chosen) << ::testing::PrintToString(c.preferred);
    }
}

// LC_ALL beats LC_MESSAGES, which beats LANG. The LANGUAGE list goes in front of the locale they
// give, and its empty items are dropped: "en::ja" before de_DE.UTF-8 gives three entries. A C or
// POSIX locale gives no languages, even with ja in another variable.
TEST(Language, TheEnvironmentIsReadAsGettextReadsIt) {
    using Env = std::map<std::string, std::string>;
    const struct {
        Env env;
        std::vector<std::string> languages;
    } cases[] = {
        {{{"LANG", "ja_JP.UTF-8"}}, {"ja_JP.UTF-8"}},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, {"en_US.UTF-8"}},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, {"ja_JP.UTF-8"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en::ja"}}, {"en", "ja", "de_DE.UTF-8"}},
        // LANGUAGE counts only where messages are translated at all.
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "ja"}}, {}},
        {{{"LC_ALL", "POSIX"}, {"LANG", "ja_JP.UTF-8"}}, {}},
        {{{"LANGUAGE", "ja"}}, {}},
        {{{"LANG", ""}, {"LC_ALL", ""}}, {}},
    };
    for (const auto& c : cases) {
        // The lookup answers as getenv does, with null for an unset name, so the cases do not
        // depend on the environment the test runs in.
        const auto languages = EnvironmentLanguages([&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            // The pointer leads into the string held by c.env, which outlives the call and is not
            // changed during it.
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(languages, c.languages) << ::testing::PrintToString(c.env);
    }
}

TEST(Language, DashDashLangChoosesOverThePreferredLanguages) {
    const std::vector<std::string> japanese = {"ja-JP"};
    // Arguments are arrays because argv holds char*, to which a string literal does not convert.
    char program[] = "ludrin2", option[] = "--lang", en[] = "en", joined[] = "--lang=en-GB",
         ja[] = "ja", other[] = "--langx";
    char* spaced[] = {program, option, en};
    char* equals[] = {program, joined};
    char* none[] = {program, other, ja};
    // An option with no value after it is passed over, and the preferred languages decide.
    char* last[] = {program, option};
    EXPECT_EQ(ChooseLanguage(spaced, japanese), Language::English);
    EXPECT_EQ(ChooseLanguage(equals, japanese), Language::English);
    EXPECT_EQ(ChooseLanguage(none, japanese), Language::Japanese);
    EXPECT_EQ(ChooseLanguage(last, japanese), Language::Japanese);
    char* toJapanese[] = {program, option, ja};
    // The opposite direction: with English preferred, only the option can give Japanese.
    EXPECT_EQ(ChooseLanguage(toJapanese, std::vector<std::string>{"en"}), Language::Japanese);
    EXPECT_EQ(TagOf(Language::English), "en");
    EXPECT_EQ(LanguageOfTag(TagOf(Language::Japanese)), Language::Japanese);
}

TEST(Texts, AreJapaneseUntilAnotherLanguageIsChosen) {
    // The pointer is taken once, before the language changes. The later checks go through it
    // again, so they show that a text is looked up when it is read, not when the form is built.
    const ControlDesc* page = kMainForm.Find(Role::PageLabel);
    EXPECT_EQ(std::u16string_view(page->text), u"ページ");
    {
        // The choice lasts until the closing brace; the check after the block shows that Japanese
        // is back.
        ScopedLanguage english(Language::English);
        EXPECT_EQ(std::u16string_view(page->text), u"Page");
        // Japanese() gives the text as written, even while English is chosen.
        EXPECT_EQ(page->text.Japanese(), u"ページ");
        EXPECT_EQ(std::u16string_view(kMainForm.caption), u"Ludrin 2");
        // A text no catalogue has stays as it is written.
        EXPECT_EQ(Translate(u"未知の文"), u"未知の文");
    }
    EXPECT_EQ(std::u16string_view(page->text), u"ページ");
}

TEST(Texts, PlaceholdersTakeTheirArgumentsInTheTranslationsOrder) {
    // A placeholder is found by its number, so a translation may reorder or repeat it: with a and
    // b, "%2 then %1, %1" becomes "b then a, a".
    EXPECT_EQ(FormatText(u"%2 then %1, %1", {u"a", u"b"}), u"b then a, a");
    // Neither the bare % nor the %3 without an argument is dropped or blanked.
    EXPECT_EQ(FormatText(u"100% (%3)", {u"a"}), u"100% (%3)");  // no third argument
    EXPECT_EQ(FormatText(std::string_view("%1%"), {"50"}), "50%");
}

TEST(Texts, NumbersTakeTheirLanguagesForm) {
    // The marks' count, in both languages: "1 match", "2 matches".
    EXPECT_EQ(FormatText(NTranslate(u"%1 件一致", 1), {u"1"}), u"1 件一致");
    // From here to the end of the test the same Japanese key gives English. NTranslate picks the
    // form by the number but leaves %1 in place, so FormatText must still be given the digits.
    ScopedLanguage english(Language::English);
    EXPECT_EQ(FormatText(NTranslate(u"%1 件一致", 1), {u"1"}), u"1 match");
    EXPECT_EQ(FormatText(NTranslate(u"%1 件一致", 2), {u"2"}), u"2 matches");
    // Zero takes the plural in English.
    EXPECT_EQ(FormatText(NTranslate(u"%1 件一致", 0), {u"0"}), u"0 matches");
}

TEST(Texts, TheShortlistsMessagesReadAsSentencesInEnglish) {
    ScopedLanguage english(Language::English);
    // The sentence names the place the file was moved to, not the path it was read from, and puts
    // the count of entries read into its last part.
    EXPECT_EQ(UnreadableFileMessage(ShortlistProblem::BrokenJson, "/home/u/kept.json",
                                    "/home/u/kept.json.broken", 3),
              "The shortlist file was damaged, so not all of it could be read. The original "
              "file was moved to \u201C/home/u/kept.json.broken\u201D. Continuing with the 3 "
              "names that could be read.");
    // With no problem given, the message is the count alone, here in its singular form.
    EXPECT_EQ(ImportMessage(std::nullopt, 1), "Imported 1 name.");
    EXPECT_EQ(UnsavedFileMessage(ShortlistProblem::DiskFull, "/k.json"),
              "The shortlist could not be saved to \u201C/k.json\u201D (the disk is full). Your "
              "changes are kept in the program and will be saved again with your next change.");
    // The system's reason follows on a line of its own, just as it was passed.
    EXPECT_EQ(ExportFailureText(u"/x.csv", u"No space left on device"),
              u"Could not export to \u201C/x.csv\u201D.\nNo space left on device");
}

TEST(Layout, TheFormStaysAsDrawnWhereItsTextsFit) {
    // The measured width equals the drawn one, the tightest case that still fits, so no control
    // may move or change size.
    const auto asDrawn = LayOut(kMainForm, [](const ControlDesc& c) { return c.width; });
    for (std::size_t i = 0; i < kMainForm.controls.size(); ++i) {
        const ControlDesc& c = kMainForm.controls[i];
        // Boxes come back in the order of the form's controls, so one index serves both.
        EXPECT_EQ(asDrawn[i], (ControlBox{c.left, c.top, c.width, c.height})) << c.name;
    }
}

TEST(Layout, RadiosTooNarrowForTheirWordsAreLaidOutAgainInTheirRow) {
    const ControlDesc& male = *kMainForm.Find(Role::MaleRadio);
    const ControlDesc& female = *kMainForm.Find(Role::FemaleRadio);
    const ControlDesc& none = *kMainForm.Find(Role::NoGenderRadio);
    // The smaller of the two drawn gaps is used for the whole row when it is laid out again.
    const int gap =
        std::min(female.left - (male.left + male.width), none.left - (female.left + female.width));
    // Only the female radio's words are too wide for it.
    const auto boxes = LayOut(kMainForm, [&](const ControlDesc& c) {
        // One radio that is 13 too wide is enough to lay out the row again. The other two then
        // take their measured width, 10 less than drawn, and do not keep the drawn one.
        return c.role == Role::FemaleRadio ? c.width + 13 : c.width - 10;
    });
    auto box = [&](Role role) {
        // Find points into the controls array, so subtracting its start gives the index of the
        // control's box. The role must be on the form.
        return boxes[static_cast<std::size_t>(kMainForm.Find(role) - kMainForm.controls.data())];
    };
    EXPECT_EQ(box(Role::MaleRadio),
              (ControlBox{male.left, male.top, male.width - 10, male.height}));
    // Each left edge builds on the box before it: the female radio starts 10 further left than the
    // narrowed male one would suggest from its drawn width, plus the common gap.
    const int femaleLeft = male.left + male.width - 10 + gap;
    EXPECT_EQ(box(Role::FemaleRadio),
              (ControlBox{femaleLeft, female.top, female.width + 13, female.height}));
    EXPECT_EQ(box(Role::NoGenderRadio), (ControlBox{femaleLeft + female.width + 13 + gap, none.top,
                                                    none.width - 10, none.height}));
    // Everything else stays where the form puts it.
    const ControlDesc& group = *kMainForm.Find(Role::GenderGroup);
    // The group was measured 10 too narrow as well, yet keeps its drawn width: shrinking applies
    // to the row of radios.
    EXPECT_EQ(box(Role::GenderGroup),
              (ControlBox{group.left, group.top, group.width, group.height}));
}

}  // namespace
}  // namespace ludrin
