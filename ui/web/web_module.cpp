// SPDX-License-Identifier: MIT
// The web page's engine, the page's side: the page commands, the form's
// texts, links, copying, the shortlist and the find panel, behind a narrow C
// API. The find's search runs in the page's worker, on a module of its own
// (worker_module.cpp). Texts cross as UTF-8; replies are JSON texts that
// stay valid until the next call, written by the engine's JSON writer.
// Plain functions keep the loader and the module small.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/cell_address.h"
#include "engine/json_writer.h"
#include "engine/utf8.h"
#include "ui/core/find_commands.h"
#include "ui/core/find_session.h"
#include "ui/core/form_description.h"
#include "ui/core/grid_actions.h"
#include "ui/core/key_rules.h"
#include "ui/core/name_view.h"
#include "ui/core/shortlist_commands.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/web/find_answer.h"
#include "ui/web/module_args.h"
#include "ui/web/web_app.h"

namespace ludrin::web {
namespace {

// Replies: one JSON text at a time, kept until the next call.
std::string& ReplyText() {
    static std::string text;
    return text;
}
JsonWriter NewReply() {
    ReplyText().clear();
    return JsonWriter(ReplyText());
}
const char* Done() {
    return ReplyText().c_str();
}

void Field(JsonWriter& reply, std::string_view key, std::u16string_view value) {
    reply.Key(key).String(value);
}
void Field(JsonWriter& reply, std::string_view key, std::string_view value) {
    reply.Key(key).String(value);
}

std::optional<std::string> Stored(const char* stored) {
    if (stored == nullptr) return std::nullopt;
    return std::string(stored);
}

KeptTime TimeOf(double unixMs) {
    return KeptTime{std::chrono::milliseconds{static_cast<long long>(unixMs)}};
}

// The page, its controls and its shortlist: one per page.
WebApp& App() {
    static WebApp app;
    return app;
}
BrowserShortlist& List() {
    static BrowserShortlist list;
    return list;
}
// Whether the view's choice may be stored over what local storage holds,
// and the value to store after the user's choice.
bool& ReadingsWritable() {
    static bool writable = true;
    return writable;
}
std::optional<std::u16string_view>& ReadingsToStore() {
    static std::optional<std::u16string_view> store;
    return store;
}

// The find panel's state for the page shown: its line, the marked cells,
// the 完全一致 count and list, the question (for a link's panel), whether the
// worker's search is now stale, and a job for the worker when one is to run.
void FindState(JsonWriter& r) {
    WebApp& app = App();
    const FindSession& finding = app.Finding();
    r.Key("find").BeginObject();
    Field(r, "line", finding.Line(app.Shown()));
    r.Key("busy").Bool(finding.Busy());
    r.Key("marks").BeginArray();
    for (const bool marked : app.Marks()) r.Bool(marked);
    // What a screen reader hears of each cell, as the windows say it.
    r.EndArray().Key("spoken").BeginArray();
    const FindMarks& marks = app.Marks();
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) {
            const std::size_t i = static_cast<std::size_t>(row * kPageColumns + column);
            r.String(SpokenName(app.Face(column, row).text, i < marks.size() && marks[i]));
        }
    }
    r.EndArray().Key("count");
    if (finding.Count()) {
        r.Integer(static_cast<long long>(*finding.Count()));
    } else {
        r.Null();
    }
    r.Key("addresses").BeginArray();
    for (const CellAddress& a : finding.Addresses()) r.String(FindSession::AddressText(a));
    r.EndArray().Key("question");
    if (const std::optional<FindQuestion>& q = finding.Question()) {
        r.BeginObject();
        Field(r, "text", q->text);
        Field(r, "kind", DescOf(q->kind).name);
        r.Key("moraeMin").Integer(q->moraeMin).Key("moraeMax").Integer(q->moraeMax);
        r.EndObject();
    } else {
        r.Null();
    }
    r.Key("stop").Bool(app.TakeSearchStopped());
    r.Key("job");
    if (const std::optional<FindJob> job = app.TakeFindJob()) {
        r.BeginObject();
        r.Key("generation").Integer(static_cast<long long>(job->generation));
        Field(r, "type", job->type == FindJob::Type::Where ? "where" : "page");
        r.Key("gender").Integer(static_cast<int>(job->gender));
        Field(r, "text", job->question.text);
        Field(r, "kind", DescOf(job->question.kind).name);
        r.Key("moraeMin").Integer(job->question.moraeMin);
        r.Key("moraeMax").Integer(job->question.moraeMax);
        r.Key("from").Integer(job->from).Key("forward").Bool(job->forward);
        r.EndObject();
    } else {
        r.Null();
    }
    r.EndObject();
}

