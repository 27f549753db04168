// The remote's tab container: page order from the module rows, storing a reorder, and what it
// does to the holding navigation bar.
#include "engine/CXDBManager.h"
#include "engine/CXModelConfigModel.h"
#include "engine/screens/CorvexSDK.h"
#include "panels/home/CustomTabBarController.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/MoreEditController.h"
#include "platform/ui/MoreListController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenTypes.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "tests/panels/PanelFixture.h"
#include "tests/support/ButtonDrags.h"

#include <QJsonArray>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <string>

namespace {

// Module id of the row saved at order 0 in SetUp; its page is titled 节目遥控 and comes right after
// the panel until a reorder moves it.
constexpr qint64 kGrid = 101;
// Module id of the row saved at order 1; its page is titled 频道遥控 and, left untouched, follows the
// kGrid page.
constexpr qint64 kChannels = 102;

// Fixture for every container test. It registers a panel for device type 1 and puts a plain host
// controller at the root of a navigation stack. It also stores a remote with one key row and two
// module rows. Each test then opens the container on top of the host.
class TabContainerTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // Module pages and the tab bar depend on the language: with this setting the container
        // shows them, while the en-US test gets the panel alone.
        AppInfo::instance().setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
        // The factory runs at each opening of a type-1 panel, so every opening gets a fresh
        // DescribedPanel bound to the device it is handed.
        CorvexSDK::registerPanel(CorvexSDK::panelClassNameForType(1), [](const CorvexSDK::DevicePtr& device) {
            PanelDescription d;
            d.mainKeys = {QStringLiteral("power")};
            // One binding, path powerButton to key power, which is also the only main key; the
            // remaining binding fields stay empty.
            d.bindings = {{QStringLiteral("powerButton"), QStringLiteral("power"), {}, {}, {}}};
            auto* page = new DescribedPanel(d);
            page->setDevice(device);
            return page;
        });
        host = new ViewController();
        window()->setRootViewController(new NavigationController(host));
        // Lets the new root stack settle before any test pushes the container over the host.
        corvex::test::advance(0);
        // Stores a remote whose only key row is power, matching the panel's single binding.
        box = rows(QStringList{QStringLiteral("power")});
        // The last argument of module is the stored order: 0 for kGrid and 1 for kChannels, as
        // AnUnchangedCustomisationStoresNothing reads back.
        CXModelConfigModel::saveWithArray(QJsonArray{module(kGrid, QStringLiteral("pg_ctrl"), 1, 0),
                                                     module(kChannels, QStringLiteral("ch_ctrl"), 1, 1)},
                                          box->localDevice_id());
    }

    // Opens the remote from the host and returns the container pushed on top, or null when the top
    // is something else, so callers assert before use. The one-second advance lets the push
    // finish, so the top is already the new controller.
    CustomTabBarController* open()
    {
        CorvexSDK::openDevicePannelIn(host, box);
        corvex::test::advance(1);
        return qobject_cast<CustomTabBarController*>(host->navigationController()->topViewController());
    }

    // Tab titles in page order, the form every order check compares.
    static QStringList titles(const QList<ViewController*>& pages)
    {
        QStringList list;
        for (ViewController* page : pages)
            list << page->tabBarItem().title;
        return list;
    }

    // Reads the order back from the store rather than from the container, so a check sees what a
    // later opening would load.
    [[nodiscard]] qint64 orderOf(qint64 modId) const
    {
        return CXModelConfigModel::modelWithModelId(modId, box->localDevice_id())->modOrder();
    }

    QPointer<ViewController> host;
    std::shared_ptr<RemoteDevice> box;
};

// Expected order: the panel first, then module pages by stored order (0, then 1), then the
// settings tab last. The holding navigation bar stays hidden while the container shows.
TEST_F(TabContainerTest, ChineseSetTopBoxShowsPanelModulesByOrderAndSettings)
{
    CustomTabBarController* tabs = open();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(titles(tabs->viewControllers()),
              (QStringList{"遥控器", "节目遥控", "频道遥控", "遥控设置"}));
    EXPECT_TRUE(host->navigationController()->isNavigationBarHidden());
}

