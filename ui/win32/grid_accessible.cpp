// SPDX-License-Identifier: MIT
#include "ui/win32/grid_accessible.h"

#include <new>
#include <vector>

// Interfaces by __uuidof: mingw-w64's oleacc import library exports
// IID_IAccessible as a function, whose address is no IID.
namespace ludrin::win32 {
namespace {

// IUnknown for an object made with new: a count that deletes it at zero, and
// the interfaces it answers for, Main first (the one its pointer is).
template <typename Derived, typename Main, typename... Also>
class ComObject : public Main {
  public:
    // The pointer handed out is the Main one whichever IID matched. That suits an Also only when
    // it is a base of Main by single inheritance, as IDispatch is of IAccessible. With no Also at
    // all, as for ChildEnum, the fold is false and only IUnknown and Main match.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(Main) ||
            ((iid == __uuidof(Also)) || ...)) {
            *out = static_cast<Main*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because refs_ must not be read again: after the delete, or
        // another thread's last Release, the object is gone.
        const LONG left = InterlockedDecrement(&refs_);
        // The destructors are not virtual, so the delete has to go through Derived for its members
        // to be destroyed.
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }

  protected:
    ~ComObject() = default;

  private:
    // The count starts at one, so whoever calls new already owns a reference and hands it on
    // without AddRef.
    LONG refs_ = 1;
};

// The cells of a selection of several, as get_accSelection hands them out.
class ChildEnum final : public ComObject<ChildEnum, IEnumVARIANT> {
  public:
    // The ids are a copy taken when the selection was asked for; a later change of the selection
    // does not alter the enumeration. `at` lets Clone start at the same position.
    explicit ChildEnum(std::vector<LONG> ids, ULONG at = 0) : ids_(std::move(ids)), at_(at) {}

