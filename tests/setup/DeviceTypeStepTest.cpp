/*
 * Tests the setup wizard's device type step: the grid of type buttons, how the be_rc_type answer
 * replaces or keeps the stored types, the alert that offers a retry, the help page and a picture.
 * Each test stores some types, may change how the server answers be_rc_type, and then pushes the
 * step through showStep, which expects that request to have been answered. The grid is laid out in
 * three columns of square cells of side width / 3. When an answer cannot be used, the grid falls
 * back to the stored types. With nothing stored, the step shows an alert with 取消 and 重试 instead.
 */
#include "platform/core/AppInfo.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "setup/wizard/RCBrandSelectViewController.h"
#include "setup/wizard/RCDeviceSelectViewController.h"
#include "setup/wizard/RCDeviceTypeButton.h"
#include "tests/setup/WizardFixture.h"

using corvex::test::advance;
using corvex::test::waitUntil;

namespace {

class DeviceTypeStep : public WizardTest {
protected:
    // The stand-in fails the device type request, so the grid shows what the store holds.
    void failTypes()
    {
        // A 500 answer to be_rc_type, so the grid can only show the types that storeTypes put in
        // the store.
        StandInSwitches fail;
        fail.status = 500;
        server.setSwitches(QStringLiteral("be_rc_type"), fail);
    }

    RCDeviceSelectViewController* showStep()
    {
        auto* step = push(new RCDeviceSelectViewController());
        // A nonfatal check, so the step is still handed back even when the request was never
        // answered.
        EXPECT_TRUE(answered(QStringLiteral("be_rc_type")));
        return step;
    }

    // Finds a button by its tag, which holds the type id; returns nullptr when no button has that
    // id.
    static RCDeviceTypeButton* buttonOf(RCDeviceSelectViewController* step, int tid)
    {
        for (RCDeviceTypeButton* button : step->typeButtons()) {
            if (button->tag() == tid)
                return button;
        }
        return nullptr;
    }
};

// One screen width, with the content height that seven types are expected to fill at that width.
struct GridCase {
    const char* name;
    qreal width;
    qreal height;
};

class DeviceTypeGrid : public DeviceTypeStep, public ::testing::WithParamInterface<GridCase> { };

// At width 375 the side is 125: buttons 0–2 fill row 0 and 3–5 fill row 1, so index 5 sits at
// (250, 125) and index 6 at (0, 250). Three rows give a height of 375. At width 320 the side is
// 106.67 and the height is 320.
TEST_P(DeviceTypeGrid, SevenTypesMakeThreeRowsWithTheLastInTheFirstColumn)
{
    AppInfo::instance().setScreenSize(QSizeF(GetParam().width, 667));
    storeTypes(7);
    failTypes();
    auto* step = showStep();
    const QList<RCDeviceTypeButton*> buttons = step->typeButtons();
    ASSERT_EQ(buttons.size(), 7);
    EXPECT_DOUBLE_EQ(step->contentViewHeight(), GetParam().height);
    const qreal side = GetParam().width / 3;
    EXPECT_EQ(buttons.last()->frame(), QRectF(0, 2 * side, side, side));
    EXPECT_EQ(buttons.at(5)->frame(), QRectF(2 * side, side, side, side));
    // The title font scales as width * 12 / 320: 375 gives 14.06, which rounds to 14, and 320
    // gives 12.
    EXPECT_EQ(buttons.first()->titleLabel()->font().pixelSize(), std::lround(GetParam().width * 12 / 320));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty()); // a failure with stored types says nothing
}

