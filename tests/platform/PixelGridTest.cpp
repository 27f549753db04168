// Views that meet in points meet in pixels at any scale: no gap between them, no pixel drawn by
// both, and a row of them spans exactly the pixels their container spans.
#include "platform/ui/PixelGrid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct GridCase {
    const char* name;
    qreal scale;
    QPointF origin;
};

class PixelGridRows : public ::testing::TestWithParam<GridCase> {};

TEST_P(PixelGridRows, ARowOfViewsTilesItsContainersPixels)
{
    const GridCase& c = GetParam();
    // A container and five cells of a third of a point's fraction across it, as a grid lays
    // out 375 points in seven.
    const QRectF container(12.3, 40.7, 375, 44);
    const QRect containerPixels = PixelGrid::pixelsOf(container, c.scale, c.origin);
    const qreal cell = container.width() / 7;
    int expectedLeft = containerPixels.left();
    for (int i = 0; i < 7; ++i) {
        const QRect pixels = PixelGrid::pixelsOf(QRectF(container.left() + i * cell, container.top(), cell, 44), c.scale, c.origin);
        EXPECT_EQ(pixels.left(), expectedLeft) << "cell " << i;
        EXPECT_EQ(pixels.top(), containerPixels.top());
        EXPECT_EQ(pixels.height(), containerPixels.height());
        expectedLeft = pixels.right() + 1;
    }
    EXPECT_EQ(expectedLeft, containerPixels.right() + 1) << "the row does not end where its container ends";
}

INSTANTIATE_TEST_SUITE_P(Scales, PixelGridRows,
                         ::testing::Values(GridCase{"One", 1.0, QPointF()}, GridCase{"Tall540", 540.0 / 375, QPointF(0, 0)},
                                           GridCase{"ScaledTwiceOpening", 512.0 / 667, QPointF()},
                                           GridCase{"MaximisedWithMargin", 1000.0 / 667, QPointF(359, 0)},
                                           GridCase{"Small", 0.6, QPointF(0, 0)}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

} // namespace
