// SPDX-License-Identifier: MIT
/**
 * @file ludrin2.hpp
 * @brief ルドリン２'s names in C++: the C library (ludrin2.h) with value
 * types, and its refusals as exceptions (ludrin2::Error).
 *
 * @code
 * #include <ludrin2/ludrin2.hpp>
 * for (const std::string& name : ludrin2::page(ludrin2::Gender::Male, 12)) ...
 * @endcode
 */
#ifndef LUDRIN2_LUDRIN2_HPP
#define LUDRIN2_LUDRIN2_HPP

#include <ludrin2/ludrin2.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ludrin2 {

/** The three kinds of names. */
enum class Gender { Male = LUDRIN2_MALE, Female = LUDRIN2_FEMALE, None = LUDRIN2_NONE };

/** A refusal of the library: its status and the status's words. */
class Error : public std::runtime_error {
  public:
    explicit Error(int status) : std::runtime_error(ludrin2_error_text(status)), status_(status) {}
    /** One of the LUDRIN2_E_* values. */
    int status() const noexcept { return status_; }

  private:
    int status_;
};

namespace detail {

inline int Check(int status) {
    if (status < 0) throw Error(status);
    return status;
}

inline ludrin2_gender C(Gender gender) {
    return static_cast<ludrin2_gender>(gender);
}

// A text asked for twice: its length first, then the text itself.
template <typename Call>
std::string Text(Call&& call) {
    const int length = Check(call(nullptr, 0));
    std::string text(static_cast<std::size_t>(length), '\0');
    Check(call(text.data(), text.size() + 1));
    return text;
}

}  // namespace detail

/** The library's version, "2.x.y". */
inline std::string version() {
    return ludrin2_version();
}

/** The names' own version: 2 for as long as page N gives the same names. */
inline int names_version() {
    return ludrin2_names_version();
}

/** A name's place: its page and its cell, 0 to 31 in row order. */
struct Address {
    std::int32_t page = 0;
    int cell = 0;

    /** "12:C4". */
    std::string text() const {
        char out[LUDRIN2_ADDRESS_SIZE];
        detail::Check(ludrin2_format_address({page, cell}, out, sizeof out));
        return out;
    }
    /** Reads "12:C4" (and "$C:c4"); throws Error on anything else. */
    static Address parse(const std::string& text) {
        ludrin2_address address{};
        detail::Check(ludrin2_parse_address(text.c_str(), &address));
        return {address.page, address.cell};
    }
    friend bool operator==(const Address&, const Address&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Address& address) {
        return out << address.text();
    }
};

/** The name at `cell` (0 to 31, row order) of `page`. */
inline std::string name(Gender gender, std::int32_t page, int cell) {
    char out[LUDRIN2_NAME_SIZE];
    const int length = detail::Check(ludrin2_name(detail::C(gender), page, cell, out, sizeof out));
    return {out, static_cast<std::size_t>(length)};
}

/** The name at an address. */
inline std::string name(Gender gender, const Address& address) {
    return name(gender, address.page, address.cell);
}

/** The 32 names of `page`, row by row. */
inline std::array<std::string, LUDRIN2_CELLS> page(Gender gender, std::int32_t page) {
    char out[LUDRIN2_PAGE_SIZE];
    const int length = detail::Check(ludrin2_page(detail::C(gender), page, out, sizeof out));
    std::array<std::string, LUDRIN2_CELLS> names;
    const char* start = out;
    for (std::string& name : names) {
        const char* end = start;
        while (*end != '\n') ++end;
        name.assign(start, end);
        start = end + 1;
    }
    (void)length;
    return names;
}

/** The Latin reading of a katakana name: "サユモソン" gives "Sayumoson". */
inline std::string reading(const std::string& katakana) {
    return detail::Text(
        [&](char* out, std::size_t size) { return ludrin2_reading(katakana.c_str(), out, size); });
}

/** Where a name stands: how many addresses hold it, and the nearest. */
struct Where {
    std::uint64_t count = 0;
    std::vector<Address> addresses;  // from the page asked on, in page order
};

/**
 * Where a whole name (kana, or rōmaji compared with the readings) stands:
 * its count over all pages and up to `limit` addresses from page `from` on,
 * going round past the last page.
 */
