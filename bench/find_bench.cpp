// SPDX-License-Identifier: MIT
// Finding names: where one name stands over all pages, for a fixed sample
// of names and for the commonest one; the next page a pattern matches, for
// a fixed sample of rare patterns and of patterns no name matches, and for
// common ones. Figures, not checks: run it and read them. With
// --print-sample it prints the rare and the no-match samples instead, a JSON
// object a line, for bench/web/pattern_bench.py to ask the same in a browser.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_writer.h"
#include "engine/name_entries.h"
#include "engine/name_locator.h"
#include "engine/name_pattern.h"
#include "engine/page.h"
#include "engine/random_sequence.h"
#include "engine/utf8.h"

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

// The next page with a match from page 0, for patterns few pages match
// (the page as a counter, -1 for none): a new matcher each time, as a find
// makes one.
void BM_FindRare(benchmark::State& state, Gender gender, ludrin::NamePattern pattern) {
    const auto found = ludrin::NameMatcher(gender, pattern).FindPage(0, true);
    for (auto _ : state) {
        const ludrin::NameMatcher matcher(gender, pattern);
        benchmark::DoNotOptimize(matcher.FindPage(0, true));
    }
    state.counters["page"] = found ? static_cast<double>(*found) : -1.0;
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
// 242 addresses, the first on page 36 474 559; 3 addresses; none at all.
BENCHMARK_CAPTURE(BM_FindRare, starts_tiger, Gender::Male,
                  ludrin::NamePattern{u"クァクァクァタイガー", u"", u"", 0, 0, u""})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindRare, starts_va4, Gender::None,
                  ludrin::NamePattern{u"ヴァヴァヴァヴァ", u"", u"", 0, 0, u""})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindRare, starts_kwa4_nowhere, Gender::Male,
                  ludrin::NamePattern{u"クァクァクァクァ", u"", u"", 0, 0, u""})
    ->Unit(benchmark::kMillisecond);

// The sample of find questions, the same every run: per gender, 40 rare
// patterns (fewer than 10^6 matching addresses over all pages, as solving
// counts them) made from names of pseudo-random pages, and 10 that no name
// matches though they pass the quick checks.
struct Question {
    ludrin::NamePattern pattern;
    std::uint64_t count = 0;
};

std::string Describe(const ludrin::NamePattern& p) {
    std::string out;
    auto part = [&](const char* label, const std::u16string& text) {
        if (text.empty()) return;
        out += std::string(out.empty() ? "" : " ") + label + ludrin::ToUtf8(text);
    };
    part("starts=", p.startsWith);
    part("ends=", p.endsWith);
    part("contains=", p.contains);
    part("exactly=", p.exactly);
    if (p.moraeMin != 0 || p.moraeMax != 0) {
        out += " morae=" + std::to_string(p.moraeMin) + "-" + std::to_string(p.moraeMax);
    }
    return out;
}

// Entries first..first+count-1 of a drawn name, as kana or as readings.
std::u16string Entries(const ludrin::GenderTables& t, const ludrin::DrawnName& d, int first,
                       int count, bool romaji) {
    std::u16string text;
    for (int e = first; e < first + count; ++e) {
        const ludrin::EntryTable& table = ludrin::TableAt(t, d, e);
        const auto i = static_cast<std::size_t>(d.entries[static_cast<std::size_t>(e)]);
        if (romaji) {
            for (const char c : table.reading[i]) text += static_cast<char16_t>(c);
        } else {
            text += table.kana[i];
        }
    }
    return text;
}

