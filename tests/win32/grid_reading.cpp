// SPDX-License-Identifier: MIT
#include "tests/win32/grid_reading.h"

#include <sstream>

#include "engine/utf8.h"

namespace ludrin::win32::grid_reading {
namespace {

// Packs a child id the way IAccessible takes it; CHILDID_SELF, which is 0, means the object
// itself. A VT_I4 variant owns nothing, so callers needn't clear it.
VARIANT Child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Takes ownership of the BSTR: copies it by its stored length, then frees it. Null gives an empty
// string, and SysFreeString accepts null.
std::wstring Take(BSTR text) {
    std::wstring out = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return out;
}

// The getter comes as a member pointer so that role and state share one path. -1 stands for a
// failed call or an answer that isn't VT_I4, such as a role given as a string, which VariantClear
// then frees.
LONG Number(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*),
            LONG id) {
    VARIANT out;
    VariantInit(&out);
    const HRESULT hr = (object->*get)(Child(id), &out);
    const LONG value = SUCCEEDED(hr) && out.vt == VT_I4 ? out.lVal : -1;
    VariantClear(&out);
    return value;
}

// wchar_t is 16 bits wide on Windows, so the same units can be viewed as char16_t.
std::string Utf8(const std::wstring& text) {
    return ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::wstring Wide(const std::string& text) {
    const std::u16string wide = FromUtf8(text);
    return std::wstring(reinterpret_cast<const wchar_t*>(wide.data()), wide.size());
}

// A variant of child ids, as get_accSelection gives it.
std::vector<LONG> Ids(VARIANT& v) {
    std::vector<LONG> ids;
    // One selected child comes as a plain id and several as an enumerator; any other type,
    // VT_EMPTY included, leaves the list empty. The caller still owns v and clears it.
    if (v.vt == VT_I4) ids.push_back(v.lVal);
    if (v.vt == VT_UNKNOWN && v.punkVal) {
        IEnumVARIANT* children = nullptr;
        if (SUCCEEDED(v.punkVal->QueryInterface(__uuidof(IEnumVARIANT),
                                                reinterpret_cast<void**>(&children)))) {
            VARIANT item;
            VariantInit(&item);
            ULONG fetched = 0;
            while (children->Next(1, &item, &fetched) == S_OK && fetched == 1) {
                if (item.vt == VT_I4) ids.push_back(item.lVal);
                VariantClear(&item);
            }
            children->Release();
        }
    }
    return ids;
}

// Filled by OnEvent, which runs on the hooking thread while that thread retrieves messages, and
// emptied by TakeEvents.
std::vector<SeenEvent> g_events;
HWINEVENTHOOK g_hook = nullptr;
HWND g_grid = nullptr;

// The hook covers the grid's whole process, so events of other windows, and of the grid's other
// objects such as its caret, are dropped here.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                      DWORD) {
    if (hwnd == g_grid && object == OBJID_CLIENT) g_events.push_back({event, child});
}

}  // namespace

GridReading ReadGrid(HWND grid) {
    GridReading r;
    IAccessible* object = nullptr;
    r.got = AccessibleObjectFromWindow(grid, static_cast<DWORD>(OBJID_CLIENT),
                                       __uuidof(IAccessible), reinterpret_cast<void**>(&object));
    if (FAILED(r.got) || !object) return r;
    object->get_accChildCount(&r.count);
    r.role = Number(object, &IAccessible::get_accRole, CHILDID_SELF);
    r.state = Number(object, &IAccessible::get_accState, CHILDID_SELF);
    LONG left = 0, top = 0, width = 0, height = 0;
    // accLocation gives a size, while the reading keeps edges: left 10 and width 30 become right
    // 40.
    if (SUCCEEDED(object->accLocation(&left, &top, &width, &height, Child(CHILDID_SELF)))) {
        r.location = {left, top, left + width, top + height};
    }
    VARIANT v;
    VariantInit(&v);
    if (object->get_accFocus(&v) == S_OK && v.vt == VT_I4) r.focus = v.lVal;
    // Releases whatever the focus call returned and leaves v empty for get_accSelection to fill.
    VariantClear(&v);
    if (SUCCEEDED(object->get_accSelection(&v))) r.selection = Ids(v);
    VariantClear(&v);
    // Child ids start at 1, so cells[0] holds child 1. The cap bounds the calls to the other
    // process; r.count keeps the number as reported, even above 1024.
    for (LONG id = 1; id <= r.count && id <= 1024; ++id) {
        CellReading c;
        BSTR text = nullptr;
        object->get_accName(Child(id), &text);
        c.name = Take(text);
        // Take has freed the name; a stale pointer here would be freed again if the next call
        // failed without setting it.
        text = nullptr;
        object->get_accDescription(Child(id), &text);
        c.description = Take(text);
        c.role = Number(object, &IAccessible::get_accRole, id);
        c.state = Number(object, &IAccessible::get_accState, id);
        if (SUCCEEDED(object->accLocation(&left, &top, &width, &height, Child(id)))) {
            c.location = {left, top, left + width, top + height};
            VARIANT hit;
            VariantInit(&hit);
            // Asks which child lies at the cell's centre, in screen coordinates, so that hit can
            // be compared with the cell's own id. Left 100 and width 41 give x = 120.
            if (object->accHitTest(left + width / 2, top + height / 2, &hit) == S_OK &&
                hit.vt == VT_I4) {
                c.hit = hit.lVal;
            }
            VariantClear(&hit);
        }
        r.cells.push_back(std::move(c));
    }
    object->Release();
    return r;
}

