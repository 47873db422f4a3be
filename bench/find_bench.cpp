// SPDX-License-Identifier: MIT
// Finding names: where one name stands over all pages, for a fixed sample
// of names and for the commonest one, and the next page a rare pattern
// matches. Figures, not checks: run it and read them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "engine/name_pattern.h"
#include "engine/name_search.h"
#include "engine/page.h"
#include "engine/random_sequence.h"

namespace {

using ludrin::Gender;

// 100 names from pseudo-random pages and cells, the same every run.
std::vector<std::u16string> Sample(Gender gender) {
    std::vector<std::u16string> names;
    std::uint32_t pick = 20240601u;
    while (names.size() < 100) {
        const auto page = static_cast<std::int32_t>(ludrin::NextRandomState(&pick));
        const auto cell = static_cast<std::size_t>(ludrin::NextRandomState(&pick) >> 27);
        names.push_back(ludrin::BuildPage(page, gender)[cell].str());
    }
    return names;
}

// Every address of each sample name counted; the median and the slowest
// name's time are reported as counters (milliseconds). One pass: a third
// of the names are one syllable and an ending, with millions of addresses.
void BM_WhereSample(benchmark::State& state, Gender gender) {
    const std::vector<std::u16string> names = Sample(gender);
    std::vector<double> best(names.size(), 1e300);
    std::uint64_t addresses = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Processor time, so other work on the machine does not count.
            const std::clock_t start = std::clock();
            const ludrin::NameLocator locator(gender, names[i]);
            addresses += locator.Count();
            const double took = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
            best[i] = std::min(best[i], took);
        }
    }
    std::vector<double> sorted = best;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_ms"] = (sorted[49] + sorted[50]) / 2;
    state.counters["max_ms"] = sorted.back();
    state.counters["addresses"] =
        static_cast<double>(addresses) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK_CAPTURE(BM_WhereSample, male, Gender::Male)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_WhereSample, female, Gender::Female)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_WhereSample, none, Gender::None)->Unit(benchmark::kMillisecond)->Iterations(1);

// The commonest name: millions of addresses, counted without a list.
void BM_WhereCommonest(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ludrin::NameLocator(Gender::Male, u"アオ").Count());
    }
}
BENCHMARK(BM_WhereCommonest)->Unit(benchmark::kMillisecond);

// The nearest addresses around a page, the pager's default question.
void BM_WhereNearestCommonest(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ludrin::NameLocator(Gender::Male, u"アオ").Nearest(0, 5));
    }
}
BENCHMARK(BM_WhereNearestCommonest)->Unit(benchmark::kMillisecond);

// The next page with a match from page 0, for patterns few pages match:
// pages looked at per second.
void BM_FindRare(benchmark::State& state, Gender gender, ludrin::NamePattern pattern) {
    const ludrin::NameMatcher matcher(gender, pattern);
    const auto found = matcher.FindPage(0, true);
    if (!found) {
        state.SkipWithError("no match");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(matcher.FindPage(0, true));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(*found));
    state.counters["pages"] = static_cast<double>(*found);
}
BENCHMARK_CAPTURE(BM_FindRare, starts_kana, Gender::Male,
                  ludrin::NamePattern{u"クァクァクァ", u"", u"", 0, 0, u""})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindRare, contains_romaji, Gender::Male,
                  ludrin::NamePattern{u"", u"", u"kwakwakwa", 0, 0, u""})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindRare, starts_and_ends, Gender::Female,
                  ludrin::NamePattern{u"ヴィヴィ", u"ニャ", u"", 0, 0, u""})
    ->Unit(benchmark::kMillisecond);

}  // namespace
