/* SPDX-License-Identifier: MIT */
/**
 * @file ludrin2.h
 * @brief ルドリン２'s names as a C library: pages of 32 katakana names, one
 * name by its address, its reading, where a name stands and which pages
 * hold names that match a pattern.
 *
 * Page N of a gender gives the same 32 names in every 2.x version;
 * ludrin2_names_version() would change before a name ever did.
 *
 * Every call returns a status and throws nothing; no state is shared
 * between calls, so any number of threads may call at once (a finder may be
 * shared too). Text is UTF-8, NUL-terminated, into buffers the caller owns.
 * A call that writes text returns the length it wrote (without the NUL);
 * with `out` NULL and `size` 0 it writes nothing and returns the length it
 * would write, so a buffer that was too small (::LUDRIN2_E_BUFFER) can be
 * sized. Statuses are 0 or negative `LUDRIN2_E_*` values.
 */
#ifndef LUDRIN2_LUDRIN2_H
#define LUDRIN2_LUDRIN2_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && !defined(LUDRIN2_STATIC)
#ifdef LUDRIN2_BUILDING
#define LUDRIN2_API __declspec(dllexport)
#else
#define LUDRIN2_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define LUDRIN2_API __attribute__((visibility("default")))
#else
#define LUDRIN2_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The three kinds of names. The last enumerator names no gender: it makes every int a
 * value of the type in C++ too, so a wrong gender from any caller is
 * refused with ::LUDRIN2_E_GENDER rather than undefined.
 */
typedef enum {
    LUDRIN2_MALE = 0,
    LUDRIN2_FEMALE = 1,
    LUDRIN2_NONE = 2,
    LUDRIN2_GENDER_ANY_INT_ = -2147483647 - 1
} ludrin2_gender;

/** Statuses: 0 is success, each refusal has its own negative value. */
enum {
    LUDRIN2_OK = 0,
    LUDRIN2_E_GENDER = -1,       /**< a gender that is not one of ::ludrin2_gender */
    LUDRIN2_E_CELL = -2,         /**< a cell outside 0 to 31 */
    LUDRIN2_E_NULL = -3,         /**< a NULL pointer where one is needed */
    LUDRIN2_E_BUFFER = -4,       /**< the buffer is too small: ask with NULL, 0 for the size */
    LUDRIN2_E_UTF8 = -5,         /**< text that is not UTF-8 */
    LUDRIN2_E_NOT_KATAKANA = -6, /**< text that is not katakana where katakana is asked for */
    LUDRIN2_E_NOT_KANA = -7,     /**< a name that is neither kana nor rōmaji */
    LUDRIN2_E_PATTERN = -8,      /**< a pattern that does not read (or asks nothing) */
    LUDRIN2_E_NOT_FOUND = -9,    /**< no page has a match */
    LUDRIN2_E_UNKNOWN = -10,     /**< not known: a common pattern's count is not solved */
    LUDRIN2_E_ADDRESS = -11,     /**< an address that does not read as PAGE:CELL */
    LUDRIN2_E_MEMORY = -12,      /**< out of memory */
    LUDRIN2_E_STOPPED = -13,     /**< the visitor asked to stop */
    LUDRIN2_E_INTERNAL = -14     /**< a fault of the library itself */
};

/** Names on a page. */
#define LUDRIN2_CELLS 32
/** Room for the longest name in UTF-8 with its NUL. */
#define LUDRIN2_NAME_SIZE 32
/** Room for a whole page from ludrin2_page() with its NUL. */
#define LUDRIN2_PAGE_SIZE (LUDRIN2_CELLS * LUDRIN2_NAME_SIZE + 1)
/** Room for an address ("-2147483648:D8") with its NUL. */
#define LUDRIN2_ADDRESS_SIZE 16

/** The library's version, "2.x.y". */
LUDRIN2_API const char* ludrin2_version(void);

/** The names' own version: 2 for as long as page N gives the same names. */
LUDRIN2_API int ludrin2_names_version(void);

/**
 * One name: cell 0..31 in row order (A1 B1 C1 D1 A2 ...) of `page`.
 * Returns the length written (without the NUL) or a negative LUDRIN2_E_*.
 */
LUDRIN2_API int ludrin2_name(ludrin2_gender gender, int32_t page, int cell, char* out, size_t size);

/** The 32 names of `page`, each followed by '\n'; the length or a status. */
LUDRIN2_API int ludrin2_page(ludrin2_gender gender, int32_t page, char* out, size_t size);

