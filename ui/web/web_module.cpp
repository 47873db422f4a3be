// SPDX-License-Identifier: MIT
// The web page's engine: the page commands, the form's texts, links, copying
// and the shortlist, behind a narrow C API. Texts cross as UTF-8; replies
// are JSON texts that stay valid until the next call, written by the
// engine's JSON writer. Plain functions keep the loader and the module small.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "engine/cell_address.h"
#include "engine/json_writer.h"
#include "engine/utf8.h"
#include "ui/core/form_description.h"
#include "ui/core/grid_actions.h"
#include "ui/core/shortlist_commands.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/core/window_rules.h"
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

Gender GenderOf(int index) {
    return index == 1 ? Gender::Female : index == 2 ? Gender::None : Gender::Male;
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
const char* View() {
    const WebApp& app = App();
    JsonWriter r = NewReply();
    r.BeginObject();
    Field(r, "pageText", app.BoxText());
    r.Key("gender").Integer(static_cast<int>(app.CheckedGender()));
    r.Key("cells").BeginArray();
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) r.String(app.Cell(column, row));
    }
    r.EndArray().Key("hints").BeginArray();
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) r.String(app.Hint(column, row));
    }
    r.EndArray();
    Field(r, "link", app.Link());
    Field(r, "announcement", app.Announcement());
    Field(r, "error", app.ErrorText());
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

}  // namespace
}  // namespace ludrin::web

using namespace ludrin;
using namespace ludrin::web;

extern "C" {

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
    r.Key("gridActions").BeginArray();
    for (const GridActionDesc& a : kGridActions) {
        r.BeginObject();
        Field(r, "action", NameOf(a.action));
        Field(r, "text", a.text);
        Field(r, "key", std::string_view(&a.key.letter, 1));
        r.Key("shift").Bool(a.key.shift);
        Field(r, "keyText", a.keyText);
        r.EndObject();
    }
    r.EndArray().Key("shortlist").BeginObject();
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
        r.EndObject();
    }
    r.EndArray().EndObject().EndObject();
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

}  // extern "C"