// The find's state and the link alone, when the page has not changed.
const char* FindReply() {
    JsonWriter r = NewReply();
    r.BeginObject();
    Field(r, "link", App().Link());
    FindState(r);
    r.EndObject();
    return Done();
}

const char* View(const std::optional<CellAddress>& select = std::nullopt) {
    WebApp& app = App();
    JsonWriter r = NewReply();
    r.BeginObject();
    Field(r, "pageText", app.BoxText());
    r.Key("gender").Integer(static_cast<int>(app.CheckedGender()));
    // The cells as the grid's view shows them: names or readings.
    std::array<CellFace, kNamesPerPage> faces;
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) {
            faces[static_cast<std::size_t>(row * kPageColumns + column)] = app.Face(column, row);
        }
    }
    r.Key("cells").BeginArray();
    for (const CellFace& face : faces) r.String(face.text);
    r.EndArray().Key("hints").BeginArray();
    for (const CellFace& face : faces) r.String(face.hint);
    r.EndArray();
    r.Key("readingsShown").Bool(app.ReadingsShown());
    // What local storage is to keep of the view, once, after the user chose.
    if (std::optional<std::u16string_view> store = std::exchange(ReadingsToStore(), std::nullopt)) {
        Field(r, "storeReadings", *store);
    }
    Field(r, "link", app.Link());
    Field(r, "announcement", app.Announcement());
    Field(r, "error", app.ErrorText());
    FindState(r);
    if (select) r.Key("select").Integer(static_cast<int>(select->Index()));
    r.EndObject();
    return Done();
}

// What storage must do, and the list to show after it.
const char* Step(const StorageStep& step) {
    JsonWriter r = NewReply();
    r.BeginObject();
    Field(r, "moveAsideTo", step.moveAsideTo);
    r.Key("write");
    if (step.write) {
        r.String(*step.write);
    } else {
        r.Null();
    }
    Field(r, "message", step.message);
    r.Key("rows").BeginArray();
    for (const ShortlistEntry& e : List().List().Entries()) {
        r.BeginObject();
        Field(r, "name", e.name);
        Field(r, "reading", e.romaji);
        Field(r, "gender", GenderCaption(e.gender));
        Field(r, "address", FormatCellAddress(e.address));
        Field(r, "note", e.note);
        r.Key("used").Bool(e.used);
        r.EndObject();
    }
    r.EndArray().EndObject();
    return Done();
}

const ShortlistEntry* EntryAt(int row) {
    const auto& entries = List().List().Entries();
    if (row < 0 || static_cast<std::size_t>(row) >= entries.size()) return nullptr;
    return &entries[static_cast<std::size_t>(row)];
}

// After a find's command: the whole page when it shows another page, else
// the find's state alone.
template <typename Command>
const char* AfterFind(Command command) {
    const std::optional<ShownPage> before = App().Shown();
    command();
    const std::optional<ShownPage> after = App().Shown();
    const bool moved =
        after && (!before || before->page != after->page || before->gender != after->gender);
    return moved ? View() : FindReply();
}

// What a key does, in the replies.
constexpr std::pair<FindKeyCommand, const char*> kFindKeyCommands[] = {
    {FindKeyCommand::None, "none"},   {FindKeyCommand::Open, "open"},
    {FindKeyCommand::Next, "next"},   {FindKeyCommand::Previous, "previous"},
    {FindKeyCommand::Stop, "stop"},   {FindKeyCommand::Close, "close"},
    {FindKeyCommand::Press, "press"}, {FindKeyCommand::OpenAddress, "openAddress"},
};

