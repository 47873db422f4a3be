// SPDX-License-Identifier: MIT
// Which control Tab stops on.
#include <gtest/gtest.h>

#include "ui/core/form_description.h"
#include "ui/core/tab_stop.h"

namespace ludrin {
namespace {

TEST(TabStop, OnlyTheCheckedRadioIsATabStop) {
    EXPECT_TRUE(IsTabStop(ControlKind::Radio, 0, true));
    EXPECT_FALSE(IsTabStop(ControlKind::Radio, 0, false));
    EXPECT_TRUE(IsTabStop(ControlKind::Button, 3, false));
    EXPECT_FALSE(IsTabStop(ControlKind::Label, -1, false));
}

}  // namespace
}  // namespace ludrin
