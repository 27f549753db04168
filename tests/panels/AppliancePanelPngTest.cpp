// Pictures to look at, at 375 x 667 in their tab containers with sample keys: the light, fan, air
// purifier and sweeper panels, and the camera panel in its timer mode.
#include "engine/screens/CorvexSDK.h"
#include "panels/devices/AirPurifierViewController.h"
#include "panels/devices/CameraDeviceViewController.h"
#include "panels/devices/FanDeviceViewController.h"
#include "panels/devices/LightsViewController.h"
#include "panels/devices/SweeperViewController.h"
#include "panels/home/CustomTabBarController.h"
#include "panels/kit/RDRoundCornerButton.h"
#include "platform/core/AppInfo.h"
#include "tests/panels/HomeFixture.h"

#include <QHash>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Gives the display label for a few keys and otherwise the key itself, so every stored command
// gets a "kn" label; for example "edge" gives "沿边" and "power" gives "power".
QString labelOf(const QString& key)
{
    // Static, so the table is built once and shared by all tests in this file.
    static const QHash<QString, QString> labels{{"edge", "沿边"}, {"spot", "定点"}, {"c_40e0d0", "青绿"},
                                                {"natural", "自然风"}, {"child", "童锁"}, {"warm", "暖光"}};
    return labels.value(key, key);
}

class AppliancePictureTest : public HomeTest {
protected:
    // Builds one command per key as {src, kn}, with the code from codeOf and the label from
    // labelOf, then saves the remote with the given type, rid and name. A repeated key overwrites
    // its earlier entry in the QJsonObject, so it yields one command.
    static std::shared_ptr<RemoteDevice> storeNamed(int type, const QStringList& keys, const QString& name,
                                                    const QString& rid)
    {
        QJsonObject commands;
        for (const QString& key : keys)
            commands.insert(key, QJsonObject{{QStringLiteral("src"), codeOf(rid, key)}, {QStringLiteral("kn"), labelOf(key)}});
        auto device = RemoteDevice::saveRemoteDeviceWithDictionary(QJsonObject{{QStringLiteral("rid"), rid},
                                                                               {QStringLiteral("rmodel"), QStringLiteral("M-01")},
                                                                               {QStringLiteral("name"), name},
                                                                               {QStringLiteral("be_rc_type"), type},
                                                                               {QStringLiteral("rc_command"), commands}});
        // The show name is set after the dictionary save, and a second save() stores it. EXPECT
        // rather than ASSERT lets the device still be returned if that save fails.
        device->setShow_name(name);
        EXPECT_TRUE(device->save());
        return device;
    }

    // The language is set before any panel is built so titles come out in simplified Chinese. The
    // host sits as the root of a navigation stack so the SDK has somewhere to push the panel.
    // advance(0) lets the window settle first.
    void SetUp() override
    {
        HomeTest::SetUp();
        AppInfo::instance().setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
        host = new ViewController();
        window()->setRootViewController(new NavigationController(host));
        corvex::test::advance(0);
    }

    // Opening pushes a tab bar controller over the host. Its first tab must be a navigation stack
    // whose root is the panel. Any failed cast gives nullptr, so callers must ASSERT before using
    // the result.
    template <typename Panel>
    Panel* open(const std::shared_ptr<RemoteDevice>& device)
    {
        CorvexSDK::openDevicePannelIn(host, device);
        corvex::test::advance(1);
        // advance(1) above lets the push finish, so the tab bar is already the top controller
        // here.
        auto* tabs = qobject_cast<CustomTabBarController*>(host->navigationController()->topViewController());
        EXPECT_TRUE(tabs);
        if (!tabs)
            return nullptr;
        auto* stack = qobject_cast<NavigationController*>(tabs->viewControllers().value(0));
        return stack ? qobject_cast<Panel*>(stack->viewControllers().value(0)) : nullptr;
    }

    // A QPointer, so it reads null rather than dangling if the window deletes the controller.
    QPointer<ViewController> host;
};

TEST_F(AppliancePictureTest, Light)
{
    // Adding a "c_<hex>" row for every entry of colorKeys gives every colour disc a code. A colour
    // that is already listed just merges through storeNamed.
    QStringList keys{"mode", "4h", "8h", "multicolor", "lightness+", "lightness-", "power", "poweroff", "warm", "c_40e0d0"};
    for (const auto& color : LightsViewController::colorKeys())
        keys << QStringLiteral("c_") + color.hex;
    auto* panel = open<LightsViewController>(storeNamed(8, keys, QStringLiteral("客厅灯"), QStringLiteral("9801")));
    ASSERT_TRUE(panel);
    // The grid of other keys must exist, or the bottom picture would not show it.
    ASSERT_TRUE(panel->otherKeysView());
    corvex::test::grabPng(window(), QStringLiteral("LightsViewController"));
    // Scrolling to the largest vertical offset makes the second picture show the end of the
    // content. The advance lets the scroll draw before the grab.
    panel->scrollView()->setContentOffset(QPointF(0, panel->scrollView()->maximumOffset().y()));
    corvex::test::advance(1);
    corvex::test::grabPng(window(), QStringLiteral("LightsViewController_bottom"));
}

TEST_F(AppliancePictureTest, Fan)
{
    auto* panel = open<FanDeviceViewController>(storeNamed(
        6, {"power", "poweroff", "fanspeed", "oscillation", "mode", "timer", "natural"}, QStringLiteral("卧室风扇"),
        QStringLiteral("9601")));
    ASSERT_TRUE(panel);
    corvex::test::grabPng(window(), QStringLiteral("FanDeviceViewController"));
}

TEST_F(AppliancePictureTest, AirPurifier)
{
    auto* panel = open<AirPurifierViewController>(storeNamed(
        15, {"power", "timer", "fanspeed", "sleep", "sterilize", "child"}, QStringLiteral("净化器"), QStringLiteral("9151")));
    ASSERT_TRUE(panel);
    corvex::test::grabPng(window(), QStringLiteral("AirPurifierViewController"));
}

TEST_F(AppliancePictureTest, Sweeper)
{
    auto* panel = open<SweeperViewController>(storeNamed(
        12, {"up", "down", "left", "right", "charge", "pause", "edge", "edge_r", "spot"}, QStringLiteral("扫地机"),
        QStringLiteral("9121")));
    ASSERT_TRUE(panel);
    corvex::test::grabPng(window(), QStringLiteral("SweeperViewController"));
}

TEST_F(AppliancePictureTest, CameraInTimerMode)
{
    auto* panel =
        open<CameraDeviceViewController>(storeNamed(14, {"power"}, QStringLiteral("相机"), QStringLiteral("9141")));
    ASSERT_TRUE(panel);
    // The second function button (index 1) is tapped to put the camera into timer mode before the
    // picture. This needs at least two function buttons.
    EXPECT_TRUE(driver().tap(panel->functionButtons().at(1)));
    corvex::test::advance(1);
    corvex::test::grabPng(window(), QStringLiteral("CameraDeviceViewController"));
}

} // namespace
