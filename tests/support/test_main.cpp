// SPDX-License-Identifier: MIT
// The main of every GoogleTest suite but the Win32 window tests, which have
// their own: gtest's, with the rule for threaded cases.
#include <gtest/gtest.h>

#include "tests/support/thread_rule.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ludrin::test::ApplyThreadRule();
    return RUN_ALL_TESTS();
}