// With en-US the module pages and the settings tab are left out, leaving one page and a hidden tab
// bar; the panel's title stays the same as under Chinese.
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
    // The new order is channels, panel, grid, settings, with the changed flag set. Each module's
    // stored order is its index minus one: channels at index 0 gives -1, and grid at index 2 gives
    // 1.
    tabs->didEndCustomizingViewControllers(tabs, {p[2], p[0], p[1], p[3]}, true);
    EXPECT_EQ(orderOf(kChannels), -1);
    EXPECT_EQ(orderOf(kGrid), 1);

    // Going home pops the container, so open can push a fresh one that reads the stored orders.
    tabs->home();
    corvex::test::advance(1);
    CustomTabBarController* again = open();
    ASSERT_NE(again, nullptr);
    // Channels now sorts before grid (-1 before 1), yet the panel still leads, so a module placed
    // ahead of the panel ends up second.
    EXPECT_EQ(titles(again->viewControllers()),
              (QStringList{"遥控器", "频道遥控", "节目遥控", "遥控设置"}));
}

// Module pages are kept between openings: another program's (or another stack's) change to
// the store file must still show at the next opening.
TEST_F(TabContainerTest, ModuleRowsChangedByAnotherConnectionShowAtTheNextOpening)
{
    // The file behind the app's own connection; the lambda below opens it again under a second
    // connection name.
    const QString path = CXDBManager::sharedDBManager().persistentStoreCoordinator()->storePath();
    // Runs one statement through a separate QSQLITE connection to the same file. The inner braces
    // destroy db and query before removeDatabase, so the connection is no longer in use when Qt
    // removes it.
    const auto elsewhere = [&](const QString& sql) {
        const QString connection = QStringLiteral("tabs-elsewhere");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            // The statement text is streamed into the failure message.
            ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
        }
        QSqlDatabase::removeDatabase(connection);
    };
    // Pops the container without animation, waits for the pop, and opens again, so the pages are
    // built from the store once more.
    const auto reopen = [&] {
        host->navigationController()->popViewController(false);
        corvex::test::advance(1);
        return open();
    };
    CustomTabBarController* tabs = open();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(titles(tabs->viewControllers()), (QStringList{"遥控器", "节目遥控", "频道遥控", "遥控设置"}));

    // 1 - modOrder swaps the two stored orders: kGrid goes from 0 to 1 and kChannels from 1 to 0.
    elsewhere(QStringLiteral("UPDATE CXModelConfigModel SET modOrder = 1 - modOrder"));
    tabs = reopen();
    ASSERT_NE(tabs, nullptr);
    // The swap only shows if this opening reads the rows afresh instead of keeping the pages from
    // the first opening.
    EXPECT_EQ(titles(tabs->viewControllers()), (QStringList{"遥控器", "频道遥控", "节目遥控", "遥控设置"}));

    // Deletes the kChannels row, giving "modId = 102"; its page must be gone at the next opening
    // while the others keep their order.
    elsewhere(QStringLiteral("DELETE FROM CXModelConfigModel WHERE modId = %1").arg(kChannels));
    tabs = reopen();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(titles(tabs->viewControllers()), (QStringList{"遥控器", "节目遥控", "遥控设置"}));
}

TEST_F(TabContainerTest, AnUnchangedCustomisationStoresNothing)
{
    CustomTabBarController* tabs = open();
    ASSERT_NE(tabs, nullptr);
    const QList<ViewController*> p = tabs->viewControllers();
    // This is the same reorder as the stored one above, but with the changed flag false. The
    // passed order is ignored, and both rows keep 0 and 1.
    tabs->didEndCustomizingViewControllers(tabs, {p[2], p[0], p[1], p[3]}, false);
    EXPECT_EQ(orderOf(kGrid), 0);
    EXPECT_EQ(orderOf(kChannels), 1);
}

TEST_F(TabContainerTest, PoppingMakesTheHoldingBarOpaqueWhitePushingOverLeavesIt)
{
    CustomTabBarController* tabs = open();
    ASSERT_NE(tabs, nullptr);
    NavigationBar* bar = host->navigationController()->navigationBar();
    // Red marks the bar, so the test can tell whether the container later set its colour.
    bar->setOverlayColor(Qt::red);
    // A controller pushed over the container must leave the holding bar's colour as it was.
    host->navigationController()->pushViewController(new ViewController(), false);
    corvex::test::advance(1);
    EXPECT_EQ(bar->overlayColor(), QColor(Qt::red));
    host->navigationController()->popViewController(false);
    corvex::test::advance(1);
    // The pushed controller is popped first, then the container goes home; only after this last
    // step is the bar checked for opaque white.
    tabs->home();
    corvex::test::advance(1);
    EXPECT_EQ(bar->overlayColor(), QColor(Qt::white));
}