namespace {

// Walks depth first: a submenu's items follow their parent, one tab deeper. GetMenuItemCount gives
// -1 on failure, and the loop then doesn't run.
void ReadMenu(HMENU menu, const std::string& indent, std::ostringstream& out) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR) {
            out << indent << "-\n";
            continue;
        }
        wchar_t text[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        out << indent << Utf8(text) << '\n';
        if (info.hSubMenu) ReadMenu(info.hSubMenu, indent + "\t", out);
    }
}

}  // namespace

// A window without a menu gives the single line "menu", tab, 0.
std::string ReadMenuBar(HWND window) {
    std::ostringstream out;
    HMENU bar = GetMenu(window);
    out << "menu\t" << reinterpret_cast<INT_PTR>(bar) << '\n';
    if (bar) ReadMenu(bar, "", out);
    return out.str();
}

// The selection's size precedes its ids, so ids 3 and 5 end the grid line with 2, 3, 5.
// GridFromText relies on this field order.
std::string ToText(const GridReading& r) {
    std::ostringstream out;
    out << "grid\t" << r.got << '\t' << r.count << '\t' << r.role << '\t' << r.state << '\t'
        << r.location.left << '\t' << r.location.top << '\t' << r.location.right << '\t'
        << r.location.bottom << '\t' << r.focus << '\t' << r.selection.size();
    for (const LONG id : r.selection) out << '\t' << id;
    out << '\n';
    for (const CellReading& c : r.cells) {
        out << "cell\t" << Utf8(c.name) << '\t' << Utf8(c.description) << '\t' << c.role << '\t'
            << c.state << '\t' << c.location.left << '\t' << c.location.top << '\t'
            << c.location.right << '\t' << c.location.bottom << '\t' << c.hit << '\n';
    }
    return out.str();
}

namespace {

// Empty fields are kept, and even an empty line gives one field, so callers may read f[0]
// unchecked.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string::size_type from = 0;
    for (;;) {
        const auto tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab - from));
        if (tab == std::string::npos) return fields;
        from = tab + 1;
    }
}

// A missing field reads as -1; one that isn't a number makes std::stol throw.
LONG Long(const std::vector<std::string>& fields, std::size_t i) {
    return i < fields.size() ? std::stol(fields[i]) : -1;
}

}  // namespace

// The inverse of ToText. Lines with another tag, such as the closing "end", are skipped.
GridReading GridFromText(const std::string& text) {
    GridReading r;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Fields(line);
        if (f[0] == "grid" && f.size() >= 11) {
            // The HRESULT travels as a signed decimal: E_FAIL is -2147467259.
            r.got = static_cast<HRESULT>(Long(f, 1));
            r.count = Long(f, 2);
            r.role = Long(f, 3);
            r.state = Long(f, 4);
            r.location = {Long(f, 5), Long(f, 6), Long(f, 7), Long(f, 8)};
            r.focus = Long(f, 9);
            // Field 10, the selection's size, is not read; the ids are whatever fields follow it.
            for (std::size_t i = 11; i < f.size(); ++i) r.selection.push_back(Long(f, i));
        } else if (f[0] == "cell" && f.size() == 10) {
            CellReading c;
            c.name = Wide(f[1]);
            c.description = Wide(f[2]);
            c.role = Long(f, 3);
            c.state = Long(f, 4);
            c.location = {Long(f, 5), Long(f, 6), Long(f, 7), Long(f, 8)};
            c.hit = Long(f, 9);
            r.cells.push_back(std::move(c));
        }
    }
    return r;
}

void HookGridEvents(HWND grid) {
    DWORD process = 0;
    GetWindowThreadProcessId(grid, &process);
    // Set before hooking, since OnEvent compares against it. There is one hook at a time, so
    // unhook before hooking another grid.
    g_grid = grid;
    g_events.clear();
    g_hook =
        SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnEvent, process, 0, WINEVENT_OUTOFCONTEXT);
}

// Events already gathered stay for a later TakeEvents.
void UnhookGridEvents() {
    if (g_hook) UnhookWinEvent(g_hook);
    g_hook = nullptr;
    g_grid = nullptr;
}

// The swap leaves g_events empty, so each event is handed out once.
std::vector<SeenEvent> TakeEvents() {
    std::vector<SeenEvent> events;
    events.swap(g_events);
    return events;
}

std::string ToText(const std::vector<SeenEvent>& events) {
    std::ostringstream out;
    for (const SeenEvent& e : events) out << "event\t" << e.event << '\t' << e.child << '\n';
    return out.str();
}

std::vector<SeenEvent> EventsFromText(const std::string& text) {
    std::vector<SeenEvent> events;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Fields(line);
        if (f[0] == "event" && f.size() == 3) {
            events.push_back({static_cast<DWORD>(std::stoul(f[1])), Long(f, 2)});
        }
    }
    return events;
}

}  // namespace ludrin::win32::grid_reading
