// SPDX-License-Identifier: MIT
// The shortlist at 10 000 entries: its text alone, a load of the file, a
// change saved (the file re-read, changed and written back atomically), and
// one user action, selecting a whole page and keeping it, as the windows run
// it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/page.h"
#include "engine/romaji.h"
#include "shortlist/shortlist.h"
#include "shortlist/shortlist_store.h"
#include "ui/core/shortlist_presenter.h"

namespace {

using ludrin::Gender;

ludrin::Shortlist TenThousandEntries() {
    ludrin::Shortlist list;
    for (int n = 0; n < 10000; ++n) {
        const ludrin::ShortlistKey key{Gender::Male, {n / 32 * 7, n % 4, (n % 32) / 4}};
        ludrin::ShortlistEntry entry = ludrin::MakeShortlistEntry(key, "");
        entry.romaji =
            ludrin::Romanize(ludrin::BuildPage(key.address.page, key.gender)[key.address.Index()]);
        entry.note = "次男の候補、響きがよい";
        list.Keep(std::move(entry));
    }
    return list;
}

// A folder of its own, removed at the end.
struct BenchFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "ludrin-shortlist-bench";
    BenchFolder() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~BenchFolder() { std::filesystem::remove_all(path); }
};

void BM_ShortlistToJson(benchmark::State& state) {
    const ludrin::Shortlist list = TenThousandEntries();
    for (auto _ : state) benchmark::DoNotOptimize(ludrin::ShortlistToJson(list));
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ShortlistToJson)->Unit(benchmark::kMillisecond);

void BM_ShortlistFromJson(benchmark::State& state) {
    const std::string text = ludrin::ShortlistToJson(TenThousandEntries());
    for (auto _ : state) benchmark::DoNotOptimize(ludrin::ShortlistFromJson(text));
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ShortlistFromJson)->Unit(benchmark::kMillisecond);

// A folder holding the 10 000 entries' file.
struct ShortlistOnDisk {
    BenchFolder folder;
    std::filesystem::path path = folder.path / "shortlist.json";
    std::string text = ludrin::ShortlistToJson(TenThousandEntries());
    ShortlistOnDisk() { Reset(); }
    void Reset() const { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; }
};

void BM_ShortlistLoad(benchmark::State& state) {
    const ShortlistOnDisk disk;
    for (auto _ : state) {
        ludrin::ShortlistStore file(disk.path);
        if (!file.Load().ok() || file.List().size() != 10000) state.SkipWithError("not read");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ShortlistLoad)->Unit(benchmark::kMillisecond);

void BM_ShortlistSaveChange(benchmark::State& state) {
    const ShortlistOnDisk disk;
    ludrin::ShortlistStore file(disk.path);
    file.Load();
    const ludrin::ShortlistKey key = file.List().Entries()[5000].Key();
    bool used = false;
    for (auto _ : state) {
        used = !used;
        if (!file.Apply(ludrin::UsedChange{key, used}).ok()) state.SkipWithError("not saved");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ShortlistSaveChange)->Unit(benchmark::kMillisecond);

// Select all, keep: a page none of whose names is kept yet, kept into the
// 10 000 entries' file with the window already showing them.
void BM_ShortlistKeepWholePage(benchmark::State& state) {
    const ShortlistOnDisk disk;
    const ludrin::ShownPage shown{999999, Gender::Female};
    const ludrin::CellRange all{0, 0, ludrin::kPageColumns - 1, ludrin::kPageRows - 1};
    for (auto _ : state) {
        state.PauseTiming();
        disk.Reset();
        ludrin::ShortlistStore file(disk.path);
        ludrin::ShortlistPresenter presenter(file);
        presenter.Load();
        state.ResumeTiming();
        if (presenter.Keep(shown, all) || file.List().size() != 10000 + ludrin::kNamesPerPage) {
            state.SkipWithError("not kept");
        }
    }
    state.SetItemsProcessed(state.iterations() * ludrin::kNamesPerPage);
}
BENCHMARK(BM_ShortlistKeepWholePage)->Unit(benchmark::kMillisecond);

}  // namespace
