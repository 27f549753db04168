// Pictures to look at: the TV panel and the box panel in their tab containers with sample keys,
// the TV binding overlay over the box panel, and the "More" list of a seven-page remote with its
// edit screen, all at
// 375 x 667 (the panels' whole key areas as well).
#include "engine/CXModelConfigModel.h"
#include "engine/screens/CorvexSDK.h"
#include "panels/devices/AVDeviceViewController.h"
#include "panels/devices/DeviceBindingView.h"
#include "panels/devices/TVDevicesViewController.h"
#include "panels/devices/TvRemoteBinding.h"
#include "panels/home/CustomTabBarController.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/MoreListController.h"
#include "platform/ui/TabBar.h"
#include "tests/panels/HomeFixture.h"

#include <QHash>
#include <QJsonArray>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// The last three keys have display names in labelOf. The TV test expects five of the stored keys
// in the panel's other-keys view.
const QStringList kTvKeys{"power", "signal", "boot", "mute", "exit", "menu", "back", "ok", "up", "down", "left",
                          "right", "vol+", "vol-", "ch+", "ch-", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                          "0", "-/--", "info", "3d", "sleep", "guide"};
const QStringList kBoxKeys{"power", "boot", "mute", "exit", "menu", "back", "ok", "up", "down", "left", "right",
                           "vol+", "vol-", "ch+", "ch-", "play", "pause", "previous", "next", "1", "2", "3", "4",
                           "5", "6", "7", "8", "9", "0", "guide", "vod", "favorite"};

// Display names of the sample keys as the library lists them.
QString labelOf(const QString& key)
{
    // Keys missing from the table fall back to their own name through value(key, key).
    static const QHash<QString, QString> labels{{"3d", "3D"}, {"sleep", "睡眠"}, {"guide", "导视"}, {"exit", "退出"},
                                                {"info", "信息"}, {"vod", "点播"}, {"favorite", "喜爱"}};
    return labels.value(key, key);
}

class PanelPictureTest : public HomeTest {
protected:
    // A remote whose keys carry their display names.
    static std::shared_ptr<RemoteDevice> storeRemote(int type, const QStringList& keys, const QString& brand,
                                                     const QString& model, const QString& rid)
    {
        QJsonObject commands;
        for (const QString& name : keys)
            commands.insert(name, QJsonObject{{QStringLiteral("src"), codeOf(rid, name)}, {QStringLiteral("kn"), labelOf(name)}});
        return RemoteDevice::saveRemoteDeviceWithDictionary(QJsonObject{{QStringLiteral("rid"), rid},
                                                                        {QStringLiteral("rmodel"), model},
                                                                        {QStringLiteral("name"), brand},
                                                                        {QStringLiteral("be_rc_type"), type},
                                                                        {QStringLiteral("rc_command"), commands}});
    }

    void SetUp() override
    {
        HomeTest::SetUp();
        AppInfo::instance().setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
        // A bare host controller inside a navigation controller is the window's root. Opening a
        // panel pushes the tab container onto this navigation.
        host = new ViewController();
        window()->setRootViewController(new NavigationController(host));
        corvex::test::advance(0);
    }

    CustomTabBarController* open(const std::shared_ptr<RemoteDevice>& device)
    {
        CorvexSDK::openDevicePannelIn(host, device);
        // One second lets the push complete. A top controller that is not a CustomTabBarController
        // gives null, which the tests assert against.
        corvex::test::advance(1);
        return qobject_cast<CustomTabBarController*>(host->navigationController()->topViewController());
    }

    template <typename Panel>
    static Panel* panelOf(CustomTabBarController* tabs)
    {
        auto* stack = qobject_cast<NavigationController*>(tabs->viewControllers().value(0));
        // The panel is the root of the first tab's navigation stack; a cast mismatch gives null.
        return stack ? qobject_cast<Panel*>(stack->viewControllers().value(0)) : nullptr;
    }

    // A QPointer reads as null once the host has been destroyed.
    QPointer<ViewController> host;
};

TEST_F(PanelPictureTest, TvPanel)
{
    auto tv = storeRemote(2, kTvKeys, QStringLiteral("华视"), QStringLiteral("LED-0101"), QStringLiteral("9101"));
    tv->setShow_name(QStringLiteral("客厅电视"));
    // The show name is set after the remote is stored, so save() runs again.
    ASSERT_TRUE(tv->save());
    CustomTabBarController* tabs = open(tv);
    ASSERT_TRUE(tabs);
    auto* panel = panelOf<TVDevicesViewController>(tabs);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->otherKeysView());
    EXPECT_EQ(panel->otherKeysView()->keysArray().size(), 5);
    corvex::test::grabPng(window(), QStringLiteral("TVDevicesViewController"));
    corvex::test::grabPng(panel->view(), QStringLiteral("TVDevicesViewController_keys"));
    // The whole key area, grid included, on the panel's own background.
    panel->scrollView()->setContentOffset(QPointF(0, panel->scrollView()->maximumOffset().y()));
    corvex::test::advance(1);
    corvex::test::grabPng(window(), QStringLiteral("TVDevicesViewController_bottom"));
}

