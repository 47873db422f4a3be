// SPDX-License-Identifier: MIT
// Real programs on one shortlist file: one killed at random moments while it
// saves, over and over, and two saving at once. The quick tier runs a few
// dozen kills; shortlist_kill_tests (slow) runs a thousand.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "shortlist/shortlist_store.h"
#include "tests/support/shortlist_files.h"

// The slow tier's build sets both: many more kills, under a name of its own.
#ifndef LUDRIN_SHORTLIST_KILLS
#define LUDRIN_SHORTLIST_KILLS 25
#define LUDRIN_SHORTLIST_KILL_SUITE ShortlistKill
#endif

namespace ludrin {
namespace {

namespace fs = std::filesystem;
using namespace testing_shortlist;

pid_t StartChild(const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body() ? 0 : 1);
    return pid;
}

int WaitChild(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The child keeps entry n, n+1, ... one save each, until it is killed at a
// random moment within its first two saves (every fourth round, within the
// two after its first). After every kill the file must
// read whole, as entries [0, n) for an n no smaller than the last one seen.
TEST(LUDRIN_SHORTLIST_KILL_SUITE, KilledWhileSavingLeavesTheOldOrTheNewList) {
    TempFolder temp;
    const fs::path file = temp.path() / "shortlist.json";
    constexpr int kStart = 300;  // a save long enough for kills to land inside it
    WriteBytes(file, ShortlistToJson(NumberedList(0, kStart)));

    // How long one save takes on this machine and build, so that the kills
    // spread over two saves however slow they are.
    std::size_t last = kStart + 1;
    const auto span = [&file] {
        ShortlistStore probe(file);
        probe.Load();
        const auto start = std::chrono::steady_clock::now();
        probe.Apply(KeepChange{NumberedEntry(kStart)});
        return 2 * std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now() - start);
    }();

    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> delay(0, span.count());
    int inTheMiddle = 0;  // kills that left a temporary file
    for (int round = 0; round < LUDRIN_SHORTLIST_KILLS; ++round) {
        // The child says "r" once loaded and "s" after each save.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = StartChild([&file, &ready] {
            ShortlistStore saving(file);
            saving.Load();
            (void)!::write(ready[1], "r", 1);
            for (int n = static_cast<int>(saving.List().size());; ++n) {
                saving.Apply(KeepChange{NumberedEntry(n)});
                (void)!::write(ready[1], "s", 1);
            }
            return true;
        });
        ASSERT_GT(child, 0);
        ::close(ready[1]);
        char byte;
        (void)!::read(ready[0], &byte, 1);  // loaded; saving from now on
        // Every fourth round lets one save end first, so the list grows
        // however slowly a loaded machine runs the child.
        if (round % 4 == 0) (void)!::read(ready[0], &byte, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        WaitChild(child);
        ::close(ready[0]);

        if (fs::exists(fs::path(file) += ".tmp")) ++inTheMiddle;
        ShortlistStore reread(file);
        const ShortlistOutcome outcome = reread.Load();
        ASSERT_TRUE(outcome.ok()) << "round " << round << ": "
                                  << (outcome.unreadable ? outcome.unreadable->message : "");
        const std::size_t size = reread.List().size();
        ASSERT_GE(size, last) << "round " << round;
        ASSERT_EQ(reread.List(), NumberedList(0, static_cast<int>(size))) << "round " << round;
        last = size;
    }
    EXPECT_GT(last, static_cast<std::size_t>(kStart + 1)) << "no save finished between kills";
    std::printf("%d kills, %zu saves, %d in the middle of writing\n", LUDRIN_SHORTLIST_KILLS,
                last - kStart - 1, inTheMiddle);
}

// Two programs change the file at once: one keeps its names, the other
// removes seeded ones and keeps its own. Every change of both lands.
TEST(LUDRIN_SHORTLIST_KILL_SUITE, TwoProgramsAtOnceKeepEachOthersChanges) {
    TempFolder temp;
    const fs::path file = temp.path() / "shortlist.json";
    constexpr int kEach = 20;
    WriteBytes(file, ShortlistToJson(NumberedList(200, 200 + kEach)));

    const pid_t keeper = StartChild([&file] {
        ShortlistStore program(file);
        bool ok = program.Load().ok();
        for (int i = 0; i < kEach; ++i) ok = program.Apply(KeepChange{NumberedEntry(i)}).ok() && ok;
        return ok;
    });
    const pid_t remover = StartChild([&file] {
        ShortlistStore program(file);
        bool ok = program.Load().ok();
        for (int i = 0; i < kEach; ++i) {
            ok = program.Apply(RemoveChange{NumberedKey(200 + i)}).ok() && ok;
            ok = program.Apply(KeepChange{NumberedEntry(100 + i)}).ok() && ok;
        }
        return ok;
    });
    EXPECT_EQ(WaitChild(keeper), 0);
    EXPECT_EQ(WaitChild(remover), 0);

    ShortlistStore reread(file);
    ASSERT_TRUE(reread.Load().ok());
    EXPECT_EQ(reread.List().size(), static_cast<std::size_t>(2 * kEach));
    for (int i = 0; i < kEach; ++i) {
        EXPECT_NE(reread.List().Find(NumberedKey(i)), nullptr) << i;
        EXPECT_NE(reread.List().Find(NumberedKey(100 + i)), nullptr) << i;
        EXPECT_EQ(reread.List().Find(NumberedKey(200 + i)), nullptr) << i;
    }
}

}  // namespace
}  // namespace ludrin

#endif  // !_WIN32
