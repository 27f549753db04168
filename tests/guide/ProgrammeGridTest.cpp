/*
 * Tests the programme grid page, first through its pure card-geometry and live-progress functions,
 * then as a whole page driven by a fixture that chooses an operator, loads a sample channel table
 * and answers category requests from a local server. Each GridTest builds a fresh
 * PGMViewController inside a NavigationController as the window's root and waits for categories.
 * It then taps, swipes, scrolls or posts notifications. It checks the selected category and its
 * stored value, the cards, footers and hints, and which requests were answered. Helpers find the
 * grid of the current category, scroll a card into view before fetching its cell, and find a
 * channel's index in the current list.
 */
#include "helpers/ProviderModel.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "account/HelpViewController.h"
#include "engine/RDeviceLocalControl.h"
#include "engine/screens/CorvexSDK.h"
#include "guide/grid/PGMCollectionViewCell.h"
#include "guide/grid/PGMViewController.h"
#include "guide/live/LiveProgressView.h"
#include "guide/live/LiveRules.h"
#include "guide/live/RCWIFITitleView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/guide/GuideScreenFixture.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QScreen>

namespace {

using corvex::test::advance;
using corvex::test::kDeviceId;
using corvex::test::kOperator;
using corvex::test::setBeijingNow;
using corvex::test::waitUntil;

// Builds the fixture's sample operator without cooperation; chooseOperator hands it to the fixture
// so these tests share one provider.
ProviderModel gehua()
{
    return corvex::test::gehua(corvex::test::Cooperation::No);
}

class GridTest : public corvex::test::OperatorRemoteTest {
protected:
    // Tests that skip this see the page with no operator: empty lists, no footers and an operator
    // sheet.
    void chooseOperator() { OperatorRemoteTest::chooseOperator(gehua()); }
    // Each call builds a new page and navigation and replaces the window's root, so a second call
    // in one test opens the page again for the same remote; the earlier pointers are overwritten.
    // The wait ends once any category exists, which also holds when the server fails, because the
    // local categories remain.
    PGMViewController* show()
    {
        page = new PGMViewController(device);
        navigation = new NavigationController(page);
        window()->setRootViewController(navigation);
        // A timeout only fails the test without aborting; settle then lets layout and pending
        // events finish before the caller inspects the page.
        EXPECT_TRUE(corvex::test::waitUntil([this] { return !page->categories().isEmpty(); }));
        settle();
        return page;
    }
    // Shows the page and cancels the operator sheet it asks with, as a user who has none.
    void showAndCancelOperatorSheet();
    void selectCategory(qint64 id)
    {
        ASSERT_TRUE(driver().tap(page->categoryButton(id)));
        settle();
    }
    // The grid is the page's collection view at the current category's index; tests assert it is
    // non-null before using it.
    [[nodiscard]] CollectionView* grid() const { return page->existingPage(page->indexOfCurCategory()); }
    [[nodiscard]] PGMCollectionViewCell* card(int index) const
    {
        // Cells exist only for items in view, so the item is scrolled to without animation and
        // laid out before its cell is fetched; the cast gives null for a cell of another class.
        CollectionView* shown = grid();
        shown->scrollToItem(IndexPath{0, index}, false);
        shown->layoutIfNeeded();
        return qobject_cast<PGMCollectionViewCell*>(shown->cellForItem(IndexPath{0, index}));
    }
    // Linear search of the current category's channels; returns -1 when absent, which some callers
    // check with ASSERT_GE first.
    [[nodiscard]] int indexOfChannel(qint64 cid) const
    {
        const auto list = page->currentList();
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i)->cid() == cid)
                return i;
        }
        return -1;
    }
    [[nodiscard]] QStringList categoryNames() const
    {
        // Kept in the page's order, so comparing lists also checks the category order.
        QStringList names;
        for (const CategoryModel& category : page->categories())
            names << category.name;
        return names;
    }

    // Set by show(); null before it and replaced on each later call.
    PGMViewController* page = nullptr;
    NavigationController* navigation = nullptr;
};

// --- Geometry ---

struct GeometryCase {
    // One screen width with the card width, card height and gap that gridMetrics must give; name
    // labels the generated test.
    const char* name;
    qreal width;
    qreal itemWidth;
    qreal itemHeight;
    qreal gap;
};

