// SPDX-License-Identifier: MIT
// The web page's engine, the find worker's side: the find panel's search,
// run off the page's thread on a module of its own, by the same loop as the
// windows' (RunFindJob), and the benchmarks' own questions.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "engine/name_locator.h"
#include "engine/name_pattern.h"
#include "engine/utf8.h"
#include "ui/core/find_session.h"
#include "ui/web/find_answer.h"
#include "ui/web/module_args.h"

// How far a search has come, posted straight to the page from inside the
// loop: the worker's script only starts searches.
// clang-format off
EM_JS(void, ludrin_tell_searched, (double generation, double pages), {
    postMessage({generation : generation, searched : pages});
});
// clang-format on

namespace ludrin::web {
namespace {

class TellThePage final : public FindProgress {
  public:
    explicit TellThePage(std::uint64_t generation) : generation_(generation) {}
    void Searched(std::uint64_t pages) override {
        ludrin_tell_searched(static_cast<double>(generation_), static_cast<double>(pages));
    }

  private:
    std::uint64_t generation_;
};

}  // namespace
}  // namespace ludrin::web

using namespace ludrin;
using namespace ludrin::web;

extern "C" {

// Runs a job from the page's engine ("job" in its replies) to its end: a
// pattern's next page, told to the page each step, or a whole name's count
// and nearest addresses. Replies with the answer for ludrin_find_accept.
// `scan`: sought page by page even when few names match, for the tests of a
// search that takes its time.
EMSCRIPTEN_KEEPALIVE const char* ludrin_search(double generation, int where, int gender,
                                               const char* text, const char* kind, int moraeMin,
                                               int moraeMax, int from, int forward, int scan) {
    SetPatternSolving(scan == 0);
    FindJob job;
    job.generation = static_cast<std::uint64_t>(generation);
    job.type = where != 0 ? FindJob::Type::Where : FindJob::Type::Page;
    job.gender = GenderOf(gender);
    job.question = QuestionOf(text, kind, moraeMin, moraeMax);
    job.from = from;
    job.forward = forward != 0;
    TellThePage tell(job.generation);
    static std::string answer;
    answer = WriteFindAnswer(RunFindJob(job, nullptr, &tell));
    return answer.c_str();
}

// A pattern of several parts, as the panel never asks but the benchmark of
// the search in the browser does: the next page with a match after `from`,
// or -1 when no page has one.
EMSCRIPTEN_KEEPALIVE double ludrin_search_parts(int gender, const char* starts, const char* ends,
                                                const char* contains, int moraeMin, int moraeMax,
                                                int from) {
    SetPatternSolving(true);
    const NameMatcher matcher(GenderOf(gender),
                              NamePattern{FromUtf8(starts), FromUtf8(ends), FromUtf8(contains),
                                          moraeMin, moraeMax, std::u16string()});
    const auto page = matcher.FindPage(from, true);
    return page ? *page : -1;
}

// A name's count alone, for the benchmark of the search in the browser.
EMSCRIPTEN_KEEPALIVE double ludrin_search_count(int gender, const char* text) {
    const NameLocator locator(GenderOf(gender), FromUtf8(text));
    return locator.error().empty() ? static_cast<double>(locator.Count()) : -1;
}

}  // extern "C"
