// SPDX-License-Identifier: MIT
// Throughput of the name builders, whole pages and page-text conversion.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/name_export.h"
#include "engine/name_generator.h"
#include "engine/page.h"
#include "engine/page_text.h"
#include "engine/random_page.h"
#include "engine/random_sequence.h"
#include "engine/romaji.h"

namespace {

using ludrin::Gender;

// One seed runs through the whole loop, so each iteration draws the name after the last one
// instead of timing the same name again.
void BM_Names(benchmark::State& state, Gender gender) {
    std::uint32_t seed = 12345;
    std::size_t length = 0;
    for (auto _ : state) {
        const ludrin::NameText name = ludrin::MakeName(gender, &seed);
        // Adding up the lengths makes every name feed a result that is used after the loop, so the
        // work on it cannot be dropped.
        length += name.size();
        benchmark::DoNotOptimize(name);
    }
    benchmark::DoNotOptimize(length);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_Names, male, Gender::Male);
BENCHMARK_CAPTURE(BM_Names, female, Gender::Female);
BENCHMARK_CAPTURE(BM_Names, none, Gender::None);

// The builders on the shared sequence state.
void BM_MaleNameGlobal(benchmark::State& state) {
    // Seeded on each call of this function, before timing starts, so every run draws the same
    // names.
    ludrin::SetRandomSeed(&ludrin::RandomSeed, 7);
    for (auto _ : state) benchmark::DoNotOptimize(ludrin::kNameGenerator.MaleName());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MaleNameGlobal);

// An item here is a whole page, so this rate compares with other page rates, not with the names
// per second above.
void BM_Page(benchmark::State& state) {
    std::int32_t page = 0;
    for (auto _ : state) {
        ludrin::PageNames names = ludrin::BuildPage(page++, Gender::Male);
        benchmark::DoNotOptimize(names);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Page);

// The pager's default output beside the page rate above: whole pages as
// tab-separated UTF-8, flushed the way the pager flushes.
void BM_PageTsvOutput(benchmark::State& state) {
    std::string out;
    // Twice the flush size: the buffer holds under 65536 bytes when a page is begun, so a newline
    // and a page of up to 65536 bytes fit without growing it.
    out.reserve(1 << 17);
    std::int32_t page = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The test is on the page number, not on an empty buffer, so the separator is also written
        // right after a flush.
        if (page != 0) out.push_back('\n');
        ludrin::AppendPageTsv(page++, Gender::Male, out);
        if (out.size() >= (1 << 16)) {
            bytes += out.size();
            benchmark::DoNotOptimize(out.data());
            out.clear();
        }
    }
    state.SetItemsProcessed(state.iterations());
    // Adds what is still in the buffer, as bytes counts flushed text only.
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes + out.size()));
}
BENCHMARK(BM_PageTsvOutput);

// Readings of names of every gender, as the pager's --romaji prints them.
void BM_Romanize(benchmark::State& state) {
    // Built before the loop, so only the romanizing is timed: 64 pages for each gender, 192 in
    // all.
    std::vector<ludrin::NameText> names;
    for (Gender gender : {Gender::Male, Gender::Female, Gender::None}) {
        for (std::int32_t page = 0; page < 64; ++page) {
            for (const ludrin::NameText& name : ludrin::BuildPage(page, gender)) {
                names.push_back(name);
            }
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ludrin::Romanize(names[i].view()));
        if (++i == names.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Romanize);

void BM_PageText(benchmark::State& state) {
    const std::u16string texts[] = {u"12", u"-2147483648", u"  $7FFFFFFF", u"abc", u"0x1F"};
    std::size_t i = 0;
    for (auto _ : state) {
        // The 5 must match the number of texts; the rate is an average over these mixed forms.
        benchmark::DoNotOptimize(ludrin::TryParsePage(texts[i++ % 5]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageText);

void BM_PageToText(benchmark::State& state) {
    // Starting below zero puts signed numbers first; zero comes after a million iterations.
    std::int32_t page = -1000000;
    for (auto _ : state) benchmark::DoNotOptimize(ludrin::FormatPage(page++));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageToText);

void BM_RandomPage(benchmark::State& state) {
    std::int32_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ludrin::RandomPageFromMillisecond(k));
        // The remainder keeps k within one day: 86396290 + 7919 wraps to 4209. The step shares no
        // factor with 86400000, so every millisecond comes up before one repeats.
        k = (k + 7919) % ludrin::kMillisecondsPerDay;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomPage);

}  // namespace