INSTANTIATE_TEST_SUITE_P(Widths, DeviceTypeGrid,
                         ::testing::Values(GridCase{"W375", 375, 375}, GridCase{"W320", 320, 320}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty secondLine means the subtitle is expected to be hidden.
struct LanguageCase {
    const char* name;
    QString language;
    QString secondLine;
};

class DeviceTypeLanguage : public DeviceTypeStep, public ::testing::WithParamInterface<LanguageCase> { };

TEST_P(DeviceTypeLanguage, TheSetTopBoxShowsItsSecondLineOnlyInChinese)
{
    AppInfo::instance().setPreferredLanguages({GetParam().language});
    storeTypes(3);
    failTypes();
    auto* step = showStep();
    RCDeviceTypeButton* box = buttonOf(step, 1);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->titleForState(0), QStringLiteral("机顶盒"));
    // A hidden subtitle counts as an empty string, so the English case compares against QString().
    EXPECT_EQ(box->subtitleLabel()->isHidden() ? QString() : box->subtitleLabel()->text(), GetParam().secondLine);
    if (!GetParam().secondLine.isEmpty()) {
        EXPECT_EQ(box->subtitleLabel()->textColor(), QColor(255, 255, 255, 215));
    }
    // Type 2 has no second line in either language.
    EXPECT_TRUE(buttonOf(step, 2)->subtitleLabel()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Languages, DeviceTypeLanguage,
                         ::testing::Values(LanguageCase{"Chinese", QStringLiteral("zh-Hans-CN"), QStringLiteral("（换台、看电视）")},
                                           LanguageCase{"English", QStringLiteral("en-US"), QString()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceTypeStep, TheServersListReplacesTheStoreAndAnUnnamedTypeIsLeftOut)
{
    storeTypes(2);
    auto* step = showStep();
    // The stand-in lists its fourteen types and one without a name: the store keeps all fifteen,
    // the grid shows the fourteen a user can choose, in five full rows.
    EXPECT_EQ(CXRemoteDeviceTypeModel::fetchRemoteDeviceType().size(), 15);
    // The server's answer replaced the two stored types: fourteen named buttons, and type 16 has
    // no button.
    ASSERT_EQ(step->typeButtons().size(), 14);
    EXPECT_EQ(buttonOf(step, 16), nullptr);
    const qreal side = RCDeviceSelectViewController::cellSide(375);
    // Fourteen buttons fill rows 0–3 with twelve; index 13 lands in row 4, column 1.
    EXPECT_EQ(step->typeButtons().last()->frame(), QRectF(side, 4 * side, side, side));
    RCDeviceTypeButton* tv = buttonOf(step, 2);
    EXPECT_FALSE(tv->imageForState(0).isNull());
    // The highlighted background must differ from the normal one, so a press can be seen.
    EXPECT_NE(tv->backgroundImageForState(unsigned(ControlState::Highlighted)).toImage(), tv->backgroundImageForState(0).toImage());

    // A tap pushes the brand step for type 2, and the step's exit button stays enabled.
    ASSERT_TRUE(driver().tap(tv));
    advance(0.5);
    auto* brands = qobject_cast<RCBrandSelectViewController*>(top());
    ASSERT_TRUE(brands);
    EXPECT_EQ(brands->type(), 2);
    EXPECT_TRUE(step->exitButton()->isEnabled());
}

TEST_F(DeviceTypeStep, AnEmptyResultKeepsTheStoredTypes)
{
    storeTypes(4);
    server.setOperation(QStringLiteral("be_rc_type"), [](const StandInRequest&) {
        // A well-formed answer with an empty list leaves the four stored types in place.
        return StandInResponse::json(R"({"code":0,"result":[]})");
    });
    auto* step = showStep();
    EXPECT_EQ(CXRemoteDeviceTypeModel::fetchRemoteDeviceType().size(), 4);
    EXPECT_EQ(step->typeButtons().size(), 4);
}

TEST_F(DeviceTypeStep, AFailureWithAnEmptyStoreOffersARetry)
{
    // The failure comes late, so the loading state is seen however fast the server is.
    server.setSwitches(QStringLiteral("be_rc_type"), StandInSwitches{.status = 500, .delaySeconds = 2});
    auto* step = push(new RCDeviceSelectViewController());
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("正在加载"));
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(QStringLiteral("be_rc_type")).isEmpty(); }));
    // The first request is already out with its delay; this switch makes any later request fail at
    // once.
    failTypes(); // the client's own second try fails at once
    // Moving the clock past the 2 s delay lets the delayed failure arrive.
    advance(2);
    ASSERT_TRUE(answered(QStringLiteral("be_rc_type")));
    EXPECT_FALSE(ProgressOverlay::shared().isVisible());
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView* alert = AlertView::visibleAlerts().front();
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("取消"));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("重试"));
    EXPECT_TRUE(step->typeButtons().isEmpty());

    // With the switches cleared, 重试 at index 1 sends a second request, which the server answers
    // with its fourteen named types.
    server.clearSwitches();
    driver().tap(alert->buttonAtIndex(1));
    ASSERT_TRUE(answered(QStringLiteral("be_rc_type"), 2));
    EXPECT_EQ(step->typeButtons().size(), 14); // the stand-in's named types
}

// With no type stored, an answer that holds no type is told like a failure, with a retry.
class UnusableDeviceTypeAnswer : public DeviceTypeStep, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnusableDeviceTypeAnswer, OffersARetryAndKeepsTheStore)
{
    // The bodies are an empty body, a bare array, a code with no result, a result that is not a
    // list, and an empty list; none of them holds a type.
    const QByteArray body(GetParam());
    server.setOperation(QStringLiteral("be_rc_type"), [body](const StandInRequest&) { return StandInResponse::json(body); });
    auto* step = showStep();
    EXPECT_FALSE(ProgressOverlay::shared().isVisible());
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView* alert = AlertView::visibleAlerts().front();
    EXPECT_EQ(alert->message(), QStringLiteral("网络不给力，请稍后再试"));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("重试"));
    EXPECT_TRUE(step->typeButtons().isEmpty());
    EXPECT_TRUE(CXRemoteDeviceTypeModel::fetchRemoteDeviceType().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, UnusableDeviceTypeAnswer,
                         ::testing::Values("", "[]", R"({"code":0})", R"({"code":0,"result":"none"})", R"({"code":0,"result":[]})"));

TEST_F(DeviceTypeStep, HelpOpensItsPage)
{
    storeTypes(3);
    auto* step = showStep();
    ASSERT_TRUE(driver().tap(step->helpButton()));
    // The help button opens one address: the server's base URL followed by page 10400.
    EXPECT_EQ(opened, QStringList{server.baseUrl() + QStringLiteral("/help/all/ios/1002/10400.html")});
}

TEST_F(DeviceTypeStep, Png)
{
    // No types are stored, so the fourteen buttons come from the server's answer.
    auto* step = showStep();
    ASSERT_EQ(step->typeButtons().size(), 14);
    corvex::test::grabPng(window(), QStringLiteral("RCDeviceSelectViewController"));
}

} // namespace
