// SPDX-License-Identifier: MIT
// The C library over the engine: every call checks its input, catches what
// the engine throws and returns a status, so nothing but plain values
// crosses into the caller's language.
#include "ludrin2/ludrin2.h"

#include <climits>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "engine/cell_address.h"
#include "engine/name_generator.h"
#include "engine/name_locator.h"
#include "engine/name_pattern.h"
#include "engine/page.h"
#include "engine/random_sequence.h"
#include "engine/romaji.h"
#include "engine/utf8.h"

#ifndef LUDRIN2_VERSION_TEXT
#error "LUDRIN2_VERSION_TEXT is set by the build"
#endif

// Implements the C functions by turning their arguments into engine types, asking the engine, and
// turning the answer back into plain values and a status. Calls that reach the engine run their
// body inside Guarded, and text goes out through Put, which owns the buffer rules. A name to be
// located passes through Locator. A pattern passes through MakeMatcher, and CellMask and First
// then question the resulting matcher. ludrin2_finder_new keeps that matcher on the heap until
// ludrin2_finder_free, while ludrin2_find builds one for a single question. Random state is local
// to each call, so a page is drawn from its own seed.
struct ludrin2_finder {
    // MakeMatcher lets through only Ready and Impossible, so a finder may hold a pattern that
    // nothing can match. Code that uses the matcher therefore checks for Ready before asking about
    // pages.
    ludrin::NameMatcher matcher;
};

namespace {

using ludrin::Gender;

// Runs `body`, turning anything it throws into a status.
template <typename Body>
int Guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return LUDRIN2_E_MEMORY;
    } catch (...) {
        // Catches any other type too, not just std::exception. Guarded is noexcept, so an
        // exception that got past this point would end the process through std::terminate.
        return LUDRIN2_E_INTERNAL;
    }
}

// Switches on the int value because a C caller can pass any number. Anything but the three genders
// gives nullopt, which callers report as LUDRIN2_E_GENDER.
std::optional<Gender> GenderOf(ludrin2_gender gender) {
    switch (static_cast<int>(gender)) {
        case LUDRIN2_MALE:
            return Gender::Male;
        case LUDRIN2_FEMALE:
            return Gender::Female;
        case LUDRIN2_NONE:
            return Gender::None;
        default:
            return std::nullopt;
    }
}

// Copies `text` and its NUL into the caller's buffer, or says the length it
// needs when asked with NULL and 0.
int Put(std::string_view text, char* out, std::size_t size) {
    // Lengths travel in the same int as the negative statuses, so the text and its NUL together
    // must stay within INT_MAX.
    if (text.size() > static_cast<std::size_t>(INT_MAX) - 1) return LUDRIN2_E_MEMORY;
    const int length = static_cast<int>(text.size());
    // A NULL buffer is a length query only when the size is 0; NULL with a non-zero size is
    // refused as a bad pointer.
    if (out == nullptr) return size == 0 ? length : LUDRIN2_E_NULL;
    // Equality is too small as well, because the NUL needs a byte: "12:C4" has 5 bytes, so size 5
    // is refused and size 6 fits.
    if (text.size() >= size) {
        // A refused buffer is left as an empty string rather than unterminated, unless it has no
        // byte to write to.
        if (size != 0) out[0] = '\0';
        return LUDRIN2_E_BUFFER;
    }
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return length;
}

// UTF-8 read strictly: the engine's reader turns a bad byte into U+FFFD, so
// a text that does not come back the same was not well-formed.
std::optional<std::u16string> ReadUtf8(const char* text) {
    // Measures up to the NUL, so `text` must not be NULL; the callers check that first.
    const std::string_view bytes(text);
    std::u16string wide = ludrin::FromUtf8(bytes);
    if (ludrin::ToUtf8(wide) != bytes) return std::nullopt;
    return wide;
}

// Katakana and ー; hiragana too, since the tables write one へ in it and a
// name holds it as the window shows it.
bool IsKana(char16_t c) {
    // The katakana range stops before the middle dot U+30FB, which is refused, and the long mark
    // U+30FC is let in by itself.
    return (c >= u'\u30A1' && c <= u'\u30FA') || c == u'\u30FC' ||
           (c >= u'\u3041' && c <= u'\u3096');
}

