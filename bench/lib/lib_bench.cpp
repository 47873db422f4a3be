// SPDX-License-Identifier: MIT
// Names per second by whole pages: the engine's own loop (the pager's pages
// as UTF-8, AppendPageTsv) beside the C library's ludrin2_page, and the C++
// header's ludrin2::page, which makes a string of each name.
#include <benchmark/benchmark.h>
#include <ludrin2/ludrin2.h>

#include <ludrin2/ludrin2.hpp>
#include <string>

#include "engine/name_export.h"

namespace {

void BM_EngineLoop(benchmark::State& state) {
    std::string out;
    out.reserve(1 << 17);
    std::int32_t page = 0;
    for (auto _ : state) {
        out.clear();
        ludrin::AppendPageTsv(page++, ludrin::Gender::Male, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * LUDRIN2_CELLS);
}
BENCHMARK(BM_EngineLoop);

void BM_CLibraryPage(benchmark::State& state) {
    char out[LUDRIN2_PAGE_SIZE];
    std::int32_t page = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ludrin2_page(LUDRIN2_MALE, page++, out, sizeof out));
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * LUDRIN2_CELLS);
}
BENCHMARK(BM_CLibraryPage);

void BM_CppPage(benchmark::State& state) {
    std::int32_t page = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ludrin2::page(ludrin2::Gender::Male, page++));
    state.SetItemsProcessed(state.iterations() * LUDRIN2_CELLS);
}
BENCHMARK(BM_CppPage);

}  // namespace

BENCHMARK_MAIN();