TEST_F(TabContainerTest, ThePanelsHomeButtonPopsTheContainerAndShowsTheHoldingBar)
{
    CustomTabBarController* tabs = open();
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(host->navigationController()->isNavigationBarHidden());
    // The panel sits as the root of the navigation stack at tab index 0. The home used below is
    // the panel's own, not the container's.
    auto* stack = qobject_cast<NavigationController*>(tabs->viewControllers().value(0));
    ASSERT_TRUE(stack);
    auto* panel = qobject_cast<BaseSubDeviceView*>(stack->viewControllers().value(0));
    ASSERT_TRUE(panel);
    panel->home();
    corvex::test::advance(1);
    // The host is on top again and its navigation bar shows.
    EXPECT_EQ(host->navigationController()->topViewController(), host.data());
    EXPECT_FALSE(host->navigationController()->isNavigationBarHidden());
}

// Ids of the three extra module rows MoreListTest adds.
constexpr qint64 kHot = 103;
constexpr qint64 kQuiz = 104;
// Saved with the pg_ctrl module name like kGrid, so its page shares kGrid's title.
constexpr qint64 kSecondGrid = 105;

// Seven pages: the panel, five module pages and the settings tab.
// Where a gesture on the container starts: a tab of its bar, or a row of its "More" list.
enum class ContainerPart { Tab, MoreRow };

// One parameter of ContainerDragFromTabs; name becomes the test's suffix through the naming lambda
// at the instantiation.
struct ContainerDragCase {
    const char* name;
    ContainerPart part;
    corvex::test::ButtonGesture gesture;
};

// With five module rows the container holds seven pages. The bar shows the first four and a "More"
// tab at index 4, and the list behind that tab carries pages 4 to 6.
class MoreListTest : public TabContainerTest, public ::testing::WithParamInterface<ContainerDragCase> {
protected:
    void SetUp() override
    {
        TabContainerTest::SetUp();
        // Saves the first two rows with their earlier orders and adds three more at 2, 3 and 4.
        // The page order becomes panel, grid, channels, hot, quiz, second grid, settings.
        CXModelConfigModel::saveWithArray(QJsonArray{module(kGrid, QStringLiteral("pg_ctrl"), 1, 0),
                                                     module(kChannels, QStringLiteral("ch_ctrl"), 1, 1),
                                                     module(kHot, QStringLiteral("hot_lanmu"), 1, 2),
                                                     module(kQuiz, QStringLiteral("interact"), 1, 3),
                                                     module(kSecondGrid, QStringLiteral("pg_ctrl"), 1, 4)},
                                          box->localDevice_id());
        // Opened here, so each test starts with the container on top; a failing assertion in SetUp
        // skips the test body.
        tabs = open();
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->viewControllers().size(), 7);
    }

    // Taps the middle of the bar item's rect through the driver, then lets the selection settle;
    // an assertion failure returns from this helper only.
    void tapTab(int index)
    {
        TabBar* bar = tabs->tabBar();
        ASSERT_TRUE(driver().tapAt(bar, bar->itemRect(index).center()));
        corvex::test::advance(1);
    }

    // The user's way into the edit screen: "编辑" on the "More" list.
    MoreEditController* openEditScreen()
    {
        // Tab 4 is "More", which shows the list whose edit item leads on.
        tapTab(4);
        // Null when the edit title cannot be tapped, so callers assert on the result.
        if (!driver().tapText(QString::fromUtf8(MoreListController::kEditTitle)))
            return nullptr;
        corvex::test::advance(1);
        return qobject_cast<MoreEditController*>(tabs->moreNavigationController()->topViewController());
    }

    // Taps the "↑" of the row showing the page's title.
    bool moveUp(MoreEditController* edit, const QString& title)
    {
        // Only visible rows are searched, and only a row with an accessory view counts. The
        // settings row has none, so moveUp returns false for it. When two rows share a title, the
        // first visible one with an accessory is tapped.
        for (TableViewCell* cell : edit->tableView()->visibleCells()) {
            if (cell->textLabel()->text() == title && cell->accessoryView()) {
                const bool tapped = driver().tap(cell->accessoryView());
                // Half a second lets the row finish moving before the next lookup.
                corvex::test::advance(0.5);
                return tapped;
            }
        }
        return false;
    }

    // The picture of the bar's tab at index: the middle of the tab.
    [[nodiscard]] View* tabPicture(int index) const
    {
        // Null when the bar has no tab at that index or the tab holds no ImageView.
        View* tab = tabs->tabBar()->tabView(index);
        return tab ? tab->findChild<ImageView*>() : nullptr;
    }

    CustomTabBarController* tabs = nullptr;
};

