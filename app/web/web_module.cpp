// SPDX-License-Identifier: MIT
// The web page's engine: the page commands, the form's texts, links, copying
// and the shortlist, behind a narrow C API. Texts cross as UTF-8; replies
// are JSON texts that stay valid until the next call. Plain functions keep
// the loader and the module small.
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "engine/cell_address.h"
#include "engine/utf8.h"
#include "ui/core/form_description.h"
#include "ui/core/grid_actions.h"
#include "ui/core/shortlist_presenter.h"
#include "ui/core/window_rules.h"
#include "ui/web/web_app.h"

namespace ludrin::web {
namespace {

constexpr const char* kRoleNames[] = {
    "None",
    "PageLabel",
    "PageBox",
    "ShowTypedPageButton",
    "RandomPageButton",
    "NextPageButton",
    "PreviousPageButton",
    "GenderGroup",
    "MaleRadio",
    "FemaleRadio",
    "NoGenderRadio",
    "NameGrid",
    "VersionLabel",
    "CopyrightLabel",
};
constexpr const char* kCommandNames[] = {"None",           "ShowTypedPage", "ChangeGender",
                                         "ShowRandomPage", "NextPage",      "PreviousPage"};
constexpr const char* kActionNames[] = {"Copy", "CopyWithReading", "SelectAll", "Keep",
                                        "OpenShortlist"};

// A reply, written as JSON: just what the replies need, objects, arrays,
// strings, numbers and booleans.
class Reply {
  public:
    Reply& Open(char bracket) {
        Comma();
        text_ += bracket;
        first_ = true;
        return *this;
    }
    Reply& Close(char bracket) {
        text_ += bracket;
        first_ = false;
        return *this;
    }
    Reply& Key(std::string_view key) {
        String(key);
        text_ += ':';
        first_ = true;
        return *this;
    }
    Reply& String(std::string_view value) {
        Comma();
        text_ += '"';
        for (const char c : value) {
            switch (c) {
                case '"':
                    text_ += "\\\"";
                    break;
                case '\\':
                    text_ += "\\\\";
                    break;
                default:
                    if (static_cast<unsigned char>(c) < 0x20) {
                        char escape[8];
                        std::snprintf(escape, sizeof escape, "\\u%04x", c);
                        text_ += escape;
                    } else {
                        text_ += c;
                    }
            }
        }
        text_ += '"';
        return *this;
    }
    Reply& String(std::u16string_view value) { return String(ToUtf8(value)); }
    Reply& Number(long long value) {
        Comma();
        text_ += std::to_string(value);
        return *this;
    }
    Reply& Bool(bool value) {
        Comma();
        text_ += value ? "true" : "false";
        return *this;
    }
    Reply& Null() {
        Comma();
        text_ += "null";
        return *this;
    }
    // The texts in JSON are UTF-8 as they came; a byte that is not (a lone
    // half of a pair typed into the page box) is replaced.
    const char* Done() {
        text_ = ToUtf8(FromUtf8(text_));
        return text_.c_str();
    }

  private:
    void Comma() {
        if (!first_) text_ += ',';
        first_ = false;
    }

