// A drag up or a swipe that starts on a button of the add-remote wizard (a device type, a brand's
// row) scrolls the list and moves on to no step; a tap on the same button still moves on.
// Through real mouse events on the window.
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "setup/wizard/RCBrandSelectViewController.h"
#include "setup/wizard/RCDeviceSelectViewController.h"
#include "setup/wizard/RCDeviceTypeButton.h"
#include "tests/setup/WizardFixture.h"
#include "tests/support/ButtonDrags.h"

#include <string>

namespace {

using corvex::test::ButtonGesture;
using corvex::test::ButtonInView;

// Which wizard screen a case opens before its gesture.
enum class WizardScreen { DeviceTypes, Brands };

// One row of the suite; `name` also becomes the test's name through the lambda at the end of the
// instantiation.
struct WizardDragCase {
    const char* name;
    WizardScreen screen;
    ButtonGesture gesture;
};

class WizardDragFromButtons : public WizardTest, public ::testing::WithParamInterface<WizardDragCase> {
protected:
    // Pushes the chosen screen and waits for its list request to be answered. Returns the button
    // to press together with the list to scroll. Returns an empty target when no button is found,
    // which the test's ASSERT_TRUE on `target.button` turns into a failure.
    ButtonInView open(WizardScreen screen)
    {
        if (screen == WizardScreen::DeviceTypes) {
            // Seven stored types give the screen enough buttons for index 4 to exist.
            storeTypes(7);
            auto* step = push(new RCDeviceSelectViewController());
            EXPECT_TRUE(answered(QStringLiteral("be_rc_type")));
            corvex::test::advance(0.5);
            const QList<RCDeviceTypeButton*> buttons = step->typeButtons();
            // With fewer than five buttons there is no fifth to use, so the target is left empty.
            if (buttons.size() < 5)
                return {};
            // The scroll view is taken two parents above the content view. When the content view
            // has no parent, qobject_cast gets nullptr and returns nullptr.
            auto* scroll = qobject_cast<ScrollView*>(step->contentView()->parentWidget() ? step->contentView()->parentWidget()->parentWidget() : nullptr);
            return {buttons.at(4), corvex::test::listToScroll(scroll), nullptr};
        }
        auto* step = push(new RCBrandSelectViewController(2));
        EXPECT_TRUE(answered(QStringLiteral("fname_list")));
        corvex::test::advance(0.5);
        TableView* table = step->tableView();
        // The first brand under an initial that shows (the common brands' header rows take no tap).
        table->layoutIfNeeded();
        // Section 0 is skipped. The first later section that is not empty and whose row 0 cell is
        // visible in the window supplies the target.
        for (int section = 1; section < table->numberOfSections(); ++section) {
            if (table->numberOfRows(section) == 0)
                continue;
            // The cell may be null for a row that has no cell, so it is checked before use.
            TableViewCell* cell = table->cellForRow(IndexPath::forRow(0, section));
            if (cell && cell->isVisibleTo(window()))
                return {cell, corvex::test::listToScroll(table), nullptr};
        }
        return {};
    }
};

TEST_P(WizardDragFromButtons, ScrollsAndOnlyATapMovesOn)
{
    const WizardDragCase& c = GetParam();
    const ButtonInView target = open(c.screen);
    ASSERT_TRUE(target.button);
    // The stack depth before the gesture is the baseline for both outcomes below.
    const int depth = int(navigation->viewControllers().size());
    const auto outcome = corvex::test::makeGestureOnButton(driver(), window(), target, c.gesture);
    corvex::test::expectOnlyATapFires(target, c.gesture, outcome);
    // A second on the clock gives a tap's push time to land before the stack is counted.
    corvex::test::advance(1);
    // For example, a depth of 2 must become 3 after a tap and stay 2 after a drag or swipe.
    if (c.gesture == ButtonGesture::Tap)
        EXPECT_EQ(navigation->viewControllers().size(), depth + 1) << "a tap moves on to the next step";
    else
        EXPECT_EQ(navigation->viewControllers().size(), depth) << "a drag moved on to the next step";
}

// Each screen gets a drag up, a swipe left and a tap, which makes six cases.
INSTANTIATE_TEST_SUITE_P(Screens, WizardDragFromButtons,
                         ::testing::Values(WizardDragCase{"DeviceTypeDragUp", WizardScreen::DeviceTypes, ButtonGesture::DragUp},
                                           WizardDragCase{"DeviceTypeSwipeLeft", WizardScreen::DeviceTypes, ButtonGesture::SwipeLeft},
                                           WizardDragCase{"DeviceTypeTap", WizardScreen::DeviceTypes, ButtonGesture::Tap},
                                           WizardDragCase{"BrandRowDragUp", WizardScreen::Brands, ButtonGesture::DragUp},
                                           WizardDragCase{"BrandRowSwipeLeft", WizardScreen::Brands, ButtonGesture::SwipeLeft},
                                           WizardDragCase{"BrandRowTap", WizardScreen::Brands, ButtonGesture::Tap}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
