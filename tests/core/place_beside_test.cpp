// SPDX-License-Identifier: MIT
// Where a window opens beside the main one.
#include <gtest/gtest.h>

#include "ui/core/place_beside.h"

namespace ludrin {
namespace {

// Checks PlaceBeside case by case: to the right of the main window if the width fits there, else
// to its left, else under it, shifted to stay inside the work area.
TEST(PlaceBeside, AWindowOpensBesideTheMainOneWithinTheScreen) {
    const ScreenBox main{100, 50, 500, 450};
    // The right side needs 500 + width within the work area: 524 just reaches 1024, but 100 passes
    // 550, so x becomes 100 - 100 = 0.
    const struct {
        const char* what;
        int width;
        ScreenBox work;
        ScreenPoint at;
    } cases[] = {
        {"room on the right", 300, {0, 0, 1024, 768}, {500, 50}},
        {"just room on the right", 524, {0, 0, 1024, 768}, {500, 50}},
        {"only room on the left", 100, {0, 0, 550, 768}, {0, 50}},
        {"room on neither side: under it", 300, {0, 0, 600, 768}, {100, 450}},
        {"under it, within the work area", 300, {0, 0, 350, 768}, {50, 450}},
        {"wider than the work area: at its left", 900, {20, 0, 600, 768}, {20, 450}},
    };
    for (const auto& c : cases) EXPECT_EQ(PlaceBeside(main, c.width, c.work), c.at) << c.what;
}

}  // namespace
}  // namespace ludrin