TEST_F(MoreListTest, TheBarShowsFourPagesAndMoreWhichListsTheRest)
{
    EXPECT_TRUE(tabs->hasMoreList());
    // Five bar items: four pages plus "More".
    ASSERT_EQ(tabs->tabBar()->itemCount(), 5);
    tapTab(4);
    ASSERT_TRUE(tabs->isMoreListShown());
    // Showing the list selects the "More" stack itself rather than any page.
    EXPECT_EQ(tabs->selectedViewController(), tabs->moreNavigationController());
    auto* list = qobject_cast<MoreListController*>(tabs->moreNavigationController()->viewControllers().value(0));
    ASSERT_TRUE(list);
    // Pages 4 to 6 in order: the quiz, the second pg_ctrl page and the settings tab.
    EXPECT_EQ(titles(list->listedPages()), (QStringList{"互动竞猜", "节目遥控", "遥控设置"}));
    // The list keeps the plain look and stands upright.
    NavigationBar* bar = tabs->moreNavigationController()->navigationBar();
    EXPECT_EQ(bar->titleColor(), QColor(Qt::black));
    EXPECT_EQ(tabs->supportedInterfaceOrientations(), InterfaceOrientationMask::Portrait);

    // Tapping the first row selects page 4 directly and hides the list; the bar then reports index
    // 4, the place of the "More" tab.
    ASSERT_TRUE(driver().tapRow(list->tableView(), IndexPath::forRow(0, 0)));
    corvex::test::advance(1);
    EXPECT_FALSE(tabs->isMoreListShown());
    EXPECT_EQ(tabs->selectedViewController(), tabs->viewControllers().at(4));
    EXPECT_EQ(tabs->tabBar()->selectedIndex(), 4);
}

// The "More" list leaves the remote as the other pages do: by a home item on the left of its bar,
// which Escape and the mouse's back button press.
TEST_F(MoreListTest, LeavesForTheHomeByItsHomeItemEscapeOrTheMouseBackButton)
{
    enum class Way { HomeItem, Escape, MouseBack };
    // Each way runs against an open container.
    for (const Way way : {Way::HomeItem, Way::Escape, Way::MouseBack}) {
        // Names the failing way in the test output.
        SCOPED_TRACE(int(way));
        // SetUp already opened the container for the first pass; later passes find the host on top
        // and open it again.
        if (host->navigationController()->topViewController() == host.data())
            tabs = open();
        ASSERT_NE(tabs, nullptr);
        tapTab(4);
        ASSERT_TRUE(tabs->isMoreListShown());
        const QList<Button*> items = tabs->moreNavigationController()->navigationBar()->itemButtons();
        ASSERT_FALSE(items.isEmpty());
        Button* home = items.first();
        ASSERT_TRUE(home->isVisibleTo(window()));
        EXPECT_LT(home->mapTo(window(), QPoint(0, 0)).x(), window()->width() / 2) << "the home item stands on the left";
        if (way == Way::HomeItem) {
            // Saves a picture of the list with its home item for a person to look at.
            corvex::test::grabPng(window(), QStringLiteral("MoreListWithHomeItem"));
            ASSERT_TRUE(driver().tap(home));
        }
        else if (way == Way::Escape)
            driver().pressKey(Qt::Key_Escape);
        else
            driver().pressMouseBackButton();
        corvex::test::advance(1);
        EXPECT_EQ(host->navigationController()->topViewController(), host.data());
    }
}

