// SPDX-License-Identifier: MIT
// The rule that keeps threads out of the runs where they are unreliable.
//
// A test case that starts a thread belongs to a suite whose name ends in
// "Threaded" (FindWorkerThreaded, SaveDialogThreaded, ...). Under qemu-i386,
// where 32-bit Wine starts threads unreliably, the suites run with
// LUDRIN_TEST_NO_THREADS=1 and leave every such case out; everywhere else
// they all run. In the Windows builds every case is watched: one that starts
// a thread without the name fails, so no threaded case reaches an emulated
// run by mistake.
#pragma once

#include <string>
#include <string_view>

namespace ludrin::test {

inline constexpr std::string_view kThreadedSuffix = "Threaded";

// Whether a suite's cases may start threads.
bool IsThreadedSuite(std::string_view suite);

// The filter that runs `filter` without the threaded suites (gtest's syntax:
// positive patterns, then '-' and the negative ones).
std::string WithoutThreadedSuites(const std::string& filter);

// After InitGoogleTest, before RUN_ALL_TESTS: narrows the filter when
// LUDRIN_TEST_NO_THREADS is set, and where threads can be counted, adds the
// listener that fails a case which starts one outside a threaded suite.
void ApplyThreadRule();

}  // namespace ludrin::test