inline Where where(Gender gender, const std::string& name, std::int32_t from = 0,
                   std::size_t limit = 5) {
    std::vector<ludrin2_address> found(limit);
    std::size_t written = 0;
    Where answer;
    detail::Check(ludrin2_where(detail::C(gender), name.c_str(), from, found.data(), limit,
                                &written, &answer.count));
    for (std::size_t i = 0; i < written; ++i)
        answer.addresses.push_back({found[i].page, found[i].cell});
    return answer;
}

/**
 * Every address of a whole name in page order, -2147483648 first; `visit`
 * takes an Address and returns false to stop.
 */
template <typename Visit>
void for_each_address(Gender gender, const std::string& name, Visit&& visit) {
    struct Context {
        Visit& visit;
        std::exception_ptr thrown;
    } context{visit, nullptr};
    const int status = ludrin2_where_each(
        detail::C(gender), name.c_str(),
        [](void* c, ludrin2_address address) -> int {
            auto& context = *static_cast<Context*>(c);
            try {
                return context.visit(Address{address.page, address.cell}) ? 0 : 1;
            } catch (...) {  // not across the C library: thrown again below
                context.thrown = std::current_exception();
                return 1;
            }
        },
        &context);
    if (context.thrown) std::rethrow_exception(context.thrown);
    if (status != LUDRIN2_E_STOPPED) detail::Check(status);
}

/** A pattern: kana or rōmaji each, empty for any; morae 0 for no bound. */
struct Pattern {
    std::string starts;
    std::string ends;
    std::string contains;
    int morae_min = 0;
    int morae_max = 0;
};

/** A pattern read once, for asking about many pages; safe to share between threads. */
class Finder {
  public:
    Finder(Gender gender, const Pattern& pattern) {
        ludrin2_pattern p{};
        p.starts = pattern.starts.c_str();
        p.ends = pattern.ends.c_str();
        p.contains = pattern.contains.c_str();
        p.morae_min = pattern.morae_min;
        p.morae_max = pattern.morae_max;
        ludrin2_finder* finder = nullptr;
        detail::Check(ludrin2_finder_new(detail::C(gender), &p, &finder));
        finder_.reset(finder);
    }

    /** The first page with a match from `from` itself; nothing when no page has one. */
    std::optional<std::int32_t> first(std::int32_t from, bool forward = true) const {
        std::int32_t page = 0;
        const int status = ludrin2_finder_first(finder_.get(), from, forward ? 1 : 0, &page);
        return Found(status, page);
    }
    /** The nearest page with a match after `page` (before, backward), going round. */
    std::optional<std::int32_t> next(std::int32_t page, bool forward = true) const {
        std::int32_t next = 0;
        const int status = ludrin2_finder_next(finder_.get(), page, forward ? 1 : 0, &next);
        return Found(status, next);
    }
    /** The matching cells of `page`, 0 to 31 in row order. */
    std::vector<int> cells(std::int32_t page) const {
        std::uint32_t mask = 0;
        detail::Check(ludrin2_finder_cells(finder_.get(), page, &mask));
        std::vector<int> cells;
        for (int cell = 0; cell < LUDRIN2_CELLS; ++cell) {
            if ((mask >> cell) & 1u) cells.push_back(cell);
        }
        return cells;
    }
    /** How many addresses match over all pages, where it is known (a rare pattern). */
    std::optional<std::uint64_t> count() const {
        std::uint64_t count = 0;
        const int status = ludrin2_finder_count(finder_.get(), &count);
        if (status == LUDRIN2_E_UNKNOWN) return std::nullopt;
        detail::Check(status);
        return count;
    }

  private:
    static std::optional<std::int32_t> Found(int status, std::int32_t page) {
        if (status == LUDRIN2_E_NOT_FOUND) return std::nullopt;
        detail::Check(status);
        return page;
    }
    struct Free {
        void operator()(ludrin2_finder* finder) const { ludrin2_finder_free(finder); }
    };
    std::unique_ptr<ludrin2_finder, Free> finder_;
};

}  // namespace ludrin2

#endif  // LUDRIN2_LUDRIN2_HPP