// A key by the browser's name of it, with its modifiers and what has the
// focus ("button", "list" or anything else).
FindKeyPress BrowserKey(std::string_view name, int control, int shift, int alt,
                        std::string_view focus) {
    using Key = FindKeyPress::Key;
    FindKeyPress press;
    press.control = control != 0;
    press.shift = shift != 0;
    press.alt = alt != 0;
    press.focus = focus == "button" ? KeyFocus::Button
                  : focus == "list" ? KeyFocus::List
                                    : KeyFocus::Other;
    if (name == "Enter") {
        press.key = Key::Enter;
    } else if (name == "F3") {
        press.key = Key::F3;
    } else if (name == "Escape") {
        press.key = Key::Escape;
    } else if (name == "ContextMenu") {
        press.key = Key::Menu;
    } else if (name == "F10") {
        press.key = Key::F10;
    } else if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        press.key = Key::Letter;
        press.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return press;
}

}  // namespace
}  // namespace ludrin::web

using namespace ludrin;
using namespace ludrin::web;

extern "C" {

// Chooses the language the page speaks (ChoosePageLanguage), before the
// form's texts are asked for; replies with its tag and every language the
// page offers, each named in itself.
EMSCRIPTEN_KEEPALIVE const char* ludrin_language(const char* fragment, const char* stored,
                                                 const char* preferred) {
    SetLanguage(ChoosePageLanguage(fragment, stored, preferred));
    JsonWriter r = NewReply();
    r.BeginObject();
    Field(r, "lang", TagOf(CurrentLanguage()));
    r.Key("linked").Bool(ReadLanguageLink(fragment).has_value());
    // The manifest of the home screen's name: Japanese is the site's own,
    // every other language's is manifest.TAG.webmanifest.
    std::string manifest = "manifest.";
    if (CurrentLanguage() != Language::Japanese) manifest.append(TagOf(CurrentLanguage())) += '.';
    Field(r, "manifest", manifest += "webmanifest");
    r.Key("languages").BeginArray();
    for (std::size_t i = 0; i < kLanguageTags.size(); ++i) {
        r.BeginObject();
        Field(r, "tag", kLanguageTags[i]);
        // Translators: the name of your language, in your language.
        Field(r, "name", Translate(N_(u"日本語"), static_cast<Language>(i)));
        r.EndObject();
    }
    r.EndArray().EndObject();
    return Done();
}

// The language a link asks for, if any: {"lang": "en"} or {"lang": ""}.
EMSCRIPTEN_KEEPALIVE const char* ludrin_language_of_link(const char* fragment) {
    const auto language = ReadLanguageLink(fragment);
    JsonWriter r = NewReply();
    r.BeginObject();
    Field(r, "lang", language ? TagOf(*language) : std::string_view());
    r.EndObject();
    return Done();
}

// The form as data: the page's script puts these texts on its controls,
// builds its grid and menu, and finds its radios by the names given here.
EMSCRIPTEN_KEEPALIVE const char* ludrin_form() {
    JsonWriter r = NewReply();
    r.BeginObject();
    Field(r, "caption", kMainForm.caption);
    r.Key("controls").BeginArray();
    for (const ControlDesc& c : kMainForm.controls) {
        r.BeginObject();
        Field(r, "role", NameOf(c.role));
        Field(r, "text", c.text);
        Field(r, "hint", c.hint);
        r.Key("checked").Bool(c.checked);
        Field(r, "command", NameOf(c.onClick));
        r.EndObject();
    }
    r.EndArray();
    r.Key("grid").BeginObject();
    r.Key("columns").Integer(kMainForm.grid.columns);
    r.Key("rows").Integer(kMainForm.grid.rows);
    r.EndObject();
    // A gender's number in the replies is its radio's place here.
    r.Key("genderRadios").BeginArray();
    for (const Role radio : kFormRadios) r.String(NameOf(radio));
    r.EndArray();
    // The windows' tab order, for the page's tests.
    r.Key("tabChain").BeginArray();
    for (const ControlDesc* c : TabChain(kMainForm)) r.String(NameOf(c->role));
    r.EndArray();
    // Where local storage keeps the grid's view.
    std::string readingsKey = "ludrin2.";
    r.Key("readingsKey").String(readingsKey += kReadingsShownKey);
    r.Key("gridActions").BeginArray();
    for (const GridActionDesc& a : kGridActions) {
        r.BeginObject();
        Field(r, "action", NameOf(a.action));
        Field(r, "text", a.text);
        Field(r, "key", std::string_view(&a.key.letter, 1));
        r.Key("shift").Bool(a.key.shift);
        Field(r, "keyText", a.keyText);
        r.Key("checkable").Bool(a.checkable);
        r.EndObject();
    }
    r.EndArray().Key("find").BeginObject();
    // A table read in one loop: smaller code than a call for each text.
    static constexpr struct {
        std::string_view key;
        const Text* text;
    } kFindTexts[] = {
        {"title", &find_text::kTitle},           {"textLabel", &find_text::kTextLabel},
        {"textHint", &find_text::kTextHint},     {"kindLabel", &find_text::kKindLabel},
        {"moraeLabel", &find_text::kMoraeLabel}, {"moraeAny", &find_text::kMoraeAny},
        {"previous", &find_text::kPrevious},     {"next", &find_text::kNext},
        {"where", &find_text::kWhere},           {"clear", &find_text::kClear},
        {"close", &find_text::kClose},           {"addressesLabel", &find_text::kAddressesLabel},
    };
    for (std::size_t i = 0; i < std::size(kFindTexts); ++i) {
        // The one text that is the same in every language, in its place.
        if (kFindTexts[i].key == "moraeAny") Field(r, "moraeTo", find_text::kMoraeTo);
        Field(r, kFindTexts[i].key, kFindTexts[i].text->Shown());
    }
    r.Key("moraeLimit").Integer(kFindMoraeLimit);
    r.Key("kinds").BeginArray();
    for (const FindKindDesc& k : kFindKinds) {
        r.BeginObject();
        Field(r, "name", k.name);
        Field(r, "text", k.text);
        // The controls the kind allows, by the windows' rule.
        r.Key("enabled").BeginObject();
        for (const FindControlDesc& c : kFindControls)
            r.Key(c.name).Bool(IsEnabled(c.control, k.kind));
        r.EndObject();
        r.EndObject();
    }
    r.EndArray().EndObject();
    r.Key("shortlist").BeginObject();
    Field(r, "title", kShortlistTitle);
    r.Key("columns").BeginArray();
    for (const ShortlistColumnDesc& c : kShortlistColumns) r.String(c.title);
    r.EndArray().Key("actions").BeginArray();
    for (const ShortlistActionDesc& a : kShortlistActions) {
        r.BeginObject();
        Field(r, "action", a.name);
        Field(r, "text", a.text);
        r.EndObject();
    }
    r.EndArray().Key("formats").BeginArray();
    for (const ExportChoice& choice : kExportChoices) {
        r.BeginObject();
        Field(r, "title", choice.title);
        Field(r, "suffix", choice.suffix);
        // The name every window's export offers: 候補リスト.tsv.
        Field(r, "file", ExportFileName(choice));
        r.EndObject();
    }
    r.EndArray().EndObject();
    // The page's own texts, beside the form's.
    r.Key("page").BeginObject();
    // Not constexpr: 閉じる is the find panel's text, from its description.
    static const struct {
        std::string_view key;
        Text text;
    } kPageTexts[] = {
        {"language", N_(u"言語")},
        {"close", find_text::kClose},
        {"format", N_(u"形式")},
        {"import", N_(u"インポート...")},
        {"newVersion", N_(u"新しい版があります。再読み込みすると使えます。")},
        {"menu", kGridMenuName},
        {"help", N_(u"ヘルプ")},
        // Translators: the page's summary under its title in a search engine's results
        {"description", N_(u"架空の日本人の名前をカタカナで。性別とページ番号ごとに 32 "
                           u"の名前、いつ開いても同じです。")},
    };
    for (const auto& field : kPageTexts) Field(r, field.key, field.text.Shown());
    r.EndObject().EndObject();
    return Done();
}

// Runs a command on the page box and gender as the user left them, at a
// local time of day; replies with what the page shows.
EMSCRIPTEN_KEEPALIVE const char* ludrin_run(const char* command, const char* pageText, int gender,
                                            int hour, int minute, int second, int millisecond) {
    if (const std::optional<Command> known = CommandFromName(command)) {
        App().SetControls(FromUtf8(pageText), GenderOf(gender));
        App().SetTime({hour, minute, second, millisecond});
        App().Run(*known);
    }
    return View();
}

EMSCRIPTEN_KEEPALIVE const char* ludrin_open_link(const char* fragment) {
    App().OpenLink(fragment);
    return View();
}

EMSCRIPTEN_KEEPALIVE const char* ludrin_view() {
    return View();
}

// The grid's view as local storage keeps it (null when it holds nothing),
// read by the windows' rule, before the first page: 1 for readings shown.
EMSCRIPTEN_KEEPALIVE int ludrin_start_readings(const char* stored) {
    const std::u16string text = stored != nullptr ? FromUtf8(stored) : std::u16string();
    const ReadingsChoice choice = ReadStoredReadingsShown(
        stored != nullptr ? std::optional<std::u16string_view>(text) : std::nullopt,
        CurrentLanguage() == Language::Japanese);
    ReadingsWritable() = choice.writable;
    App().SetReadingsShown(choice.shown);
    return choice.shown ? 1 : 0;
}

// The user's choice of view: the grid in it, and the value to store
// ("storeReadings") unless storage holds something that does not read.
EMSCRIPTEN_KEEPALIVE const char* ludrin_show_readings(int shown) {
    App().SetReadingsShown(shown != 0);
    if (ReadingsWritable()) ReadingsToStore() = StoredReadingsShown(shown != 0);
    return View();
}

// Whether a grid action can run now; the shortlist is always there.
EMSCRIPTEN_KEEPALIVE int ludrin_can_run(const char* action) {
    const std::optional<GridAction> known = GridActionFromName(action);
    return known && CanRun(*known, GridState{true, App().Shown().has_value()}) ? 1 : 0;
}

// The text a copy of cells gives (not JSON).
EMSCRIPTEN_KEEPALIVE const char* ludrin_copy(int left, int top, int right, int bottom,
                                             int withReading) {
    static std::string text;
    text = ToUtf8(App().Copy({left, top, right, bottom}, withReading != 0));
    return text.c_str();
}

// Whether a shortlist button can be used with `selected` rows selected, by
// the windows' rule.
EMSCRIPTEN_KEEPALIVE int ludrin_shortlist_can_run(const char* action, int selected) {
    for (const ShortlistActionDesc& a : kShortlistActions) {
        if (a.name != action) continue;
        const ShortlistState state{List().List().size(),
                                   static_cast<std::size_t>(std::max(selected, 0))};
        return CanRun(a.action, state) ? 1 : 0;
    }
    return 0;
}

// The shortlist: each change is given what storage holds now (null when
// nothing) and the time, and replies with a storage step.
EMSCRIPTEN_KEEPALIVE const char* ludrin_shortlist_sync(const char* stored, double now) {
    return Step(List().Sync(Stored(stored), TimeOf(now)));
}

EMSCRIPTEN_KEEPALIVE const char* ludrin_shortlist_keep(int left, int top, int right, int bottom,
                                                       const char* stored, double now) {
    if (!App().Shown()) return Step({});
    return Step(
        List().Keep(*App().Shown(), {left, top, right, bottom}, Stored(stored), TimeOf(now)));
}

EMSCRIPTEN_KEEPALIVE const char* ludrin_shortlist_remove(int row, const char* stored, double now) {
    const ShortlistEntry* entry = EntryAt(row);
    if (entry == nullptr) return Step({});
    return Step(List().Apply(RemoveChange{entry->Key()}, Stored(stored), TimeOf(now)));
}

EMSCRIPTEN_KEEPALIVE const char* ludrin_shortlist_set_note(int row, const char* note,
                                                           const char* stored, double now) {
    const ShortlistEntry* entry = EntryAt(row);
    if (entry == nullptr) return Step({});
    return Step(List().Apply(NoteChange{entry->Key(), note}, Stored(stored), TimeOf(now)));
}

EMSCRIPTEN_KEEPALIVE const char* ludrin_shortlist_set_used(int row, int used, const char* stored,
                                                           double now) {
    const ShortlistEntry* entry = EntryAt(row);
    if (entry == nullptr) return Step({});
    return Step(List().Apply(UsedChange{entry->Key(), used != 0}, Stored(stored), TimeOf(now)));
}

EMSCRIPTEN_KEEPALIVE const char* ludrin_shortlist_import(const char* fileText, const char* stored,
                                                         double now) {
    return Step(List().Import(fileText, Stored(stored), TimeOf(now)));
}

// Whether storing the step's text went through; replies with the message
// to show (not JSON), empty for none.
EMSCRIPTEN_KEEPALIVE const char* ludrin_shortlist_written(int ok) {
    static std::string message;
    message = ToUtf8(List().Written(ok != 0));
    return message.c_str();
}

// Opens a kept name's page; replies with what the page shows.
EMSCRIPTEN_KEEPALIVE const char* ludrin_shortlist_open(int row) {
    if (const ShortlistEntry* entry = EntryAt(row)) {
        App().ShowPageOf(entry->address.page, entry->gender);
    }
    return View();
}

// The whole list in one of the export choices (not JSON).
EMSCRIPTEN_KEEPALIVE const char* ludrin_shortlist_export(int choice, int withReading) {
    static std::string text;
    text.clear();
    if (choice >= 0 && choice < static_cast<int>(std::size(kExportChoices))) {
        text = List().Export(kExportChoices[choice].format, withReading != 0);
    }
    return text.c_str();
}

// --- The find panel, on the page's thread ---

// Asks the panel's question of the page shown (the page box's page, shown
// first, when none is); the reply's job, if any, is for the worker. Any
// search running before is now stale.
EMSCRIPTEN_KEEPALIVE const char* ludrin_find_ask(const char* text, const char* kind, int moraeMin,
                                                 int moraeMax, int forward) {
    return AfterFind([&] { App().Find(QuestionOf(text, kind, moraeMin, moraeMax), forward != 0); });
}

EMSCRIPTEN_KEEPALIVE const char* ludrin_find_progress(double generation, double searched) {
    App().FindProgress(static_cast<std::uint64_t>(generation),
                       static_cast<std::uint64_t>(searched));
    return FindReply();
}

// The worker's answer as its module wrote it (ludrin_search): the page
// found, with a solved pattern's total, or a name's count and nearest
// addresses. A stale answer changes nothing.
EMSCRIPTEN_KEEPALIVE const char* ludrin_find_accept(const char* answer) {
    const std::optional<FindOutcome> outcome = ReadFindAnswer(answer);
    if (!outcome) return FindReply();
    return AfterFind([&] { App().AcceptFind(*outcome); });
}

// What a key does where it was pressed ("panel" or the page), with `kind`
// checked in the panel and FOCUS on a "button", the "list" or elsewhere:
// "open", "next", "previous", "stop", "close", "press" (the button's own),
// "openAddress" or "none" (not JSON). KEY is the browser's name of the key.
EMSCRIPTEN_KEEPALIVE const char* ludrin_find_key(const char* place, const char* key, int control,
                                                 int shift, int alt, const char* kind,
                                                 const char* focus) {
    const FindKeyPlace where =
        std::string_view(place) == "panel" ? FindKeyPlace::Panel : FindKeyPlace::MainWindow;
    const FindKeyCommand command =
        App().FindKey(BrowserKey(key, control, shift, alt, focus), where,
                      FindKindFromName(kind).value_or(FindKind::StartsWith));
    for (const auto& [c, text] : kFindKeyCommands) {
        if (c == command) return text;
    }
    return "none";
}

// What a key does in the grid: "menu", a grid action's name ("Copy") or
// "none" (not JSON).
EMSCRIPTEN_KEEPALIVE const char* ludrin_grid_key(const char* key, int control, int shift, int alt) {
    const GridKeyCommand command = GridKeyOf(BrowserKey(key, control, shift, alt, ""));
    switch (command.kind) {
        case GridKeyCommand::Kind::Menu:
            return "menu";
        case GridKeyCommand::Kind::Action:
            return NameOf(command.action).data();
        case GridKeyCommand::Kind::None:
            break;
    }
    return "none";
}

// Esc: the running search's answer will be dropped.
EMSCRIPTEN_KEEPALIVE const char* ludrin_find_stop() {
    App().StopFind();
    return FindReply();
}

// 消去: no marks, no line, no list, no find in the link.
EMSCRIPTEN_KEEPALIVE const char* ludrin_find_clear() {
    App().ClearFind();
    return FindReply();
}

// Shows the page of the 完全一致 list's item; "select" is its cell.
EMSCRIPTEN_KEEPALIVE const char* ludrin_find_open(int index) {
    return View(index < 0 ? std::nullopt : App().OpenFound(static_cast<std::size_t>(index)));
}

}  // extern "C"