class GridGeometry : public ::testing::TestWithParam<GeometryCase> { };

TEST_P(GridGeometry, ThreeScaledCardsWithEqualGaps)
{
    const GeometryCase& row = GetParam();
    // Both arguments get the row's width.
    const auto metrics = PGMViewController::gridMetrics(row.width, row.width);
    EXPECT_DOUBLE_EQ(metrics.itemSize.width(), row.itemWidth);
    EXPECT_DOUBLE_EQ(metrics.itemSize.height(), row.itemHeight);
    EXPECT_DOUBLE_EQ(metrics.gap, row.gap);
    // The vertical insets are the gap plus one point, the horizontal insets the gap alone.
    EXPECT_DOUBLE_EQ(metrics.insets.top, row.gap + 1);
    EXPECT_DOUBLE_EQ(metrics.insets.bottom, row.gap + 1);
    EXPECT_DOUBLE_EQ(metrics.insets.left, row.gap);
    EXPECT_DOUBLE_EQ(metrics.insets.right, row.gap);
}

// At 320 the three 99-wide cards use 297 points, leaving 23 for four equal gaps (two edges, two
// between): 5.75. At 375 the card scales by 375/320 = 1.171875 to 116.015625 by 182.8125 (156
// times the same factor), and (375 - 3 × 116.015625) / 4 = 6.73828125.
INSTANTIATE_TEST_SUITE_P(Widths, GridGeometry,
                         ::testing::Values(GeometryCase{"Narrow320", 320, 99, 156, 5.75},
                                           GeometryCase{"Phone375", 375, 116.015625, 182.8125, 6.73828125}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, CardsOfAPageSitOnTheGridGeometry)
{
    chooseOperator();
    loadSampleTable();
    show();
    selectCategory(2);
    // Four items are needed so that a second line exists.
    ASSERT_GE(grid()->numberOfItems(0), 4);
    // 375 points wide: the fourth card opens the second line.
    EXPECT_EQ(grid()->frameForItem(IndexPath{0, 0}), QRectF(6.73828125, 7.73828125, 116.015625, 182.8125));
    // The fourth card is back at the left inset, one card height plus one gap below the first
    // line's top: 7.73828125 + 182.8125 + 6.73828125.
    const QRectF fourth = grid()->frameForItem(IndexPath{0, 3});
    EXPECT_DOUBLE_EQ(fourth.x(), 6.73828125);
    EXPECT_DOUBLE_EQ(fourth.y(), 7.73828125 + 182.8125 + 6.73828125);
}

// --- Progress ---

struct ProgressCase {
    // start is an HH:mm time on the test day in the Shanghai zone, or empty for none; length is in
    // seconds; hasNext says whether a next programme is known; shown and refresh are the expected
    // bar fill and refresh flag.
    const char* name;
    const char* start;
    qint64 length;
    bool hasNext;
    qreal shown;
    bool refresh;
};

class GridProgress : public ::testing::TestWithParam<ProgressCase> { };

TEST_P(GridProgress, CardBarAndRefreshQueue)
{
    const ProgressCase& row = GetParam();
    const QTimeZone beijing("Asia/Shanghai");
    const QDateTime now(QDate(2026, 12, 14), QTime(19, 10), beijing);
    // An empty start string yields an invalid QDateTime, which is the NoStart case.
    const QDateTime start = *row.start ? QDateTime(QDate(2026, 12, 14), QTime::fromString(row.start, "HH:mm"), beijing) : QDateTime();
    bool refresh = false;
    // LiveRules gives the raw rate; cardProgress turns it into the bar fill and reports through
    // the out-parameter whether the card joins the refresh queue.
    const qreal rate = LiveRules::playProgressRate(start, now, row.length);
    EXPECT_DOUBLE_EQ(PGMViewController::cardProgress(rate, row.hasNext, &refresh), row.shown);
    EXPECT_EQ(refresh, row.refresh);
}

// With now at 19:10: 18:55 over 3600 s is 900/3600 = 0.25. 19:25 is also 15 minutes away and gives
// 0.25, so distance counts on either side. 18:00 is past the length, so the bar is full and a
// refresh is asked. 19:00 would be a sixth in, but with nothing next the bar shows full and
// refresh is asked. No start shows empty and asks nothing.
INSTANTIATE_TEST_SUITE_P(Cases, GridProgress,
                         ::testing::Values(ProgressCase{"Running", "18:55", 3600, true, 0.25, false},
                                           ProgressCase{"AheadCountsTheDistance", "19:25", 3600, true, 0.25, false},
                                           ProgressCase{"Ended", "18:00", 3600, true, 1.0, true},
                                           ProgressCase{"NothingNext", "19:00", 3600, false, 1.0, true},
                                           ProgressCase{"NoStart", "", 3600, true, 0.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Categories ---

TEST_F(GridTest, OpensOnLocalAndStoresTheChoicePerRemote)
{
    chooseOperator();
    loadSampleTable();
    show();
    // The first two names are the local categories, the only ones left when the server fails; the
    // rest come from the lanmu_cats answer.
    EXPECT_EQ(categoryNames(), QStringList({"喜欢", "本地", "电视剧", "综艺", "体育", "少儿", "纪录片", "电影"}));
    // One categories request per shown page.
    EXPECT_EQ(answered(QStringLiteral("lanmu_cats")).size(), 1);
    EXPECT_EQ(page->currentCategoryId(), PGMViewController::kLocalCategory);
    Button* local = page->categoryButton(PGMViewController::kLocalCategory);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->tag(), 89888);
    // The selected category's button is disabled, which is how these tests tell the selection.
    EXPECT_FALSE(local->isEnabled());
    EXPECT_EQ(page->titleView()->titleLabel()->text(), QStringLiteral("本地"));

    selectCategory(2);
    EXPECT_TRUE(local->isEnabled());
    EXPECT_FALSE(page->categoryButton(2)->isEnabled());
    // Selecting stores the category id under this key, which the next page for the remote reads
    // when it opens.
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("CXPGM_7001")), 2);
    // The shown list equals what the database returns for that category and operator.
    EXPECT_EQ(page->currentList(), DBHelper::instance().channelListWithPGMCid(2, kOperator));
    EXPECT_FALSE(page->currentList().isEmpty());
    EXPECT_EQ(grid()->numberOfItems(0), page->currentList().size());

    // A new page for the remote opens on the stored category; the categories are asked again.
    show();
    EXPECT_EQ(page->currentCategoryId(), 2);
    EXPECT_FALSE(page->categoryButton(2)->isEnabled());
    EXPECT_EQ(answered(QStringLiteral("lanmu_cats")).size(), 2);
}

TEST_F(GridTest, AStoredCategoryTheServerNoLongerListsSelectsNothing)
{
    // Stores id 55, which the sample categories lack, before the page exists, so the page reads it
    // on opening.
    UserDefaults::standardUserDefaults().setInteger(55, QStringLiteral("CXPGM_7001"));
    chooseOperator();
    loadSampleTable();
    show();
    for (const CategoryModel& category : page->categories())
        EXPECT_TRUE(page->categoryButton(category.cid)->isEnabled()) << category.name.toStdString();
    EXPECT_TRUE(page->titleView()->titleLabel()->text().isEmpty());
    EXPECT_TRUE(page->currentList().isEmpty());
    // The first page still exists but holds no items.
    ASSERT_TRUE(page->existingPage(0));
    EXPECT_EQ(page->existingPage(0)->numberOfItems(0), 0);
}

// The server away: the local categories still work, the failure is told, and the categories come
// as soon as the user asks again or the page is shown again with the server back.
enum class GridComeBack { RetryButton, PageShownAgain };

// Parameterised over the two ways the categories return, reusing GridTest's fixture.
class GridCategoriesFailure : public GridTest, public ::testing::WithParamInterface<GridComeBack> { };

TEST_P(GridCategoriesFailure, SaysItFailedKeepsTheLocalCategoriesAndLoadsOnceAskedAgain)
{
    // Every lanmu_cats request answers status 500 until clearSwitches.
    server.setSwitches(QStringLiteral("lanmu_cats"), StandInSwitches{.status = 500});
    chooseOperator();
    loadSampleTable();
    show();
    EXPECT_EQ(categoryNames(), QStringList({"喜欢", "本地"}));
    EXPECT_EQ(page->currentCategoryId(), PGMViewController::kLocalCategory);
    EXPECT_FALSE(page->currentList().isEmpty()) << "the local channels need no server";
    // The shared overlay switches to its error kind with the failure status.
    EXPECT_EQ(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Error);
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("加载失败"));
    ASSERT_TRUE(page->retryButton());
    EXPECT_TRUE(page->retryButton()->isVisibleTo(window()));
    corvex::test::grabPng(window(), QStringLiteral("PGMViewController_CategoriesFailed"));
    advance(5);

    server.clearSwitches();
    // Either tap retry, or push and pop another controller so the page appears again; each path
    // must start a new request.
    if (GetParam() == GridComeBack::RetryButton) {
        ASSERT_TRUE(driver().tap(page->retryButton()));
    } else {
        navigation->pushViewController(new ViewController, false);
        advance(1);
        navigation->popViewController(false);
    }
    // More than two categories means the server's answer arrived.
    ASSERT_TRUE(corvex::test::waitUntil([this] { return page->categories().size() > 2; }));
    settle();
    EXPECT_EQ(categoryNames(), QStringList({"喜欢", "本地", "电视剧", "综艺", "体育", "少儿", "纪录片", "电影"}));
    // The retry button is removed once the categories load.
    EXPECT_EQ(page->retryButton(), nullptr);
    // The reload keeps the local selection.
    EXPECT_EQ(page->currentCategoryId(), PGMViewController::kLocalCategory);
    EXPECT_FALSE(page->categoryButton(PGMViewController::kLocalCategory)->isEnabled());
    selectCategory(2);
    EXPECT_FALSE(page->currentList().isEmpty());
    EXPECT_EQ(grid()->numberOfItems(0), page->currentList().size());

    // Loaded once, the categories are not asked for again.
    const qsizetype asked = answered(QStringLiteral("lanmu_cats")).size();
    // A push and pop after a successful load must not send another request.
    navigation->pushViewController(new ViewController, false);
    advance(1);
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(answered(QStringLiteral("lanmu_cats")).size(), asked);
}

