// The remote's tab container: page order from the module rows, storing a reorder, and what it
// does to the holding navigation bar.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QPointer>

#include "engine/CXModelConfigModel.h"
#include "engine/screens/CorvexSDK.h"
#include "panels/home/CustomTabBarController.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/panels/PanelFixture.h"

namespace {

constexpr qint64 kGrid = 101;
constexpr qint64 kChannels = 102;

class TabContainerTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        AppInfo::instance().setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
        CorvexSDK::registerPanel(CorvexSDK::panelClassNameForType(1), [](const CorvexSDK::DevicePtr& device) {
            PanelDescription d;
            d.mainKeys = {QStringLiteral("power")};
            d.bindings = {{QStringLiteral("powerButton"), QStringLiteral("power"), {}, {}, {}}};
            auto* page = new DescribedPanel(d);
            page->setDevice(device);
            return page;
        });
        host = new ViewController();
        window()->setRootViewController(new NavigationController(host));
        corvex::test::advance(0);
        box = rows(QStringList{QStringLiteral("power")});
        CXModelConfigModel::saveWithArray(QJsonArray{module(kGrid, QStringLiteral("pg_ctrl"), 1, 0),
                                                     module(kChannels, QStringLiteral("ch_ctrl"), 1, 1)},
                                          box->localDevice_id());
    }

    CustomTabBarController* open()
    {
        CorvexSDK::openDevicePannelIn(host, box);
        corvex::test::advance(1);
        return qobject_cast<CustomTabBarController*>(host->navigationController()->topViewController());
    }

    static QStringList titles(const QList<ViewController*>& pages)
    {
        QStringList list;
        for (ViewController* page : pages)
            list << page->tabBarItem().title;
        return list;
    }

    [[nodiscard]] qint64 orderOf(qint64 modId) const
    {
        return CXModelConfigModel::modelWithModelId(modId, box->localDevice_id())->modOrder();
    }

    QPointer<ViewController> host;
    std::shared_ptr<RemoteDevice> box;
};

TEST_F(TabContainerTest, ChineseSetTopBoxShowsPanelModulesByOrderAndSettings)
{
    CustomTabBarController* tabs = open();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(titles(tabs->viewControllers()),
              (QStringList{"遥控器", "节目遥控", "频道遥控", "遥控设置"}));
    EXPECT_TRUE(host->navigationController()->isNavigationBarHidden());
}

TEST_F(TabContainerTest, EnglishShowsThePanelAloneWithoutTabBar)
{
    AppInfo::instance().setPreferredLanguages({QStringLiteral("en-US")});
    CustomTabBarController* tabs = open();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(titles(tabs->viewControllers()), QStringList{"遥控器"});
    EXPECT_TRUE(tabs->isTabBarHidden());
}

TEST_F(TabContainerTest, AReorderStoresIndexMinusOneAndTakesEffectAtTheNextOpening)
{
    CustomTabBarController* tabs = open();
    ASSERT_NE(tabs, nullptr);
    const QList<ViewController*> p = tabs->viewControllers();
    ASSERT_EQ(p.size(), 4);
    tabs->didEndCustomizingViewControllers(tabs, {p[2], p[0], p[1], p[3]}, true);
    EXPECT_EQ(orderOf(kChannels), -1);
    EXPECT_EQ(orderOf(kGrid), 1);

    tabs->home();
    corvex::test::advance(1);
    CustomTabBarController* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(titles(again->viewControllers()),
              (QStringList{"遥控器", "频道遥控", "节目遥控", "遥控设置"}));
}

TEST_F(TabContainerTest, AnUnchangedCustomisationStoresNothing)
{
    CustomTabBarController* tabs = open();
    ASSERT_NE(tabs, nullptr);
    const QList<ViewController*> p = tabs->viewControllers();
    tabs->didEndCustomizingViewControllers(tabs, {p[2], p[0], p[1], p[3]}, false);
    EXPECT_EQ(orderOf(kGrid), 0);
    EXPECT_EQ(orderOf(kChannels), 1);
}

TEST_F(TabContainerTest, PoppingMakesTheHoldingBarOpaqueWhitePushingOverLeavesIt)
{
    CustomTabBarController* tabs = open();
    ASSERT_NE(tabs, nullptr);
    NavigationBar* bar = host->navigationController()->navigationBar();
    bar->setOverlayColor(Qt::red);
    host->navigationController()->pushViewController(new ViewController(), false);
    corvex::test::advance(1);
    EXPECT_EQ(bar->overlayColor(), QColor(Qt::red));
    host->navigationController()->popViewController(false);
    corvex::test::advance(1);
    tabs->home();
    corvex::test::advance(1);
    EXPECT_EQ(bar->overlayColor(), QColor(Qt::white));
}

} // namespace
