// The segmented control's touched segment, and each segment reached and pressed by the keys.
#include "platform/ui/KeyboardFocus.h"
#include "tests/platform/ScreenViewsFixture.h"

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

using SegmentedControlTest = ScreenViewsFixture;

// Checks that a tap selects the touched segment and fires one value change, and that keyboard
// focus reaches each segment and chooses it with Space or Return but skips them all once the
// control is disabled.
TEST_F(SegmentedControlTest, SegmentedControlSelectsTheTouchedSegment)
{
    auto* segments = new SegmentedControl({QStringLiteral("直播"), QStringLiteral("节目单")}, QRectF(50, 100, 200, 30));
    segments->setSelectedSegmentIndex(0);
    canvas()->addSubview(segments);
    int changes = 0;
    segments->addTarget(ControlEvent::ValueChanged, [&](Control*) { ++changes; });
    // The control is 200 wide with two segments, so x 150 lies in its right half, where the second
    // segment is.
    driver().tapAt(segments, QPointF(150, 15));
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(SegmentedControlTest, EachSegmentIsAStopOfTheKeyboardAndSpaceChoosesIt)
{
    auto* segments = new SegmentedControl({QStringLiteral("我的频道"), QStringLiteral("全部频道"), QStringLiteral("搜索")},
                                          QRectF(20, 100, 300, 30));
    segments->setSelectedSegmentIndex(0);
    canvas()->addSubview(segments);
    QList<int> chosen;
    segments->addTarget(ControlEvent::ValueChanged, [&](Control*) { chosen.append(segments->selectedSegmentIndex()); });
    processEvents();
    ASSERT_EQ(KeyboardFocus::order(window()), QList<View*>({segments->segmentView(0), segments->segmentView(1), segments->segmentView(2)}))
        << "each segment is a stop, the control around them none";
    // Three Tabs land on the third segment and Space chooses it; Shift+Tab steps back to the
    // second and Return chooses that one, giving the recorded indices 2 then 1.
    for (int i = 0; i < 3; ++i)
        driver().pressKey(Qt::Key_Tab);
    driver().pressKey(Qt::Key_Space);
    driver().pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    driver().pressKey(Qt::Key_Return);
    EXPECT_EQ(chosen, QList<int>({2, 1}));

    segments->setEnabled(false);
    EXPECT_TRUE(KeyboardFocus::order(window()).isEmpty()) << "a disabled control's segments take no focus";
    // x 50 lies over the first segment, yet the disabled control keeps segment 1 selected.
    driver().tapAt(segments, QPointF(50, 15));
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
}

} // namespace