std::vector<Question> RareSample(Gender gender) {
    const ludrin::GenderTables& t = ludrin::TablesOf(gender);
    std::vector<Question> sample;
    std::uint32_t pick = 20261216u;
    for (int kind = 0; sample.size() < 40; ++kind) {
        std::uint32_t state = ludrin::NextRandomState(&pick);
        for (std::uint32_t skip = ludrin::NextRandomState(&pick) >> 27; skip > 0; --skip) {
            ludrin::SkipName(gender, &state);
        }
        const std::uint32_t start = state;
        const ludrin::DrawnName d = ludrin::DrawName(t, &state);
        std::uint32_t again = start;
        const std::u16string name = ludrin::FoldKana(ludrin::MakeName(gender, &again).view());
        const int n = d.count;
        const bool romaji = (kind / 8) % 2 == 1;
        ludrin::NamePattern p;
        switch (kind % 8) {
            case 0:  // a long prefix
                p.startsWith = Entries(t, d, 0, std::min(n, 3), romaji);
                break;
            case 1:  // a long ending
                p.endsWith = Entries(t, d, std::max(0, n - 3), std::min(n, 3), romaji);
                break;
            case 2:  // three or four entries inside
            case 3: {
                if (n < 3) continue;
                const int count = n == 4 && kind % 2 == 1 ? 4 : 3;
                p.contains = Entries(t, d, n - count == 1 && kind % 2 == 0 ? 1 : 0, count, romaji);
                break;
            }
            case 4:  // a shorter prefix and the name's own morae
                p.startsWith = Entries(t, d, 0, std::min(n, 2), romaji);
                p.moraeMin = p.moraeMax = ludrin::CountMorae(name);
                break;
            case 5:  // a shorter ending and a range of morae
                p.endsWith = Entries(t, d, n - 2, 2, romaji);
                p.moraeMin = ludrin::CountMorae(name) - 1;
                p.moraeMax = ludrin::CountMorae(name);
                break;
            case 6:  // a start and an end together
                p.startsWith = Entries(t, d, 0, 1, romaji);
                p.endsWith = Entries(t, d, n - 2, 2, romaji);
                break;
            default:  // a partial entry at each edge
                if (n < 3) continue;
                p.contains = Entries(t, d, 0, n, romaji);
                p.contains = p.contains.substr(1, p.contains.size() - 2);
                break;
        }
        const ludrin::NameMatcher matcher(gender, p);
        if (matcher.status() != ludrin::NameMatcher::Status::Ready) continue;
        const auto count = matcher.SolvedCount();
        if (!count || *count == 0 || *count >= 1000000) continue;
        sample.push_back({p, *count});
    }
    return sample;
}

std::vector<Question> NoneSample(Gender gender) {
    const ludrin::GenderTables& t = ludrin::TablesOf(gender);
    std::vector<Question> sample;
    std::uint32_t pick = 19700101u;
    auto entry = [&](const ludrin::EntryTable& table, bool romaji) {
        const auto i = static_cast<std::size_t>(
            ludrin::ScaleDraw(ludrin::NextRandomState(&pick), table.size()));
        return romaji ? std::u16string(table.reading[i].begin(), table.reading[i].end())
                      : table.kana[i];
    };
    for (int k = 0; sample.size() < 10; ++k) {
        // Three syllables to start and two entries to end, more than the
        // longest name holds unless they overlap.
        const bool romaji = k % 2 == 1;
        ludrin::NamePattern p;
        for (int i = 0; i < 3; ++i) p.startsWith += entry(t.syllables, romaji);
        p.endsWith = entry(t.syllables, romaji);
        p.endsWith += entry(t.hasEnding() ? t.endings : t.syllables, romaji);
        const ludrin::NameMatcher matcher(gender, p);
        if (matcher.status() != ludrin::NameMatcher::Status::Ready) continue;
        if (matcher.SolvedCount() != std::uint64_t{0}) continue;
        sample.push_back({p, 0});
    }
    return sample;
}

