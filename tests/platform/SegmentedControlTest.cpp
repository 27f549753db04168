// The segmented control's touched segment.
#include "tests/platform/ScreenViewsFixture.h"

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

using SegmentedControlTest = ScreenViewsFixture;

TEST_F(SegmentedControlTest, SegmentedControlSelectsTheTouchedSegment)
{
    auto* segments = new SegmentedControl({QStringLiteral("直播"), QStringLiteral("节目单")}, QRectF(50, 100, 200, 30));
    segments->setSelectedSegmentIndex(0);
    canvas()->addSubview(segments);
    int changes = 0;
    segments->addTarget(ControlEvent::ValueChanged, [&](Control*) { ++changes; });
    driver().tapAt(segments, QPointF(150, 15));
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, 1);
}

} // namespace