/**
 * The Latin reading of a katakana name ("サユモソン" gives "Sayumoson"); the
 * length or a status. Text that is not katakana (and ー, and the hiragana a
 * name may hold, as へ) is ::LUDRIN2_E_NOT_KATAKANA.
 */
LUDRIN2_API int ludrin2_reading(const char* katakana, char* out, size_t size);

/** The words of a status, in English; never NULL. */
LUDRIN2_API const char* ludrin2_error_text(int status);

/** A name's place: its page and its cell (0..31, row order). */
typedef struct {
    int32_t page;
    int cell;
} ludrin2_address;

/** An address as text: "12:C4"; the length or a status. */
LUDRIN2_API int ludrin2_format_address(ludrin2_address address, char* out, size_t size);

/** Reads "12:C4" (PAGE as the pager reads it, "$FF:a1" too) into `*address`. */
LUDRIN2_API int ludrin2_parse_address(const char* text, ludrin2_address* address);

/**
 * Where a whole name stands over all 2^32 pages. `name` is kana, or rōmaji
 * compared with the readings (case and apostrophes ignored). `*count` gets
 * how many addresses hold it; `out` gets up to `capacity` of them in page
 * order from `from` on, going round past 2147483647 to -2147483648, and
 * `*written` how many. `out` may be NULL when `capacity` is 0, and `count`
 * or `written` NULL when not wanted. A name that no page holds is a count
 * of 0, not an error.
 */
LUDRIN2_API int ludrin2_where(ludrin2_gender gender, const char* name, int32_t from,
                              ludrin2_address* out, size_t capacity, size_t* written,
                              uint64_t* count);

/** Called for each address; a non-zero return stops the walk. */
typedef int (*ludrin2_address_visitor)(void* context, ludrin2_address address);

/**
 * Every address of a whole name in page order, -2147483648 first, without
 * holding them all. Returns ::LUDRIN2_E_STOPPED when the visitor stopped it.
 */
LUDRIN2_API int ludrin2_where_each(ludrin2_gender gender, const char* name,
                                   ludrin2_address_visitor visit, void* context);

/**
 * A pattern: each text kana, compared with the names, or rōmaji, compared
 * with their readings; NULL or "" means any. Morae 0 means no bound on that
 * side. Zero-initialise it and set what you ask.
 */
typedef struct {
    const char* starts;
    const char* ends;
    const char* contains;
    int morae_min;
    int morae_max;
} ludrin2_pattern;

/** A pattern read once, to ask many pages about. */
typedef struct ludrin2_finder ludrin2_finder;

/**
 * Reads a pattern into `*finder` (freed with ludrin2_finder_free()). A
 * pattern that does not read is ::LUDRIN2_E_PATTERN; one that no name of the
 * gender can match makes a finder that finds nothing.
 */
LUDRIN2_API int ludrin2_finder_new(ludrin2_gender gender, const ludrin2_pattern* pattern,
                                   ludrin2_finder** finder);

LUDRIN2_API void ludrin2_finder_free(ludrin2_finder* finder);

/**
 * The first page with a match from `from` itself, forward (`forward` non-zero)
 * or backward, going round at 32 bits: `from` when it has a match, else the
 * nearest. ::LUDRIN2_E_NOT_FOUND when no page has one.
 */
LUDRIN2_API int ludrin2_finder_first(const ludrin2_finder* finder, int32_t from, int forward,
                                     int32_t* page);

/** The nearest page with a match after `page` (before, backward), `page` itself last. */
LUDRIN2_API int ludrin2_finder_next(const ludrin2_finder* finder, int32_t page, int forward,
                                    int32_t* next);

/** The matching cells of `page`: bit i for cell i (row order). */
LUDRIN2_API int ludrin2_finder_cells(const ludrin2_finder* finder, int32_t page, uint32_t* cells);

/**
 * How many addresses over all pages match, where it is known: a pattern few
 * names match is solved and counted; a common one is ::LUDRIN2_E_UNKNOWN.
 */
LUDRIN2_API int ludrin2_finder_count(const ludrin2_finder* finder, uint64_t* count);

/**
 * One question without a finder: the first page with a match from `from`
 * (as ludrin2_finder_first()) and its matching cells (`cells` may be NULL).
 */
LUDRIN2_API int ludrin2_find(ludrin2_gender gender, const ludrin2_pattern* pattern, int32_t from,
                             int forward, int32_t* page, uint32_t* cells);

#ifdef __cplusplus
}
#endif

#endif /* LUDRIN2_LUDRIN2_H */