// The next page with a match from page 0 for each question of a sample, a
// new matcher each time as a find makes one: the median and the slowest
// question's time as counters (milliseconds of processor time).
void RunSample(benchmark::State& state, const std::vector<Question>& sample, Gender gender) {
    std::vector<double> best(sample.size(), 1e300);
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (std::size_t i = 0; i < sample.size(); ++i) {
            const std::clock_t start = std::clock();
            const ludrin::NameMatcher matcher(gender, sample[i].pattern);
            found += matcher.FindPage(0, true).has_value();
            const double took = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
            best[i] = std::min(best[i], took);
        }
    }
    std::vector<double> sorted = best;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t mid = sorted.size() / 2;
    state.counters["median_ms"] = (sorted[mid - 1] + sorted[mid]) / 2;
    state.counters["max_ms"] = sorted.back();
    state.counters["found"] = static_cast<double>(found);
    const std::size_t worst =
        static_cast<std::size_t>(std::max_element(best.begin(), best.end()) - best.begin());
    std::fprintf(stderr, "  slowest: %s (%llu addresses), %.1f ms\n",
                 Describe(sample[worst].pattern).c_str(),
                 static_cast<unsigned long long>(sample[worst].count), best[worst]);
}

void BM_FindRareSample(benchmark::State& state, Gender gender) {
    RunSample(state, RareSample(gender), gender);
}
BENCHMARK_CAPTURE(BM_FindRareSample, male, Gender::Male)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FindRareSample, female, Gender::Female)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FindRareSample, none, Gender::None)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_FindNoneSample(benchmark::State& state, Gender gender) {
    RunSample(state, NoneSample(gender), gender);
}
BENCHMARK_CAPTURE(BM_FindNoneSample, male, Gender::Male)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FindNoneSample, female, Gender::Female)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FindNoneSample, none, Gender::None)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Common patterns, found in the first pages: a new matcher and its next
// page, as a find asks.
void BM_FindCommon(benchmark::State& state, Gender gender, ludrin::NamePattern pattern) {
    for (auto _ : state) {
        const ludrin::NameMatcher matcher(gender, pattern);
        benchmark::DoNotOptimize(matcher.FindPage(0, true));
    }
}
BENCHMARK_CAPTURE(BM_FindCommon, ends_kana, Gender::Female,
                  ludrin::NamePattern{u"", u"ス", u"", 0, 0, u""})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindCommon, starts_kana, Gender::Male,
                  ludrin::NamePattern{u"ア", u"", u"", 0, 0, u""})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindCommon, contains_romaji, Gender::None,
                  ludrin::NamePattern{u"", u"", u"ka", 0, 0, u""})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindCommon, morae, Gender::Male, ludrin::NamePattern{u"", u"", u"", 5, 6, u""})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindCommon, starts_two_kana, Gender::Male,
                  ludrin::NamePattern{u"クァ", u"", u"", 0, 0, u""})
    ->Unit(benchmark::kMicrosecond);
// Some 4.4 million addresses: above the solving threshold, so scanned.
BENCHMARK_CAPTURE(BM_FindCommon, starts_kwakwa, Gender::Male,
                  ludrin::NamePattern{u"クァクァ", u"", u"", 0, 0, u""})
    ->Unit(benchmark::kMicrosecond);

void PrintSample() {
    for (const Gender gender : {Gender::Male, Gender::Female, Gender::None}) {
        for (const bool rare : {true, false}) {
            for (const Question& q : rare ? RareSample(gender) : NoneSample(gender)) {
                std::string line;
                ludrin::JsonWriter w(line);
                w.BeginObject();
                w.Key("gender").Integer(static_cast<int>(gender));
                w.Key("rare").Bool(rare);
                w.Key("starts").String(ludrin::ToUtf8(q.pattern.startsWith));
                w.Key("ends").String(ludrin::ToUtf8(q.pattern.endsWith));
                w.Key("contains").String(ludrin::ToUtf8(q.pattern.contains));
                w.Key("moraeMin").Integer(q.pattern.moraeMin);
                w.Key("moraeMax").Integer(q.pattern.moraeMax);
                w.Key("count").Integer(static_cast<long long>(q.count));
                w.EndObject();
                std::printf("%s\n", line.c_str());
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--print-sample") {
        PrintSample();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
