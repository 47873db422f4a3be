// SPDX-License-Identifier: MIT
// The C interface against the engine it wraps, its refusals, and the
// same answers from many threads at once.
#include <gtest/gtest.h>
#include <ludrin2/ludrin2.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/name_locator.h"
#include "engine/page.h"
#include "engine/utf8.h"

namespace {

// Calls the C functions with buffers the caller owns and holds the results against three things:
// what BuildPage and ToUtf8 give, fixed values, and status codes. Page and EnginePage both flatten
// a page to one string with a line break after each name, so two pages compare as plain text. A
// name search hands its addresses to Collect, which keeps them in a Collected passed as the
// context. A finder is made first, then asked, then freed, and the thread test frees its shared
// one after the threads have joined.
std::string Page(ludrin2_gender gender, std::int32_t page) {
    char out[LUDRIN2_PAGE_SIZE];
    const int n = ludrin2_page(gender, page, out, sizeof out);
    EXPECT_GT(n, 0) << ludrin2_error_text(n);
    return n > 0 ? std::string(out, static_cast<std::size_t>(n)) : std::string();
}

std::string EnginePage(ludrin::Gender gender, std::int32_t page) {
    std::string text;
    // The last name gets its line break too, as in the text ludrin2_page writes; without it no
    // page would compare equal.
    for (const auto& name : ludrin::BuildPage(page, gender)) text += ludrin::ToUtf8(name) + '\n';
    return text;
}

TEST(LibraryNames, PagesAndNamesAreTheEngines) {
    // The order matters: the index into this array is also cast to ludrin2_gender, so entry 0, 1
    // and 2 must be the genders with those values.
    const ludrin::Gender genders[] = {ludrin::Gender::Male, ludrin::Gender::Female,
                                      ludrin::Gender::None};
    for (int g = 0; g < 3; ++g) {
        // Pages are signed, and both ends of the 32-bit range are pages like the others.
        for (const std::int32_t page : {0, 1, -1, 12, INT32_MIN, INT32_MAX}) {
            const std::string want = EnginePage(genders[g], page);
            EXPECT_EQ(want, Page(static_cast<ludrin2_gender>(g), page));
            std::string names;
            // The same page again, cell by cell: joined in cell order, the names must give the
            // page's text, so cell numbers follow the order of its lines.
            for (int cell = 0; cell < LUDRIN2_CELLS; ++cell) {
                char out[LUDRIN2_NAME_SIZE];
                const int n =
                    ludrin2_name(static_cast<ludrin2_gender>(g), page, cell, out, sizeof out);
                // An assertion, because strlen below may only read the buffer once a name has been
                // written to it.
                ASSERT_GT(n, 0);
                // The result counts bytes, not characters, and leaves out the closing NUL.
                EXPECT_EQ(static_cast<std::size_t>(n), std::strlen(out));
                names += out + std::string("\n");
            }
            EXPECT_EQ(want, names);
        }
    }
}

TEST(LibraryNames, VersionsSayTheSeries) {
    // Searching backwards from position 0 can match only at the start, so this tests a prefix:
    // "2.1" gives 0, while "12.1" gives npos.
    EXPECT_EQ(std::string(ludrin2_version()).rfind("2.", 0), 0u);
    EXPECT_EQ(ludrin2_names_version(), 2);
}

TEST(LibraryText, TooSmallBufferIsToldItsSize) {
    // NULL with size 0 asks for the length alone. Five kana of three bytes each make 15, the NUL
    // not counted.
    const int needed = ludrin2_name(LUDRIN2_MALE, 0, 1, nullptr, 0);  // サユモソン
    ASSERT_EQ(needed, 15);
    std::vector<char> exact(static_cast<std::size_t>(needed));  // no room for the NUL
    EXPECT_EQ(ludrin2_name(LUDRIN2_MALE, 0, 1, exact.data(), exact.size()), LUDRIN2_E_BUFFER);
    EXPECT_EQ(exact[0], '\0');
    // Now 16 bytes. The x sits where the NUL belongs, so the string comparison below holds only if
    // the call overwrites it.
    exact.push_back('x');
    EXPECT_EQ(ludrin2_name(LUDRIN2_MALE, 0, 1, exact.data(), exact.size()), needed);
    EXPECT_STREQ(exact.data(), "サユモソン");
    char small[4];
    EXPECT_EQ(ludrin2_page(LUDRIN2_MALE, 0, small, sizeof small), LUDRIN2_E_BUFFER);
    EXPECT_EQ(ludrin2_reading("サユモソン", small, sizeof small), LUDRIN2_E_BUFFER);
    // The length is that of the reading, not of the kana: Sayumoson has 9 letters.
    EXPECT_EQ(ludrin2_reading("サユモソン", nullptr, 0), 9);
}

TEST(LibraryText, RefusalsHaveTheirOwnStatus) {
    char out[64];
    ludrin2_address address;
    std::uint64_t count = 0;
    // The calls run while the table is being filled, sharing one buffer, and the loop below only
    // compares statuses. Malformed and merely unsuitable text are told apart: E3 82 is a
    // three-byte sequence without its last byte and ED A0 80 would decode to the surrogate U+D800,
    // so both are UTF-8 errors, while C3 A9 is a well-formed é and is refused as not kana.
    const struct {
        const char* what;
        int status;
        int want;
    } cases[] = {
        {"gender 3", ludrin2_name(static_cast<ludrin2_gender>(3), 0, 0, out, sizeof out),
         LUDRIN2_E_GENDER},
        {"gender -1", ludrin2_page(static_cast<ludrin2_gender>(-1), 0, out, sizeof out),
         LUDRIN2_E_GENDER},
        {"cell 32", ludrin2_name(LUDRIN2_MALE, 0, 32, out, sizeof out), LUDRIN2_E_CELL},
        {"cell -1", ludrin2_name(LUDRIN2_MALE, 0, -1, out, sizeof out), LUDRIN2_E_CELL},
        {"NULL with a size", ludrin2_name(LUDRIN2_MALE, 0, 0, nullptr, 8), LUDRIN2_E_NULL},
        {"NULL reading", ludrin2_reading(nullptr, out, sizeof out), LUDRIN2_E_NULL},
        {"bad UTF-8", ludrin2_reading("\xE3\x82", out, sizeof out), LUDRIN2_E_UTF8},
        {"a surrogate in UTF-8", ludrin2_reading("\xED\xA0\x80", out, sizeof out), LUDRIN2_E_UTF8},
        {"kanji", ludrin2_reading("サ木", out, sizeof out), LUDRIN2_E_NOT_KATAKANA},
        {"a middle dot", ludrin2_reading("サ・ユ", out, sizeof out), LUDRIN2_E_NOT_KATAKANA},
        {"Latin", ludrin2_reading("Sayu", out, sizeof out), LUDRIN2_E_NOT_KATAKANA},
        {"empty", ludrin2_reading("", out, sizeof out), LUDRIN2_E_NOT_KATAKANA},
        {"address", ludrin2_parse_address("12:E1", &address), LUDRIN2_E_ADDRESS},
        {"format cell", ludrin2_format_address({0, 32}, out, sizeof out), LUDRIN2_E_CELL},
        {"where Latin-1",
         ludrin2_where(LUDRIN2_MALE, "caf\xC3\xA9", 0, nullptr, 0, nullptr, &count),
         LUDRIN2_E_NOT_KANA},
        {"where bad UTF-8", ludrin2_where(LUDRIN2_MALE, "\xFF", 0, nullptr, 0, nullptr, &count),
         LUDRIN2_E_UTF8},
        {"where NULL out", ludrin2_where(LUDRIN2_MALE, "アオ", 0, nullptr, 4, nullptr, &count),
         LUDRIN2_E_NULL},
        {"where gender",
         ludrin2_where(static_cast<ludrin2_gender>(7), "アオ", 0, nullptr, 0, nullptr, &count),
         LUDRIN2_E_GENDER},
        {"where_each NULL", ludrin2_where_each(LUDRIN2_MALE, "アオ", nullptr, nullptr),
         LUDRIN2_E_NULL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.status, c.want) << c.what << ": " << ludrin2_error_text(c.status);
    }
    // Walks the status numbers upwards from LUDRIN2_E_INTERNAL to LUDRIN2_OK. 1 lies outside that
    // range, so its text is the one for an unknown status, and a status without words of its own
    // would show up here.
    for (int status = LUDRIN2_E_INTERNAL; status <= LUDRIN2_OK; ++status) {
        EXPECT_STRNE(ludrin2_error_text(status), ludrin2_error_text(1)) << status;
    }
}

TEST(LibraryAddresses, ReadAndWritten) {
    ludrin2_address address{};
    // The dollar sign marks a hexadecimal page, and lower case is accepted: ff is 255. In c4 the
    // letter is the column, counted from 0 as 2, and the digit the row, counted from 1, so the
    // cell is (4 - 1) * 4 + 2 = 14.
    ASSERT_EQ(ludrin2_parse_address("$ff:c4", &address), LUDRIN2_OK);
    EXPECT_EQ(address.page, 255);
    EXPECT_EQ(address.cell, 14);
    char out[LUDRIN2_ADDRESS_SIZE];
    // The longest page number has 11 characters with its sign; the colon and the two of the cell
    // make 14. Cell 31 is row 7, column 3 from zero, hence D8.
    EXPECT_EQ(ludrin2_format_address({INT32_MIN, 31}, out, sizeof out), 14);
    EXPECT_STREQ(out, "-2147483648:D8");
}

struct Collected {
    std::vector<ludrin2_address> addresses;
    // The default is never reached, so a Collected left as it is takes the whole walk.
    std::size_t stopAfter = SIZE_MAX;
};

// A result other than 0 ends the walk. The address is stored before the limit is tested, so a
// limit of 4 keeps exactly four.
int Collect(void* context, ludrin2_address address) {
    auto* c = static_cast<Collected*>(context);
    c->addresses.push_back(address);
    return c->addresses.size() >= c->stopAfter ? 1 : 0;
}

TEST(LibraryWhere, EveryAddressHoldsTheNameAndGoesRound) {
    Collected all;
    ASSERT_EQ(ludrin2_where_each(LUDRIN2_FEMALE, "ケレルシス", Collect, &all), LUDRIN2_OK);
    ASSERT_EQ(all.addresses.size(), 2217u);
    // Strictly rising pages: the walk goes upwards, and no page comes twice for this name.
    for (std::size_t i = 1; i < all.addresses.size(); ++i)
        EXPECT_LT(all.addresses[i - 1].page, all.addresses[i].page);
    char name[LUDRIN2_NAME_SIZE];
    ludrin2_name(LUDRIN2_FEMALE, all.addresses[7].page, all.addresses[7].cell, name, sizeof name);
    EXPECT_STREQ(name, "ケレルシス");
    // From the last address on: it, then round to the first ones.
    std::vector<ludrin2_address> out(3);
    std::size_t written = 0;
    std::uint64_t count = 0;
    // The name in Latin letters asks the same question as the kana above. The start page is itself
    // searched, so its address comes first.
    ASSERT_EQ(ludrin2_where(LUDRIN2_FEMALE, "Kererushisu", all.addresses.back().page, out.data(),
                            out.size(), &written, &count),
              LUDRIN2_OK);
    // The count covers all pages, however few addresses the buffer has room for.
    EXPECT_EQ(count, 2217u);
    ASSERT_EQ(written, 3u);
    EXPECT_EQ(out[0].page, all.addresses.back().page);
    EXPECT_EQ(out[1].page, all.addresses[0].page);
    EXPECT_EQ(out[2].page, all.addresses[1].page);
    Collected some{{}, 4};
    // Ending early has a status of its own, so a caller can tell a cut walk from a complete one.
    EXPECT_EQ(ludrin2_where_each(LUDRIN2_FEMALE, "ケレルシス", Collect, &some), LUDRIN2_E_STOPPED);
    EXPECT_EQ(some.addresses.size(), 4u);
    // Text in kana that is no name is an answer of 0, not a refusal. With no address buffer only
    // the count is asked for.
    ASSERT_EQ(ludrin2_where(LUDRIN2_MALE, "ア", 0, nullptr, 0, nullptr, &count), LUDRIN2_OK);
    EXPECT_EQ(count, 0u);
}

TEST(LibraryFind, AsThePagerFinds) {
    // Zeroing leaves the unused strings NULL and the morae limits 0, which ask for nothing.
    ludrin2_pattern rare{};
    rare.starts = "クァクァクァタイガー";
    ludrin2_finder* finder = nullptr;
    ASSERT_EQ(ludrin2_finder_new(LUDRIN2_MALE, &rare, &finder), LUDRIN2_OK);
    std::uint64_t count = 0;
    EXPECT_EQ(ludrin2_finder_count(finder, &count), LUDRIN2_OK);
    EXPECT_EQ(count, 242u);
    std::int32_t page = 0;
    // The second number is the page to start from, the third the direction: 1 goes forward, 0
    // back.
    ASSERT_EQ(ludrin2_finder_first(finder, 0, 1, &page), LUDRIN2_OK);
    EXPECT_EQ(page, 36474559);
    std::uint32_t cells = 0;
    ASSERT_EQ(ludrin2_finder_cells(finder, page, &cells), LUDRIN2_OK);
    // Bit i stands for cell i, so a match in cell 31 alone sets the top bit.
    EXPECT_EQ(cells, 1u << 31);  // D8
    std::int32_t next = 0;
    // Unlike a first search, this one leaves out the page it is given; otherwise it would return
    // 36474559 again.
    ASSERT_EQ(ludrin2_finder_next(finder, page, 1, &next), LUDRIN2_OK);
    EXPECT_EQ(next, 46687440);
    ASSERT_EQ(ludrin2_finder_next(finder, next, 0, &page), LUDRIN2_OK);
    EXPECT_EQ(page, 36474559);
    ludrin2_finder_free(finder);

    // A common pattern: from the page itself, its count not known.
    ludrin2_pattern common{};
    common.starts = "ao";
    // One call without a finder. Page 0 is the start and already matches in its first cell, so the
    // search stops there.
    ASSERT_EQ(ludrin2_find(LUDRIN2_MALE, &common, 0, 1, &page, &cells), LUDRIN2_OK);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(cells & 1u, 1u);
    ASSERT_EQ(ludrin2_finder_new(LUDRIN2_MALE, &common, &finder), LUDRIN2_OK);
    // An uncounted pattern gets a status, so it cannot be taken for one with 0 matches.
    EXPECT_EQ(ludrin2_finder_count(finder, &count), LUDRIN2_E_UNKNOWN);
    ludrin2_finder_free(finder);
    // Backward from the first page goes round to the last.
    ludrin2_pattern ends{};
    ends.ends = "ン";
    ASSERT_EQ(ludrin2_find(LUDRIN2_MALE, &ends, INT32_MIN, 0, &page, nullptr), LUDRIN2_OK);
    // The start page counts too: if it has a match it is the answer, and if not, the step below
    // INT32_MIN lands on INT32_MAX.
    EXPECT_TRUE(page == INT32_MIN || page == INT32_MAX) << page;
}

TEST(LibraryFind, PatternsThatDoNotRead) {
    std::int32_t page = 0;
    ludrin2_finder* finder = nullptr;
    // Cases 1 and 4 are used again by index below, so a new row belongs at the end.
    const struct {
        const char* what;
        ludrin2_pattern pattern;
        int want;
    } cases[] = {
        {"nothing asked", {}, LUDRIN2_E_PATTERN},
        {"not kana", {"x1", nullptr, nullptr, 0, 0}, LUDRIN2_E_PATTERN},
        {"morae range backwards", {"ア", nullptr, nullptr, 5, 3}, LUDRIN2_E_PATTERN},
        {"bad UTF-8", {nullptr, "\xC3", nullptr, 0, 0}, LUDRIN2_E_UTF8},
        {"no name can match", {"クァクァクァクァ", nullptr, nullptr, 0, 0}, LUDRIN2_E_NOT_FOUND},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ludrin2_find(LUDRIN2_MALE, &c.pattern, 0, 1, &page, nullptr), c.want) << c.what;
    }
    EXPECT_EQ(ludrin2_find(LUDRIN2_MALE, nullptr, 0, 1, &page, nullptr), LUDRIN2_E_NULL);
    // This pattern would be refused as well, but the gender's status is the one returned.
    EXPECT_EQ(ludrin2_finder_new(static_cast<ludrin2_gender>(3), &cases[1].pattern, &finder),
              LUDRIN2_E_GENDER);
    EXPECT_EQ(finder, nullptr);
    EXPECT_EQ(ludrin2_finder_first(nullptr, 0, 1, &page), LUDRIN2_E_NULL);
    // A pattern no name matches still makes a finder: it finds nothing, and
    // says so.
    ASSERT_EQ(ludrin2_finder_new(LUDRIN2_MALE, &cases[4].pattern, &finder), LUDRIN2_OK);
    // Starts at 1, so the 0 expected below must have been written by the call.
    std::uint64_t count = 1;
    EXPECT_EQ(ludrin2_finder_count(finder, &count), LUDRIN2_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(ludrin2_finder_next(finder, 0, 1, &page), LUDRIN2_E_NOT_FOUND);
    ludrin2_finder_free(finder);
}

// Pages, readings and one shared finder from several threads at once give
// what one thread gives.
TEST(LibraryThreads, SameAnswersAtOnce) {
    ludrin2_pattern rare{};
    rare.starts = "クァクァクァタイガー";
    ludrin2_finder* finder = nullptr;
    ASSERT_EQ(ludrin2_finder_new(LUDRIN2_MALE, &rare, &finder), LUDRIN2_OK);
    // From 0, 40 000 000, 80 000 000 and 120 000 000, as the pager finds them.
    constexpr std::int32_t kFirst[] = {36474559, 46687440, 87854839, 155400929};
    std::vector<std::thread> threads;
    // One slot per thread: each writes its own int, so no lock is needed.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value, because the loop goes on changing it while the threads run.
        threads.emplace_back([&, t] {
            for (std::int32_t page = t * 1000; page < t * 1000 + 300; ++page) {
                char out[LUDRIN2_PAGE_SIZE];
                const int n = ludrin2_page(LUDRIN2_FEMALE, page, out, sizeof out);
                // The status is tested first, so a refused page's buffer is never read. Mismatches
                // are counted here and judged after the join.
                if (n < 0 || EnginePage(ludrin::Gender::Female, page) != out) ++wrong[t];
            }
            std::int32_t page = 0;
            if (ludrin2_finder_first(finder, t * 40000000, 1, &page) != LUDRIN2_OK ||
                page != kFirst[t])
                ++wrong[t];
        });
    }
    // Joined before the finder is freed and the counts are read, since the threads use both.
    for (auto& thread : threads) thread.join();
    ludrin2_finder_free(finder);
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
