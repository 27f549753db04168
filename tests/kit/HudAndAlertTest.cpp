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
#include <ostream>

using corvex::test::advance;

namespace {

class HudAndAlertTest : public corvex::test::ScreenTest {
public:
    using corvex::test::ScreenTest::window;

protected:
    ProgressOverlay& overlay() { return ProgressOverlay::shared(); }

    // A page under the overlays with one button, and the taps that reached it.
    struct TappablePage {
        View* page = nullptr;
        Button* button = nullptr;
        std::shared_ptr<int> taps = std::make_shared<int>(0);
    };
    TappablePage pageWithAButton()
    {
        TappablePage made;
        made.page = new View(window()->bounds());
        made.button = new Button(QRectF(50, 400, 275, 60));
        made.button->setTitle(QStringLiteral("遥控"));
        made.page->addSubview(made.button);
        window()->insertSubview(made.page, 0);
        made.button->addTarget(ControlEvent::TouchUpInside, [taps = made.taps](Control*) { ++*taps; });
        return made;
    }
};

struct StayCase {
    const char* name;
    int characters;
    double stays;
};

class MessageStay : public HudAndAlertTest, public ::testing::WithParamInterface<StayCase> {};

TEST_P(MessageStay, StaysTheLongerOfThreeSecondsAndTheTextRule)
{
    const StayCase& c = GetParam();
    HudView::showErrorMessage(QString(c.characters, QChar(0x9519)));
    advance(c.stays - 0.05);
    EXPECT_TRUE(overlay().isVisible());
    advance(0.1);
    EXPECT_FALSE(overlay().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Texts, MessageStay,
                         ::testing::Values(StayCase{"SixtyCharacters", 60, 4.1}, StayCase{"TenCharacters", 10, 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A message that only tells, shown by either helper right after a loading overlay over a view
// (where the mask that holds the screen was set).
struct TellingCase {
    const char* name;
    std::function<void(View* over)> load;
    std::function<void()> tell;
};

void PrintTo(const TellingCase& c, std::ostream* os)
{
    *os << c.name;
}

class MessageAfterLoading : public HudAndAlertTest, public ::testing::WithParamInterface<TellingCase> {};

TEST_P(MessageAfterLoading, LetsTapsThroughWhileTheSpinnerHeldThem)
{
    const TappablePage made = pageWithAButton();
    const int& taps = *made.taps;

    GetParam().load(made.page);
    ASSERT_EQ(overlay().kind(), ProgressOverlay::Kind::Spinner);
    driver().tapAt(made.button, QPointF(10, 10));
    EXPECT_EQ(taps, 0) << "the spinner let a tap through";

    GetParam().tell();
    ASSERT_TRUE(overlay().isVisible());
    ASSERT_NE(overlay().kind(), ProgressOverlay::Kind::Spinner);
    EXPECT_FALSE(overlay().blocksTouches());
    driver().tapAt(made.button, QPointF(10, 10));
    EXPECT_EQ(taps, 1) << "the message took the tap";
    advance(1.0);
    driver().tapAt(made.button, QPointF(10, 10));
    EXPECT_EQ(taps, 2);

    // Work under way holds the screen again.
    GetParam().load(made.page);
    driver().tapAt(made.button, QPointF(10, 10));
    EXPECT_EQ(taps, 2) << "a spinner after a message let a tap through";
}

namespace tell {
const auto appLoad = [](View* over) { HudView::sharedHud().showLoadingView(QStringLiteral("加载中"), over); };
const auto remoteLoad = [](View* over) { CXHudView::sharedHud().showDarkLoadingView(QStringLiteral("加载中"), over); };
} // namespace tell

INSTANTIATE_TEST_SUITE_P(
    Helpers, MessageAfterLoading,
    ::testing::Values(
        TellingCase{"app_error", tell::appLoad, [] { HudView::showErrorMessage(QStringLiteral("加载失败")); }},
        TellingCase{"app_success", tell::appLoad, [] { HudView::showSuccessMessage(QStringLiteral("更新完成")); }},
        TellingCase{"app_info", tell::appLoad, [] { HudView::showMessage(QStringLiteral("暂无数据")); }},
        TellingCase{"app_dark_error", tell::appLoad, [] { HudView::showErrorDarkMessage(QStringLiteral("更新失败")); }},
        TellingCase{"app_dark_success", tell::appLoad, [] { HudView::showSuccessDarkMessage(QStringLiteral("已保存")); }},
        TellingCase{"remote_error", tell::remoteLoad, [] { CXHudView::showErrorMessage(QStringLiteral("加载失败")); }},
        TellingCase{"remote_success", tell::remoteLoad, [] { CXHudView::showSuccessMessage(QStringLiteral("更新完成")); }},
        TellingCase{"remote_info", tell::remoteLoad, [] { CXHudView::showMessage(QStringLiteral("暂无节目")); }},
        TellingCase{"remote_dark_error", tell::remoteLoad, [] { CXHudView::showErrorDarkMessage(QStringLiteral("更新失败")); }},
        TellingCase{"remote_dark_success", tell::remoteLoad,
                    [] { CXHudView::showSuccessDarkMessage(QStringLiteral("更新完成")); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudAndAlertTest, LoadingShowsInTheStyleTheLastMessageLeft)
{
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
    overlay().setMinimumDismissTimeInterval(7.0);
    CXHudView::showErrorMessage(QStringLiteral("遥控失败"));
    EXPECT_NEAR(overlay().hideTime(), 7.0, 1e-9);
    HudView::showErrorMessage(QStringLiteral("遥控失败"));
    EXPECT_NEAR(overlay().hideTime(), 3.0, 1e-9);
}

TEST_F(HudAndAlertTest, WarningsAreAlertsTheAppOnesTitled)
{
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
    ASSERT_TRUE(driver().tap(older->buttonAtIndex(0)));
    EXPECT_EQ(heard, QStringList({"new 0"}));
    EXPECT_TRUE(older->isShowing());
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
    auto held = std::make_shared<int>(0);
    const std::function<void()> show = [&] {
        alerts.showSimpleAlertInViewController(nullptr, QStringLiteral("更新频道表"), QString(), QStringLiteral("取消"),
                                               QString(), [held](AlertView*, QObject*, int) { ++*held; });
    };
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
                            Application::shared().unregisterWindow(t.window());
                            show();
                            Application::shared().setKeyWindow(t.window());
                        }},
        UndismissedCase{"ItsWindowCloses",
                        [](HudAndAlertTest&, const std::function<void()>& show) {
                            auto other = std::make_unique<Window>();
                            other->makeKeyAndVisible();
                            show();
                            ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
                            other.reset();
                        }}),
    [](const ::testing::TestParamInfo<UndismissedCase>& info) { return std::string(info.param.name); });

} // namespace