// A module's picture comes from the server at whatever size it was drawn; its row shows it no
// larger than the app's own tab pictures, as the bar does.
TEST_F(MoreListTest, ARowShowsALargeDownloadedPictureAtTheSizeOfTheOthers)
{
    // 88 pixels at ratio 2 make a 44-point picture, larger than the 30 points of the app's own
    // pictures.
    QPixmap large(88, 88);
    large.fill(Qt::darkYellow);
    large.setDevicePixelRatio(2); // 44 points
    // Page 5 is the second pg_ctrl page. It appears as row 1 of the list, since row 0 is page 4.
    ViewController* listed = tabs->viewControllers().at(5);
    TabBarItem item = listed->tabBarItem();
    item.image = large;
    listed->setTabBarItem(item);
    tapTab(4);
    auto* list = qobject_cast<MoreListController*>(tabs->moreNavigationController()->viewControllers().value(0));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->listedPages().value(1), listed);
    // Row 0 keeps its own picture and gives the size to compare against.
    TableViewCell* builtIn = list->tableView()->cellForRow(IndexPath::forRow(0, 0));
    TableViewCell* downloaded = list->tableView()->cellForRow(IndexPath::forRow(1, 0));
    ASSERT_TRUE(builtIn && downloaded);
    const QSizeF own = builtIn->imageView()->frame().size();
    EXPECT_EQ(own, QSizeF(30, 30)) << "the app's own pictures keep their size";
    EXPECT_EQ(downloaded->imageView()->frame().size(), own);
    // Both titles start at the same x, so the larger picture does not push the text aside.
    EXPECT_EQ(downloaded->textLabel()->frame().left(), builtIn->textLabel()->frame().left());
}

// The edit screen lists the same pictures: a module's downloaded one is fitted as on the list,
// not laid out at whatever size the server drew it.
TEST_F(MoreListTest, TheEditScreenFitsALargeDownloadedPictureAsTheListDoes)
{
    // 120 x 80 pixels at ratio 2 is 60 x 40 points. Fitted into 30 points with its 3:2 shape kept,
    // this gives 30 x 20.
    QPixmap large(120, 80);
    large.fill(Qt::darkYellow);
    large.setDevicePixelRatio(2); // 60 x 40 points
    ViewController* listed = tabs->viewControllers().at(5);
    TabBarItem item = listed->tabBarItem();
    item.image = large;
    listed->setTabBarItem(item);
    MoreEditController* edit = openEditScreen();
    ASSERT_TRUE(edit);
    TableViewCell* builtIn = nullptr;
    TableViewCell* downloaded = nullptr;
    for (TableViewCell* cell : edit->tableView()->visibleCells()) {
        // The panel's row is the reference. The loop keeps the last visible cell with the
        // downloaded page's title, since two pages can share one title.
        if (cell->textLabel()->text() == tabs->viewControllers().at(0)->tabBarItem().title)
            builtIn = cell;
        if (cell->textLabel()->text() == item.title)
            downloaded = cell;
    }
    ASSERT_TRUE(builtIn && downloaded);
    // Saves a picture of the edit screen for a person to look at.
    corvex::test::grabPng(window(), QStringLiteral("MoreEditControllerWithADownloadedPicture"));
    EXPECT_EQ(downloaded->imageView()->frame().size(), QSizeF(30, 20)) << "fitted into the app's own 30 points, shape kept";
    EXPECT_LE(downloaded->imageView()->frame().height(), builtIn->imageView()->frame().height());
    EXPECT_EQ(downloaded->textLabel()->frame().left(), builtIn->textLabel()->frame().left());
}

