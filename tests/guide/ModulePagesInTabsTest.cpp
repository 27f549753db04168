// The guide's module pages as a remote's tab container shows them: each stack with its own
// navigation bar above and the container's tab bar below.
#include "engine/screens/CorvexSDK.h"
#include "guide/grid/PGMViewController.h"
#include "guide/hots/HotsViewController.h"
#include "guide/live/LiveViewController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "tests/guide/GuideScreenFixture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using corvex::test::advance;
using corvex::test::waitUntil;

// The fixture starts each test with the chosen operator and the sample channel table loaded. It
// then places one module's navigation stack inside a TabBarController, so a real tab bar takes
// space below the page.
class ModulePagesInTabsTest : public corvex::test::OperatorRemoteTest {
protected:
    void SetUp() override
    {
        OperatorRemoteTest::SetUp();
        chooseOperator(corvex::test::gehua(corvex::test::Cooperation::Yes));
        loadSampleTable();
    }

    // The module's page, shown in a tab container once its list has arrived.
    ViewController* showInTabs(const QString& module)
    {
        // The module name and 20 are passed through as given; the result must be a navigation
        // stack, because the page is read afterwards as its top controller.
        ViewController* stack = CorvexSDK::controllerWithModName(module, 20, device);
        auto* navigation = qobject_cast<NavigationController*>(stack);
        EXPECT_TRUE(navigation);
        if (!navigation)
            return nullptr;
        // tabs is kept in the fixture so that tests can measure the tab bar later.
        tabs = new TabBarController;
        tabs->setViewControllers({stack});
        window()->setRootViewController(tabs);
        settle();
        ViewController* page = navigation->topViewController();
        // What counts as ready depends on the page: a hot-sections page once its current category
        // is cached, a live page once its list has rows, and any other page at once.
        EXPECT_TRUE(waitUntil([page] {
            if (auto* hots = qobject_cast<HotsViewController*>(page))
                return hots->isCached(hots->currentCategoryId());
            if (auto* live = qobject_cast<LiveViewController*>(page))
                return !live->currentList().isEmpty();
            return true;
        }));
        settle();
        // After the data arrives, the view settles again and time advances, so the layout that
        // depends on the data is finished before callers measure.
        advance(1);
        return page;
    }

    // Maps the view's origin into window coordinates and keeps its size, so rectangles from
    // different parents can be compared.
    [[nodiscard]] QRect inWindow(QWidget* view) const { return QRect(view->mapTo(window(), QPoint(0, 0)), view->size()); }

    TabBarController* tabs = nullptr;
};

// A hot-section category long enough to run under the tab bar.
QJsonArray manySections()
{
    QJsonArray sections;
    // Eleven sections, with channel ids "11" to "21" and lanmu ids 9500 to 9510; each has display
    // 1 and the same name for its section and current column.
    for (int i = 0; i < 11; ++i) {
        const QString name = QStringLiteral("栏目%1").arg(i + 1);
        sections.append(QJsonObject{{QStringLiteral("channel_id"), QString::number(11 + i)},
                                    {QStringLiteral("lanmu_id"), 9500 + i},
                                    {QStringLiteral("lanmu_name"), name},
                                    {QStringLiteral("curr_column_name"), name},
                                    {QStringLiteral("curr_column_time"), QStringLiteral("2026-12-14 20:00:00")},
                                    {QStringLiteral("display"), 1},
                                    {QStringLiteral("dateline"), QStringLiteral("2026-12-31 23:59:59")}});
    }
    return sections;
}

// Pairs a module name with the function that finds the scrolling table on that module's page.
struct LastRowCase {
    const char* name;
    const char* module;
    TableView* (*list)(ViewController* page);
};

TableView* liveList(ViewController* page)
{
    auto* live = qobject_cast<LiveViewController*>(page);
    // Returns null for a page of another kind, which the test turns into a failed assertion.
    return live ? live->tableForCategory(live->currentCategoryId()) : nullptr;
}

