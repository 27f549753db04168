/*
 * Tests the first remote-control screen and the helper that decides whether to show it. Most tests
 * put a screen on a navigation stack over a plain root and advance simulated time, so push and
 * layout have run before buttons, fonts and the status dot are read. The inputs are the stored
 * enter entry, the screen width set on AppInfo, and the connect and disconnect notifications, each
 * set before or after showing as the case needs. Helper tests start from a bare stack and check
 * what the helper pushes, depending on whether a remote is stored.
 */
#include "data/DBHelper.h"
#include "panels/home/RCInitialViewController.h"
#include "panels/home/ZappomaticusHelper.h"
#include "platform/core/AppInfo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scoped.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/panels/HomeFixture.h"

#include <cmath>

using corvex::test::advance;

namespace {

// Defaults key whose stored value picks the enter button's title; the enter cases write it before
// the screen is made.
constexpr auto kEnterKey = "enterRemoteKey";

class RCInitialTest : public HomeTest {
protected:
    // The data services' view of the store, on this test's data root.
    corvex::Scoped<DBHelper> db{nullptr};

    // The screen on a stack with a plain root, shown in the window.
    RCInitialViewController* show(RCInitialViewController* screen)
    {
        // A plain root under the screen gives back something to pop to, so after back the stack
        // holds only this root.
        auto* root = new ViewController();
        navigation = new NavigationController(root);
        window()->setRootViewController(navigation);
        // Pushed without animation; advance(1) then lets the push and first layout finish before
        // any frame, font or hidden flag is read.
        navigation->pushViewController(screen, false);
        advance(1);
        return screen;
    }
};

// The helper's screen shows back and hides enter, the reverse of a plainly constructed screen in
// the next test.
TEST_F(RCInitialTest, FromTheHelperBackIsShownAndEnterHidden)
{
    auto* screen = show(ZappomaticusHelper::sharedHelper().RCInitial());
    EXPECT_FALSE(screen->backButton()->isHidden());
    EXPECT_TRUE(screen->enterButton()->isHidden());
}

TEST_F(RCInitialTest, PlainInitHidesBackAndShowsEnter)
{
    auto* screen = show(new RCInitialViewController());
    EXPECT_TRUE(screen->backButton()->isHidden());
    EXPECT_FALSE(screen->enterButton()->isHidden());
}

// ---- The enter button

struct EnterCase {
    const char* name;
    // Written under kEnterKey before the screen is built; nullopt leaves the key unset.
    std::optional<QString> stored;
    QString title;
};

class RCInitialEnter : public RCInitialTest, public ::testing::WithParamInterface<EnterCase> { };

TEST_P(RCInitialEnter, TitleFollowsTheStoredEntry)
{
    // Stored before the screen is made, so whatever step reads it already sees the value.
    if (GetParam().stored)
        UserDefaults::standardUserDefaults().setObject(*GetParam().stored, QString::fromLatin1(kEnterKey));
    auto* screen = show(new RCInitialViewController());
    EXPECT_EQ(screen->enterButton()->titleForState(0), GetParam().title);
}

// Only rootVC changes the title; navTVVC expects the same title as no entry at all.
INSTANTIATE_TEST_SUITE_P(Entries, RCInitialEnter,
                         ::testing::Values(EnterCase{"Unset", std::nullopt, QStringLiteral("进入电视节目导视")},
                                           EnterCase{"RootVC", QStringLiteral("rootVC"), QStringLiteral("返回首页")},
                                           EnterCase{"NavTVVC", QStringLiteral("navTVVC"), QStringLiteral("进入电视节目导视")}),
                         [](const auto& info) { return std::string(info.param.name); });

// The helper's screen hides the status bar while shown. Tapping back pops it, leaves just the root
// and shows the bar again.
TEST_F(RCInitialTest, EnterAndBackShowTheStatusBarAgain)
{
    auto* screen = show(ZappomaticusHelper::sharedHelper().RCInitial());
    EXPECT_TRUE(Application::shared().isStatusBarHidden());
    EXPECT_TRUE(driver().tap(screen->backButton()));
    advance(1);
    EXPECT_FALSE(Application::shared().isStatusBarHidden());
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

// ---- Sizes by the screen's width

struct WidthCase {
    const char* name;
    qreal width;
    // Title, create and enter fonts share this size: width / 20, e.g. 375 / 20 = 18.75.
    qreal font;
    // Space between the create button's picture and its title: 6 × width / 320, e.g. 6 × 375 / 320
    // = 7.03125.
    qreal gap;
};

class RCInitialWidth : public RCInitialTest, public ::testing::WithParamInterface<WidthCase> { };

TEST_P(RCInitialWidth, FontsAndTheCreateGapGrowWithTheWidth)
{
    // The height stays at 667, so only the width drives the sizes; it is set before the screen
    // exists so its layout reads it.
    AppInfo::instance().setScreenSize(QSizeF(GetParam().width, 667));
    auto* screen = show(new RCInitialViewController());
    const RCInitialViewController::FontSizes sizes = screen->fontSizes();
    EXPECT_NEAR(sizes.title, GetParam().font, 1e-6);
    EXPECT_NEAR(sizes.create, GetParam().font, 1e-6);
    EXPECT_NEAR(sizes.enter, GetParam().font, 1e-6);
    // Drawn at the nearest whole size.
    EXPECT_EQ(screen->titleLabel()->font().pixelSize(), int(std::lround(GetParam().font)));
    // Title under the picture: the title's bottom inset is minus (gap + picture height).
    const qreal picture = ImageView::pointSize(screen->createRCButton()->imageForState(0)).height();
    EXPECT_NEAR(-screen->createRCButton()->titleEdgeInsets().bottom - picture, GetParam().gap, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Widths, RCInitialWidth,
                         ::testing::Values(WidthCase{"W320", 320, 16, 6}, WidthCase{"W375", 375, 18.75, 7.03125},
                                           WidthCase{"W414", 414, 20.7, 7.7625}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dot changes only when a notification is posted, and disconnect returns it to the exact
// laid-out colour.
TEST_F(RCInitialTest, DotChangesOnlyOnNotifications)
{
    // The recorder acts connected, yet the dot starts as laid out.
    auto* screen = show(new RCInitialViewController());
    const QColor laidOut = screen->statusIconView()->backgroundColor();
    EXPECT_EQ(laidOut, QColor(255, 255, 255, 128));
    // Read straight after posting with no time advanced, so the colour has to change during the
    // post itself.
    NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("NotificationDeviceDidConnect"));
    EXPECT_EQ(screen->statusIconView()->backgroundColor(), QColor(76, 217, 100));
    NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("NotificationConnectDeviceDidDisConnect"));
    EXPECT_EQ(screen->statusIconView()->backgroundColor(), laidOut);
}

// ---- The helper

TEST_F(RCInitialTest, WithARemoteStoredNothingIsShown)
{
    storeRemote(2, {QStringLiteral("power")}, QStringLiteral("华视"), QStringLiteral("M-1"), QStringLiteral("9001"));
    auto* root = new ViewController();
    navigation = new NavigationController(root);
    window()->setRootViewController(navigation);
    // Half a second lets the root appear before the helper acts on the stack.
    advance(0.5);

    // A stored remote means no remote home controller exists, and asking the helper to show one
    // leaves only the root.
    EXPECT_EQ(ZappomaticusHelper::sharedHelper().remoteHomeController(), nullptr);
    ZappomaticusHelper::sharedHelper().showRemoteControlInViewController(navigation);
    advance(1);
    EXPECT_EQ(navigation->viewControllers(), QList<ViewController*>{root});

    // The guide's handler from the first screen leaves the stack as it is.
    auto* screen = new RCInitialViewController();
    navigation->pushViewController(screen, false);
    advance(1);
    // Called directly rather than through a tap; the screen must still be on top afterwards.
    screen->enterRemoteControl();
    advance(1);
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(RCInitialTest, WithoutRemotesTheFirstScreenIsPushed)
{
    auto* root = new ViewController();
    navigation = new NavigationController(root);
    window()->setRootViewController(navigation);
    advance(0.5);
    ZappomaticusHelper::sharedHelper().showRemoteControlInViewController(navigation);
    advance(1);
    // qobject_cast gives null for any other top controller, so the assert stops the test before
    // backButton() is read.
    auto* screen = qobject_cast<RCInitialViewController*>(navigation->topViewController());
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->backButton()->isHidden());
}

TEST_F(RCInitialTest, PictureOfTheFirstRemoteScreen)
{
    // rootVC is stored and connect is posted, so the picture shows that enter title and the
    // connected dot.
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("rootVC"), QString::fromLatin1(kEnterKey));
    auto* screen = show(new RCInitialViewController());
    NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("NotificationDeviceDidConnect"));
    advance(0.5);
    ASSERT_TRUE(screen->createRCButton());
    corvex::test::grabPng(window(), QStringLiteral("RCInitialViewController"));
}

} // namespace
