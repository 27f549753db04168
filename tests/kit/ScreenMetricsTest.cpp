/*
 * Checks the screen-width scaling in ScreenMetrics and the backdrop it adds behind a view. A
 * length drawn for a design width is scaled by the screen width over that design width, and a
 * design width of zero leaves lengths as drawn. The backdrop test checks several things: the root
 * takes the backdrop colour, and a named image view carrying a picture is put first among its
 * subviews. That view matches the root's bounds and keeps matching them through resizes and
 * layout, while other subviews keep their frames.
 */
#include "kit/ScreenMetrics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// ---- Scaling from the design widths

struct ScaleCase {
    const char* name;
    qreal screenWidth;
    qreal narrow; // a 10-point length drawn at 320
    qreal panel;  // the same length drawn at 375
    qreal wide;   // the same length drawn at 414
};

// Each case scales a 10-point length from all three design widths at once, so one screen width
// checks every factor.
class ScreenMetricsScale : public ::testing::TestWithParam<ScaleCase> { };

TEST_P(ScreenMetricsScale, ALengthGrowsWithTheScreenFromItsDesignWidth)
{
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(ScreenMetrics::scaled(10, c.screenWidth, ScreenMetrics::kNarrowDesignWidth), c.narrow, 1e-9);
    EXPECT_NEAR(ScreenMetrics::scaled(10, c.screenWidth, ScreenMetrics::kPanelDesignWidth), c.panel, 1e-9);
    EXPECT_NEAR(ScreenMetrics::scaled(10, c.screenWidth, ScreenMetrics::kWideDesignWidth), c.wide, 1e-9);
    // The factor and the scaled length agree.
    EXPECT_NEAR(ScreenMetrics::scale(c.screenWidth, ScreenMetrics::kPanelDesignWidth) * 10, c.panel, 1e-9);
}

// Each expected length is 10 × screen width / design width. For example, W375 against the 320
// design gives 10 × 375 / 320 = 11.71875, and its own design width gives exactly 10.
INSTANTIATE_TEST_SUITE_P(Widths, ScreenMetricsScale,
                         ::testing::Values(ScaleCase{"W320", 320, 10, 10 * 320 / 375.0, 10 * 320 / 414.0},
                                           ScaleCase{"W375", 375, 10 * 375 / 320.0, 10, 10 * 375 / 414.0},
                                           ScaleCase{"W414", 414, 10 * 414 / 320.0, 10 * 414 / 375.0, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// A zero design width must give a factor of 1 instead of a division by zero, so scaled(12, 375, 0)
// stays 12.
TEST(ScreenMetricsScaleEdges, AMissingDesignWidthLeavesLengthsAsDrawn)
{
    EXPECT_EQ(ScreenMetrics::scale(375, 0), 1);
    EXPECT_EQ(ScreenMetrics::scaled(12, 375, 0), 12);
}

// ---- The backdrop

TEST(ScreenMetricsBackdrop, FillsTheViewBehindWhatItAlreadyHoldsAndFollowsItsSize)
{
    // The content view is added before the backdrop, so the backdrop being first afterwards shows
    // it was inserted beneath existing subviews rather than appended.
    auto root = std::make_unique<View>(QRectF(0, 0, 320, 568));
    auto* content = new View(QRectF(0, 64, 320, 100));
    root->addSubview(content);

    ImageView* backdrop = ScreenMetrics::addBackdrop(root.get());

    ASSERT_TRUE(backdrop);
    EXPECT_EQ(root->backgroundColor(), ScreenMetrics::backdropColor());
    EXPECT_EQ(backdrop->name(), QStringLiteral("backgroundView"));
    EXPECT_FALSE(backdrop->image().isNull()) << "the backdrop picture is missing";
    ASSERT_FALSE(root->subviews().isEmpty());
    EXPECT_EQ(root->subviews().first(), backdrop) << "the backdrop must lie under the screen's content";
    EXPECT_EQ(backdrop->frame(), QRectF(0, 0, 320, 568));

    // Each resize is followed by layoutIfNeeded before the check, and two sizes show the backdrop
    // keeps tracking the root rather than keeping its first frame.
    for (const QSizeF size : {QSizeF(375, 667), QSizeF(414, 736)}) {
        root->setFrame(QRectF(QPointF(0, 0), size));
        root->layoutIfNeeded();
        EXPECT_EQ(backdrop->frame(), QRectF(QPointF(0, 0), size)) << size.width();
    }
    EXPECT_EQ(content->frame(), QRectF(0, 64, 320, 100)) << "views without rules keep their frames";
}

} // namespace
