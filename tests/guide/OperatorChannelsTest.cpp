// The live list and the programme grid in a remote's tab container beside its settings tab:
// what they list follows the channel table when it changes under them (another operator's
// table; a channel hidden or shown again in 频道管理), and a page scrolled far down shows the
// shorter list that replaces its long one.
#include "data/DBHelper.h"
#include "engine/screens/CorvexSDK.h"
#include "guide/grid/PGMViewController.h"
#include "guide/live/LiveViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "setup/channels/ChannelEditCell.h"
#include "setup/channels/ChannelManagerViewController.h"
#include "setup/channels/RCProviderSettingController.h"
#include "setup/operator/LocationSelectViewController.h"
#include "setup/operator/RCCarrierViewController.h"
#include "tests/guide/GuideScreenFixture.h"

#include <string>

namespace {

using corvex::test::advance;
using corvex::test::kOperator;
using corvex::test::waitUntil;

// The stand-in's operator with a thousand channels in category 4 (其他 in the live list, 少儿
// in the grid); operator 101 has a handful there.
constexpr qint64 kLongOperator = 302;
constexpr qint64 kLongCategory = 4;

ProviderModel zhejiangIptv()
{
    ProviderModel provider;
    provider.provider = QStringLiteral("浙江电信IPTV");
    provider.prov_id = kLongOperator;
    provider.area_id = 85;
    provider.area_name = QStringLiteral("杭州");
    provider.local_type = QStringLiteral("2");
    return provider;
}

struct PageCase {
    const char* name;
    const char* module;
    // A category of operator 101 that lists the channel the editor hides.
    qint64 editedCategory;
};

class OperatorPages : public corvex::test::OperatorRemoteTest, public ::testing::WithParamInterface<PageCase> {
protected:
    // The module's page in a tab container with the remote's settings tab, once it lists channels.
    void showInTabs()
    {
        ViewController* stack = CorvexSDK::controllerWithModName(QString::fromLatin1(GetParam().module), 20, device);
        auto* navigation = qobject_cast<NavigationController*>(stack);
        ASSERT_TRUE(navigation);
        moduleTitle = navigation->tabBarItem().title;
        page = qobject_cast<OperatorChannelsViewController*>(navigation->topViewController());
        ASSERT_TRUE(page);
        tabs = new TabBarController;
        tabs->setViewControllers({stack, CorvexSDK::settingControllerWithDevice(device)});
        window()->setRootViewController(tabs);
        settle();
        ASSERT_TRUE(waitUntil([this] { return !page->currentList().isEmpty(); }));
        settle();
    }

    void selectCategory(qint64 id)
    {
        Button* button = page->categoryButton(id);
        ASSERT_TRUE(button);
        ASSERT_TRUE(driver().dragIntoView(page->categoryView(), button->frame()));
        settle();
        ASSERT_TRUE(driver().tap(button));
        settle();
        ASSERT_EQ(page->currentCategoryId(), id);
    }

    // The list or grid of the current category.
    [[nodiscard]] ScrollView* shownPage() const
    {
        if (auto* live = qobject_cast<LiveViewController*>(page))
            return live->tableForCategory(live->currentCategoryId());
        auto* grid = qobject_cast<PGMViewController*>(page);
        return grid ? grid->existingPage(grid->indexOfCurCategory()) : nullptr;
    }
    // How many rows or cards the shown page lays out, and how many of them are in view.
    [[nodiscard]] int shownCount() const
    {
        if (auto* list = qobject_cast<TableView*>(shownPage()))
            return list->numberOfRows(0);
        auto* grid = qobject_cast<CollectionView*>(shownPage());
        return grid ? grid->numberOfItems(0) : 0;
    }
    [[nodiscard]] int cellsInView() const
    {
        ScrollView* scroll = shownPage();
        const QRectF shown(scroll->contentOffset(), scroll->bounds().size());
        int count = 0;
        if (auto* list = qobject_cast<TableView*>(scroll)) {
            for (TableViewCell* cell : list->visibleCells())
                count += shown.intersects(cell->frame()) ? 1 : 0;
        } else if (auto* grid = qobject_cast<CollectionView*>(scroll)) {
            for (CollectionViewCell* cell : grid->visibleCells())
                count += shown.intersects(cell->frame()) ? 1 : 0;
        }
        return count;
    }
    [[nodiscard]] QList<qint64> listedIds() const
    {
        QList<qint64> ids;
        for (const ChannelPtr& channel : page->currentList())
            ids << channel->cid();
        return ids;
    }