// The name generator gives each case a readable test name.
INSTANTIATE_TEST_SUITE_P(ComeBack, GridCategoriesFailure,
                         ::testing::Values(GridComeBack::RetryButton, GridComeBack::PageShownAgain),
                         [](const auto& info) {
                             return std::string(info.param == GridComeBack::RetryButton ? "RetryButton" : "PageShownAgain");
                         });

TEST_F(GridTest, SwipingToTheThirdPageSelectsAndStoresTheThirdCategory)
{
    chooseOperator();
    loadSampleTable();
    show();
    // The page opens on the second category; a swipe to the left turns to the third. A drag
    // from a card's button keeps to the button, so the finger goes down in the gap right of the
    // last column.
    ScrollView* pages = page->pgmContentView();
    // Pages sit side by side one width apart, so an offset of one width is the second page.
    ASSERT_DOUBLE_EQ(pages->contentOffset().x(), pages->width());
    // Two points in from the right edge at half height, mapped to window coordinates for the
    // driver.
    const QPointF right = pages->mapTo(window(), QPointF(pages->width() - 2, pages->height() / 2));
    // A leftward flick over 70% of the width.
    driver().flick(right, right - QPointF(pages->width() * 0.7, 0));
    settle();
    EXPECT_DOUBLE_EQ(pages->contentOffset().x(), 2 * pages->width());
    // The third page holds category id 1, so page positions and ids differ.
    EXPECT_EQ(page->currentCategoryId(), 1);
    EXPECT_FALSE(page->categoryButton(1)->isEnabled());
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("CXPGM_7001")), 1);
    // The swiped-to page has been built.
    EXPECT_TRUE(page->existingPage(2));
}