TEST_F(MoreListTest, TheEditScreenMovesModulePagesAndTheirOrderIsStored)
{
    MoreEditController* edit = openEditScreen();
    ASSERT_TRUE(edit);
    // The settings tab keeps its place: its row offers no way up.
    ASSERT_TRUE(driver().findByText(QStringLiteral("遥控设置")));
    // The settings row has no accessory, so moveUp finds nothing to tap.
    EXPECT_FALSE(moveUp(edit, QStringLiteral("遥控设置")));
    // The quiz, fifth, goes up to second place.
    for (int step = 0; step < 3; ++step)
        ASSERT_TRUE(moveUp(edit, QStringLiteral("互动竞猜"))) << step;
    ASSERT_TRUE(driver().tapText(QString::fromUtf8(MoreEditController::kDoneTitle)));
    corvex::test::advance(1);
    // Stored order is edit index minus one. The quiz at 1 gives 0, grid at 2 gives 1, channels at
    // 3 gives 2, hot at 4 gives 3, and the second grid at 5 gives 4.
    EXPECT_EQ(orderOf(kQuiz), 0);
    EXPECT_EQ(orderOf(kGrid), 1);
    EXPECT_EQ(orderOf(kChannels), 2);
    EXPECT_EQ(orderOf(kHot), 3);
    EXPECT_EQ(orderOf(kSecondGrid), 4);
    // The container's pages follow at once, without reopening, and the list stays shown after
    // Done.
    EXPECT_EQ(titles(tabs->viewControllers()).value(1), QStringLiteral("互动竞猜"));
    EXPECT_TRUE(tabs->isMoreListShown());
}

TEST_F(MoreListTest, SpaceOnARowsUpKeepsTheFocusOnThatPageAsItRises)
{
    MoreEditController* edit = openEditScreen();
    ASSERT_TRUE(edit);
    const QString quiz = QStringLiteral("互动竞猜");
    // The row showing the quiz now, and whether the focus lies in it.
    const auto quizRow = [&]() -> TableViewCell* {
        for (TableViewCell* cell : edit->tableView()->visibleCells()) {
            if (cell->textLabel()->text() == quiz)
                return cell;
        }
        return nullptr;
    };
    // The quiz row must carry an up arrow for keyboard focus to reach.
    ASSERT_TRUE(quizRow() && quizRow()->accessoryView());
    View* up = quizRow()->accessoryView();
    // Tabs through the focus chain until the arrow has focus. At most n + 1 presses bound the
    // loop, so it ends even if the arrow is never reached, and the assertion below catches that.
    for (qsizetype i = 0, n = KeyboardFocus::order(window()).size(); i <= n && KeyboardFocus::focusedView() != up; ++i)
        driver().pressKey(Qt::Key_Tab);
    ASSERT_EQ(KeyboardFocus::focusedView(), up);
    for (int step = 0; step < 3; ++step) {
        // Space presses the focused arrow. The row is looked up again after each move, because a
        // different cell may show the quiz once it rises.
        driver().pressKey(Qt::Key_Space);
        corvex::test::advance(0.5);
        View* focused = KeyboardFocus::focusedView();
        TableViewCell* row = quizRow();
        // Focus must be the quiz's row or inside it, so repeated presses keep raising the same
        // page.
        ASSERT_TRUE(focused && row && (focused == row || row->isAncestorOf(focused))) << "step " << step;
    }
    EXPECT_EQ(edit->tableView()->indexPathForCell(quizRow()), IndexPath::forRow(1, 0)) << "second, under the settings tab";
    ASSERT_TRUE(driver().tapText(QString::fromUtf8(MoreEditController::kDoneTitle)));
    corvex::test::advance(1);
    // Same stored order as when the arrow is tapped.
    EXPECT_EQ(orderOf(kQuiz), 0);
}

// The user's way through the edit screen, with the list's helpers.
using MoreEditByTaps = MoreListTest;

TEST_F(MoreEditByTaps, AModulePageMovedAboveThePanelIsStoredAndComesFirstAtTheNextOpening)
{
    MoreEditController* edit = openEditScreen();
    ASSERT_TRUE(edit);
    // Two moves lift channels from index 2, past grid and the panel, to index 0.
    ASSERT_TRUE(moveUp(edit, QStringLiteral("频道遥控")));
    ASSERT_TRUE(moveUp(edit, QStringLiteral("频道遥控")));
    ASSERT_EQ(titles(edit->order()).mid(0, 3), (QStringList{"频道遥控", "遥控器", "节目遥控"}));
    ASSERT_TRUE(driver().tapText(QString::fromUtf8(MoreEditController::kDoneTitle)));
    corvex::test::advance(1);

    // Index minus one again: channels at 0 gives -1, grid at 2 gives 1, and hot at 3 gives 2.
    EXPECT_EQ(orderOf(kChannels), -1);
    EXPECT_EQ(orderOf(kGrid), 1);
    EXPECT_EQ(orderOf(kHot), 2);

    tabs->home();
    corvex::test::advance(1);
    CustomTabBarController* again = open();
    ASSERT_NE(again, nullptr);
    // As with the direct call, the panel still leads at the next opening and channels comes
    // second.
    EXPECT_EQ(titles(again->viewControllers()).mid(0, 3), (QStringList{"遥控器", "频道遥控", "节目遥控"}));
}