    std::string text_;
    bool first_ = true;
};

Reply& Field(Reply& reply, std::string_view key, std::u16string_view value) {
    return reply.Key(key).String(value);
}
Reply& Field(Reply& reply, std::string_view key, std::string_view value) {
    return reply.Key(key).String(value);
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
Reply& NewReply() {
    static Reply reply;
    reply = Reply();
    return reply;
}

const char* View() {
    const WebApp& app = App();
    Reply& r = NewReply();
    r.Open('{');
    Field(r, "pageText", app.BoxText());
    r.Key("gender").Number(static_cast<int>(app.CheckedGender()));
    r.Key("cells").Open('[');
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) r.String(app.Cell(column, row));
    }
    r.Close(']').Key("hints").Open('[');
    for (int row = 0; row < kPageRows; ++row) {
        for (int column = 0; column < kPageColumns; ++column) r.String(app.Hint(column, row));
    }
    r.Close(']');
    Field(r, "link", app.Link());
    Field(r, "announcement", app.Announcement());
    Field(r, "error", app.ErrorText());
    return r.Close('}').Done();
}

// What storage must do, and the list to show after it.
const char* Step(const StorageStep& step) {
    Reply& r = NewReply();
    r.Open('{');
    Field(r, "moveAsideTo", step.moveAsideTo);
    r.Key("write");
    if (step.write) {
        r.String(*step.write);
    } else {
        r.Null();
    }
    Field(r, "message", step.message);
    r.Key("rows").Open('[');
    for (const ShortlistEntry& e : List().List().Entries()) {
        r.Open('{');
        Field(r, "name", e.name);
        Field(r, "reading", e.romaji);
        Field(r, "gender", GenderCaption(e.gender));
        Field(r, "address", FormatCellAddress(e.address));
        Field(r, "note", e.note);
        r.Key("used").Bool(e.used);
        r.Close('}');
    }
    return r.Close(']').Close('}').Done();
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

// The form as data: the page's script puts these texts on its controls.
EMSCRIPTEN_KEEPALIVE const char* ludrin_form() {
    Reply& r = NewReply();
    r.Open('{');
    Field(r, "caption", kMainForm.caption);
    r.Key("controls").Open('[');
    for (const ControlDesc& c : kMainForm.controls) {
        r.Open('{');
        Field(r, "role", kRoleNames[static_cast<int>(c.role)]);
        Field(r, "text", c.text);
        Field(r, "hint", c.hint);
        r.Key("checked").Bool(c.checked);
        Field(r, "command", kCommandNames[static_cast<int>(c.onClick)]);
        r.Close('}');
    }
    r.Close(']').Key("gridActions").Open('[');
    for (const GridActionDesc& a : kGridActions) {
        r.Open('{');
        Field(r, "action", kActionNames[static_cast<int>(a.action)]);
        Field(r, "text", a.text);
        Field(r, "key", std::string(1, a.key.letter));
        r.Key("shift").Bool(a.key.shift);
        Field(r, "keyText", a.keyText);
        r.Close('}');
    }
    r.Close(']').Key("shortlist").Open('{');
    Field(r, "title", kShortlistTitle);
    r.Key("columns").Open('[');
    for (const ShortlistColumnDesc& c : kShortlistColumns) r.String(c.title);
    r.Close(']').Key("actions").Open('[');
    for (const ShortlistActionDesc& a : kShortlistActions) r.String(a.text);
    r.Close(']').Key("formats").Open('[');
    for (const ExportChoice& choice : kExportChoices) {
        r.Open('{');
        Field(r, "title", choice.title);
        Field(r, "suffix", choice.suffix);
        r.Close('}');
    }
    return r.Close(']').Close('}').Close('}').Done();
}

// Runs a command on the page box and gender as the user left them, at a
// local time of day; replies with what the page shows.
EMSCRIPTEN_KEEPALIVE const char* ludrin_run(const char* command, const char* pageText, int gender,
                                            int hour, int minute, int second, int millisecond) {
    for (int i = 0; i < static_cast<int>(std::size(kCommandNames)); ++i) {
        if (std::string_view(command) != kCommandNames[i]) continue;
        App().SetControls(FromUtf8(pageText), GenderOf(gender));
        App().SetTime({hour, minute, second, millisecond});
        App().Run(static_cast<Command>(i));
        break;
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
    for (int i = 0; i < static_cast<int>(std::size(kActionNames)); ++i) {
        if (std::string_view(action) == kActionNames[i]) {
            const GridState state{true, App().Shown().has_value()};
            return CanRun(static_cast<GridAction>(i), state) ? 1 : 0;
        }
    }
    return 0;
}

// The text a copy of cells gives (not JSON).
EMSCRIPTEN_KEEPALIVE const char* ludrin_copy(int left, int top, int right, int bottom,
                                             int withReading) {
    static std::string text;
    text = ToUtf8(App().Copy({left, top, right, bottom}, withReading != 0));
    return text.c_str();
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
