// SPDX-License-Identifier: MIT
// Throughput of the name builders, whole pages and page-text conversion.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/name_export.h"
#include "engine/name_generator.h"
#include "engine/page.h"
#include "engine/page_text.h"
#include "engine/random_page.h"
#include "engine/random_sequence.h"
#include "engine/romaji.h"
#include "engine/shortlist.h"
#include "engine/shortlist_file.h"

namespace {

using ludrin::Gender;

void BM_Names(benchmark::State& state, Gender gender) {
    std::uint32_t seed = 12345;
    std::size_t length = 0;
    for (auto _ : state) {
        const ludrin::NameText name = ludrin::MakeName(gender, &seed);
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
    ludrin::SetRandomSeed(&ludrin::RandomSeed, 7);
    for (auto _ : state) benchmark::DoNotOptimize(ludrin::kNameGenerator.MaleName());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MaleNameGlobal);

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
    out.reserve(1 << 17);
    std::int32_t page = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (page != 0) out.push_back('\n');
        ludrin::AppendPageTsv(page++, Gender::Male, out);
        if (out.size() >= (1 << 16)) {
            bytes += out.size();
            benchmark::DoNotOptimize(out.data());
            out.clear();
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes + out.size()));
}
BENCHMARK(BM_PageTsvOutput);

// Readings of names of every gender, as the pager's --romaji prints them.
void BM_Romanize(benchmark::State& state) {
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
        benchmark::DoNotOptimize(ludrin::TryParsePage(texts[i++ % 5]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageText);

void BM_PageToText(benchmark::State& state) {
    std::int32_t page = -1000000;
    for (auto _ : state) benchmark::DoNotOptimize(ludrin::FormatPage(page++));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageToText);

void BM_RandomPage(benchmark::State& state) {
    std::int32_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ludrin::RandomPageFromMillisecond(k));
        k = (k + 7919) % ludrin::kMillisecondsPerDay;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomPage);

// The shortlist at 10 000 entries: its text alone, a load of the file, and
// a change saved (the file re-read, changed and written back atomically).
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
    ShortlistOnDisk() {
        std::ofstream(path, std::ios::binary) << ludrin::ShortlistToJson(TenThousandEntries());
    }
};

void BM_ShortlistLoad(benchmark::State& state) {
    const ShortlistOnDisk disk;
    for (auto _ : state) {
        ludrin::ShortlistFile file(disk.path);
        if (!file.Load().ok() || file.List().size() != 10000) state.SkipWithError("not read");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ShortlistLoad)->Unit(benchmark::kMillisecond);

void BM_ShortlistSaveChange(benchmark::State& state) {
    const ShortlistOnDisk disk;
    ludrin::ShortlistFile file(disk.path);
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

}  // namespace