    // 遥控设置 → 频道管理, the hide key of the channel's row, then back and to the module's tab.
    void toggleHiddenInTheEditor(qint64 cid)
    {
        ASSERT_TRUE(driver().tapText(QStringLiteral("遥控设置")));
        settle();
        ASSERT_TRUE(driver().tapText(QStringLiteral("频道管理")));
        settle();
        advance(1);
        auto* editor = qobject_cast<ChannelManagerViewController*>(
            tabs->selectedViewController() ? qobject_cast<NavigationController*>(tabs->selectedViewController())->topViewController()
                                           : nullptr);
        ASSERT_TRUE(editor);
        int row = -1;
        for (int i = 0; i < editor->fetchResults().size(); ++i) {
            if (editor->fetchResults().at(i)->cid() == cid)
                row = i;
        }
        ASSERT_GE(row, 0) << "the editor does not list channel " << cid;
        TableView* table = editor->channelTableView();
        ASSERT_TRUE(driver().dragIntoView(table, table->rectForRow(IndexPath::forRow(row, 0))));
        settle();
        auto* cell = qobject_cast<ChannelEditCell*>(table->cellForRow(IndexPath::forRow(row, 0)));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(driver().tap(cell->hidenButton()));
        settle();
        ASSERT_TRUE(driver().tap(driver().findByName(QStringLiteral("backItem"))));
        settle();
        advance(1);
        ASSERT_TRUE(driver().tapText(moduleTitle));
        settle();
        advance(1);
    }

    // 遥控设置 → 电视运营商 → 全部城市 → 北京市 → 北京 → 歌华有线 → 确定: the tab downloads the
    // operator's table. Then back to the module's tab.
    void changeToBeijingsCableOnTheSettingsTab()
    {
        ASSERT_TRUE(driver().tapText(QStringLiteral("遥控设置")));
        settle();
        auto* stack = qobject_cast<NavigationController*>(tabs->selectedViewController());
        ASSERT_TRUE(stack);
        auto* settings = qobject_cast<RCProviderSettingController*>(stack->topViewController());
        ASSERT_TRUE(settings);
        ASSERT_TRUE(driver().tapRow(settings->tableView(), IndexPath::forRow(2, 0)));
        advance(1);
        auto* chooser = qobject_cast<RCCarrierViewController*>(stack->topViewController());
        ASSERT_TRUE(chooser);
        ASSERT_TRUE(waitUntil([&] { return !chooser->dataArr().isEmpty(); }));
        settle();
        ASSERT_TRUE(driver().tapAt(chooser->segment(), chooser->segment()->segmentRect(1).center()));
        LocationSelectViewController* all = chooser->locationViewController();
        ASSERT_TRUE(all);
        ASSERT_TRUE(waitUntil([all] { return !all->cityDictionary().isEmpty(); }));
        settle();
        ASSERT_TRUE(driver().tapText(QStringLiteral("北京市")));
        ASSERT_TRUE(waitUntil([all] { return all->cityDictionary().contains(110); }));
        settle();
        ASSERT_TRUE(driver().tapRow(all->subTableView(), IndexPath::forRow(0, 0)));
        ActionSheet* sheet = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (ActionSheet* shown : window()->findChildren<ActionSheet*>()) {
                if (shown->isShowing())
                    sheet = shown;
            }
            return sheet != nullptr;
        }));
        advance(ActionSheet::kSlideDuration + 0.05);
        int index = -1;
        for (int i = 0; i < sheet->numberOfButtons(); ++i) {
            if (sheet->buttonTitleAtIndex(i) == QStringLiteral("歌华有线"))
                index = i;
        }
        ASSERT_GE(index, 0);
        ASSERT_TRUE(driver().tapSheetButton(sheet, index));
        settle();
        ASSERT_TRUE(driver().tap(chooser->nextButton()));
        advance(1);
        ASSERT_TRUE(waitUntil([] { return DBHelper::instance().didAreaChannelUpdate(kOperator); }, 60000));
        settle();
        advance(3);
        ASSERT_TRUE(driver().tapText(moduleTitle));
        settle();
        advance(1);
    }

    TabBarController* tabs = nullptr;
    OperatorChannelsViewController* page = nullptr;
    QString moduleTitle;
};

} // namespace

