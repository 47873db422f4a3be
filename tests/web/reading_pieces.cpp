// SPDX-License-Identifier: MIT
// reading_pieces: prints every gender's draws as the readings their entries
// can stand as (tests/support/widest_readings.h), for the web page's test
// that every reading fits its cell in each browser's font:
// {"male": [[[kana, reading], ...] per draw] per syllable count], ...}
#include <cstdio>
#include <string>

#include "engine/json_writer.h"
#include "tests/support/widest_readings.h"

int main() {
    using namespace ludrin;
    std::string out;
    JsonWriter json(out);
    json.BeginObject();
    const std::pair<Gender, const char*> genders[] = {
        {Gender::Male, "male"}, {Gender::Female, "female"}, {Gender::None, "none"}};
    for (const auto& [gender, name] : genders) {
        json.Key(name).BeginArray();
        for (const testing_readings::Draws& draws : testing_readings::PiecesOf(gender)) {
            json.BeginArray();
            for (const auto& pieces : draws) {
                json.BeginArray();
                for (const testing_readings::Piece& p : pieces) {
                    json.BeginArray().String(p.kana).String(p.reading).EndArray();
                }
                json.EndArray();
            }
            json.EndArray();
        }
        json.EndArray();
    }
    json.EndObject();
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}