// Splits a row-order cell into column and row. With four columns, cell 14 gives column 2 and row
// 3, which is written C4. The cell must already be within 0 to 31, as nothing is checked here.
ludrin::CellAddress AddressOf(std::int32_t page, int cell) {
    return {page, cell % ludrin::kPageColumns, cell / ludrin::kPageColumns};
}

ludrin2_address ToAddress(const ludrin::CellAddress& address) {
    return {address.page, static_cast<int>(address.Index())};
}

// Reads the name asked about into a locator, or says why it cannot.
int Locator(ludrin2_gender gender, const char* name, std::optional<ludrin::NameLocator>* out) {
    const auto g = GenderOf(gender);
    if (!g) return LUDRIN2_E_GENDER;
    if (name == nullptr) return LUDRIN2_E_NULL;
    const auto text = ReadUtf8(name);
    if (!text) return LUDRIN2_E_UTF8;
    // The locator is built in the caller's optional, and a name it cannot read shows in error()
    // afterwards. The optional is then filled although the status is a refusal, so callers must go
    // by the status and not by whether it holds a value.
    out->emplace(*g, *text);
    if (!(*out)->error().empty()) return LUDRIN2_E_NOT_KANA;
    return LUDRIN2_OK;
}

// Thrown through the engine's walk when the caller's visitor says stop.
struct StopWalk {};

// Packs the page's marks into bits, so matches in cells 0 and 5 give 0x21. A matcher that is not
// Ready gives 0, the same as a page without a match.
std::uint32_t CellMask(const ludrin::NameMatcher& matcher, std::int32_t page) {
    if (matcher.status() != ludrin::NameMatcher::Status::Ready) return 0;
    const auto marks = matcher.MatchPage(page);
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i]) mask |= std::uint32_t{1} << i;
    }
    return mask;
}

// Tests `from` itself before calling FindPage, because that search starts beyond the page it is
// given. Without the test, a match on `from` would be passed over for another page. `*page` is
// written only on success.
int First(const ludrin::NameMatcher& matcher, std::int32_t from, bool forward, std::int32_t* page) {
    if (matcher.status() != ludrin::NameMatcher::Status::Ready) return LUDRIN2_E_NOT_FOUND;
    if (CellMask(matcher, from) != 0) {
        *page = from;
        return LUDRIN2_OK;
    }
    const auto found = matcher.FindPage(from, forward);
    if (!found) return LUDRIN2_E_NOT_FOUND;
    *page = *found;
    return LUDRIN2_OK;
}

// A text of the pattern, any when NULL; false when it is not UTF-8.
bool PatternText(const char* text, std::u16string* out) {
    // Leaves `*out` as it was, which is empty in the fresh NamePattern that MakeMatcher passes in,
    // and so asks nothing of that part.
    if (text == nullptr) return true;
    auto wide = ReadUtf8(text);
    if (!wide) return false;
    *out = std::move(*wide);
    return true;
}

int MakeMatcher(ludrin2_gender gender, const ludrin2_pattern* pattern,
                std::optional<ludrin::NameMatcher>* out) {
    const auto g = GenderOf(gender);
    if (!g) return LUDRIN2_E_GENDER;
    if (pattern == nullptr) return LUDRIN2_E_NULL;
    ludrin::NamePattern asked;
    if (!PatternText(pattern->starts, &asked.startsWith) ||
        !PatternText(pattern->ends, &asked.endsWith) ||
        !PatternText(pattern->contains, &asked.contains))
        return LUDRIN2_E_UTF8;
    asked.moraeMin = pattern->morae_min;
    asked.moraeMax = pattern->morae_max;
    out->emplace(*g, asked);
    switch ((*out)->status()) {
        case ludrin::NameMatcher::Status::Ready:
        // An impossible pattern was read correctly, so it counts as success here and later simply
        // finds nothing.
        case ludrin::NameMatcher::Status::Impossible:
            return LUDRIN2_OK;
        // A pattern that asks nothing and one whose text cannot be read share one status,
        // LUDRIN2_E_PATTERN.
        case ludrin::NameMatcher::Status::Empty:
        case ludrin::NameMatcher::Status::BadText:
            break;
    }
    return LUDRIN2_E_PATTERN;
}

}  // namespace

