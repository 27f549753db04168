// The module page base: its separator lines, going back, and the portrait-only rule.
#include "engine/screens/CXModViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenTypes.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTest.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

class ModulePageTest : public corvex::test::ScreenTest { };

TEST_F(ModulePageTest, EachLineCallAddsOneLineInTheLineColour)
{
    CXModViewController page;
    // A 375 x 667 frame, so the line frames below can be checked against a known width.
    page.view()->setFrame(QRectF(0, 0, 375, 667));
    View* under = page.needLineView();
    View* top = page.needNavigationBarBottomLineView();
    // The line under the bar sits at y 64 and the line at the bar's bottom at y 0. Both span the
    // full width and are one point tall.
    EXPECT_EQ(under->frame(), QRectF(0, 64, 375, 1));
    EXPECT_EQ(top->frame(), QRectF(0, 0, 375, 1));
    EXPECT_EQ(under->backgroundColor(), QColor(141, 177, 219));
    // A second call adds a third view instead of reusing the first. All three are named
    // "lineView", so the count below finds the views from both methods.
    page.needLineView();
    int lines = 0;
    for (View* child : page.view()->subviews())
        lines += child->name() == QStringLiteral("lineView") ? 1 : 0;
    EXPECT_EQ(lines, 3);
}

TEST_F(ModulePageTest, BaseBackOnARootPageOrWithoutAStackChangesNothing)
{
    CXModViewController alone;
    // The page is in no navigation controller, so the call has nothing to pop.
    alone.baseBack(); // no navigation controller: nothing happens

    auto* root = new CXModViewController();
    auto* stack = new NavigationController(root);
    window()->setRootViewController(stack);
    // advance(0) lets the window install the stack before the page acts on it.
    corvex::test::advance(0);
    // The root page cannot be popped, so the stack keeps its single page.
    root->baseBack();
    corvex::test::advance(1);
    EXPECT_EQ(stack->viewControllers().size(), 1);

    auto* pushed = new CXModViewController();
    stack->pushViewController(pushed, false);
    corvex::test::advance(1);
    // A pushed page pops itself, leaving only the root.
    pushed->baseBack();
    corvex::test::advance(1);
    EXPECT_EQ(stack->viewControllers(), QList<ViewController*>{root});
}

TEST_F(ModulePageTest, StaysPortrait)
{
    CXModViewController page;
    // The page does autorotate, but only between the two portrait orientations.
    EXPECT_TRUE(page.shouldAutorotate());
    EXPECT_EQ(page.supportedInterfaceOrientations(),
              unsigned(InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown));
}

} // namespace
