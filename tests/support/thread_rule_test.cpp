// SPDX-License-Identifier: MIT
#include "tests/support/thread_rule.h"

#include <gtest/gtest.h>

namespace ludrin::test {
namespace {

// A wrong filter would either start threads under emulation or quietly run
// nothing there.
TEST(ThreadRule, LeavesOutThreadedSuitesWhateverTheFilterAsked) {
    const struct {
        const char* asked;
        const char* run;
    } cases[] = {
        {"", "*-*Threaded.*"},
        {"*", "*-*Threaded.*"},
        {"Window.*:Finding.*", "Window.*:Finding.*-*Threaded.*"},
        {"-Slow.*", "-Slow.*:*Threaded.*"},
        {"Grid*-Grid.Paint", "Grid*-Grid.Paint:*Threaded.*"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutThreadedSuites(c.asked), c.run) << c.asked;
    EXPECT_TRUE(IsThreadedSuite("FindWorkerThreaded"));
    EXPECT_FALSE(IsThreadedSuite("ThreadedFinding"));
}

}  // namespace
}  // namespace ludrin::test