TEST_F(GridTest, AnEmptyFavouriteCategoryShowsTheHintUntilAChannelIsLiked)
{
    chooseOperator();
    loadSampleTable();
    show();
    selectCategory(PGMViewController::kFavoriteCategory);
    // An empty favourite category shows the intro view.
    ASSERT_TRUE(page->favoriteIntroView());
    EXPECT_FALSE(page->favoriteIntroView()->isHidden());
    // Liking channel 1 and saving; the test leaves and returns to the category so the list is read
    // again.
    DBHelper::instance().channelWithCid(1, kOperator)->setStatus(Channel::Liked);
    DBHelper::instance().saveContext();
    selectCategory(2);
    selectCategory(PGMViewController::kFavoriteCategory);
    EXPECT_EQ(page->currentList().size(), 1);
    EXPECT_TRUE(page->favoriteIntroView()->isHidden());
}

// --- Cards ---

TEST_F(GridTest, ACardOpensItsDetailOrSaysThereIsNoProgramme)
{
    chooseOperator();
    loadSampleTable();
    show();
    selectCategory(1);
    // Channel 1 carries a current programme in the sample table.
    const int withProgramme = indexOfChannel(1);
    ASSERT_GE(withProgramme, 0);
    PGMCollectionViewCell* shown = card(withProgramme);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->titleLabel()->text(), QStringLiteral("新闻联播"));
    // The tap records one open in the fixture's detail registry: channel cid and pid, EPG tab
    // shown, channel tab hidden, chosen operator as provider.
    ASSERT_TRUE(driver().tap(shown->detailButton()));
    ASSERT_EQ(details->opened.size(), 1u);
    EXPECT_EQ(details->opened.front().channel.cid, 1u);
    EXPECT_EQ(details->opened.front().channel.pid, 101u);
    EXPECT_EQ(details->opened.front().epg, ProgrammeDetailRegistry::Tab::Shown);
    EXPECT_EQ(details->opened.front().channelTab, ProgrammeDetailRegistry::Tab::Hidden);
    ASSERT_TRUE(details->opened.front().provider);
    EXPECT_EQ(details->opened.front().provider->prov_id, kOperator);

}

