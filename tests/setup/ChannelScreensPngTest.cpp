/*
 * Renders the channel manager screens and a remote's provider setting tab into PNG pictures, using
 * a small table of channels of the operator kHuashu. storeSampleTable writes the channels and
 * their area lists and saves them before any screen opens. The first test shows the manager and
 * grabs three pictures: the opening page, the all-channels page with the 卫视 category picked, and
 * the search page after a search for 卫视. The second test installs the panels and saves a remote
 * device tied to the same operator. It then opens the device's panel and grabs the tab bar, then
 * the provider setting page of the last tab.
 */
#include "panels/PanelsInstall.h"
#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "setup/channels/ChannelAllView.h"
#include "setup/channels/ChannelManagerViewController.h"
#include "setup/channels/ChannelSearchView.h"
#include "setup/channels/RCProviderSettingController.h"
#include "tests/setup/ChannelsFixture.h"

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::grabPng;
using corvex::test::waitUntil;

namespace {

// Pictures of the channel screens with sample data of 华数电视, for looking at.
class ChannelScreensPngTest : public ChannelsTest {
protected:
    // Writes ten channels of kHuashu and files each one under the area list of every tag it names,
    // so the manager's categories have rows to list; the context is saved once at the end, after
    // all rows.
    void storeSampleTable()
    {
        struct Row {
            qint64 cid;
            const char* name;
            qint64 status;
            qint64 number;
            const char* tag;
        };
        // Statuses range from 0 to 6 and numbers leave gaps (11, 21, 101); the last row's tag
        // "1,5" puts that channel in two area lists.
        const Row rows[] = {{1, "CCTV-1 综合", 1, 1, "1"},   {2, "CCTV-2 财经", 0, 2, "1"},  {5, "CCTV-5 体育", 3, 5, "1"},
                            {13, "浙江卫视", 1, 11, "2"},      {12, "湖南卫视", 0, 12, "2"},    {15, "东方卫视", 6, 13, "2"},
                            {901, "杭州综合", 0, 21, "3"},    {902, "杭州西湖明珠", 0, 22, "3"}, {903, "杭州影视", 2, 23, "3"},
                            {39, "CCTV-5 体育 高清", 0, 101, "1,5"}};
        for (const Row& row : rows) {
            // The row's number goes in as both the control id and the order id, so list order and
            // channel number agree.
            storeChannel(row.cid, kHuashu, QString::fromUtf8(row.name), row.status, row.number, row.number,
                         QString::fromLatin1(row.tag));
            // Splitting "1,5" gives two tags, so channel 39 is filed under tag 1 and under tag 5.
            for (const QString& tag : QString::fromLatin1(row.tag).split(QLatin1Char(',')))
                db().saveAreaChannelWithCids(QString::number(row.cid), tag, kHuashu);
        }
        db().saveContext();
    }
};

TEST_F(ChannelScreensPngTest, ChannelManagerThreePages)
{
    storeSampleTable();
    auto* editor = new ChannelManagerViewController();
    editor->setProvider(huashu());
    showInStack(editor);
    grabPng(window(), QStringLiteral("ChannelManagerViewController"));

    SegmentedControl* segments = editor->segmentControl();
    driver().tapAt(segments, segments->segmentRect(1).center());
    // Segment 1 is the all-channels page; its dictionary gains key 1 once the first category's
    // channels are loaded.
    ASSERT_TRUE(waitUntil([&] { return editor->allChannelDict().contains(1); }));
    settle();
    // Row 1 of the category list holds the channels tagged 2; the dictionary holds them under key
    // 2 once they arrive.
    ASSERT_TRUE(driver().tapRow(editor->allChannelView()->categoryTableView(), {0, 1})); // 卫视
    ASSERT_TRUE(waitUntil([&] { return editor->allChannelDict().contains(2); }));
    settle();
    advance(5);
    grabPng(window(), QStringLiteral("ChannelManagerViewController_all"));

    driver().tapAt(segments, segments->segmentRect(2).center());
    advance(1);
    TextField* field = editor->searchView()->searchField();
    // Three sample names contain 卫视, so the search has rows to show in the picture.
    field->setText(QStringLiteral("卫视"));
    driver().tap(editor->searchView()->searchButton());
    ASSERT_TRUE(waitUntil([&] { return !editor->searchChannels().isEmpty(); }));
    settle();
    advance(5);
    grabPng(window(), QStringLiteral("ChannelManagerViewController_search"));
}

TEST_F(ChannelScreensPngTest, ProviderSettingTabAndTheTabBarOfItsRemote)
{
    installPanels();
    storeSampleTable();
    QJsonObject keys;
    // Eleven keys, each mapped to a key entry built from "code-" plus the key's name.
    for (const char* name : {"power", "ok", "1", "2", "3", "up", "down", "left", "right", "menu", "back"})
        keys.insert(QString::fromLatin1(name), key(QStringLiteral("code-") + QString::fromLatin1(name)));
    const auto box = RemoteDevice::saveRemoteDeviceWithDictionary(QJsonObject{{QStringLiteral("rid"), QStringLiteral("8101")},
                                                                              {QStringLiteral("rmodel"), QStringLiteral("DY-6100")},
                                                                              {QStringLiteral("name"), QStringLiteral("东岳")},
                                                                              {QStringLiteral("be_rc_type"), 1},
                                                                              {QStringLiteral("rc_command"), keys}});
    ASSERT_NE(box, nullptr);
    // The source is the operator's JSON text, which ties the box to 华数电视 for the provider setting
    // tab.
    box->setSource(huashu().toJsonText());
    ASSERT_TRUE(box->save());

    auto* root = new ViewController();
    showInStack(root);
    CorvexSDK::openDevicePannelIn(root, box);
    advance(1);
    // Opening the panel pushes a tab bar controller onto the navigation stack; the test stops if
    // it is not on top.
    auto* tabs = qobject_cast<TabBarController*>(navigation->topViewController());
    ASSERT_NE(tabs, nullptr);
    grabPng(window(), QStringLiteral("RCProviderSettingController_tabbar"));
    // The last tab is a navigation stack whose top controller must be the provider setting page.
    tabs->setSelectedIndex(int(tabs->viewControllers().size()) - 1);
    advance(1);
    auto* stack = qobject_cast<NavigationController*>(tabs->selectedViewController());
    ASSERT_NE(stack, nullptr);
    ASSERT_NE(qobject_cast<RCProviderSettingController*>(stack->topViewController()), nullptr);
    grabPng(window(), QStringLiteral("RCProviderSettingController"));
}

} // namespace