TableView* hotsTable(ViewController* page)
{
    auto* hots = qobject_cast<HotsViewController*>(page);
    return hots ? hots->currentTable() : nullptr;
}

class LastRow : public ModulePagesInTabsTest, public ::testing::WithParamInterface<LastRowCase> { };

} // namespace

TEST_P(LastRow, ScrollsAboveTheTabBar)
{
    // Each rec_lanmu request is answered with the eleven sections from manySections.
    server.setOperation(QStringLiteral("rec_lanmu"), [](const StandInRequest&) {
        return StandInResponse::json(QJsonDocument(manySections()).toJson(QJsonDocument::Compact));
    });
    ViewController* page = showInTabs(QString::fromLatin1(GetParam().module));
    ASSERT_TRUE(page);
    TableView* list = GetParam().list(page);
    ASSERT_TRUE(list);
    const int rows = list->numberOfRows(0);
    ASSERT_GT(rows, 2);
    // Six drags from y 520 up to 180 move the content upward, and time advances after each drag so
    // the scrolling can come to rest.
    for (int i = 0; i < 6; ++i) {
        driver().drag(QPointF(187, 520), QPointF(187, 180));
        advance(1);
    }
    // Layout is forced so that cellForRow reflects the final scroll offset; a null cell means the
    // last row was never laid out.
    list->layoutIfNeeded();
    TableViewCell* last = list->cellForRow(IndexPath::forRow(rows - 1, 0));
    ASSERT_TRUE(last) << "the last row never came up";
    // The last row's bottom must be at or above the tab bar's top, with both rectangles in window
    // coordinates.
    EXPECT_LE(inWindow(last).bottom(), inWindow(tabs->tabBar()).top()) << "the last row stays under the tab bar";
}

// ch_ctrl opens the live list and hot_lanmu the hot sections; each is paired with its table
// finder.
INSTANTIATE_TEST_SUITE_P(Modules, LastRow,
                         ::testing::Values(LastRowCase{"LiveList", "ch_ctrl", liveList},
                                           LastRowCase{"HotSections", "hot_lanmu", hotsTable}),
                         [](const auto& info) { return std::string(info.param.name); });

// The home item leaves the remote; its picture is drawn white for the remote's blue bars, and must
// still show on the white bars of the guide's pages.
class HomeItem : public ModulePagesInTabsTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(HomeItem, StandsOutFromItsBar)
{
    ViewController* page = showInTabs(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(page);
    // The home item is the first button of the page's own navigation bar.
    NavigationBar* bar = page->navigationController()->navigationBar();
    ASSERT_FALSE(bar->itemButtons().isEmpty());
    Button* home = bar->itemButtons().first();
    ASSERT_TRUE(home->isVisibleTo(window()));
    const QImage shot = window()->grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    const QRect area = inWindow(home);
    // The bar's own colour beside the button, then the strongest difference inside it.
    const QColor ground = shot.pixelColor(QPoint(int((area.right() + 4) * scale), int(area.center().y() * scale)));
    int strongest = 0;
    // Every device pixel inside the button is compared with that background, and the largest
    // lightness difference is kept; QColor lightness runs from 0 to 255, and the test demands at
    // least 100.
    for (int y = int(area.top() * scale); y < int(area.bottom() * scale); ++y) {
        for (int x = int(area.left() * scale); x < int(area.right() * scale); ++x)
            strongest = std::max(strongest, std::abs(shot.pixelColor(x, y).lightness() - ground.lightness()));
    }
    EXPECT_GE(strongest, 100) << "the home picture fades into the bar";
}

// Test names are mapped from the module codes: ch_ctrl becomes LiveList, pg_ctrl becomes Grid, and
// any other code becomes HotSections.
INSTANTIATE_TEST_SUITE_P(Modules, HomeItem, ::testing::Values("ch_ctrl", "pg_ctrl", "hot_lanmu"),
                         [](const auto& info) { return std::string(info.param) == "ch_ctrl" ? std::string("LiveList")
                                                       : std::string(info.param) == "pg_ctrl" ? std::string("Grid")
                                                                                              : std::string("HotSections"); });