// A card names a programme by its id, by its schedule entry, or by neither. Only the last has
// nothing to open; a programme known by its schedule entry alone is asked for by that entry.
TEST_F(GridTest, ACardWithoutAProgrammeIdOpensByItsScheduleEntryAndOnlyACardWithNeitherSaysThereIsNoProgramme)
{
    chooseOperator();
    loadSampleTable();
    show();
    selectCategory(1);
    const int row = indexOfChannel(1);
    ASSERT_GE(row, 0);
    struct Case {
        qint64 pid;
        qint64 epgId;
        bool opens;
    };
    // A pid alone opens with that pid; an epgId alone opens with that entry; neither opens nothing
    // and shows the no-programme status.
    for (const Case& c : {Case{101, 0, true}, Case{0, 2007, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "pid " << c.pid << " epg " << c.epgId);
        // Clearing the registry and the overlay keeps one case's result from leaking into the
        // next.
        details->opened.clear();
        ProgressOverlay::shared().dismiss();
        // Writing on the channel object in the current list changes what the next tap sends, as
        // the expectations show.
        page->currentList().at(row)->setValue(QStringLiteral("pid"), c.pid);
        page->currentList().at(row)->setValue(QStringLiteral("epgId"), c.epgId);
        ASSERT_TRUE(driver().tap(card(row)->detailButton()));
        if (c.opens) {
            ASSERT_EQ(details->opened.size(), 1u);
            EXPECT_EQ(details->opened.front().channel.pid, quint64(c.pid));
            EXPECT_EQ(details->opened.front().channel.epgId, quint64(c.epgId));
            EXPECT_NE(ProgressOverlay::shared().status(), QStringLiteral("暂无节目"));
        } else {
            EXPECT_TRUE(details->opened.empty());
            EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("暂无节目"));
        }
    }
}

TEST_F(GridTest, TheRemoteButtonSwitchesTheTvAndShowsTheStripForOneAndAHalfSeconds)
{
    // The local-control manager needs the device, or the tap reaches no recorder.
    RDeviceLocalControl::sharedManager().setDevice(device);
    chooseOperator();
    loadSampleTable();
    show();
    selectCategory(1);
    PGMCollectionViewCell* shown = card(indexOfChannel(1));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(driver().tap(shown->rcButton()));
    ASSERT_EQ(recorder.records().size(), 1u);
    // One record carrying both code strings in this order.
    EXPECT_EQ(recorder.records().front().codes, (QStringList{"1,38000,1", "1,38000,99"}));
    ASSERT_TRUE(driver().findByText(QStringLiteral("正在换台：CCTV-1 综合 1")));
    // At 1.6 s, past the strip's 1.5 s, and after a few event rounds the strip text is gone.
    corvex::test::advance(1.6);
    corvex::test::processEvents(10);
    EXPECT_FALSE(driver().findByText(QStringLiteral("正在换台：CCTV-1 综合 1")));
}