extern "C" {

const char* ludrin2_version(void) {
    return LUDRIN2_VERSION_TEXT;
}

int ludrin2_names_version(void) {
    return 2;
}

int ludrin2_name(ludrin2_gender gender, int32_t page, int cell, char* out, size_t size) {
    return Guarded([&]() -> int {
        const auto g = GenderOf(gender);
        if (!g) return LUDRIN2_E_GENDER;
        if (cell < 0 || cell >= ludrin::kNamesPerPage) return LUDRIN2_E_CELL;
        std::uint32_t state = 0;
        ludrin::SetRandomSeed(&state, page);
        // The names of a page come one after another from a single sequence seeded by the page, so
        // cell 5 is reached by skipping five names. SkipName has to advance the state exactly as
        // writing a name does, or this call and ludrin2_page would disagree.
        for (int i = 0; i < cell; ++i) ludrin::SkipName(*g, &state);
        char text[ludrin::kNameUtf8Room];
        const char* end = ludrin::WriteNameUtf8(*g, &state, text);
        return Put({text, static_cast<std::size_t>(end - text)}, out, size);
    });
}

int ludrin2_page(ludrin2_gender gender, int32_t page, char* out, size_t size) {
    return Guarded([&]() -> int {
        const auto g = GenderOf(gender);
        if (!g) return LUDRIN2_E_GENDER;
        // Straight to UTF-8 from the packed tables, as the pager writes pages.
        char text[ludrin::kNamesPerPage * (ludrin::NameText::kCapacity * 3 + 1) +
                  ludrin::kNameUtf8Room];
        // The buffer allows three UTF-8 bytes for each UTF-16 unit of a name plus its newline. The
        // extra kNameUtf8Room at the end leaves the last name a full name's room as well.
        char* end = text;
        // Seeded once and carried through all the names; seeding again inside the loop would
        // repeat the first name.
        std::uint32_t state = 0;
        ludrin::SetRandomSeed(&state, page);
        for (int i = 0; i < ludrin::kNamesPerPage; ++i) {
            end = ludrin::WriteNameUtf8(*g, &state, end);
            *end++ = '\n';
        }
        return Put({text, static_cast<std::size_t>(end - text)}, out, size);
    });
}

int ludrin2_reading(const char* katakana, char* out, size_t size) {
    return Guarded([&]() -> int {
        if (katakana == nullptr) return LUDRIN2_E_NULL;
        const auto text = ReadUtf8(katakana);
        if (!text) return LUDRIN2_E_UTF8;
        // Empty text has to be refused here, since the loop below would find nothing wrong with
        // it.
        if (text->empty()) return LUDRIN2_E_NOT_KATAKANA;
        for (const char16_t c : *text) {
            if (!IsKana(c)) return LUDRIN2_E_NOT_KATAKANA;
        }
        return Put(ludrin::Romanize(*text), out, size);
    });
}

// Returns string literals, so the caller frees nothing. The default case keeps the result non-NULL
// for unknown numbers, which the C++ Error relies on when it builds its message.
const char* ludrin2_error_text(int status) {
    switch (status) {
        case LUDRIN2_OK:
            return "success";
        case LUDRIN2_E_GENDER:
            return "no such gender";
        case LUDRIN2_E_CELL:
            return "no such cell: a page has cells 0 to 31";
        case LUDRIN2_E_NULL:
            return "a pointer is NULL";
        case LUDRIN2_E_BUFFER:
            return "the buffer is too small";
        case LUDRIN2_E_UTF8:
            return "the text is not UTF-8";
        case LUDRIN2_E_NOT_KATAKANA:
            return "the text is not katakana";
        case LUDRIN2_E_NOT_KANA:
            return "the name is neither kana nor romaji";
        case LUDRIN2_E_PATTERN:
            return "the pattern does not read";
        case LUDRIN2_E_NOT_FOUND:
            return "no page has a match";
        case LUDRIN2_E_UNKNOWN:
            return "not known for so common a pattern";
        case LUDRIN2_E_ADDRESS:
            return "not an address such as 12:C4";
        case LUDRIN2_E_MEMORY:
            return "out of memory";
        case LUDRIN2_E_STOPPED:
            return "stopped";
        case LUDRIN2_E_INTERNAL:
            return "an internal error";
        default:
            return "no such status";
    }
}

int ludrin2_format_address(ludrin2_address address, char* out, size_t size) {
    return Guarded([&]() -> int {
        // Must come before AddressOf, which would turn cell 32 into column 0 of a ninth row.
        if (address.cell < 0 || address.cell >= ludrin::kNamesPerPage) return LUDRIN2_E_CELL;
        return Put(ludrin::FormatCellAddress(AddressOf(address.page, address.cell)), out, size);
    });
}

int ludrin2_parse_address(const char* text, ludrin2_address* address) {
    return Guarded([&]() -> int {
        if (text == nullptr || address == nullptr) return LUDRIN2_E_NULL;
        const auto parsed = ludrin::ParseCellAddress(std::string_view(text));
        // On a refusal `*address` keeps its former value.
        if (!parsed) return LUDRIN2_E_ADDRESS;
        *address = ToAddress(*parsed);
        return LUDRIN2_OK;
    });
}

int ludrin2_where(ludrin2_gender gender, const char* name, int32_t from, ludrin2_address* out,
                  size_t capacity, size_t* written, uint64_t* count) {
    return Guarded([&]() -> int {
        // Cleared before any check, so a refused call reports no addresses written. `*count`, by
        // contrast, is set only on success.
        if (written != nullptr) *written = 0;
        if (out == nullptr && capacity != 0) return LUDRIN2_E_NULL;
        std::optional<ludrin::NameLocator> locator;
        if (const int status = Locator(gender, name, &locator); status != LUDRIN2_OK) return status;
        // With no room for addresses only the total is wanted, so the nearest ones are not looked
        // up.
        if (capacity == 0) {
            if (count != nullptr) *count = locator->Count();
            return LUDRIN2_OK;
        }
        const ludrin::NearestAddresses near = locator->Nearest(from, capacity);
        std::size_t n = 0;
        for (const auto& address : near.after) out[n++] = ToAddress(address);
        // Round past the last page: the first pages, up to `from`.
        if (n < capacity && near.count > n) {
            // Fills the remaining room from the lowest page up. Take `from` 100, capacity 5 and a
            // name on pages 10, 50, 120 and 300: the first query gives 120 and 300, this one asks
            // for three and gets 10, 50 and 120, and the result is 120, 300, 10, 50.
            const ludrin::NearestAddresses wrapped = locator->Nearest(INT32_MIN, capacity - n);
            for (const auto& address : wrapped.after) {
                // Pages from `from` on were listed by the first query, so going further would
                // repeat them.
                if (address.page >= from) break;
                out[n++] = ToAddress(address);
            }
        }
        if (written != nullptr) *written = n;
        // The total over all pages, which may be larger than the number written.
        if (count != nullptr) *count = near.count;
        return LUDRIN2_OK;
    });
}

int ludrin2_where_each(ludrin2_gender gender, const char* name, ludrin2_address_visitor visit,
                       void* context) {
    return Guarded([&]() -> int {
        if (visit == nullptr) return LUDRIN2_E_NULL;
        std::optional<ludrin::NameLocator> locator;
        if (const int status = Locator(gender, name, &locator); status != LUDRIN2_OK) return status;
        try {
            locator->ForEachInPageOrder([&](const ludrin::CellAddress& address) {
                // Throwing is how the walk is left early, since the callback given to the engine
                // returns nothing.
                if (visit(context, ToAddress(address)) != 0) throw StopWalk{};
            });
        } catch (const StopWalk&) {
            // Has to be caught inside the body: if StopWalk reached Guarded, a stop the caller
            // asked for would be reported as LUDRIN2_E_INTERNAL.
            return LUDRIN2_E_STOPPED;
        }
        return LUDRIN2_OK;
    });
}

int ludrin2_finder_new(ludrin2_gender gender, const ludrin2_pattern* pattern,
                       ludrin2_finder** finder) {
    return Guarded([&]() -> int {
        // Once this check passes, `*finder` is set to NULL before the pattern is read, so after a
        // refusal the caller holds a pointer that ludrin2_finder_free accepts.
        if (finder == nullptr) return LUDRIN2_E_NULL;
        *finder = nullptr;
        std::optional<ludrin::NameMatcher> matcher;
        if (const int status = MakeMatcher(gender, pattern, &matcher); status != LUDRIN2_OK)
            return status;
        *finder = new ludrin2_finder{std::move(*matcher)};
        return LUDRIN2_OK;
    });
}

void ludrin2_finder_free(ludrin2_finder* finder) {
    // Deleting NULL does nothing, so a finder that was not made may be freed too.
    delete finder;
}

int ludrin2_finder_first(const ludrin2_finder* finder, int32_t from, int forward, int32_t* page) {
    return Guarded([&]() -> int {
        if (finder == nullptr || page == nullptr) return LUDRIN2_E_NULL;
        return First(finder->matcher, from, forward != 0, page);
    });
}

int ludrin2_finder_next(const ludrin2_finder* finder, int32_t page, int forward, int32_t* next) {
    return Guarded([&]() -> int {
        if (finder == nullptr || next == nullptr) return LUDRIN2_E_NULL;
        if (finder->matcher.status() != ludrin::NameMatcher::Status::Ready)
            return LUDRIN2_E_NOT_FOUND;
        // Unlike First, this does not test `page` itself beforehand, so repeated calls move on
        // from match to match.
        const auto found = finder->matcher.FindPage(page, forward != 0);
        if (!found) return LUDRIN2_E_NOT_FOUND;
        *next = *found;
        return LUDRIN2_OK;
    });
}

int ludrin2_finder_cells(const ludrin2_finder* finder, int32_t page, uint32_t* cells) {
    return Guarded([&]() -> int {
        if (finder == nullptr || cells == nullptr) return LUDRIN2_E_NULL;
        *cells = CellMask(finder->matcher, page);
        return LUDRIN2_OK;
    });
}

int ludrin2_finder_count(const ludrin2_finder* finder, uint64_t* count) {
    return Guarded([&]() -> int {
        if (finder == nullptr || count == nullptr) return LUDRIN2_E_NULL;
        const ludrin::NameMatcher& matcher = finder->matcher;
        // For an impossible pattern the count is known to be zero, so this is a success and not
        // LUDRIN2_E_UNKNOWN.
        if (matcher.status() != ludrin::NameMatcher::Status::Ready) {
            *count = 0;
            return LUDRIN2_OK;
        }
        // Both steps can decline: the matcher may not solve this pattern at all, or may give no
        // count. Either way `*count` is left untouched.
        const auto solved = matcher.Solves() ? matcher.SolvedCount() : std::nullopt;
        if (!solved) return LUDRIN2_E_UNKNOWN;
        *count = *solved;
        return LUDRIN2_OK;
    });
}

int ludrin2_find(ludrin2_gender gender, const ludrin2_pattern* pattern, int32_t from, int forward,
                 int32_t* page, uint32_t* cells) {
    return Guarded([&]() -> int {
        if (page == nullptr) return LUDRIN2_E_NULL;
        std::optional<ludrin::NameMatcher> matcher;
        if (const int status = MakeMatcher(gender, pattern, &matcher); status != LUDRIN2_OK)
            return status;
        if (const int status = First(*matcher, from, forward != 0, page); status != LUDRIN2_OK)
            return status;
        // Reads the page First has just stored, so the mask belongs to the page found and not to
        // `from`.
        if (cells != nullptr) *cells = CellMask(*matcher, *page);
        return LUDRIN2_OK;
    });
}

}  // extern "C"
