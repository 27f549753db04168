// The HUD helpers and the alert helper over the one progress overlay.
#include "kit/AlertViewCompatibility.h"
#include "kit/HudView.h"
#include "engine/screens/CXHudView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using corvex::test::advance;

namespace {

// window() is made public so the case lambdas, which receive the fixture by reference, can reach
// it.
class HudAndAlertTest : public corvex::test::ScreenTest {
public:
    using corvex::test::ScreenTest::window;

protected:
    // Both HudView and CXHudView drive this one shared overlay, so every check reads its state
    // from here.
    ProgressOverlay& overlay() { return ProgressOverlay::shared(); }

    // A page under the overlays with one button, and the taps that reached it.
    struct TappablePage {
        View* page = nullptr;
        Button* button = nullptr;
        // The counter is shared, so the button's lambda holds it by value and it stays alive after
        // the struct is returned by copy.
        std::shared_ptr<int> taps = std::make_shared<int>(0);
    };
    TappablePage pageWithAButton()
    {
        TappablePage made;
        made.page = new View(window()->bounds());
        made.button = new Button(QRectF(50, 400, 275, 60));
        made.button->setTitle(QStringLiteral("遥控"));
        made.page->addSubview(made.button);
        // The page goes in at index 0, below the overlays, so touches reach the button only when
        // no overlay takes them.
        window()->insertSubview(made.page, 0);
        made.button->addTarget(ControlEvent::TouchUpInside, [taps = made.taps](Control*) { ++*taps; });
        return made;
    }
};

struct StayCase {
    const char* name;
    int characters;
    // Seconds the message is expected to stay on screen.
    double stays;
};

class MessageStay : public HudAndAlertTest, public ::testing::WithParamInterface<StayCase> {};

TEST_P(MessageStay, StaysTheLongerOfThreeSecondsAndTheTextRule)
{
    const StayCase& c = GetParam();
    // The text is c.characters copies of one character: 60 of them stay 4.1 seconds, while 10 stay
    // the 3-second floor.
    HudView::showErrorMessage(QString(c.characters, QChar(0x9519)));
    // The overlay must still show 0.05 seconds before the expected end and be gone 0.05 seconds
    // after it.
    advance(c.stays - 0.05);
    EXPECT_TRUE(overlay().isVisible());
    advance(0.1);
    EXPECT_FALSE(overlay().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Texts, MessageStay,
                         ::testing::Values(StayCase{"SixtyCharacters", 60, 4.1}, StayCase{"TenCharacters", 10, 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudAndAlertTest, ErrorAfterALoadingOverlayOverAViewKeepsBlockingTouchesUntilItHides)
{
    const TappablePage made = pageWithAButton();
    View* page = made.page;
    Button* button = made.button;
    const int& taps = *made.taps;

    // A loading overlay over the page blocks touches; once it is hidden, the error shown next
    // still blocks them.
    HudView::sharedHud().showLoadingView(QStringLiteral("加载中"), page);
    EXPECT_TRUE(overlay().blocksTouches());
    HudView::sharedHud().hideLoadingViewInView(page);
    HudView::showErrorMessage(QStringLiteral("加载失败，请重试"));
    EXPECT_TRUE(overlay().blocksTouches());
    driver().tapAt(button, QPointF(10, 10));
    EXPECT_EQ(taps, 0);
    // After 3.1 seconds, past the 3-second stay, the overlay is gone and the tap reaches the
    // button.
    advance(3.1);
    driver().tapAt(button, QPointF(10, 10));
    EXPECT_EQ(taps, 1);
}

// A success shown after a loading overlay over a view, letting touches pass, by either helper.
struct PassingCase {
    const char* name;
    std::function<void(View* over)> load;
    std::function<void()> succeed;
};

class SuccessLettingTouchesPass : public HudAndAlertTest, public ::testing::WithParamInterface<PassingCase> {};

TEST_P(SuccessLettingTouchesPass, LeavesTheMaskForLaterShows)
{
    const TappablePage made = pageWithAButton();
    View* page = made.page;
    Button* button = made.button;
    const int& taps = *made.taps;

    // Each helper shows its loading view and then a success that lets touches pass; the success
    // lets the tap through while it fades.
    GetParam().load(page);
    GetParam().succeed();
    ASSERT_EQ(overlay().kind(), ProgressOverlay::Kind::Success);
    driver().tapAt(button, QPointF(10, 10));
    EXPECT_EQ(taps, 1) << "the fading message takes the tap";
    // A later message shows with the blocking mask that the loading overlay left, so the second
    // tap does not count.
    HudView::showErrorMessage(QStringLiteral("加载失败"));
    driver().tapAt(button, QPointF(10, 10));
    EXPECT_EQ(taps, 1) << "a later message shows with the mask the loading overlay left";
}

INSTANTIATE_TEST_SUITE_P(
    Helpers, SuccessLettingTouchesPass,
    ::testing::Values(
        PassingCase{"app", [](View* over) { HudView::sharedHud().showLoadingView(QStringLiteral("加载中"), over); },
                    [] { HudView::showSuccessMessage(QStringLiteral("更新完成"), HudView::Touches::Pass); }},
        PassingCase{"remote", [](View* over) { CXHudView::sharedHud().showDarkLoadingView(QStringLiteral("加载中"), over); },
                    [] { CXHudView::showSuccessDarkMessage(QStringLiteral("更新完成"), CXHudView::Touches::Pass); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudAndAlertTest, AfterAnInfoMessageLaterMessagesLetTouchesPass)
{
    const TappablePage made = pageWithAButton();
    View* page = made.page;
    Button* button = made.button;
    const int& taps = *made.taps;

    HudView::sharedHud().showLoadingView(QStringLiteral("加载中"), page);
    // The info message shows with the blocking mask the loading view left, so the first tap is
    // lost.
    HudView::showMessage(QStringLiteral("暂无数据"));
    EXPECT_TRUE(overlay().blocksTouches()) << "the message itself shows with the mask it found";
    driver().tapAt(button, QPointF(10, 10));
    EXPECT_EQ(taps, 0);
    // An error shown later sets no mask of its own: it follows what the info message left.
    HudView::showErrorMessage(QStringLiteral("加载失败"));
    ASSERT_TRUE(overlay().isVisible());
    driver().tapAt(button, QPointF(10, 10));
    EXPECT_EQ(taps, 1) << "the error after the info message still blocks the screen";
}

TEST_F(HudAndAlertTest, LoadingShowsInTheStyleTheLastMessageLeft)
{
    // A HudView loading view takes the style of the last message: dark after the dark error, light
    // after the light success, and dark after the dark success.
    HudView::showErrorDarkMessage(QStringLiteral("更新失败"));
    EXPECT_EQ(overlay().shownStyle(), ProgressOverlay::Style::Dark);
    EXPECT_EQ(overlay().kind(), ProgressOverlay::Kind::Error);
    HudView::sharedHud().showLoadingView(QStringLiteral("加载中"), nullptr);
    EXPECT_EQ(overlay().shownStyle(), ProgressOverlay::Style::Dark) << "after a dark message";
    HudView::showSuccessMessage(QStringLiteral("更新完成"));
    HudView::sharedHud().showLoadingView(QStringLiteral("加载中"), nullptr);
    EXPECT_EQ(overlay().shownStyle(), ProgressOverlay::Style::Light) << "after a light message";
    HudView::showSuccessDarkMessage(QStringLiteral("已保存"));
    HudView::sharedHud().showLoadingView(QStringLiteral("加载中"), nullptr);
    EXPECT_EQ(overlay().shownStyle(), ProgressOverlay::Style::Dark) << "after a dark success";
    // The remote screens' helper chooses the style of each loading view itself.
    CXHudView::sharedHud().showLoadingView(QStringLiteral("请稍候"), nullptr);
    EXPECT_EQ(overlay().shownStyle(), ProgressOverlay::Style::Light);
    CXHudView::sharedHud().showDarkLoadingView(QStringLiteral("请稍候"), nullptr);
    EXPECT_EQ(overlay().shownStyle(), ProgressOverlay::Style::Dark);
}

TEST_F(HudAndAlertTest, RemoteMessagesKeepTheLastMinimumDisplayTime)
{
    // With the minimum set to 7, the CXHudView error hides after 7 seconds; the HudView error
    // after it hides after 3.
    overlay().setMinimumDismissTimeInterval(7.0);
    CXHudView::showErrorMessage(QStringLiteral("遥控失败"));
    EXPECT_NEAR(overlay().hideTime(), 7.0, 1e-9);
    HudView::showErrorMessage(QStringLiteral("遥控失败"));
    EXPECT_NEAR(overlay().hideTime(), 3.0, 1e-9);
}

TEST_F(HudAndAlertTest, WarningsAreAlertsTheAppOnesTitled)
{
    // The HudView warning is a one-button alert titled "提示" with "好的". It is tapped away before
    // the CXHudView warning, which has an empty title, so each check sees one alert.
    HudView::showWaring(QStringLiteral("分享失败！"));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView* app = AlertView::visibleAlerts().first();
    EXPECT_EQ(app->title(), "提示");
    EXPECT_EQ(app->message(), "分享失败！");
    EXPECT_EQ(app->numberOfButtons(), 1);
    EXPECT_EQ(app->buttonTitleAtIndex(0), "好的");
    driver().tapText(QStringLiteral("好的"));

    CXHudView::showWaring(QStringLiteral("请选择遥控器"));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView* remote = AlertView::visibleAlerts().first();
    EXPECT_TRUE(remote->title().isEmpty());
    EXPECT_EQ(remote->buttonTitleAtIndex(0), "好的");
}

TEST_F(HudAndAlertTest, TwoButtonAlertGivesCancelZeroAndTheOtherOne)
{
    QList<int> taps;
    auto& alerts = AlertViewCompatibility::instance();
    // The block gets no action object, only the index: 0 for cancel and 1 for the other button.
    auto block = [&](AlertView*, QObject* action, int index) {
        EXPECT_EQ(action, nullptr);
        taps.append(index);
    };
    alerts.showSimpleAlertInViewController(nullptr, QStringLiteral("更新频道表"), QStringLiteral("下载后会替换"),
                                           QStringLiteral("取消"), QStringLiteral("更新"), block);
    driver().tapText(QStringLiteral("取消"));
    alerts.showSimpleAlertInViewController(nullptr, QStringLiteral("更新频道表"), QStringLiteral("下载后会替换"),
                                           QStringLiteral("取消"), QStringLiteral("更新"), block);
    driver().tapText(QStringLiteral("更新"));
    EXPECT_EQ(taps, QList<int>({0, 1}));
}

TEST_F(HudAndAlertTest, WithTwoAlertsUpEachTapReachesItsOwnBlock)
{
    QStringList heard;
    auto& alerts = AlertViewCompatibility::instance();
    alerts.showSimpleAlertInViewController(nullptr, QStringLiteral("旧"), QString(), QStringLiteral("旧的按钮"), QString(),
                                           [&](AlertView*, QObject*, int i) { heard << QStringLiteral("old %1").arg(i); });
    alerts.showSimpleAlertInViewController(nullptr, QStringLiteral("新"), QString(), QStringLiteral("新的按钮"), QString(),
                                           [&](AlertView*, QObject*, int i) { heard << QStringLiteral("new %1").arg(i); });
    // The older alert lies under the newer one: a tap where its button lies lands on the newer
    // alert's button; then the older one is on top and answers to its own.
    AlertView* older = AlertView::visibleAlerts().first();
    // The tap at the older alert's button lands on the newer alert's button, and the older alert
    // stays showing.
    ASSERT_TRUE(driver().tap(older->buttonAtIndex(0)));
    EXPECT_EQ(heard, QStringList({"new 0"}));
    EXPECT_TRUE(older->isShowing());
    // tapAlertButton presses the older alert's button directly, now that the older alert is on
    // top.
    tapAlertButton(older, 0);
    EXPECT_EQ(heard, QStringList({"new 0", "old 0"}));
}

TEST_F(HudAndAlertTest, BlockThatShowsANewAlertRunsToItsEnd)
{
    auto& alerts = AlertViewCompatibility::instance();
    bool finished = false;
    alerts.showSimpleAlertInViewController(nullptr, QStringLiteral("一"), QString(), QStringLiteral("下一步"), QString(),
                                           [&](AlertView*, QObject*, int) {
                                               alerts.showSimpleAlertInViewController(
                                                   nullptr, QStringLiteral("二"), QString(), QStringLiteral("好"), QString(),
                                                   [](AlertView*, QObject*, int) {});
                                               finished = true;
                                           });
    driver().tapText(QStringLiteral("下一步"));
    EXPECT_TRUE(finished);
    // Only the second alert is left showing.
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
}

// An alert that goes without being dismissed takes its block with it: the helper lives as long
// as the app, and a block it kept would hold what it captured (a screen's state) for good.
struct UndismissedCase {
    const char* name;
    // Shows the alert through the helper in the way of the case and ends it without a tap.
    std::function<void(HudAndAlertTest&, const std::function<void()>&)> showAndEnd;
};

class UndismissedAlert : public HudAndAlertTest, public ::testing::WithParamInterface<UndismissedCase> {};

TEST_P(UndismissedAlert, LeavesNoBlockBehind)
{
    auto& alerts = AlertViewCompatibility::instance();
    // The block holds held by value, so use_count() tells whether the helper still keeps that
    // block.
    auto held = std::make_shared<int>(0);
    const std::function<void()> show = [&] {
        alerts.showSimpleAlertInViewController(nullptr, QStringLiteral("更新频道表"), QString(), QStringLiteral("取消"),
                                               QString(), [held](AlertView*, QObject*, int) { ++*held; });
    };
    // Each case shows the alert and ends it without a tap.
    GetParam().showAndEnd(*this, show);
    corvex::test::processEvents();
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    // The block of the alert shown last is kept on purpose; a later alert without a block takes
    // its place. That alert is often made where the gone one was: a block left behind would
    // answer its tap.
    alerts.showSimpleAlertInViewController(nullptr, QStringLiteral("另一个"), QString(), QStringLiteral("好"), QString(), {});
    ASSERT_TRUE(driver().tapText(QStringLiteral("好")));
    EXPECT_EQ(*held, 0) << "the gone alert's block answered a later alert";
    EXPECT_EQ(held.use_count(), 1) << "the helper still holds the gone alert's block";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UndismissedAlert,
    ::testing::Values(
        UndismissedCase{"NoWindowToShowOver",
                        [](HudAndAlertTest& t, const std::function<void()>& show) {
                            // With the test window unregistered there is no window to show over;
                            // the window is made key again afterwards.
                            Application::shared().unregisterWindow(t.window());
                            show();
                            Application::shared().setKeyWindow(t.window());
                        }},
        UndismissedCase{"ItsWindowCloses",
                        [](HudAndAlertTest&, const std::function<void()>& show) {
                            // The alert shows over this second key window, and resetting the
                            // window ends the alert with it.
                            auto other = std::make_unique<Window>();
                            other->makeKeyAndVisible();
                            show();
                            ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
                            other.reset();
                        }}),
    [](const ::testing::TestParamInfo<UndismissedCase>& info) { return std::string(info.param.name); });

} // namespace