TEST_F(GridTest, AReusedCardDropsAFadingHintAtOnceAndUnsetHandlersDoNothing)
{
    // A standalone cell with no handlers set: the two click calls must do nothing.
    PGMCollectionViewCell cell(QRectF(0, 0, 99, 156));
    cell.detailDidClick();
    cell.remoteDidClick();
    cell.showTips();
    cell.displayTipsView();
    // Hiding through the tips button starts a fade, so 1.2 s later the hint still shows.
    cell.hideTipsView(cell.tipsButton());
    corvex::test::advance(1.2);
    EXPECT_FALSE(cell.tipsView()->isHidden());
    // Hiding with null hides at once and restores full alpha, as a reused cell needs.
    cell.hideTipsView(nullptr);
    EXPECT_TRUE(cell.tipsView()->isHidden());
    EXPECT_EQ(cell.tipsView()->alpha(), 1.0);
    // The old fade ending later does not hide a hint shown again.
    cell.displayTipsView();
    corvex::test::advance(1.0);
    EXPECT_FALSE(cell.tipsView()->isHidden());
    // The border is one physical pixel: 1 divided by the screen scale, 0.5 on a 2× screen.
    EXPECT_EQ(cell.borderWidth(), 1.0 / AppInfo::instance().screenScale());
    EXPECT_EQ(cell.borderColor().rgb(), QColor(170, 170, 170).rgb());
    EXPECT_NEAR(cell.borderColor().alphaF(), 0.6, 1e-6);
}

// --- Footers and operator ---

TEST_F(GridTest, FootersOfferFeedbackOnEveryPageButTheFirstOnlyWithAnOperator)
{
    chooseOperator();
    loadSampleTable();
    show();
    selectCategory(PGMViewController::kFavoriteCategory);
    View* firstFooter = grid()->footerView(0);
    ASSERT_TRUE(firstFooter);
    // The favourite page, which is first, has no feedback button in its footer.
    EXPECT_FALSE(firstFooter->viewWithTag(PGMViewController::kFeedbackTag));
    selectCategory(2);
    View* footer = grid()->footerView(0);
    ASSERT_TRUE(footer);
    auto* feedback = qobject_cast<Button*>(footer->viewWithTag(PGMViewController::kFeedbackTag));
    ASSERT_TRUE(feedback);
    EXPECT_EQ(feedback->titleForState(0), QStringLiteral("如果节目遥控后，频道不对，请点击反馈"));

    // Counts answered default requests before the feedback flow.
    const auto before = answered(QStringLiteral("default")).size();
    // The footer is scrolled into view so the tap lands on it.
    grid()->scrollRectToVisible(footer->frame(), false);
    settle();
    ASSERT_TRUE(driver().tap(feedback));
    settle();
    auto* help = qobject_cast<HelpViewController*>(navigation->topViewController());
    ASSERT_TRUE(help);
    ASSERT_TRUE(help->updateAreaBlock());
    // Calling the help page's update-area block sends one default request, which the wait below
    // expects.
    help->updateAreaBlock()();
    EXPECT_TRUE(waitUntil([&] { return answered(QStringLiteral("default")).size() == before + 1; }));
}

TEST_F(GridTest, WithoutAnOperatorTheGridsHaveNoFooters)
{
    // No chooseOperator here, so there is no operator.
    show();
    ASSERT_TRUE(grid());
    EXPECT_FALSE(grid()->footerView(0));
    EXPECT_TRUE(page->currentList().isEmpty());
}

// The operator sheet of the page once it has slid up, or null.
ActionSheet* shownSheet(QWidget* window)
{
    // Waits for an ActionSheet child that is showing; if several are showing, the last found wins.
    // waitUntil's result is ignored, so a timeout returns null and callers assert.
    ActionSheet* sheet = nullptr;
    corvex::test::waitUntil([&] {
        for (ActionSheet* shown : window->findChildren<ActionSheet*>())
            sheet = shown->isShowing() ? shown : sheet;
        return sheet != nullptr;
    });
    return sheet;
}

// ASSERT inside a void helper only returns from the helper, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop the test as well.
void GridTest::showAndCancelOperatorSheet()
{
    show();
    ActionSheet* sheet = shownSheet(window());
    ASSERT_TRUE(sheet);
    settle();
    ASSERT_TRUE(driver().tapSheetButton(sheet, sheet->cancelButtonIndex()));
    settle();
}

