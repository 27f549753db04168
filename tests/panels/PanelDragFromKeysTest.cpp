// A swipe or a drag on a panel never sends a key: one that starts on a key scrolls the key area
// (where it is taller than the window) and sends nothing; a tap on the same key sends its code.
// Through real mouse events on the window.
#include "panels/devices/TVDevicesViewController.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/panels/PanelFixture.h"
#include "tests/support/ButtonDrags.h"

#include <QPointer>

#include <string>

namespace {

using corvex::test::ButtonGesture;

struct KeyDragCase {
    const char* name;
    const char* key;
    ButtonGesture gesture;
};

class PanelDragFromKeys : public PanelTest, public ::testing::WithParamInterface<KeyDragCase> {
protected:
    QPointer<TVDevicesViewController> tv;
};

TEST_P(PanelDragFromKeys, OnlyATapSendsTheKey)
{
    const KeyDragCase& c = GetParam();
    tv = showPanel(new TVDevicesViewController(), rows({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "info", "-/--", "menu", "exit"}));
    Control* key = tv->buttonKeyPairs().value(QString::fromLatin1(c.key));
    ASSERT_TRUE(key);
    ScrollView* area = tv->scrollView();
    ASSERT_TRUE(area);
    slideIntoView(tv, key);
    // The key area scrolls only where the keys do not fit: then a drag up must move it.
    const corvex::test::ButtonInView target{key, corvex::test::listToScroll(area), nullptr};
    const auto outcome = corvex::test::makeGestureOnButton(driver(), window(), target, c.gesture);
    corvex::test::expectOnlyATapFires(target, c.gesture, outcome);
    if (c.gesture == ButtonGesture::Tap)
        EXPECT_EQ(recorder.codes().size(), 1) << "a tap sends the key";
    else
        EXPECT_TRUE(recorder.codes().isEmpty()) << "a drag sent " << recorder.codes().join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keys, PanelDragFromKeys,
                         ::testing::Values(KeyDragCase{"NumberDragUp", "5", ButtonGesture::DragUp},
                                           KeyDragCase{"NumberSwipeLeft", "5", ButtonGesture::SwipeLeft},
                                           KeyDragCase{"NumberTap", "5", ButtonGesture::Tap},
                                           KeyDragCase{"InfoDragUp", "info", ButtonGesture::DragUp},
                                           KeyDragCase{"InfoSwipeLeft", "info", ButtonGesture::SwipeLeft},
                                           KeyDragCase{"InfoTap", "info", ButtonGesture::Tap}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