TEST_F(PanelPictureTest, BoxPanelAndTheBindingOverlay)
{
    storeRemote(2, kTvKeys, QStringLiteral("华视"), QStringLiteral("LED-0101"), QStringLiteral("9101"))
        ->setShow_name(QStringLiteral("客厅电视"));
    // A second TV is stored so the binding overlay has at least two entries. The tap at index 1
    // below needs that second entry.
    auto bedroom = storeRemote(2, {"power", "vol+"}, QStringLiteral("创维"), QStringLiteral("LED-0201"), QStringLiteral("9102"));
    bedroom->setShow_name(QStringLiteral("卧室电视"));
    ASSERT_TRUE(bedroom->save());
    auto box = storeRemote(1, kBoxKeys, QStringLiteral("九州"), QStringLiteral("STB-1201"), QStringLiteral("9201"));
    box->setShow_name(QStringLiteral("客厅机顶盒"));
    ASSERT_TRUE(box->save());
    CustomTabBarController* tabs = open(box);
    ASSERT_TRUE(tabs);
    auto* panel = panelOf<AVDeviceViewController>(tabs);
    ASSERT_TRUE(panel);
    corvex::test::grabPng(window(), QStringLiteral("AVDeviceViewController"));
    panel->scrollView()->setContentOffset(QPointF(0, panel->scrollView()->maximumOffset().y()));
    corvex::test::advance(1);
    corvex::test::grabPng(window(), QStringLiteral("AVDeviceViewController_bottom"));
    // The scroll goes back to the top so the top row's middle key is in sight for the tap.
    panel->scrollView()->setContentOffset(QPointF(0, 0));

    EXPECT_TRUE(driver().tap(panel->controlAtPath(QStringLiteral("topButtonGroupView.middleButton"))));
    corvex::test::advance(1);
    // Tapping the top row's middle key on the box panel shows the TV binding overlay.
    DeviceBindingView* overlay = panel->tvBinding()->shownBindingView();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(driver().tap(overlay->selectedButtons().at(1)));
    corvex::test::advance(1);
    corvex::test::grabPng(window(), QStringLiteral("DeviceBindingView"));
}

// While the TV chooser shows, the panel under it is dimmed: a tap on the dim (on a key that
// lay beside the chooser) hides the chooser, as the TV key's second tap does, and sends nothing.
TEST_F(PanelPictureTest, ATapOnTheDimmedPanelHidesTheTvChooserAndSendsNothing)
{
    storeRemote(2, kTvKeys, QStringLiteral("华视"), QStringLiteral("LED-0101"), QStringLiteral("9101"));
    auto box = storeRemote(1, kBoxKeys, QStringLiteral("九州"), QStringLiteral("STB-1201"), QStringLiteral("9201"));
    CustomTabBarController* tabs = open(box);
    ASSERT_TRUE(tabs);
    auto* panel = panelOf<AVDeviceViewController>(tabs);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(driver().tap(panel->controlAtPath(QStringLiteral("topButtonGroupView.middleButton"))));
    corvex::test::advance(1);
    DeviceBindingView* chooser = panel->tvBinding()->shownBindingView();
    ASSERT_TRUE(chooser);
    // The codes sent so far; the tap on the dim must add none.
    const int sent = int(recorder.codes().size());
    // The far left of the panel under the chooser's top: a key's place, beside the chooser.
    const QPointF beside(4, chooser->frame().top() + 20);
    ASSERT_LT(beside.x(), chooser->frame().left());
    ASSERT_TRUE(driver().tapAt(panel->view(), beside));
    corvex::test::advance(1);
    EXPECT_FALSE(panel->tvBinding()->shownBindingView());
    EXPECT_EQ(int(recorder.codes().size()), sent);
    // The keys answer again once the chooser is gone.
    ASSERT_TRUE(driver().tap(panel->controlAtPath(QStringLiteral("topButtonGroupView.middleButton"))));
    corvex::test::advance(1);
    EXPECT_TRUE(panel->tvBinding()->shownBindingView());
}

TEST_F(PanelPictureTest, MoreListOfASevenPageRemote)
{
    auto box = storeRemote(1, kBoxKeys, QStringLiteral("九州"), QStringLiteral("STB-1201"), QStringLiteral("9201"));
    // Five modules are saved for the box's local device id. With them the tab container is
    // expected to hold seven pages.
    CXModelConfigModel::saveWithArray(QJsonArray{module(101, QStringLiteral("pg_ctrl"), 1, 0),
                                                 module(102, QStringLiteral("ch_ctrl"), 1, 1),
                                                 module(103, QStringLiteral("hot_lanmu"), 1, 2),
                                                 module(104, QStringLiteral("interact"), 1, 3),
                                                 module(105, QStringLiteral("pg_ctrl"), 1, 4)},
                                      box->localDevice_id());
    CustomTabBarController* tabs = open(box);
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->viewControllers().size(), 7);
    TabBar* bar = tabs->tabBar();
    // The tap goes to the centre of the bar's item 4. The assert checks that this shows the More
    // list.
    ASSERT_TRUE(driver().tapAt(bar, bar->itemRect(4).center()));
    corvex::test::advance(1);
    ASSERT_TRUE(tabs->isMoreListShown());
    corvex::test::grabPng(window(), QStringLiteral("MoreListController"));
    // Customizing replaces the More list with its edit screen for the second picture.
    tabs->beginCustomizing();
    corvex::test::advance(1);
    corvex::test::grabPng(window(), QStringLiteral("MoreEditController"));
}

} // namespace