TEST_F(MoreListTest, ClosingTheEditScreenWithoutMovingStoresNothing)
{
    ASSERT_TRUE(openEditScreen());
    ASSERT_TRUE(driver().tapText(QString::fromUtf8(MoreEditController::kDoneTitle)));
    corvex::test::advance(1);
    // Done without a move leaves the rows at their SetUp orders.
    EXPECT_EQ(orderOf(kQuiz), 3);
    EXPECT_EQ(orderOf(kGrid), 0);
}

// A drag up or a swipe that starts on a tab of the container's bar or on a row of its "More" list
// selects no page and leaves the list; a tap on the same tab or row still selects its page.
using ContainerDragFromTabs = MoreListTest;

TEST_P(ContainerDragFromTabs, OnlyATapSelectsAPage)
{
    using corvex::test::ButtonGesture;
    const ContainerDragCase& c = GetParam();
    // Only a tap should change what is selected.
    const bool tap = c.gesture == ButtonGesture::Tap;
    if (c.part == ContainerPart::Tab) {
        // From the fourth page: a swipe from the second tab ends on the first, another page.
        tapTab(3);
        ASSERT_EQ(tabs->tabBar()->selectedIndex(), 3);
        // The tab's picture is the gesture's target, with no scroll view and nothing in the third
        // field.
        const corvex::test::ButtonInView target{tabPicture(1), nullptr, nullptr};
        ASSERT_TRUE(target.button);
        const auto outcome = corvex::test::makeGestureOnButton(driver(), window(), target, c.gesture);
        corvex::test::expectOnlyATapFires(target, c.gesture, outcome);
        corvex::test::advance(1);
        // A tap moves the selection to tab 1; a drag up or a swipe leaves tab 3 selected.
        EXPECT_EQ(tabs->tabBar()->selectedIndex(), tap ? 1 : 3);
        EXPECT_EQ(tabs->selectedViewController(), tabs->viewControllers().at(tap ? 1 : 3));
        return;
    }
    tapTab(4);
    ASSERT_TRUE(tabs->isMoreListShown());
    auto* list = qobject_cast<MoreListController*>(tabs->moreNavigationController()->viewControllers().value(0));
    ASSERT_TRUE(list);
    // Lays the table out first, so cellForRow returns the row.
    list->tableView()->layoutIfNeeded();
    TableViewCell* row = list->tableView()->cellForRow(IndexPath::forRow(0, 0));
    ASSERT_TRUE(row);
    // The table is given as the scroll area around the row.
    const corvex::test::ButtonInView target{row, corvex::test::listToScroll(list->tableView()), nullptr};
    const auto outcome = corvex::test::makeGestureOnButton(driver(), window(), target, c.gesture);
    corvex::test::expectOnlyATapFires(target, c.gesture, outcome);
    corvex::test::advance(1);
    // A tap leaves the list for page 4; any other gesture keeps the list shown.
    EXPECT_EQ(tabs->isMoreListShown(), !tap);
    if (tap)
        EXPECT_EQ(tabs->selectedViewController(), tabs->viewControllers().at(4));
}

// Six cases, three gestures on each part, each test named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Parts, ContainerDragFromTabs,
                         ::testing::Values(ContainerDragCase{"TabDragUp", ContainerPart::Tab, corvex::test::ButtonGesture::DragUp},
                                           ContainerDragCase{"TabSwipeLeft", ContainerPart::Tab, corvex::test::ButtonGesture::SwipeLeft},
                                           ContainerDragCase{"TabTap", ContainerPart::Tab, corvex::test::ButtonGesture::Tap},
                                           ContainerDragCase{"MoreRowDragUp", ContainerPart::MoreRow, corvex::test::ButtonGesture::DragUp},
                                           ContainerDragCase{"MoreRowSwipeLeft", ContainerPart::MoreRow, corvex::test::ButtonGesture::SwipeLeft},
                                           ContainerDragCase{"MoreRowTap", ContainerPart::MoreRow, corvex::test::ButtonGesture::Tap}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
