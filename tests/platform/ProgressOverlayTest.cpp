// The progress overlay: how long a message shows, and the touches its mask lets through.
#include "tests/platform/ScreenViewsFixture.h"

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

// Durations are in seconds. The text is made of `characters` copies of one character, so only its
// length matters.
struct DisplayCase {
    const char* name;
    int characters;
    double minimum;
    double expected;
};

class OverlayDisplayTime : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(OverlayDisplayTime, IsTheLongerOfTheMinimumAndTheTextRule)
{
    const DisplayCase& c = GetParam();
    // The Ten and Empty cases show the text rule coming in under a 3-second minimum. So the
    // OverlayDefault case, which expects 5.0 for ten characters, pins kDefaultMinimumDisplayTime
    // at 5 seconds.
    EXPECT_NEAR(ProgressOverlay::displayDuration(QString(c.characters, QChar(0x5b57)), c.minimum), c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Texts, OverlayDisplayTime,
                         ::testing::Values(DisplayCase{"Sixty", 60, 3.0, 4.1}, DisplayCase{"Ten", 10, 3.0, 3.0},
                                           DisplayCase{"Empty", 0, 3.0, 3.0},
                                           DisplayCase{"OverlayDefault", 10, ProgressOverlay::kDefaultMinimumDisplayTime, 5.0},
                                           DisplayCase{"LongBeatsDefault", 100, 5.0, 6.5}),
                         [](const auto& info) { return std::string(info.param.name); });

using ProgressOverlayTest = ScreenViewsFixture;

TEST_F(ProgressOverlayTest, MessageHidesByItselfAtItsDisplayTime)
{
    auto& overlay = ProgressOverlay::shared();
    // Per the Sixty case, 60 characters with a 3-second minimum give a display time of 4.1
    // seconds. So the overlay is still visible at 4.0 and hidden by 4.15.
    overlay.setMinimumDismissTimeInterval(3.0);
    overlay.showError(QString(60, QChar(0x9519)));
    EXPECT_EQ(overlay.kind(), ProgressOverlay::Kind::Error);
    advance(4.0);
    EXPECT_TRUE(overlay.isVisible());
    advance(0.15);
    EXPECT_FALSE(overlay.isVisible());
}

TEST_F(ProgressOverlayTest, ClearMaskBlocksTouchesAndNoMaskLetsThemThrough)
{
    // The tap point (5, 5) is relative to the button, so it falls inside its 175 by 60 frame.
    auto* button = new Button(QRectF(100, 300, 175, 60));
    button->setTitle(QStringLiteral("下面"));
    canvas()->addSubview(button);
    int taps = 0;
    button->addTarget(ControlEvent::TouchUpInside, [&](Control*) { ++taps; });
    auto& overlay = ProgressOverlay::shared();
    // A Clear mask draws nothing, yet it still catches the tap that would have reached the button
    // underneath.
    overlay.setDefaultMaskType(ProgressOverlay::MaskType::Clear);
    overlay.show(QStringLiteral("加载中"));
    driver().tapAt(button, QPointF(5, 5));
    EXPECT_EQ(taps, 0);
    overlay.setDefaultMaskType(ProgressOverlay::MaskType::None);
    // The overlay is shown again after switching to no mask, and this time the tap passes through
    // to the button.
    overlay.showInfo(QStringLiteral("好"));
    driver().tapAt(button, QPointF(5, 5));
    EXPECT_EQ(taps, 1);
}

} // namespace
