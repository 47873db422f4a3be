// SPDX-License-Identifier: MIT
// The C++ header: the conformance file through it, and the library's
// refusals as exceptions.
#include <gtest/gtest.h>

#include <fstream>
#include <ludrin2/ludrin2.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ludrin2::Gender;

// Turns the words of the conformance file into calls of the C++ wrapper and compares its strings,
// addresses and counts with the file's. GenderOf takes any word but male and female as None. The
// other tests look at how the wrapper reports what the C functions return as a status: refusals
// are thrown as Error, while an unknown count or a search without a match comes back as an empty
// optional. Visitors steer a walk over addresses by the bool they return.
Gender GenderOf(const std::string& text) {
    return text == "male" ? Gender::Male : text == "female" ? Gender::Female : Gender::None;
}

TEST(LibraryCpp, ConformanceFile) {
    std::ifstream file(LUDRIN2_CONFORMANCE);
    ASSERT_TRUE(file) << LUDRIN2_CONFORMANCE;
    std::string line;
    int checks = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string kind, gender, text;
        in >> kind >> gender >> text;
        const Gender g = GenderOf(gender);
        if (kind == "page") {
            const auto names = ludrin2::page(g, std::stoi(text));
            for (int row = 0; row < 8; ++row) {
                // Takes the page's eight rows from the file here, so the outer loop goes on with
                // the entry after them.
                std::getline(file, line);
                std::string want;
                for (int column = 0; column < 4; ++column) {
                    // Names run row by row, four to a row: row 2, column 1 is names[9]. The tab
                    // goes before each name but the first.
                    want +=
                        (column ? "\t" : "") + names[static_cast<std::size_t>(row * 4 + column)];
                }
                EXPECT_EQ(line, want) << gender << " page " << text << " row " << row + 1;
            }
        } else if (kind == "reading") {
            std::string name, reading;
            in >> name >> reading;
            const auto address = ludrin2::Address::parse(text);
            // Writing the parsed address again must give the file's own spelling.
            EXPECT_EQ(address.text(), text);
            EXPECT_EQ(ludrin2::name(g, address), name) << line;
            EXPECT_EQ(ludrin2::reading(name), reading) << line;
        } else if (kind == "where") {
            std::uint64_t count = 0;
            in >> count;
            std::vector<ludrin2::Address> want;
            for (std::string address; in >> address;)
                want.push_back(ludrin2::Address::parse(address));
            // Asks for as many addresses as the line lists, from page 0 on; the count beside them
            // may be larger.
            const auto where = ludrin2::where(g, text, 0, want.size());
            EXPECT_EQ(where.count, count) << line;
            EXPECT_EQ(where.addresses, want) << line;
        } else {
            ADD_FAILURE() << line;
        }
        ++checks;
    }
    // Guards against a file cut short, which would otherwise pass with few entries or none.
    EXPECT_GT(checks, 500);
}

TEST(LibraryCpp, RefusalsAreErrorsWithTheirStatus) {
    // Runs a call and returns the status of the Error it throws, or 0 if it throws nothing. An
    // exception of another type is not caught and fails the test.
    const auto status = [](auto&& call) {
        try {
            call();
        } catch (const ludrin2::Error& e) {
            EXPECT_STREQ(e.what(), ludrin2_error_text(e.status()));
            return e.status();
        }
        return 0;
    };
    // Cells run from 0 to 31, so 32 is the first one refused.
    EXPECT_EQ(status([] { ludrin2::name(Gender::Male, 0, 32); }), LUDRIN2_E_CELL);
    EXPECT_EQ(status([] { ludrin2::page(static_cast<Gender>(5), 0); }), LUDRIN2_E_GENDER);
    EXPECT_EQ(status([] { ludrin2::reading("Sayu"); }), LUDRIN2_E_NOT_KATAKANA);
    EXPECT_EQ(status([] { ludrin2::Address::parse("12"); }), LUDRIN2_E_ADDRESS);
    EXPECT_EQ(status([] { ludrin2::where(Gender::Male, "1"); }), LUDRIN2_E_NOT_KANA);
    EXPECT_EQ(status([] { ludrin2::Finder(Gender::Male, {}); }), LUDRIN2_E_PATTERN);
    EXPECT_EQ(ludrin2::reading("ヒュへ"), "Hyuhe");  // a long reading, asked for by its length
}

TEST(LibraryCpp, FinderAndEveryAddress) {
    const ludrin2::Finder rare(Gender::Male, {"クァクァクァタイガー", "", "", 0, 0});
    EXPECT_EQ(rare.count(), 242u);
    EXPECT_EQ(rare.first(0), 36474559);
    // The cells come as a list of numbers, where the C function gives a bit mask: {31} here is 1u
    // << 31 there.
    EXPECT_EQ(rare.cells(36474559), std::vector<int>{31});
    EXPECT_EQ(rare.next(36474559), 46687440);
    // The C function answers LUDRIN2_E_UNKNOWN for this pattern; here that is no exception.
    EXPECT_EQ(ludrin2::Finder(Gender::Male, {"ao", "", "", 0, 0}).count(), std::nullopt);
    EXPECT_EQ(ludrin2::Finder(Gender::Male, {"クァクァクァクァ", "", "", 0, 0}).first(0),
              std::nullopt);

    std::vector<ludrin2::Address> addresses;
    // Returning true asks for the next address, so this visitor sees the whole walk.
    ludrin2::for_each_address(Gender::None, "ヴァヴァヴァヴァ", [&](const ludrin2::Address& a) {
        addresses.push_back(a);
        return true;
    });
    EXPECT_EQ(addresses,
              (std::vector<ludrin2::Address>{{866760880, 2}, {1236693865, 0}, {1924236877, 1}}));
    int seen = 0;
    // True for the first address and false for the second, so the third is never visited. Stopping
    // this way throws nothing, although the C walk reports it with a status.
    ludrin2::for_each_address(Gender::None, "ヴァヴァヴァヴァ",
                              [&](const ludrin2::Address&) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
    // The visitor's own exception comes back to the caller.
    EXPECT_THROW(ludrin2::for_each_address(
                     Gender::None, "ヴァヴァヴァヴァ",
                     [](const ludrin2::Address&) -> bool { throw std::logic_error("x"); }),
                 std::logic_error);
}

}  // namespace
