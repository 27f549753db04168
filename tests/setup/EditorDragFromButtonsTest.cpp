// A drag up or a swipe that starts on a channel's like, hide or number button in the channel
// editor scrolls the list or turns the editor's page and changes nothing; a tap on the same
// button still does. Through real mouse events on the window.
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "setup/channels/ChannelEditCell.h"
#include "setup/channels/ChannelManagerViewController.h"
#include "tests/setup/ChannelsFixture.h"
#include "tests/support/ButtonDrags.h"

#include <string>

namespace {

using corvex::test::ButtonGesture;
using corvex::test::ButtonInView;

// Which button of a channel's row in the editor.
enum class EditorButton { Like, Hide, Number };

struct EditorDragCase {
    const char* name;
    EditorButton button;
    ButtonGesture gesture;
};

class EditorDragFromButtons : public ChannelsTest, public ::testing::WithParamInterface<EditorDragCase> {};

TEST_P(EditorDragFromButtons, ScrollsOrPagesAndOnlyATapChanges)
{
    const EditorDragCase& c = GetParam();
    QStringList ids;
    for (int i = 1; i <= 30; ++i) {
        storeChannel(i, kHuashu, QStringLiteral("频道%1").arg(i), 0, i * 10, 99 + i);
        ids << QString::number(i);
    }
    db().saveAreaChannelWithCids(ids.join(QLatin1Char(',')), QStringLiteral("1"), kHuashu);
    db().saveContext();
    auto* editor = new ChannelManagerViewController();
    editor->setProvider(huashu());
    showInStack(editor);
    settle();
    auto* cell = qobject_cast<ChannelEditCell*>(editor->channelTableView()->cellForRow({0, 2}));
    ASSERT_TRUE(cell);
    Button* button = c.button == EditorButton::Like ? cell->likeButton() : c.button == EditorButton::Hide ? cell->hidenButton() : cell->numButton();
    const ButtonInView target{button, corvex::test::listToScroll(editor->channelTableView()), editor->scrollView()};
    const qint64 statusBefore = stored(3, kHuashu)->status();
    const auto outcome = corvex::test::makeGestureOnButton(driver(), window(), target, c.gesture);
    corvex::test::expectOnlyATapFires(target, c.gesture, outcome);
    if (c.gesture != ButtonGesture::Tap) {
        EXPECT_EQ(stored(3, kHuashu)->status(), statusBefore) << "a drag changed the channel";
        EXPECT_EQ(navigation->viewControllers().size(), 1) << "a drag opened a screen";
    }
    // A number's picker may be up after a tap: taken down with the screen.
    corvex::test::advance(2);
}

INSTANTIATE_TEST_SUITE_P(Buttons, EditorDragFromButtons,
                         ::testing::Values(EditorDragCase{"LikeDragUp", EditorButton::Like, ButtonGesture::DragUp},
                                           EditorDragCase{"LikeSwipeLeft", EditorButton::Like, ButtonGesture::SwipeLeft},
                                           EditorDragCase{"LikeTap", EditorButton::Like, ButtonGesture::Tap},
                                           EditorDragCase{"HideDragUp", EditorButton::Hide, ButtonGesture::DragUp},
                                           EditorDragCase{"HideSwipeLeft", EditorButton::Hide, ButtonGesture::SwipeLeft},
                                           EditorDragCase{"NumberDragUp", EditorButton::Number, ButtonGesture::DragUp},
                                           EditorDragCase{"NumberSwipeLeft", EditorButton::Number, ButtonGesture::SwipeLeft},
                                           EditorDragCase{"NumberTap", EditorButton::Number, ButtonGesture::Tap}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
