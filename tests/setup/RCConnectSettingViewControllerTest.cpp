/*
 * Tests for the accessory connection guide. A parameterized table checks the static height rule
 * that is chosen from the screen height. Fixture tests push the guide onto a navigation stack and
 * drive it with posted notifications, button taps and the home screen. After each notification the
 * clock advances one step, so the guide can react before its title, detail text, status dot and
 * the stack top are checked. The recorder's NotConnected act makes the guide open disconnected; a
 * test that leaves the acts unset sees the dot on from the start.
 */
#include "panels/home/RCTitleView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/StyledTextLabel.h"
#include "setup/wizard/RCConnectSettingViewController.h"
#include "setup/wizard/RCDeviceSelectViewController.h"
#include "tests/setup/WizardFixture.h"

using corvex::test::advance;

namespace {

// Status dot colours are full green while connected and half-transparent white otherwise; QColor
// equality is exact, so the alpha must match too.
const QColor kDotOn(0, 255, 0);
const QColor kDotOff(255, 255, 255, 128);
// These are the notification names the guide listens for, posted by exact string, so any change to
// the names in the guide breaks these tests.
constexpr auto kConnect = "NotificationDeviceDidConnect";
constexpr auto kDisconnect = "NotificationConnectDeviceDidDisConnect";

// ---- Height rule

struct HeightCase {
    const char* name;
    // The screen height is fed to heightRuleForScreen; bottom and page are the expected
    // scrollViewBottom and viewHeight.
    qreal screenHeight;
    qreal bottom;
    qreal page;
};

class GuideHeight : public ::testing::TestWithParam<HeightCase> { };

TEST_P(GuideHeight, SmallScreensScrollAFixedPage)
{
    const auto rule = RCConnectSettingViewController::heightRuleForScreen(GetParam().screenHeight);
    EXPECT_DOUBLE_EQ(rule.scrollViewBottom, GetParam().bottom);
    EXPECT_DOUBLE_EQ(rule.viewHeight, GetParam().page);
}

// Only a 480-high screen gets a bottom inset: 88, with a fixed 568 page (480 + 88), so its content
// scrolls. Taller screens get 0 and a page 60 short of the screen, e.g. 481 gives 421 and 667
// gives 607. The lambda turns each case's name into its test suffix.
INSTANTIATE_TEST_SUITE_P(Heights, GuideHeight,
                         ::testing::Values(HeightCase{"H480", 480, 88, 568}, HeightCase{"H481", 481, 0, 421},
                                           HeightCase{"H667", 667, 0, 607}, HeightCase{"H736", 736, 0, 676}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The guide on a stack

class ConnectGuideTest : public WizardTest {
protected:
    // Shows the stack, loads the guide from its nib and pushes it. The handler only counts its
    // runs, so a test can prove that a path never called it. When the nib yields no guide this
    // returns null after a failed expectation, and callers stop on that with ASSERT_TRUE.
    RCConnectSettingViewController* openGuide(int* handlerRuns)
    {
        showStack();
        auto* guide = SceneRegistry::instance().nib<RCConnectSettingViewController>(
            QString::fromLatin1(RCConnectSettingViewController::kNibName));
        EXPECT_TRUE(guide);
        if (!guide)
            return nullptr;
        guide->setHandler([handlerRuns] { ++*handlerRuns; });
        return push(guide);
    }

    static void post(const char* name)
    {
        NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(name));
        // One clock step lets the guide handle the notification, and any push it starts, before
        // the caller checks.
        advance(1);
    }

    [[nodiscard]] static QColor dot(RCConnectSettingViewController* guide)
    {
        return guide->titleView()->statusColor();
    }

    int handlerRuns = 0;
};

TEST_F(ConnectGuideTest, ConnectingMovesOnToTheDeviceTypeStepWithoutRunningTheHandler)
{
    recorder.setActs(corvex::test::CommandRecorder::Acts::NotConnected);
    auto* guide = openGuide(&handlerRuns);
    ASSERT_TRUE(guide);
    EXPECT_EQ(dot(guide), kDotOff);
    EXPECT_EQ(guide->titleText()->text(), QStringLiteral("这款手机需要配接“岚拓控键”"));
    ASSERT_TRUE(guide->detailText()->styledText().has_value());
    EXPECT_TRUE(guide->detailText()->text().contains(QStringLiteral("耳机孔")));

    // Connecting swaps the styled introduction for plain text, lights the dot and pushes the
    // device selection step, all without calling the handler.
    post(kConnect);

    EXPECT_EQ(guide->titleText()->text(), QStringLiteral("“岚拓控键”连接正常"));
    EXPECT_EQ(guide->detailText()->text(), QStringLiteral("请点击最下方的“下一步”"));
    EXPECT_FALSE(guide->detailText()->styledText().has_value());
    EXPECT_EQ(dot(guide), kDotOn);
    EXPECT_TRUE(qobject_cast<RCDeviceSelectViewController*>(top()));
    EXPECT_EQ(handlerRuns, 0);
}

TEST_F(ConnectGuideTest, DisconnectingBringsTheIntroductionBack)
{
    recorder.setActs(corvex::test::CommandRecorder::Acts::NotConnected);
    auto* guide = openGuide(&handlerRuns);
    ASSERT_TRUE(guide);
    // Reaches the connected state directly, then pops the pushed device step so the guide is on
    // top again. A covered guide ignores notifications, as a later test shows.
    guide->deviceDidConnect();
    advance(1);
    navigation->popToViewController(guide, false);
    advance(1);

    post(kDisconnect);

    EXPECT_EQ(guide->titleText()->text(), QStringLiteral("这款手机需要配接“岚拓控键”"));
    ASSERT_TRUE(guide->detailText()->styledText().has_value());
    // The restored detail must match the plain text of the static introduction.
    EXPECT_EQ(guide->detailText()->styledText()->plainText(), RCConnectSettingViewController::introduction()->plainText());
    EXPECT_EQ(dot(guide), kDotOff);
}

TEST_F(ConnectGuideTest, OpenedWhileConnectedTheDotIsOnButTheTextsStay)
{
    auto* guide = openGuide(&handlerRuns);
    ASSERT_TRUE(guide);
    EXPECT_EQ(dot(guide), kDotOn);
    EXPECT_EQ(guide->titleText()->text(), QStringLiteral("这款手机需要配接“岚拓控键”"));
    EXPECT_EQ(top(), guide);
}

TEST_F(ConnectGuideTest, NotificationsAreIgnoredOnceTheGuideIsCovered)
{
    recorder.setActs(corvex::test::CommandRecorder::Acts::NotConnected);
    auto* guide = openGuide(&handlerRuns);
    ASSERT_TRUE(guide);
    // A plain controller covers the guide, so the connect notification must neither change its
    // texts nor push a step.
    auto* cover = push(new ViewController());
    post(kConnect);
    EXPECT_EQ(top(), cover);
    EXPECT_EQ(guide->titleText()->text(), QStringLiteral("这款手机需要配接“岚拓控键”"));
}

TEST_F(ConnectGuideTest, HelpShopAndNextOpenTheirPages)
{
    recorder.setActs(corvex::test::CommandRecorder::Acts::NotConnected);
    auto* guide = openGuide(&handlerRuns);
    ASSERT_TRUE(guide);
    // Each page is opened, looked at and left before the next tap, as a user does: the guide
    // lies under the page meanwhile.
    EXPECT_TRUE(driver().tap(guide->helpButton()));
    advance(1);
    EXPECT_NE(top(), guide);
    // Pops back so that the shop tap starts from the guide. The opened list then holds both URLs
    // in tap order, each built on the server's base URL.
    navigation->popToViewController(guide, false);
    advance(1);
    EXPECT_TRUE(driver().tap(guide->shopButton()));
    advance(1);
    EXPECT_NE(top(), guide);
    const QString base = server.baseUrl();
    EXPECT_EQ(opened, (QStringList{base + QStringLiteral("/help/all/ios/1002/10200.html"), base + QStringLiteral("/s.html")}));

    navigation->popToViewController(guide, false);
    advance(1);
    EXPECT_TRUE(driver().tap(guide->nextButton()));
    advance(1);
    EXPECT_TRUE(qobject_cast<RCDeviceSelectViewController*>(top()));
}

TEST_F(ConnectGuideTest, HomeOpensTheGuideWithAHandlerThatReturnsToTheRoot)
{
    ASSERT_TRUE(showHome());
    home->showRCConnectionSetting();
    advance(1);
    auto* guide = qobject_cast<RCConnectSettingViewController*>(navigation->topViewController());
    ASSERT_TRUE(guide);
    ASSERT_TRUE(guide->handler());
    // Calling the handler that the home installed must pop back to the home.
    guide->handler()();
    advance(1);
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(ConnectGuideTest, PictureOfTheGuideWhileNotConnected)
{
    // Opened from the home, under the bar the home set up.
    recorder.setActs(corvex::test::CommandRecorder::Acts::NotConnected);
    ASSERT_TRUE(showHome());
    home->showRCConnectionSetting();
    advance(1);
    auto* guide = qobject_cast<RCConnectSettingViewController*>(navigation->topViewController());
    ASSERT_TRUE(guide);
    // These are the same values the H667 case expects from the height rule.
    EXPECT_DOUBLE_EQ(guide->viewHeightConstraint(), 607);
    EXPECT_DOUBLE_EQ(guide->scrollViewBottomConstraint(), 0);
    corvex::test::grabPng(window(), QStringLiteral("RCConnectSettingViewController"));
}

} // namespace
