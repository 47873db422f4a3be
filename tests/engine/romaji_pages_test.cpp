// SPDX-License-Identifier: MIT
// The reading of every name of the first 100 000 pages of each gender: never
// empty, letters and the apostrophe of n' only. Slow under a sanitizer (tens
// of seconds), so it runs in the full suite only.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/page.h"
#include "engine/romaji.h"
#include "tests/support/test_text.h"

namespace ludrin {
namespace {

using testing_text::Utf8;

// What is wrong with a reading, or nothing: a capital, then small letters,
// an apostrophe only between n and a vowel or y.
std::string Fault(std::string_view reading) {
    if (reading.empty()) return "empty";
    if (reading[0] < 'A' || reading[0] > 'Z') return "no capital first";
    for (std::size_t i = 1; i < reading.size(); ++i) {
        const char c = reading[i];
        if (c == '\'') {
            const char next = i + 1 < reading.size() ? reading[i + 1] : '\0';
            if ((reading[i - 1] != 'n' && reading[i - 1] != 'N') ||
                std::string_view("aiueoy").find(next) == std::string_view::npos) {
                return "apostrophe out of place";
            }
        } else if (c < 'a' || c > 'z') {
            return "not a small letter";
        }
    }
    return {};
}

TEST(Romanize, EveryNameOfManyPagesReads) {
    constexpr std::int32_t kPages = 100000;
    for (Gender gender : {Gender::Male, Gender::Female, Gender::None}) {
        int faults = 0;
        for (std::int32_t page = 0; page < kPages; ++page) {
            for (const NameText& name : BuildPage(page, gender)) {
                const std::string reading = Romanize(name.view());
                const std::string fault = Fault(reading);
                if (!fault.empty() && ++faults <= 10) {
                    ADD_FAILURE() << "page " << page << " " << Utf8(name.view()) << " reads \""
                                  << reading << "\": " << fault;
                }
            }
        }
        EXPECT_EQ(faults, 0) << "gender " << static_cast<int>(gender);
    }
}

}  // namespace
}  // namespace ludrin