    // Fills fewer than `count` when the ids run out and says so with S_FALSE. With five ids and
    // at_ at 3, asking for four writes two, sets `fetched` to 2 and leaves at_ at 5.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
        if (!out) return E_POINTER;
        ULONG n = 0;
        for (; n < count && at_ < ids_.size(); ++n, ++at_) {
            VariantInit(&out[n]);
            out[n].vt = VT_I4;
            out[n].lVal = ids_[at_];
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    // at_ never passes the end, so `left` cannot wrap below zero. With five ids and at_ at 3,
    // skipping four moves at_ to 5 and returns S_FALSE.
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        const ULONG left = static_cast<ULONG>(ids_.size()) - at_;
        at_ += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        at_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
        if (!out) return E_POINTER;
        // Both the copy of the vector and the new may throw, and no exception may cross a COM
        // call.
        try {
            *out = new ChildEnum(ids_, at_);
        } catch (...) {
            *out = nullptr;
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

  private:
    // Release in the base deletes this object, so it needs the private destructor; nothing else
    // can delete it around the count.
    friend ComObject;
    ~ChildEnum() = default;
    std::vector<LONG> ids_;
    ULONG at_;
};

// Also used for roles and states, which travel as VT_I4 like child ids. VariantInit frees nothing,
// so `out` must not own anything yet.
void SetChild(VARIANT* out, LONG id) {
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = id;
}

// Callers null *out first, so empty text gives S_FALSE with a null string. Otherwise the caller
// gets a new BSTR and must free it.
HRESULT Text(BSTR* out, const std::wstring& text) {
    if (text.empty()) return S_FALSE;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Clients name the grid as child 0 and its cells from 1, while the source counts cells from 0.
// Methods that take a child pass it through CellOf, which also catches a disconnected object; the
// others test source_ themselves.
class GridAccessible final : public ComObject<GridAccessible, IAccessible, IDispatch> {
  public:
    GridAccessible(HWND hwnd, GridAccessSource* source) : hwnd_(hwnd), source_(source) {
        // The window's own object answers for the grid as a window: its
        // parent, place, name from its label, and keyboard shortcut.
        void* standard = nullptr;
        // On failure standard_ stays null, and questions about the grid that would be passed on to
        // it mostly answer S_FALSE instead.
        if (SUCCEEDED(
                CreateStdAccessibleObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible), &standard))) {
            standard_ = static_cast<IAccessible*>(standard);
        }
    }

    // A client may hold references long after the window is gone. The object then lives on, but
    // answers RPC_E_DISCONNECTED instead of touching the source. Clearing standard_ keeps the
    // destructor from releasing it twice, and makes a second call harmless.
    void Disconnect() {
        source_ = nullptr;
        if (standard_) standard_->Release();
        standard_ = nullptr;
    }

    // IDispatch: screen readers call the interface's methods directly; no
    // type library is offered for scripts.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!source_) return RPC_E_DISCONNECTED;
        return standard_ ? standard_->get_accParent(out) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* out) override {
        if (!out) return E_POINTER;
        if (!source_) return RPC_E_DISCONNECTED;
        *out = source_->Count();
        return S_OK;
    }
    // S_FALSE with a null pointer tells the client to keep using this object together with the
    // child id. Asking for the grid as its own child is an error.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        int cell;
        if (const HRESULT hr = CellOf(child, cell); hr != S_OK) return hr;
        // The cells are simple elements of this object, not objects.
        return cell < 0 ? E_INVALIDARG : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        int cell;
        if (const HRESULT hr = CellOf(child, cell); hr != S_OK) return hr;
        if (cell < 0) return standard_ ? standard_->get_accName(child, out) : S_FALSE;
        return Text(out, source_->Name(cell));
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        int cell;
        if (const HRESULT hr = CellOf(child, cell); hr != S_OK) return hr;
        return DISP_E_MEMBERNOTFOUND;  // a cell's name is all it holds
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        int cell;
        if (const HRESULT hr = CellOf(child, cell); hr != S_OK) return hr;
        if (cell < 0) return standard_ ? standard_->get_accDescription(child, out) : S_FALSE;
        return Text(out, source_->Description(cell));
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (!out) return E_POINTER;
        // Emptied before the child is checked, so a failing call still leaves a valid VT_EMPTY.
        VariantInit(out);
        int cell;
        if (const HRESULT hr = CellOf(child, cell); hr != S_OK) return hr;
        SetChild(out, cell < 0 ? ROLE_SYSTEM_TABLE : ROLE_SYSTEM_CELL);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        int cell;
        if (const HRESULT hr = CellOf(child, cell); hr != S_OK) return hr;
        const bool focused = GetFocus() == hwnd_;
        LONG state = 0;
        if (cell < 0) {
            // The window's states (invisible, unavailable, focused) and
            // the table's own.
            VARIANT own;
            VariantInit(&own);
            // Without a usable answer the state starts at 0, and only the table's own flags below
            // are reported.
            if (standard_ && SUCCEEDED(standard_->get_accState(child, &own)) && own.vt == VT_I4) {
                state = own.lVal;
            }
            state |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_MULTISELECTABLE;
            if (focused) state |= STATE_SYSTEM_FOCUSED;
        } else {
            state = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE |
                    STATE_SYSTEM_MULTISELECTABLE | STATE_SYSTEM_EXTSELECTABLE |
                    STATE_SYSTEM_READONLY;
            if (source_->IsSelected(cell)) state |= STATE_SYSTEM_SELECTED;
            // Cells are not windows, so the keyboard focus is the grid's; the current cell reports
            // it as well while the grid holds it.
            if (focused && source_->Current() == cell) state |= STATE_SYSTEM_FOCUSED;
            if (!IsWindowVisible(hwnd_)) state |= STATE_SYSTEM_INVISIBLE;
        }
        SetChild(out, state);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        int cell;
        if (const HRESULT hr = CellOf(child, cell); hr != S_OK) return hr;
        return S_FALSE;
    }
    // The child is ignored: there is no help topic for the grid or any cell, so only the
    // connection matters.
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG*) override {
        if (file) *file = nullptr;
        return source_ ? DISP_E_MEMBERNOTFOUND : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        int cell;
        if (const HRESULT hr = CellOf(child, cell); hr != S_OK) return hr;
        if (cell < 0 && standard_) return standard_->get_accKeyboardShortcut(child, out);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!source_) return RPC_E_DISCONNECTED;
        if (GetFocus() != hwnd_) return S_FALSE;
        // Names the current cell rather than the grid, so that a screen reader follows the cursor
        // from cell to cell.
        SetChild(out, ChildIdOf(source_->Current()));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!source_) return RPC_E_DISCONNECTED;
        // The answer has three forms: nothing selected gives S_FALSE and an empty variant, one
        // cell gives its id, and several give an enumerator of their ids.
        std::vector<LONG> ids;
        try {
            for (int cell = 0; cell < source_->Count(); ++cell) {
                if (source_->IsSelected(cell)) ids.push_back(ChildIdOf(cell));
            }
            if (ids.empty()) return S_FALSE;
            if (ids.size() == 1) {
                SetChild(out, ids.front());
                return S_OK;
            }
            out->vt = VT_UNKNOWN;
            // The reference made by new passes to the caller, so no AddRef follows.
            out->punkVal = new ChildEnum(std::move(ids));
        } catch (...) {
            // vt may already say VT_UNKNOWN with no object behind it; a caller clearing that
            // variant would release a stray pointer.
            VariantInit(out);
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        int cell;
        if (const HRESULT hr = CellOf(child, cell); hr != S_OK) return hr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        int cell;
        if (const HRESULT hr = CellOf(child, cell); hr != S_OK) return hr;
        if (cell < 0) return standard_ ? standard_->accSelect(flags, child) : S_FALSE;
        // One contiguous range: a cell can be made current, alone or as the
        // far corner; adding or removing single cells cannot be shown.
        if (flags & (SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION)) return E_INVALIDARG;
        if (flags & SELFLAG_TAKEFOCUS) SetFocus(hwnd_);
        // Focus and current cell go together, so TAKEFOCUS alone also selects the cell. With none
        // of these flags nothing changes and the call still succeeds.
        if (flags & (SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS | SELFLAG_EXTENDSELECTION)) {
            source_->Select(cell, (flags & SELFLAG_EXTENDSELECTION) != 0);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        int cell;
        if (const HRESULT hr = CellOf(child, cell); hr != S_OK) return hr;
        if (cell < 0) {
            return standard_ ? standard_->accLocation(left, top, width, height, child) : S_FALSE;
        }
        RECT r = source_->Rect(cell);
        // The RECT is mapped as two points, to screen coordinates, which accLocation has to
        // report. If left came out as 300 and right as 220, the lines below would give left 220
        // and width 80.
        MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&r), 2);
        // Mirrored windows swap the edges.
        *left = r.left < r.right ? r.left : r.right;
        *top = r.top;
        *width = r.left < r.right ? r.right - r.left : r.left - r.right;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        int cell;
        if (const HRESULT hr = CellOf(start, cell); hr != S_OK) return hr;
        const int count = source_->Count();
        const int columns = source_->Columns();
        if (cell < 0) {
            if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
                SetChild(out, ChildIdOf(direction == NAVDIR_FIRSTCHILD ? 0 : count - 1));
                return S_OK;
            }
            return standard_ ? standard_->accNavigate(direction, start, out) : S_FALSE;
        }
        // -1 stands for no neighbour; the range check after the switch turns it into S_FALSE.
        int to = -1;
        switch (direction) {
            case NAVDIR_NEXT:
                to = cell + 1;
                break;
            case NAVDIR_PREVIOUS:
                to = cell - 1;
                break;
            case NAVDIR_LEFT:
                // Left and right stay in their row, unlike next and previous. With 10 columns,
                // cell 20 has no left neighbour, though its previous is 19; cell 19 has no right
                // one, though its next is 20.
                to = cell % columns > 0 ? cell - 1 : -1;
                break;
            case NAVDIR_RIGHT:
                to = cell % columns < columns - 1 ? cell + 1 : -1;
                break;
            case NAVDIR_UP:
                // May go below zero, and down may pass the end: with 10 columns, up from cell 4
                // gives -6, which the check below refuses.
                to = cell - columns;
                break;
            case NAVDIR_DOWN:
                to = cell + columns;
                break;
            case NAVDIR_FIRSTCHILD:
            case NAVDIR_LASTCHILD:
                return S_FALSE;  // a cell has no children
            default:
                return E_INVALIDARG;
        }
        if (to < 0 || to >= count) return S_FALSE;
        SetChild(out, ChildIdOf(to));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!source_) return RPC_E_DISCONNECTED;
        // The point comes in screen coordinates, while the client rectangle and CellAt work in the
        // window's own.
        POINT at{x, y};
        ScreenToClient(hwnd_, &at);
        RECT client;
        GetClientRect(hwnd_, &client);
        if (!PtInRect(&client, at)) return S_FALSE;
        const int cell = source_->CellAt(at);
        // Inside the window but on no cell, the hit is the grid itself.
        SetChild(out, cell < 0 ? CHILDID_SELF : ChildIdOf(cell));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        int cell;
        if (const HRESULT hr = CellOf(child, cell); hr != S_OK) return hr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  private:
    friend ComObject;
    ~GridAccessible() {
        if (standard_) standard_->Release();
    }

    // S_OK with the cell a child id names, -1 for the grid itself.
    HRESULT CellOf(const VARIANT& child, int& cell) const {
        // Checked first, so S_OK also promises the caller a source that is not null.
        if (!source_) return RPC_E_DISCONNECTED;
        if (child.vt != VT_I4) return E_INVALIDARG;
        if (child.lVal == CHILDID_SELF) {
            cell = -1;
            return S_OK;
        }
        // With 200 cells, id 1 gives cell 0, id 200 gives cell 199 and id 201 is refused. On
        // failure `cell` stays unset, so callers must return at once.
        if (child.lVal < 1 || child.lVal > source_->Count()) return E_INVALIDARG;
        cell = static_cast<int>(child.lVal - 1);
        return S_OK;
    }

    HWND hwnd_;
    // Borrowed, not owned: it has to outlive this object or be cut off by Disconnect.
    GridAccessSource* source_;
    IAccessible* standard_ = nullptr;
};

}  // namespace

// Returns null when memory runs out. Otherwise the caller owns the first reference and must
// release it.
IAccessible* NewGridAccessible(HWND hwnd, GridAccessSource* source) {
    return new (std::nothrow) GridAccessible(hwnd, source);
}

void DisconnectGridAccessible(IAccessible* accessible) {
    // The cast is unchecked, so only a pointer from NewGridAccessible may come here. The caller's
    // reference is not released.
    if (accessible) static_cast<GridAccessible*>(accessible)->Disconnect();
}

}  // namespace ludrin::win32
