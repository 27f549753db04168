// Pictures to look at: the internet box, DVD, audio and projector panels in their tab containers
// with sample keys at 375 x 667, the top of each panel and the bottom with its extra keys; the
// audio and projector remotes each lack one key.
#include "engine/screens/CorvexSDK.h"
#include "panels/devices/BaseSubDeviceView.h"
#include "panels/devices/DVDDeviceViewController.h"
#include "panels/devices/ProjectorViewController.h"
#include "panels/devices/RCSmartTopBoxViewController.h"
#include "panels/devices/SoundDeviceViewController.h"
#include "panels/home/CustomTabBarController.h"
#include "platform/core/AppInfo.h"
#include "tests/panels/HomeFixture.h"

#include <QHash>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Display names of the sample keys as the library lists them.
QString labelOf(const QString& key)
{
    // Sample keys missing from this table show their own name, through the default of value.
    static const QHash<QString, QString> labels{{"guide", "导视"}, {"sleep", "睡眠"}, {"mute", "静音"}, {"boot", "主页"},
                                                {"avinput", "输入"}, {"back", "返回"}, {"3d", "3D"}, {"eject", "出仓"}};
    return labels.value(key, key);
}

// name names the test; type is stored as be_rc_type and picks the panel; showName is the device
// name shown; keys become the stored command rows.
struct PictureCase {
    const char* name;
    int type;
    const char* showName;
    QStringList keys;
};

// Each case opens on a host at the root of a fresh navigation stack, with Chinese as the preferred
// language.
class DevicePanelPicture : public HomeTest, public ::testing::WithParamInterface<PictureCase> {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        AppInfo::instance().setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
        host = new ViewController();
        window()->setRootViewController(new NavigationController(host));
        corvex::test::advance(0);
    }

    static std::shared_ptr<RemoteDevice> store(const PictureCase& c)
    {
        // Every key gets a command object, with its code from codeOf for remote 9301 and its
        // display name from labelOf.
        QJsonObject commands;
        for (const QString& name : c.keys)
            commands.insert(name, QJsonObject{{QStringLiteral("src"), codeOf(QStringLiteral("9301"), name)},
                                              {QStringLiteral("kn"), labelOf(name)}});
        auto device = RemoteDevice::saveRemoteDeviceWithDictionary(QJsonObject{{QStringLiteral("rid"), QStringLiteral("9301")},
                                                                               {QStringLiteral("rmodel"), QStringLiteral("X-100")},
                                                                               {QStringLiteral("name"), QStringLiteral("华视")},
                                                                               {QStringLiteral("be_rc_type"), c.type},
                                                                               {QStringLiteral("rc_command"), commands}});
        // The show name is set after the dictionary is saved, so the row is saved once more.
        device->setShow_name(QString::fromUtf8(c.showName));
        EXPECT_TRUE(device->save());
        return device;
    }

    QPointer<ViewController> host;
};

TEST_P(DevicePanelPicture, TopAndBottom)
{
    const PictureCase& c = GetParam();
    // Opens through the facade, which pushes the tab container; the panel is the root of the stack
    // at tab 0.
    CorvexSDK::openDevicePannelIn(host, store(c));
    corvex::test::advance(1);
    auto* tabs = qobject_cast<CustomTabBarController*>(host->navigationController()->topViewController());
    ASSERT_TRUE(tabs);
    auto* stack = qobject_cast<NavigationController*>(tabs->viewControllers().value(0));
    ASSERT_TRUE(stack);
    auto* panel = qobject_cast<BaseSubDeviceView*>(stack->viewControllers().value(0));
    ASSERT_TRUE(panel);
    // The bottom picture is meant to show the extra-keys grid, so a panel without one fails the
    // case.
    ASSERT_TRUE(panel->otherKeysView());
    // Pictures are named after the panel's class, with _bottom added for the second one.
    const QString name = QString::fromLatin1(panel->metaObject()->className());
    corvex::test::grabPng(window(), name);
    // Scrolling to the greatest y offset brings the end of the panel into view.
    panel->scrollView()->setContentOffset(QPointF(0, panel->scrollView()->maximumOffset().y()));
    corvex::test::advance(1);
    corvex::test::grabPng(window(), name + QStringLiteral("_bottom"));
}

// Types 10, 3, 13 and 5 open the internet box, DVD, audio and projector panels, as FacadePanels
// checks.
INSTANTIATE_TEST_SUITE_P(
    Panels, DevicePanelPicture,
    ::testing::Values(
        PictureCase{"InternetBox", 10, "客厅网络盒子",
                    {"power", "boot", "menu", "mute", "back", "vol+", "vol-", "ok", "up", "down", "left", "right", "guide"}},
        PictureCase{"Dvd", 3, "卧室DVD",
                    {"power", "switch", "mute", "vol+", "vol-", "menu", "back", "boot", "ok", "up", "down", "left", "right",
                     "stop", "play", "pause", "previous", "next", "rew", "ff", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                     "0", "3d"}},
        // Without an input code: its key shows disabled.
        PictureCase{"Audio", 13, "客厅音响",
                    {"power", "stop", "switch", "mute", "vol+", "vol-", "menu", "back", "ok", "up", "down",
                     "left", "right", "play", "pause", "previous", "next", "sleep"}},
        // Without a brightness code: its key shows disabled.
        PictureCase{"Projector", 5, "书房投影仪",
                    {"power", "poweroff", "signal", "boot", "focus+", "focus-", "vol+", "vol-", "mute", "menu", "back", "ok", "up", "down", "left", "right", "3d"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