// A user who cancels the operator sheet is told why the page lists nothing and can ask again;
// the lists themselves stay empty until an operator is chosen.
TEST_F(GridTest, ACancelledOperatorSheetLeavesAHintThatAsksAgain)
{
    ASSERT_NO_FATAL_FAILURE(showAndCancelOperatorSheet());
    EXPECT_EQ(page->currentCategoryId(), PGMViewController::kLocalCategory);
    EXPECT_TRUE(page->currentList().isEmpty());
    View* message = driver().findByText(QStringLiteral("还没有选择所在地的电视运营商，\n所以这里没有节目。"));
    ASSERT_TRUE(message);
    // Any clipping by a sibling or the window edge makes the visible region smaller than the view.
    EXPECT_TRUE(message->visibleRegion().boundingRect().size() == message->size()) << "the message shows whole";
    corvex::test::grabPng(window(), QStringLiteral("PGMViewControllerWithoutOperator"));

    // The liked category has no liking tip to lay over the hint.
    selectCategory(PGMViewController::kFavoriteCategory);
    EXPECT_TRUE(!page->favoriteIntroView() || page->favoriteIntroView()->isHidden());
    EXPECT_TRUE(driver().findByText(QStringLiteral("还没有选择所在地的电视运营商，\n所以这里没有节目。")));

    // Tapping the hint's action text must raise the sheet again.
    ASSERT_TRUE(driver().tapText(QStringLiteral("选择运营商")));
    ActionSheet* sheet = shownSheet(window());
    ASSERT_TRUE(sheet) << "the hint asks for the operator again";
    settle();
    // Picking from the sheet starts the table download; the wait is on the database's update flag
    // for 301.
    ASSERT_TRUE(driver().tapText(QStringLiteral("华数电视")));
    ASSERT_TRUE(waitUntil([&] { return DBHelper::instance().didAreaChannelUpdate(301); }));
    settle();
    // The no-operator hint hides once the table is in.
    EXPECT_TRUE(page->noOperatorHint()->isHidden());
    selectCategory(PGMViewController::kLocalCategory);
    EXPECT_FALSE(page->currentList().isEmpty());
    EXPECT_FALSE(driver().findByText(QStringLiteral("选择运营商")));
}

// The operator chosen on the live tab next door downloads the table, which every page hears of.
TEST_F(GridTest, AnOperatorChosenOnAnotherPageTakesTheHintAway)
{
    ASSERT_NO_FATAL_FAILURE(showAndCancelOperatorSheet());
    ASSERT_TRUE(driver().findByText(QStringLiteral("选择运营商")));

    chooseOperator();
    loadSampleTable();
    // The page hears of the new table through this notification and rebuilds its lists and hint.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(PGMViewController::kAreaChannelDidUpdate));
    settle();
    EXPECT_FALSE(page->currentList().isEmpty());
    EXPECT_FALSE(driver().findByText(QStringLiteral("选择运营商")));
    EXPECT_FALSE(driver().findByText(QStringLiteral("还没有选择所在地的电视运营商，\n所以这里没有节目。")));
}

// Cards of channels without a logo are told apart by the channel's name in the logo's place.
TEST_F(GridTest, ACardOfAChannelWithoutALogoNamesTheChannel)
{
    chooseOperator();
    loadSampleTable();
    ChannelPtr bare = DBHelper::instance().channelWithCid(1, kOperator);
    ASSERT_TRUE(bare);
    // Clearing the icon and saving before show() makes the card build without a logo.
    bare->setValue(QStringLiteral("icon"), QString());
    ASSERT_TRUE(DBHelper::instance().saveContext());
    show();
    selectCategory(1);
    // settlePictures lets image loads finish, so logo visibility is final.
    settlePictures();
    PGMCollectionViewCell* without = card(indexOfChannel(1));
    ASSERT_TRUE(without);
    ASSERT_TRUE(without->channelNameLabel());
    EXPECT_TRUE(without->channelNameLabel()->isVisible()) << "the card cannot be told apart";
    EXPECT_EQ(without->channelNameLabel()->text(), bare->name());
    EXPECT_FALSE(without->logoView()->isVisible());
    corvex::test::grabPng(window(), QStringLiteral("PGMViewController_no_logo"));

    // A card with its logo shows the logo alone.
    PGMCollectionViewCell* with = card(indexOfChannel(2));
    ASSERT_TRUE(with);
    EXPECT_FALSE(with->channelNameLabel()->isVisible());
    EXPECT_TRUE(with->logoView()->isVisible());
}

