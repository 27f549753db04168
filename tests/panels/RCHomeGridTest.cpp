// The home grid's width rules: cell sizes, margins, corners and the advert's height at the three
// design widths, and the lone add cell's place.
#include "panels/home/RCHomeGrid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks RCHomeGrid's static sizing helpers against fixed figures at three screen widths, with the
// height held at 736. Each row gives the cell side and height, the one margin expected on all four
// insets and from gridMargin, the corner radius and the advert height. The figures scale with the
// width: margin 20·375/414 ≈ 18.12, corner width/80 (375/80 = 4.6875), advert 64·width/375
// (64·320/375 ≈ 54.613) and cell height side·121/183.
struct SizeCase {
    const char* name;
    qreal width;
    qreal side;
    qreal height;
    qreal margin;
    qreal corner; // cells and the advert
    qreal advert; // the advert's height
};

class HomeItemSize : public ::testing::TestWithParam<SizeCase> { };

TEST_P(HomeItemSize, FollowsTheScreenWidth)
{
    const SizeCase& c = GetParam();
    const QSizeF size = RCHomeGrid::itemSizeForScreen(QSizeF(c.width, 736));
    EXPECT_DOUBLE_EQ(size.width(), c.side);
    EXPECT_NEAR(size.height(), c.height, 0.001);
    const EdgeInsets inset = RCHomeGrid::sectionInsetForScreen(QSizeF(c.width, 736), true);
    EXPECT_NEAR(inset.left, c.margin, 0.005);
    EXPECT_NEAR(inset.top, c.margin, 0.005);
    EXPECT_NEAR(inset.bottom, c.margin, 0.005);
    EXPECT_NEAR(inset.right, c.margin, 0.005);
    EXPECT_NEAR(RCHomeGrid::gridMargin(c.width), c.margin, 0.005);
    EXPECT_NEAR(RCHomeGrid::cornerRadius(c.width), c.corner, 0.001);
    EXPECT_NEAR(RCHomeGrid::advertHeight(c.width), c.advert, 0.001);
}

// The 414 row writes its cell height out as 182·121/183 ≈ 120.339, the same ratio the other two
// rows spell out.
INSTANTIATE_TEST_SUITE_P(Widths, HomeItemSize,
                         ::testing::Values(SizeCase{"W414", 414, 182, 120.339, 20, 5.175, 70.656},
                                           SizeCase{"W375", 375, 165, 165.0 * 121 / 183, 18.12, 4.6875, 64},
                                           SizeCase{"W320", 320, 140, 140.0 * 121 / 183, 15.46, 4, 54.613}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HomeInsets, TheLoneAddCellIsCentredBelowATenthOfTheScreen)
{
    // With false as the second argument, the insets centre a 140-wide cell on a 320 screen, (320 −
    // 140)/2 = 90 on each side, and put its top at 568·110/737 ≈ 84.776.
    const EdgeInsets inset = RCHomeGrid::sectionInsetForScreen(QSizeF(320, 568), false);
    EXPECT_DOUBLE_EQ(inset.left, 90);
    EXPECT_DOUBLE_EQ(inset.right, 90);
    EXPECT_NEAR(inset.top, 84.776, 0.001);
    EXPECT_DOUBLE_EQ(inset.bottom, 0);
}

} // namespace