// A thousand channels scrolled far down, then another operator chosen on the settings tab, whose
// table has a handful in the category: they show at once, without a drag (the grid would take
// none, being shorter than its page).
TEST_P(OperatorPages, AScrolledCategoryShowsTheNewOperatorsShorterList)
{
    chooseOperator(zhejiangIptv());
    loadSampleTable(kLongOperator);
    ASSERT_NO_FATAL_FAILURE(showInTabs());
    ASSERT_NO_FATAL_FAILURE(selectCategory(kLongCategory));
    ASSERT_GE(shownCount(), 1000);
    ScrollView* scroll = shownPage();
    const QPointF from = scroll->mapTo(window(), QPointF(scroll->width() / 2, scroll->height() * 0.8));
    for (int i = 0; i < 8; ++i) {
        driver().drag(from, from - QPointF(0, scroll->height() * 0.6), 10, corvex::test::DragRelease::AfterRest);
        advance(1);
    }
    ASSERT_GT(scroll->contentOffset().y(), 2 * scroll->height()) << "the drags never took the list far down";

    ASSERT_NO_FATAL_FAILURE(changeToBeijingsCableOnTheSettingsTab());

    ASSERT_EQ(shownPage(), scroll);
    const int count = shownCount();
    ASSERT_GT(count, 0);
    ASSERT_LT(count, 20);
    EXPECT_EQ(scroll->contentOffset(), scroll->maximumOffset()) << "the page stays past the end of the new list";
    EXPECT_EQ(cellsInView(), count) << "the new channels are not in view";
    corvex::test::grabPng(window(), QStringLiteral("OperatorChanged%1").arg(QString::fromLatin1(GetParam().name)));
}

// A channel hidden in 频道管理 leaves the page once the user comes back; shown again, it is back
// in its place.
TEST_P(OperatorPages, AChannelHiddenOrShownInTheEditorFollowsOnReturn)
{
    chooseOperator(corvex::test::gehua(corvex::test::Cooperation::No));
    loadSampleTable(kOperator);
    ASSERT_NO_FATAL_FAILURE(showInTabs());
    ASSERT_NO_FATAL_FAILURE(selectCategory(GetParam().editedCategory));
    const QList<qint64> before = listedIds();
    ASSERT_GE(before.size(), 2);
    const qint64 edited = before.at(1);

    ASSERT_NO_FATAL_FAILURE(toggleHiddenInTheEditor(edited));
    EXPECT_EQ(DBHelper::instance().channelWithCid(edited, kOperator)->status(), 2) << "the editor did not hide the channel";
    QList<qint64> without = before;
    without.removeAll(edited);
    EXPECT_EQ(listedIds(), without);
    EXPECT_EQ(shownCount(), without.size());

    ASSERT_NO_FATAL_FAILURE(toggleHiddenInTheEditor(edited));
    EXPECT_EQ(listedIds(), before);
    EXPECT_EQ(shownCount(), before.size());
}

INSTANTIATE_TEST_SUITE_P(Pages, OperatorPages,
                         ::testing::Values(PageCase{"LiveList", "ch_ctrl", 1}, PageCase{"Grid", "pg_ctrl", 1}),
                         [](const auto& info) { return std::string(info.param.name); });