TEST_F(GridTest, PngOfTheGridWithTheSampleOperator)
{
    chooseOperator();
    loadSampleTable();
    show();
    selectCategory(2);
    settlePictures();
    EXPECT_FALSE(corvex::test::grabPng(window(), QStringLiteral("PGMViewController")).isEmpty());
}

// What the window shows after the grid scrolled (its buffer, where Qt moves the grid's pixels
// and paints only what comes into view) against a fresh paint of the whole window.
struct ScrollStep {
    const char* name;
    qreal dragBy;   // points the finger moves up (0 for none)
    // Wheel notches; the two signs scroll opposite ways, 0 for none.
    int wheelNotches;
};

TEST_F(GridTest, AfterEachScrollTheWindowShowsWhatAFreshPaintOfItShows)
{
    chooseOperator();
    loadSampleTable();
    show();
    settlePictures();
    CollectionView* shown = grid();
    ASSERT_TRUE(shown);
    // Without room to scroll, a step could leave the offset unchanged.
    ASSERT_GT(shown->maximumOffset().y(), 200) << "the grid must be taller than the page to scroll";
    // A drag from a card's button keeps to the button: the finger goes down in the gap left
    // of the first column, on the grid itself.
    const QPointF middle = shown->mapTo(window(), QPoint(2, shown->height() / 2));
    // Drags and wheel turns in both directions cover scrolling by moved pixels and by repaints.
    const ScrollStep steps[] = {
        {"a short drag up", 37, 0},
        {"a long drag up, past a line of cards", 190, 0},
        {"a wheel turn towards the user", 0, -2},
        {"a drag down, back over the cards", -150, 0},
        {"a wheel turn back to the top", 0, 12},
    };
    for (const ScrollStep& step : steps) {
        SCOPED_TRACE(step.name);
        const qreal before = shown->contentOffset().y();
        if (step.wheelNotches != 0)
            driver().turnWheel(shown, step.wheelNotches);
        else
            // Held before lifting: a glide would carry the grid to an end and leave the wheel
            // steps after it nothing to move.
            driver().drag(middle, middle - QPointF(0, step.dragBy), 10, corvex::test::DragRelease::AfterRest);
        settle();
        // Each step must move the grid, or the comparison would prove nothing.
        EXPECT_NE(shown->contentOffset().y(), before);
        // onScreen is the window's buffer and fresh a full repaint; both are converted to RGB32 so
        // pixels compare in one format.
        const QImage onScreen = window()->screen()->grabWindow(window()->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(onScreen.size(), fresh.size());
        int differing = 0;
        // Counts differing pixels; on any difference both images are saved for inspection.
        for (int y = 0; y < fresh.height(); ++y) {
            for (int x = 0; x < fresh.width(); ++x)
                differing += onScreen.pixel(x, y) != fresh.pixel(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
        if (differing != 0) {
            corvex::test::grabPng(window(), QStringLiteral("PGMScroll-fresh"));
            onScreen.save(QDir::temp().filePath(QStringLiteral("PGMScroll-onScreen.png")));
        }
    }
}

} // namespace

namespace {

TEST_F(GridTest, TheFacadeMakesTheGridPageForItsModule)
{
    // The SDK builds, for module name pg_ctrl and id 13, a navigation stack with the grid page on
    // top; the unique_ptr deletes the stack when the test ends.
    std::unique_ptr<ViewController> stack(CorvexSDK::controllerWithModName(QStringLiteral("pg_ctrl"), 13, device));
    auto* navigationStack = qobject_cast<NavigationController*>(stack.get());
    ASSERT_TRUE(navigationStack);
    EXPECT_EQ(navigationStack->tabBarItem().title, QStringLiteral("节目遥控"));
    EXPECT_FALSE(navigationStack->tabBarItem().image.isNull());
    auto* grid = qobject_cast<PGMViewController*>(navigationStack->topViewController());
    ASSERT_TRUE(grid);
    // The id passed to the SDK becomes the page's modId.
    EXPECT_EQ(grid->modId(), 13);
}

} // namespace
