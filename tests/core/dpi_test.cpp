// SPDX-License-Identifier: MIT
// The form's lengths at a display's density: rounded as Windows rounds, and
// rectangles by their edges so neighbours stay neighbours.
#include "ui/core/dpi.h"

#include <gtest/gtest.h>

namespace ludrin {
namespace {

TEST(Dpi, ScalesLikeMulDivRoundingHalfAwayFromZero) {
    struct Case {
        int length, dpi, expected;
    };
    const Case cases[] = {
        {11, 96, 11},
        {11, 120, 14},
        {11, 144, 17},
        {11, 192, 22},  // 16.5 rounds up
        {1, 144, 2},
        {3, 144, 5},
        {13, 120, 16},
        {-1, 144, -2},  // -1.5 rounds down
        {-3, 144, -5},
        {0, 144, 0},
        {473, 144, 710},
        {315, 168, 551},
        {2147483, 192, 4294966},  // no overflow on the way
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Dpi(c.dpi).Scale(c.length), c.expected) << c.length << " at " << c.dpi;
    }
}

TEST(Dpi, FontsRoundDownSoTextNeverOutgrowsItsControl) {
    struct Case {
        int pixelHeight, dpi, expected;
    };
    // 11 pixels is the form's 8 points at 96 dpi; 8 points elsewhere:
    // 13.3, 16, 18.7 (19 as Windows rounds it, 19.25 here) and 21.3 pixels.
    const Case cases[] = {{11, 96, 11},  {11, 120, 13}, {11, 144, 16},
                          {11, 168, 19}, {11, 192, 22}, {1, 48, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Dpi(c.dpi).ScaleFont(c.pixelHeight), c.expected)
            << c.pixelHeight << " at " << c.dpi;
    }
}

TEST(Dpi, AnythingButADensityIsTheForms) {
    EXPECT_EQ(Dpi(0), Dpi(kFormDpi));
    EXPECT_EQ(Dpi(-144).Value(), kFormDpi);
    EXPECT_EQ(Dpi().Scale(57), 57);
}

TEST(Dpi, RectanglesScaleByTheirEdgesSoNeighboursStayTouching) {
    // Two controls side by side whose widths alone would round apart.
    const Dpi dpi(144);
    const PixelRect a = dpi.Place(155, 229, 57, 25);
    const PixelRect b = dpi.Place(212, 229, 66, 25);
    EXPECT_EQ(a, (PixelRect{233, 344, 318, 381}));
    EXPECT_EQ(a.right, b.left);
    EXPECT_EQ(a.Width(), 85);  // 57 x 1.5 = 85.5, but the edges decide
    EXPECT_EQ(dpi.Place(0, 0, 473, 315), (PixelRect{0, 0, 710, 473}));
}

TEST(Dpi, RescalesFromOneDensityToAnother) {
    EXPECT_EQ(Dpi(192).Rescale(165, Dpi(144)), 220);
    EXPECT_EQ(Dpi(96).Rescale(165, Dpi(144)), 110);
    EXPECT_EQ(Dpi(144).Rescale(165, Dpi(144)), 165);
}

}  // namespace
}  // namespace ludrin
