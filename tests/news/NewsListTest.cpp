/*
 * Tests the news list in layers. NewsListPaging's rules come first, from a parameter table, then
 * the route a row opens. Then NewsListViewController runs over a scripted "news_list" whose
 * answers come from per-category, per-page tables and failure marks set in each test, and it is
 * also opened inside the programme detail, against the server's own data, and under gestures. Most
 * screen tests follow one order: set pages or failures, let showList wait for the expected
 * requests and for the spinner to lift, then tap or drag and wait on rows. Requests are counted
 * only when they carry authorization. Buttons are addressed by 1-based position, tables by 0-based
 * index.
 */
#include "kit/PageNoticeView.h"
#include "engine/screens/CorvexSDKRegistry.h"
#include "guide/GuideInstall.h"
#include "guide/detail/ButtomToolView.h"
#include "guide/detail/DetailControllerAdapter.h"
#include "guide/detail/DetailPageRegistry.h"
#include "guide/detail/DetailTabBarViewController.h"
#include "guide/hots/HotsHeaderView.h"
#include "news/NewsInstall.h"
#include "news/article/GZNewsDetailViewController.h"
#include "news/article/LumoPhotoScrollViewController.h"
#include "news/list/LivePlayItemView.h"
#include "news/list/LivePlayViewController.h"
#include "news/list/NewsListPaging.h"
#include "news/list/NewsListViewController.h"
#include "news/list/OrderCells.h"
#include "news/list/OrderViewController.h"
#include "news/list/TouchView.h"
#include "platform/ui/Application.h"
#include "platform/image/ImageCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TableView.h"
#include "tests/news/NewsScreenFixture.h"
#include "platform/ui/TableViewCell.h"
#include "tests/support/ButtonDrags.h"
#include "tests/support/PendingImageLoader.h"

#include <QHash>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using corvex::test::advance;
using corvex::test::waitUntil;

// Sent as the pid query value, and given back by the video page as its sectionId.
constexpr quint64 kProgramme = 5001;

// Only newsId is set; every other field keeps its default.
QList<NewsModel> itemsWithIds(const std::vector<quint64>& ids)
{
    QList<NewsModel> items;
    for (const quint64 id : ids) {
        NewsModel news;
        news.newsId = id;
        items.append(news);
    }
    return items;
}

// Both ends are included: range(1, 10) gives ten ids. A first greater than last gives none.
std::vector<quint64> range(quint64 first, quint64 last)
{
    std::vector<quint64> ids;
    for (quint64 id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

std::vector<quint64> idsOf(const QList<NewsModel>& list)
{
    std::vector<quint64> ids;
    for (const NewsModel& news : list)
        ids.push_back(news.newsId);
    return ids;
}

// One answer: the page it was asked for and its items, or nothing for a failed request.
struct Answer {
    // The page number this answer is filed under.
    int page;
    // nullopt is a failed request. An empty vector is a successful answer with no items.
    std::optional<std::vector<quint64>> ids;
};

struct PagingCase {
    const char* name;
    std::vector<Answer> answers;
    std::vector<quint64> expectedList;
    // nullopt means the category asks for no further page.
    std::optional<int> expectedNextPage;
    // The last* fields check only the outcome of the final answer of the case.
    bool lastRefreshEnded;
    bool lastNoMoreData;
    bool lastFailed = false;
};

class NewsListPagingTest : public ::testing::TestWithParam<PagingCase> {};

// Each case starts fresh: pageOnSelect gives 0 for an untouched category. The answers are then
// filed in order, and only the outcome of the last is kept for the checks below.
TEST_P(NewsListPagingTest, FilesAnswersAndChoosesTheNextPage)
{
    const PagingCase& c = GetParam();
    constexpr qint64 kCategory = 2;
    NewsListPaging paging;
    ASSERT_EQ(paging.pageOnSelect(kCategory), 0);
    NewsListPaging::Outcome outcome;
    for (const Answer& answer : c.answers) {
        // Maps a failed answer to nullopt and a successful one, even an empty one, to a list of
        // bare items.
        outcome = paging.fileAnswer(kCategory, answer.page,
                                    answer.ids ? std::optional<QList<NewsModel>>(itemsWithIds(*answer.ids)) : std::nullopt);
    }
    EXPECT_EQ(idsOf(paging.list(kCategory)), c.expectedList);
    EXPECT_EQ(paging.nextPage(kCategory), c.expectedNextPage);
    EXPECT_EQ(outcome.refreshEnded, c.lastRefreshEnded);
    EXPECT_EQ(outcome.noMoreData, c.lastNoMoreData);
    EXPECT_EQ(outcome.failed, c.lastFailed);
    // Another category is untouched by all of it.
    EXPECT_TRUE(paging.list(kCategory + 1).isEmpty());
    EXPECT_EQ(paging.pageOnSelect(kCategory + 1), 0);
}

// Worked rows. Ten items on page 0 make the next page 2, as page 0 counts as page 1. An item
// repeated on page 2 leaves its place and joins the end: 1–3, 5–10, 4, 11. An empty page 2 still
// moves the next page to 3. A reload of page 1 replaces the list and reports refreshEnded.
INSTANTIATE_TEST_SUITE_P(
    Answers, NewsListPagingTest,
    ::testing::Values(
        PagingCase{"TenItemsOnPageZeroCountAsPageOne", {{0, range(1, 10)}}, range(1, 10), 2, false, false},
        PagingCase{"ThreeItemsCloseTheCategory", {{0, range(1, 3)}}, range(1, 3), std::nullopt, false, true},
        PagingCase{"FailedFirstLoadStaysOpen", {{0, std::nullopt}}, {}, 1, false, false, true},
        PagingCase{"RepeatedItemMovesToTheEnd",
                   {{0, range(1, 10)}, {2, std::vector<quint64>{4, 11}}},
                   {1, 2, 3, 5, 6, 7, 8, 9, 10, 4, 11}, 3, false, false},
        PagingCase{"EmptyLaterPageKeepsPagingOpen", {{0, range(1, 10)}, {2, std::vector<quint64>{}}}, range(1, 10), 3, false, false},
        PagingCase{"FailedLoadMoreAsksThatPageAgain", {{0, range(1, 10)}, {2, std::nullopt}}, range(1, 10), 2, false, false, true},
        PagingCase{"FailedLoadOfAClosedCategoryKeepsItClosed",
                   {{0, range(1, 3)}, {1, std::nullopt}}, range(1, 3), std::nullopt, true, true, true},
        PagingCase{"ReloadReplacesTheListAndReopens",
                   {{0, range(1, 10)}, {2, std::nullopt}, {1, range(21, 32)}}, range(21, 32), 2, true, false},
        PagingCase{"FailedReloadKeepsTheListAndItsPaging",
                   {{0, range(1, 10)}, {1, std::nullopt}}, range(1, 10), 2, true, false, true}),
    [](const ::testing::TestParamInfo<PagingCase>& info) { return std::string(info.param.name); });

TEST(NewsListPagingRules, ALoadedCategoryAsksNothingOnSelectAFailedOneAsksAgain)
{
    NewsListPaging paging;
    paging.fileAnswer(1, 0, itemsWithIds({1, 2}));
    // nullopt here means nothing needs to be asked when the loaded category is chosen again.
    EXPECT_EQ(paging.pageOnSelect(1), std::nullopt);
    // The answer is filed without a prior pageOnSelect. A failed page 0 still leaves the category
    // empty and asking for page 0.
    paging.fileAnswer(3, 0, std::nullopt);
    EXPECT_TRUE(paging.list(3).isEmpty());
    EXPECT_EQ(paging.pageOnSelect(3), 0) << "a failed category is asked for again when chosen again";
}

TEST(NewsListRoutes, TopicBeforeGalleryBeforeArticle)
{
    // Each step adds a property without clearing the earlier ones, so each expectation shows the
    // newer rule outranking the one before.
    NewsModel news;
    EXPECT_EQ(NewsListViewController::routeFor(news), NewsListViewController::Route::Article);
    news.picModel = NewsModel::NewsPicModelGallery;
    EXPECT_EQ(NewsListViewController::routeFor(news), NewsListViewController::Route::Gallery);
    news.isTopic = true;
    EXPECT_EQ(NewsListViewController::routeFor(news), NewsListViewController::Route::Topic);
}

QJsonArray categories(const QList<std::pair<qint64, QString>>& list)
{
    QJsonArray array;
    for (const auto& [id, name] : list)
        array.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("disp"), 1}});
    return array;
}

// The news list over a scripted "news_list": each (category, page) answers the items set for it,
// an empty list when none are set, and a server error for a page marked as failing.
class NewsListScreenTest : public corvex::test::NewsScreenFixture {
protected:
    void SetUp() override
    {
        NewsScreenFixture::SetUp();
        // The handler keys each request by its sign and pn query values, for example "2/0".
        // Failure marks are checked first, so a page that is both set and failing answers 500
        // until recover.
        server.setOperation(QStringLiteral("news_list"), [this](const StandInRequest& request) {
            const QString key = request.queryValue(QStringLiteral("sign")) + QLatin1Char('/') + request.queryValue(QStringLiteral("pn"));
            if (m_failing.contains(key))
                return StandInResponse::json("{\"code\":1}", 500);
            QJsonArray result;
            // A key never set gives an empty vector and so a successful answer with no items.
            // AnEmptyCategoryOffersNoLoadMore relies on this.
            for (const quint64 id : m_pages.value(key)) {
                // Every id divisible by 7 gets picMode 3, which the tests treat as a picture
                // group. In range(1, 10) only 7 does.
                result.append(QJsonObject{{QStringLiteral("id"), qint64(id)},
                                          {QStringLiteral("title"), QStringLiteral("新闻%1").arg(id)},
                                          {QStringLiteral("imgPath"), server.baseUrl() + QStringLiteral("/static/news/30101.png")},
                                          {QStringLiteral("picMode"), id % 7 == 0 ? 3 : 1}});
            }
            return StandInResponse::json(QJsonDocument(QJsonObject{{QStringLiteral("code"), 0}, {QStringLiteral("result"), result}}).toJson());
        });
    }

    void setPage(qint64 category, int page, const std::vector<quint64>& ids)
    {
        // Replaces any ids set before for the same category and page.
        m_pages.insert(QStringLiteral("%1/%2").arg(category).arg(page), ids);
    }
    void failPage(qint64 category, int page) { m_failing.append(QStringLiteral("%1/%2").arg(category).arg(page)); }
    // The server is back: no page fails any more.
    void recover() { m_failing.clear(); }
    // What the overlay says once the answer is in.
    [[nodiscard]] static bool saysLoadFailed()
    {
        return waitUntil([] {
            // All three must hold together: the overlay is up, in its error kind, with the failure
            // text.
            return ProgressOverlay::shared().isVisible() && ProgressOverlay::shared().kind() == ProgressOverlay::Kind::Error
                   && ProgressOverlay::shared().status() == QStringLiteral("加载失败");
        });
    }

    // The list's requests, a request repeated at once (the client's answer to a credential
    // challenge) counted once.
    [[nodiscard]] QList<StandInRequest> newsRequests() const
    {
        // The first try of a session is challenged for the credential and sent again with it;
        // only the tries that carry it were answered.
        QList<StandInRequest> answered;
        for (const StandInRequest& request : server.requestsFor(QStringLiteral("news_list"))) {
            // Only the tries that carry the credential are counted, so a challenged first try is
            // not counted twice.
            if (!request.header("authorization").isEmpty())
                answered.append(request);
        }
        return answered;
    }
    [[nodiscard]] QString queries() const
    {
        QStringList all;
        for (const StandInRequest& request : newsRequests())
            all.append(QString::fromUtf8(request.rawQuery));
        // One raw query per line. Used in failure messages to show every request made.
        return all.join(QLatin1Char('\n'));
    }

    NewsListViewController* showList(const QJsonArray& list, int expectedRequests)
    {
        auto* screen = new NewsListViewController(list, kProgramme);
        // show waits until exactly expectedRequests answered requests exist. With 0, the condition
        // holds at once, and OneCategoryWaitsForItsButton relies on that.
        show(screen, [&] { return newsRequests().size() == expectedRequests; });
        EXPECT_TRUE(answerShown());
        // A second of clock after the answer lets the layout and the overlay settle before the
        // test acts.
        advance(1.0);
        return screen;
    }
    // The spinner over the screen takes the touches until a category's answer is shown.
    [[nodiscard]] static bool answerShown()
    {
        return waitUntil([] {
            // An overlay in its error kind also counts as shown; only a visible spinner means the
            // answer is still awaited.
            return !ProgressOverlay::shared().isVisible() || ProgressOverlay::shared().kind() != ProgressOverlay::Kind::Spinner;
        });
    }

    static int rowsOf(NewsListViewController* screen, int index)
    {
        TableView* table = screen->tableAt(index);
        // -1 tells a missing table from an empty one. Only section 0 is counted.
        return table ? table->numberOfRows(0) : -1;
    }

private:
    // Ids per "category/page" key, as the handler reads them.
    QHash<QString, std::vector<quint64>> m_pages;
    QStringList m_failing;
};

// Category ids 1, 2, 3 at button positions 1, 2, 3 and table indexes 0, 1, 2.
const QJsonArray kThreeCategories = categories({{1, QStringLiteral("新闻")}, {2, QStringLiteral("花絮")}, {3, QStringLiteral("专题")}});

TEST_F(NewsListScreenTest, StartsOnTheSecondCategoryAndPagesFromPageZero)
{
    setPage(2, 0, range(1, 10));
    setPage(2, 2, range(11, 20));
    NewsListViewController* screen = showList(kThreeCategories, 1);
    const StandInRequest first = newsRequests().first();
    EXPECT_EQ(first.queryValue(QStringLiteral("sign")), QStringLiteral("2"));
    EXPECT_EQ(first.queryValue(QStringLiteral("pid")), QString::number(kProgramme));
    EXPECT_EQ(first.queryValue(QStringLiteral("pn")), QStringLiteral("0"));
    // Pages are ten items long: ps is 10.
    EXPECT_EQ(first.queryValue(QStringLiteral("ps")), QStringLiteral("10"));
    EXPECT_EQ(screen->currentCategory(), 2);
    EXPECT_FALSE(screen->buttonWithTag(2)->isEnabled());
    EXPECT_TRUE(screen->buttonWithTag(1)->isEnabled());
    // Ten items give five rows. The first items go to the carousel, whose first title is item 1,
    // and the rest become rows.
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 1) == 5; }));
    EXPECT_EQ(screen->headerAt(1)->titles().size(), NewsListViewController::kCarouselCount);
    EXPECT_EQ(screen->headerAt(1)->titles().first(), QStringLiteral("新闻1"));
    EXPECT_NE(screen->footerAt(1)->state(), LoadMoreFooter::State::NoMoreData);

    // Page 1 is skipped, since page 0 counted as page 1, so the load more asks pn 2.
    driver().dragPastEnd(screen->tableAt(1));
    ASSERT_TRUE(waitUntil([&] { return newsRequests().size() == 2; }));
    EXPECT_EQ(newsRequests().last().queryValue(QStringLiteral("pn")), QStringLiteral("2")) << queries().toStdString();
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 1) == 15; }));
    // The other categories were never asked for.
    EXPECT_EQ(rowsOf(screen, 0), 0);
}

TEST_F(NewsListScreenTest, AShortCategoryShowsOnlyTheCarouselAndNoMoreData)
{
    setPage(2, 0, range(1, 3));
    NewsListViewController* screen = showList(kThreeCategories, 1);
    ASSERT_TRUE(waitUntil([&] { return screen->footerAt(1)->state() == LoadMoreFooter::State::NoMoreData; }));
    EXPECT_EQ(screen->headerAt(1)->titles().size(), 3);
    EXPECT_EQ(rowsOf(screen, 1), 0);
    EXPECT_EQ(screen->headerAt(1)->frame().height(), NewsListViewController::kHeaderHeight);
}

TEST_F(NewsListScreenTest, AFailedLoadMoreSaysSoAndTheEndOfTheListAsksAgain)
{
    setPage(2, 0, range(1, 10));
    // Page 2 is both failing and set: it fails now and answers ten items once recover runs.
    failPage(2, 2);
    setPage(2, 2, range(11, 20));
    NewsListViewController* screen = showList(kThreeCategories, 1);
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 1) == 5; }));
    driver().dragPastEnd(screen->tableAt(1));
    ASSERT_TRUE(waitUntil([&] { return newsRequests().size() == 2; }));
    EXPECT_TRUE(saysLoadFailed());
    // After the failure the footer is back to Idle, so another drag past the end can ask again.
    EXPECT_EQ(screen->footerAt(1)->state(), LoadMoreFooter::State::Idle);
    EXPECT_NE(screen->footerAt(1)->title(), QStringLiteral("已经全部加载完毕")) << "a failure told as the end of the list";
    EXPECT_EQ(rowsOf(screen, 1), 5) << "the loaded list stays";
    // Five seconds pass so the failure message is gone before the retry.
    advance(5.0);

    recover();
    driver().dragPastEnd(screen->tableAt(1));
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 1) == 15; }));
    EXPECT_EQ(newsRequests().size(), 3);
    // The retry asks the same page 2, so the failed page was not skipped.
    EXPECT_EQ(newsRequests().last().queryValue(QStringLiteral("pn")), QStringLiteral("2"));
}

TEST_F(NewsListScreenTest, AFailedFirstLoadSaysSoAndChoosingTheCategoryAgainLoadsIt)
{
    failPage(2, 0);
    // Both failing and set, so choosing the category again after recover loads it.
    setPage(2, 0, range(1, 10));
    setPage(1, 0, range(21, 32));
    NewsListViewController* screen = showList(kThreeCategories, 1);
    EXPECT_TRUE(saysLoadFailed());
    EXPECT_NE(screen->footerAt(1)->state(), LoadMoreFooter::State::NoMoreData) << "a failure told as the end of the list";
    EXPECT_EQ(rowsOf(screen, 1), 0);
    corvex::test::grabPng(window(), QStringLiteral("NewsListViewController_Failed"));
    advance(5.0);

    recover();
    EXPECT_TRUE(driver().tap(screen->buttonWithTag(1)));
    // Category 1's twelve items give seven rows.
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 0) == 7; }));
    EXPECT_TRUE(driver().tap(screen->buttonWithTag(2)));
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 1) == 5; }));
    EXPECT_EQ(newsRequests().last().queryValue(QStringLiteral("sign")), QStringLiteral("2"));
    // The failed category asks pn 0 again when chosen, matching NewsListPagingRules.
    EXPECT_EQ(newsRequests().last().queryValue(QStringLiteral("pn")), QStringLiteral("0"));
}

// "加载失败" only tells: the tap a user makes while it still shows reaches the category bar. The
// spinner of the request that tap starts holds the screen until the answer.
TEST_F(NewsListScreenTest, WhileLoadFailedShowsATapOnAnotherCategoryLoadsIt)
{
    failPage(2, 0);
    setPage(1, 0, range(21, 32));
    setPage(3, 0, range(41, 52));
    NewsListViewController* screen = showList(kThreeCategories, 1);
    ASSERT_TRUE(saysLoadFailed());
    // The one-second delay is switched on only after the failure has shown, so the first load was
    // not slowed.
    StandInSwitches slow;
    slow.delaySeconds = 1.0;
    server.setSwitches(QStringLiteral("news_list"), slow);
    // The count before the tap, so the wait below looks for exactly the one request the tap
    // starts.
    const qsizetype asked = newsRequests().size();

    EXPECT_TRUE(driver().tap(screen->buttonWithTag(1)));
    EXPECT_EQ(screen->currentCategory(), 1) << "the fading 加载失败 took the tap";
    ASSERT_EQ(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Spinner);
    // This tap lands while the spinner holds the screen; category 3 must not be asked for.
    driver().tap(screen->buttonWithTag(3));
    EXPECT_EQ(screen->currentCategory(), 1) << "a tap went through the spinner";

    // The clock moves once past what the stand-in holds, then stands while the answer travels:
    // moved on while it is under way, it could reach the request's own time limit first.
    ASSERT_TRUE(waitUntil([&] { return newsRequests().size() == asked + 1; }));
    // The clock moves just past the server's delay, once.
    advance(slow.delaySeconds + 0.05);
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 0) == 7; }));
    advance(1.0);
    EXPECT_EQ(newsRequests().last().queryValue(QStringLiteral("sign")), QStringLiteral("1"));
    EXPECT_FALSE(queries().contains(QStringLiteral("sign=3"))) << "the category tapped under the spinner was asked for";
}

// The end of a category's list reached by the wheel, or by the glide after a flick, loads the
// next page as a drag does.
enum class EndBy { Wheel, Flick };

void PrintTo(EndBy way, std::ostream* os)
{
    *os << (way == EndBy::Wheel ? "Wheel" : "Flick");
}

// Joins the screen fixture to a parameter of the way the end is reached.
class NewsListEndTest : public NewsListScreenTest, public ::testing::WithParamInterface<EndBy> {};

TEST_P(NewsListEndTest, LoadsTheNextPage)
{
    // Twenty-five items on page 0 give twenty rows, enough to scroll.
    setPage(2, 0, range(1, 25));
    setPage(2, 2, range(31, 40));
    NewsListViewController* screen = showList(kThreeCategories, 1);
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 1) == 20; }));
    TableView* table = screen->tableAt(1);
    if (GetParam() == EndBy::Wheel) {
        // A negative amount turns the wheel toward the end of the list.
        driver().turnWheel(table, -40);
    } else {
        const QPointF middle = table->mapTo(window(), table->rect().center());
        // The finger moves 120 up through the table's middle and lets go, so the list glides on.
        driver().flick(middle + QPointF(0, 60), middle - QPointF(0, 60), 40);
        // The end must not have been reached yet; only the glide may bring it.
        ASSERT_LT(table->contentOffset().y() + table->bounds().height(), table->contentSize().height())
            << "the finger itself brought the end";
    }
    // The glide runs out on the clock, a bounded while far short of the request's time limit;
    // the request it starts is then awaited with the clock still.
    for (int frame = 0; frame < 60; ++frame)
        advance(0.05);
    ASSERT_TRUE(waitUntil([&] { return newsRequests().size() == 2; }));
    EXPECT_EQ(newsRequests().last().queryValue(QStringLiteral("pn")), QStringLiteral("2")) << queries().toStdString();
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 1) == 30; }));
    if (GetParam() == EndBy::Wheel) {
        // The notches past the end moved nothing: they ask for nothing more.
        advance(2.0);
        // Two seconds more show that wheel notches past the end start no second load.
        EXPECT_EQ(newsRequests().size(), 2) << "one arrival at the end, one load";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, NewsListEndTest, ::testing::Values(EndBy::Wheel, EndBy::Flick),
                         [](const ::testing::TestParamInfo<EndBy>& info) {
                             return std::string(info.param == EndBy::Wheel ? "Wheel" : "Flick");
                         });

// The video category -1 sits at button position 3 and table index 2.
const QJsonArray kWithVideos = categories({{1, QStringLiteral("新闻")}, {2, QStringLiteral("花絮")}, {-1, QStringLiteral("视频")}});

// With the server away the category's page says so where its news would be and offers to load
// it again: not a blank page that offers to load more, nor, for the videos, a player with nothing
// to play. The same notice and button on every kind of page.
enum class FailingPage { News, Videos };

struct FailedLoadCase {
    const char* name;
    FailingPage page;
};

// Runs the same check for a failing news page and a failing video page.
class AFailedFirstLoad : public NewsListScreenTest, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(AFailedFirstLoad, LeavesANoticeWhoseButtonLoadsTheCategory)
{
    const bool videos = GetParam().page == FailingPage::Videos;
    // The failing category: 2, which the screen asks for first, or -1, which needs a tap.
    const qint64 category = videos ? -1 : 2;
    const int index = videos ? 2 : 1;
    setPage(2, 0, range(1, 10));
    setPage(-1, 0, {41, 43, 42});
    failPage(category, 0);
    // Only the first load is awaited here. For videos that is category 2, which succeeds.
    NewsListViewController* screen = showList(videos ? kWithVideos : kThreeCategories, 1);
    if (videos) {
        // The videos are asked for only when their button is tapped, and that request fails.
        ASSERT_TRUE(driver().tap(screen->buttonWithTag(3)));
        ASSERT_TRUE(waitUntil([&] { return newsRequests().size() == 2; }));
    }
    ASSERT_TRUE(waitUntil([&] { return screen->noticeAt(index) && screen->noticeAt(index)->isVisible(); }));
    EXPECT_EQ(screen->noticeAt(index)->messageLabel()->text(), QStringLiteral("加载失败"));
    if (videos) {
        EXPECT_TRUE(screen->livePlayController()->view()->isHidden()) << "a player with nothing to play stayed";
    } else {
        EXPECT_TRUE(screen->footerAt(index)->isFooterHidden());
        EXPECT_FALSE(driver().findByText(QString::fromUtf8(LoadMoreFooter::kIdleTitle))) << "an empty page offers to load more";
    }
    advance(5.0);
    // The notice outlives the failure message, which is gone after the five seconds.
    EXPECT_TRUE(screen->noticeAt(index)->isVisible()) << "the notice passed with the message";
    corvex::test::grabPng(window(), QStringLiteral("NewsListViewController_FailedNotice%1").arg(videos ? QStringLiteral("_Videos") : QString()));

    recover();
    ASSERT_TRUE(screen->noticeAt(index)->actionButton());
    ASSERT_TRUE(driver().tap(screen->noticeAt(index)->actionButton()));
    if (videos) {
        LivePlayViewController* player = screen->livePlayController();
        // The test expects two live items from the three ids 41, 43, 42, as in
        // TheNewsVideosGetTheirListAndStopOnALoadedCategory.
        ASSERT_TRUE(waitUntil([&] { return player->liveItems().size() == 2; }));
        EXPECT_FALSE(player->view()->isHidden());
    } else {
        ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, index) == 5; }));
        EXPECT_FALSE(screen->footerAt(index)->isFooterHidden());
    }
    EXPECT_FALSE(screen->noticeAt(index)->isVisible());
    // The notice's button asks for the failing category's first page again.
    EXPECT_EQ(newsRequests().last().queryValue(QStringLiteral("sign")), QString::number(category));
    EXPECT_EQ(newsRequests().last().queryValue(QStringLiteral("pn")), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Pages, AFailedFirstLoad,
                         ::testing::Values(FailedLoadCase{"News", FailingPage::News}, FailedLoadCase{"Videos", FailingPage::Videos}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewsListScreenTest, AnEmptyCategoryOffersNoLoadMore)
{
    // A successful answer with no items, not a failure.
    setPage(2, 0, {});
    NewsListViewController* screen = showList(kThreeCategories, 1);
    advance(1.0);
    EXPECT_TRUE(screen->footerAt(1)->isFooterHidden());
    EXPECT_FALSE(driver().findByText(QString::fromUtf8(LoadMoreFooter::kIdleTitle)));
    EXPECT_FALSE(screen->noticeAt(1) && screen->noticeAt(1)->isVisible()) << "an empty category told as a failure";
}

TEST_F(NewsListScreenTest, AFailedRefreshKeepsTheListAndARefreshLaterReplacesIt)
{
    setPage(2, 0, range(1, 10));
    // Refresh asks pn 1, so that page fails first and, after recover, answers 31 to 42.
    failPage(2, 1);
    setPage(2, 1, range(31, 42));
    NewsListViewController* screen = showList(kThreeCategories, 1);
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 1) == 5; }));
    driver().dragPastTop(screen->tableAt(1));
    ASSERT_TRUE(waitUntil([&] { return newsRequests().size() == 2; }));
    EXPECT_TRUE(saysLoadFailed());
    // A failed refresh leaves the header idle, so the next pull can start again.
    EXPECT_FALSE(screen->refreshHeaderAt(1)->isRefreshing());
    EXPECT_EQ(rowsOf(screen, 1), 5) << "the loaded list stays";
    advance(5.0);

    recover();
    driver().dragPastTop(screen->tableAt(1));
    // Twelve items give seven rows and replace the earlier five.
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 1) == 7; }));
    EXPECT_EQ(newsRequests().size(), 3) << "one pull refreshes once";
    EXPECT_EQ(newsRequests().last().queryValue(QStringLiteral("pn")), QStringLiteral("1"));
    EXPECT_FALSE(screen->refreshHeaderAt(1)->isRefreshing());
    EXPECT_NE(screen->footerAt(1)->state(), LoadMoreFooter::State::NoMoreData);
    // The carousel now starts at the refreshed page's first item, so the old list was replaced,
    // not added to.
    EXPECT_EQ(screen->headerAt(1)->titles().first(), QStringLiteral("新闻31"));
}

TEST_F(NewsListScreenTest, ReturningToALoadedCategoryAsksNothing)
{
    setPage(1, 0, range(1, 12));
    setPage(2, 0, range(21, 32));
    NewsListViewController* screen = showList(kThreeCategories, 1);
    EXPECT_TRUE(driver().tap(screen->buttonWithTag(1)));
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 0) == 7; }));
    // Table index 0 lies at content offset 0.
    EXPECT_EQ(screen->mainContentView()->contentOffset().x(), 0);
    EXPECT_TRUE(driver().tap(screen->buttonWithTag(2)));
    advance(1.0);
    // Only the two first loads were made; going back to category 2 asked nothing.
    EXPECT_EQ(newsRequests().size(), 2);
    EXPECT_EQ(rowsOf(screen, 1), 7);
    // Index 1 lies one page width across the content view.
    EXPECT_EQ(screen->mainContentView()->contentOffset().x(), screen->mainContentView()->bounds().width());
}

TEST_F(NewsListScreenTest, OneCategoryWaitsForItsButton)
{
    setPage(4, 0, range(1, 6));
    // With a single category nothing is asked for on show; 0 requests are expected.
    NewsListViewController* screen = showList(categories({{4, QStringLiteral("新闻")}}), 0);
    advance(2.0);
    EXPECT_TRUE(newsRequests().isEmpty());
    Button* only = screen->buttonWithTag(1);
    ASSERT_NE(only, nullptr);
    ASSERT_TRUE(only->isEnabled()) << "the only button must stay tappable";
    EXPECT_TRUE(driver().tap(only));
    // Six items give one row, after those in the carousel.
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 0) == 1; }));
    EXPECT_EQ(newsRequests().first().queryValue(QStringLiteral("pn")), QStringLiteral("0"));
    // Once its category is shown, the button turns disabled like any current one.
    EXPECT_FALSE(only->isEnabled());
}

TEST_F(NewsListScreenTest, TheSixthCategoryShowsBesideTheEditorButtonAndATapSelectsIt)
{
    setPage(2, 0, range(1, 10));
    setPage(6, 0, range(61, 70));
    NewsListViewController* screen = showList(categories({{1, QStringLiteral("要闻")}, {2, QStringLiteral("评论")},
                                                           {3, QStringLiteral("花絮")}, {4, QStringLiteral("专题")},
                                                           {5, QStringLiteral("访谈")}, {6, QStringLiteral("幕后")},
                                                           {7, QStringLiteral("往期")}}),
                                              1);
    Button* sixth = screen->buttonWithTag(6);
    ASSERT_TRUE(sixth);
    // Both frames are mapped to window coordinates so the overlap test compares like with like.
    const QRect title(sixth->mapTo(window(), QPoint(0, 0)), sixth->size());
    const QRect editor(screen->cateConfigButton()->mapTo(window(), QPoint(0, 0)), screen->cateConfigButton()->size());
    EXPECT_FALSE(title.intersects(editor)) << "the editor button lies over the sixth title";
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 1) == 5; }));
    ASSERT_TRUE(driver().tap(sixth));
    advance(1.0);
    // A tap on the title must select the category, not open the order editor.
    EXPECT_FALSE(screen->orderViewController()) << "the tap opened the editor";
    EXPECT_EQ(screen->currentCategory(), 6);
    EXPECT_FALSE(sixth->isEnabled());
}

// The programme detail of the stand-in's channel with news, opened as the guide opens it: the
// news list is its "资讯" tab, inside the detail's drawer.
class NewsInDetailTest : public NewsListScreenTest {
protected:
    // Installs the guide and news, puts a navigation root in the window and opens the detail for
    // programme 101 through the adapter. It waits for the detail's tool view and for touches, taps
    // the "资讯" tab, and waits for five rows. On any failure it returns nullptr, so callers ASSERT
    // on the result. m_root is set only on success.
    NewsListViewController* openTheDetailsNewsTab()
    {
        installGuide();
        installNews();
        setPage(2, 0, range(1, 10));
        auto* root = new ViewController;
        navigation = new NavigationController(root);
        window()->setRootViewController(navigation);
        advance(0.5);
        ChannelModel channel; // the stand-in's record 101 has news
        channel.cid = 1;
        channel.pid = 101;
        channel.controlId = 1;
        channel.name = QStringLiteral("CCTV-1 综合");
        DetailControllerAdapter adapter;
        // The third argument is passed as false.
        SideDrawerController* drawer = adapter.pushDetailViewController(root, channel, false);
        EXPECT_TRUE(drawer);
        if (!drawer)
            return nullptr;
        // The detail's tab bar is the drawer's center controller; its selected page after the tap
        // is the news list.
        auto* detail = qobject_cast<DetailTabBarViewController*>(drawer->centerViewController());
        EXPECT_TRUE(waitUntil([detail] { return detail->buttomToolView() != nullptr; }));
        advance(1.0);
        // The information page's own request holds the screen under its loading overlay until it
        // is answered.
        EXPECT_TRUE(waitForTouches());
        EXPECT_TRUE(driver().tapText(QStringLiteral("资讯")));
        auto* list = qobject_cast<NewsListViewController*>(detail->selectedViewController());
        EXPECT_TRUE(list);
        if (!list)
            return nullptr;
        EXPECT_TRUE(waitUntil([list] { return list->tableAt(1) && list->tableAt(1)->numberOfRows(0) == 5; }));
        advance(1.0);
        // Kept so the back test can check the stack returns to this controller.
        m_root = root;
        return list;
    }
    [[nodiscard]] ViewController* opener() const { return m_root; }

    corvex::Scoped<CorvexSDKRegistry> sdk;
    corvex::Scoped<NibRegistry> nibs;
    corvex::Scoped<SceneRegistry> scenes;
    corvex::Scoped<DetailPageRegistry> detailPages;

private:
    ViewController* m_root = nullptr;
};

TEST_F(NewsInDetailTest, TheDetailsNewsTabLiesBelowTheStatusBarAndLeadsBack)
{
    NewsListViewController* list = openTheDetailsNewsTab();
    ASSERT_TRUE(list);
    const qreal statusBar = Application::shared().statusBarHeight();
    // The first category button and the editor button both sit in the top bar, so both must start
    // at or below the status bar.
    for (View* top : {static_cast<View*>(list->buttonWithTag(1)), static_cast<View*>(list->cateConfigButton())}) {
        ASSERT_TRUE(top);
        EXPECT_GE(top->mapTo(window(), QPoint(0, 0)).y(), statusBar) << top->name().toStdString() << " lies under the status bar";
    }
    ASSERT_TRUE(list->baseTitleLabel());
    EXPECT_EQ(list->baseTitleLabel()->text(), QStringLiteral("新闻联播"));
    corvex::test::grabPng(window(), QStringLiteral("NewsListViewController_inDetail"));
    ASSERT_TRUE(list->baseBackButton()) << "the page has no way back";
    ASSERT_TRUE(driver().tap(list->baseBackButton()));
    advance(1.0);
    // Back leaves the detail and its drawer, returning to the root that opened it.
    EXPECT_EQ(navigation->topViewController(), opener());
}

// The category editor over the detail's news tab: its cells follow the finger, within their
// section and into the other one, though the detail's drawer pans with any drag on the page.
TEST_F(NewsInDetailTest, TheCategoryEditorsCellsDragWithinAndBetweenTheSections)
{
    NewsListViewController* list = openTheDetailsNewsTab();
    ASSERT_TRUE(list);
    ASSERT_TRUE(driver().tap(list->cateConfigButton()));
    // Waits past the editor's slide-in before reading its cells.
    advance(NewsListViewController::kEditorSlideDuration + 0.1);
    OrderViewController* editor = list->orderViewController();
    ASSERT_TRUE(editor);
    const QList<TouchView*> subscribed = editor->subscribedCells();
    ASSERT_FALSE(subscribed.isEmpty());
    // The last subscribed cell is dragged, and it must not be a fixed one.
    TouchView* cell = subscribed.last();
    ASSERT_FALSE(cell->isFixed()) << "the stand-in's programme has no category to move";
    const QString name = cell->touchViewModel().cname;
    corvex::test::grabPng(window(), QStringLiteral("OrderViewController_inDetail"));
    const auto middleOf = [this](QWidget* view) { return QPointF(view->mapTo(window(), QPoint(view->width() / 2, view->height() / 2))); };

    // Down into the more section, below its title.
    const QPointF belowTitle = middleOf(editor->titleLabel2()) + QPointF(0, OrderGrid::kCellHeight);
    driver().drag(middleOf(cell), belowTitle, 12);
    advance(OrderCells::kLayoutDuration + 0.1);
    ASSERT_EQ(editor->moreCells(), QList<TouchView*>{cell}) << name.toStdString() << " stayed where it was";
    // The other subscribed cells keep their order without the moved one.
    EXPECT_EQ(editor->subscribedCells(), subscribed.mid(0, subscribed.size() - 1));

    // Back up, to the right of the last subscribed cell, and along that row onto the first free
    // slot: it is the last subscribed one again.
    const QPointF right = middleOf(editor->subscribedCells().last()) + QPointF(2 * OrderGrid::kCellWidth, 0);
    driver().drag(middleOf(cell), right, 12);
    advance(OrderCells::kLayoutDuration + 0.1);
    EXPECT_EQ(editor->subscribedCells(), subscribed);
    EXPECT_TRUE(editor->moreCells().isEmpty());
    auto* drawer = qobject_cast<SideDrawerController*>(navigation->topViewController());
    ASSERT_TRUE(drawer);
    // The drags must stay with the cells and not pan the detail's drawer open on the right.
    EXPECT_FALSE(drawer->isRightOpen()) << "the drags opened the remote panel";
}

TEST_F(NewsListScreenTest, ARowOpensItsArticleOrGallery)
{
    setPage(2, 0, range(1, 10)); // 7 is a picture group, shown as the second row
    NewsListViewController* screen = showList(kThreeCategories, 1);
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 1) == 5; }));
    TableView* table = screen->tableAt(1);
    // Row 1 holds item 7. Items 1 to 5 went to the carousel and rows start at 6.
    ASSERT_TRUE(driver().tapRow(table, IndexPath{0, 1}));
    advance(1.0);
    auto* gallery = qobject_cast<LumoPhotoScrollViewController*>(navigation->topViewController());
    ASSERT_NE(gallery, nullptr);
    // Popped without animation so the list is on top again for the next tap.
    navigation->popViewController(false);
    advance(1.0);
    ASSERT_TRUE(driver().tapRow(table, IndexPath{0, 0}));
    advance(1.0);
    EXPECT_NE(qobject_cast<GZNewsDetailViewController*>(navigation->topViewController()), nullptr);
}

// Escape pressed while the page of a tapped row still slides in is not lost: the page goes once
// it is in (and the pictures of a picture group, asked for under a loading overlay, came).
TEST_F(NewsListScreenTest, EscapeWhileARowsPageSlidesInGoesBackOnceItIsIn)
{
    setPage(2, 0, range(1, 10)); // 7 is a picture group, shown as the second row
    NewsListViewController* screen = showList(kThreeCategories, 1);
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 1) == 5; }));
    ViewController* list = navigation->topViewController();
    for (const int row : {0, 1}) {
        ASSERT_TRUE(driver().tapRow(screen->tableAt(1), IndexPath{0, row}));
        ASSERT_NE(navigation->topViewController(), list) << "row " << row << " opened nothing";
        // Escape comes 0.15 s into the push, while the page still slides in.
        advance(0.15);
        driver().pressKey(Qt::Key_Escape);
        // The slide takes a bounded while on the clock; what the page asks for under its loading
        // overlay comes over HTTP and is awaited with the clock still, short of the requests' time
        // limit. Then the clock lets the page go.
        for (int frame = 0; frame < 50; ++frame)
            advance(0.02);
        EXPECT_TRUE(waitForTouches()) << "the page of row " << row << " kept its overlay";
        advance(1.0);
        EXPECT_EQ(navigation->topViewController(), list) << "the page of row " << row << " stayed";
    }
}

// By the keyboard: Space on a row opens its article, and Escape from the article gives the focus
// back to that row, drawn, so Tab goes on from it.
TEST_F(NewsListScreenTest, EscapeFromAnArticleGivesTheFocusBackToItsRow)
{
    setPage(2, 0, range(1, 10));
    NewsListViewController* screen = showList(kThreeCategories, 1);
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen, 1) == 5; }));
    ViewController* list = navigation->topViewController();
    TableView* table = screen->tableAt(1);
    View* row = table->cellForRow(IndexPath{0, 2});
    ASSERT_NE(row, nullptr);
    // Tab is pressed at most one time more than the focus order's length, so a row that never gets
    // focus ends the loop.
    for (qsizetype i = 0, n = KeyboardFocus::order(window()).size(); i <= n && KeyboardFocus::focusedView() != row; ++i)
        driver().pressKey(Qt::Key_Tab);
    ASSERT_EQ(KeyboardFocus::focusedView(), row);
    driver().pressKey(Qt::Key_Space);
    advance(1.0);
    ASSERT_TRUE(waitForTouches());
    ASSERT_NE(navigation->topViewController(), list) << "Space opened no article";
    // Round the article's own controls.
    driver().pressKey(Qt::Key_Tab);
    driver().pressKey(Qt::Key_Tab);
    ASSERT_NE(KeyboardFocus::focusedView(), row);
    driver().pressKey(Qt::Key_Escape);
    for (int frame = 0; frame < 50; ++frame)
        advance(0.02);
    ASSERT_EQ(navigation->topViewController(), list);
    // The row is looked up again, since the table may have given back another cell for the same
    // row.
    EXPECT_EQ(KeyboardFocus::focusedView(), table->cellForRow(IndexPath{0, 2}));
    const QWidget* ring = window()->findChild<QWidget*>(QStringLiteral("focusRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    driver().pressKey(Qt::Key_Tab);
    // The next press reaches row 3, so the focus order resumes from the returned row.
    EXPECT_EQ(KeyboardFocus::focusedView(), table->cellForRow(IndexPath{0, 3})) << "Tab goes on from the row";
}

TEST_F(NewsListScreenTest, TheDetailsNewsPageIsTheNewsList)
{
    corvex::Scoped<DetailPageRegistry> factories;
    installNews();
    // The registry builds the news page from the categories, programme and title installNews
    // registered.
    std::unique_ptr<ViewController> page(
        DetailPageRegistry::instance().makeNewsPage(kThreeCategories, qint64(kProgramme), QStringLiteral("新闻联播")));
    auto* list = qobject_cast<NewsListViewController*>(page.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->categories().size(), 3);
    EXPECT_EQ(list->pid(), kProgramme);
    EXPECT_EQ(list->title(), QStringLiteral("新闻联播"));
    // The page carries the registry's news key as its "key" property.
    EXPECT_EQ(list->property("key").toString(), QString::fromUtf8(DetailPageRegistry::kNewsKey));
}


TEST_F(NewsListScreenTest, TheNewsVideosGetTheirListAndStopOnALoadedCategory)
{
    setPage(2, 0, range(1, 10));
    setPage(-1, 0, {41, 43, 42});
    NewsListViewController* screen = showList(kWithVideos, 1);
    LivePlayViewController* page = screen->livePlayController();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->categoryId(), -1);
    EXPECT_EQ(page->sectionId(), qint64(kProgramme));
    EXPECT_EQ(page->parentViewController(), screen);
    // The one video page lies at index 2, two page widths across.
    EXPECT_EQ(page->view()->frame().x(), 2 * screen->mainContentView()->bounds().width());
    // The video category is not asked for until its button is tapped.
    EXPECT_TRUE(page->liveItems().isEmpty()) << "nothing is handed over before the category loads";
    auto* player = qobject_cast<corvex::test::ScriptedMoviePlayer*>(page->player());
    ASSERT_NE(player, nullptr);

    EXPECT_TRUE(driver().tap(screen->buttonWithTag(3)));
    ASSERT_TRUE(waitUntil([&] { return page->liveItems().size() == 2; }));
    // With ids 41, 43, 42 the test expects two items, the first 42. That fits the largest id being
    // held out and the rest listed from the largest down.
    EXPECT_EQ(page->liveItems().first().newsId, 42u);
    EXPECT_TRUE(player->playing);

    // A category not loaded yet is asked for; the video plays on meanwhile.
    EXPECT_TRUE(driver().tap(screen->buttonWithTag(1)));
    ASSERT_TRUE(waitUntil([&] { return newsRequests().size() == 3; }));
    ASSERT_TRUE(answerShown());
    advance(1.0);
    EXPECT_TRUE(player->playing);

    // A loaded category stops it.
    EXPECT_TRUE(driver().tap(screen->buttonWithTag(2)));
    advance(1.0);
    EXPECT_FALSE(player->playing);
    EXPECT_FALSE(page->playButton()->isHidden());
    EXPECT_EQ(newsRequests().size(), 3);

    // Back on the videos: they are fetched anew.
    setPage(-1, 1, {44, 41, 43, 42});
    EXPECT_TRUE(driver().tap(screen->buttonWithTag(3)));
    ASSERT_TRUE(waitUntil([&] { return newsRequests().size() == 4; }));
    EXPECT_EQ(newsRequests().last().queryValue(QStringLiteral("sign")), QStringLiteral("-1"));
    EXPECT_EQ(newsRequests().last().queryValue(QStringLiteral("pn")), QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([&] { return page->liveItems().size() == 3; }));
    EXPECT_EQ(page->liveItems().first().newsId, 43u);
}

TEST_F(NewsListScreenTest, PullingTheVideosDownFetchesThemAnew)
{
    setPage(2, 0, range(1, 10));
    setPage(-1, 0, {41, 43, 42});
    NewsListViewController* screen = showList(kWithVideos, 1);
    EXPECT_TRUE(driver().tap(screen->buttonWithTag(3)));
    LivePlayViewController* page = screen->livePlayController();
    ASSERT_TRUE(waitUntil([&] { return page && page->liveItems().size() == 2; }));
    ASSERT_TRUE(answerShown());
    advance(1.0);

    setPage(-1, 1, {44, 41, 43, 42});
    // A pull down on the video table refreshes the videos as the return to them does, with pn 1.
    driver().dragPastTop(page->tableView());
    ASSERT_TRUE(waitUntil([&] { return newsRequests().size() == 3; }));
    EXPECT_EQ(newsRequests().last().queryValue(QStringLiteral("sign")), QStringLiteral("-1"));
    EXPECT_EQ(newsRequests().last().queryValue(QStringLiteral("pn")), QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([&] { return page->liveItems().size() == 3; }));
    EXPECT_EQ(page->liveItems().first().newsId, 43u);
    ASSERT_TRUE(screen->refreshHeaderAt(2));
    // The refresh header of table index 2 ends its refresh once the answer is in.
    EXPECT_TRUE(waitUntil([&] { return !screen->refreshHeaderAt(2)->isRefreshing(); }));
}

TEST_F(NewsListScreenTest, VideoCategoriesShareOnePageThatMovesToTheShownOne)
{
    setPage(2, 0, range(1, 10));
    setPage(-1, 0, {41, 43});
    setPage(-2, 0, {51, 52, 53});
    NewsListViewController* screen = showList(
        categories({{1, QStringLiteral("新闻")}, {2, QStringLiteral("花絮")}, {-1, QStringLiteral("视频")}, {-2, QStringLiteral("短片")}}), 1);
    LivePlayViewController* page = screen->livePlayController();
    ASSERT_NE(page, nullptr);
    // Two video categories still create one LivePlayViewController.
    EXPECT_EQ(screen->findChildren<LivePlayViewController*>().size(), 1);
    const qreal width = screen->mainContentView()->bounds().width();

    EXPECT_TRUE(driver().tap(screen->buttonWithTag(4)));
    ASSERT_TRUE(waitUntil([&] { return page->liveItems().size() == 2; }));
    // Position 4 is index 3, so the shared page moves to three widths across and shows the -2
    // list: 51, 52, 53 give two items starting with 52.
    EXPECT_EQ(page->view()->frame().x(), 3 * width);
    EXPECT_EQ(page->liveItems().first().newsId, 52u);

    EXPECT_TRUE(driver().tap(screen->buttonWithTag(3)));
    ASSERT_TRUE(waitUntil([&] { return page->liveItems().size() == 1; }));
    // Back on -1 it moves to two widths, and 41, 43 give the single item 41.
    EXPECT_EQ(page->view()->frame().x(), 2 * width);
    EXPECT_EQ(page->liveItems().first().newsId, 41u);
}

TEST_F(NewsListScreenTest, LeavingTheScreenStopsTheVideos)
{
    setPage(2, 0, range(1, 10));
    setPage(-1, 0, {41, 43});
    NewsListViewController* screen = showList(kWithVideos, 1);
    EXPECT_TRUE(driver().tap(screen->buttonWithTag(3)));
    LivePlayViewController* page = screen->livePlayController();
    ASSERT_TRUE(waitUntil([&] { return page && page->liveItems().size() == 1; }));
    auto* player = qobject_cast<corvex::test::ScriptedMoviePlayer*>(page->player());
    ASSERT_TRUE(player && player->playing);
    // Covering the list with another pushed controller stops playback.
    navigation->pushViewController(new ViewController, false);
    advance(1.0);
    EXPECT_FALSE(player->playing);
}

// The stand-in's own news: its second category pages through 23 items.
class NewsListStandInTest : public corvex::test::NewsScreenFixture {};

// Runs on the server's own news data with no scripted pages.
TEST_F(NewsListStandInTest, PagesThroughTheStandInsLongCategoryAndDrawsIt)
{
    auto* screen = new NewsListViewController(kThreeCategories, kProgramme);
    show(screen, [&] { return screen->tableAt(1) && screen->tableAt(1)->numberOfRows(0) == 5; });
    const QString path = corvex::test::grabPng(window(), QStringLiteral("NewsListViewController"));
    EXPECT_FALSE(QImage(path).isNull());
    // Each drag past the end loads a page. Rows go from 5 to 15 to 18, the 23 items less the 5 in
    // the carousel.
    for (const int rows : {15, 18}) {
        driver().dragPastEnd(screen->tableAt(1));
        ASSERT_TRUE(waitUntil([&] { return screen->tableAt(1)->numberOfRows(0) == rows; }));
    }
    EXPECT_EQ(screen->footerAt(1)->state(), LoadMoreFooter::State::Idle) << "23 items are more than 9";
    driver().dragPastEnd(screen->tableAt(1));
    // The unfiltered request list is used here; only the last pn matters, and it must be 4.
    ASSERT_TRUE(waitUntil([&] { return server.requestsFor(QStringLiteral("news_list")).last().queryValue(QStringLiteral("pn")) == QStringLiteral("4"); }));
    advance(1.0);
    EXPECT_EQ(screen->tableAt(1)->numberOfRows(0), 18) << "an empty page 4 adds nothing";
}

// A drag up or a swipe that starts on a news row (or on the carousel over the rows) scrolls the
// list or turns to the next category (the carousel turns its own pictures) and opens nothing; a
// tap on a row opens its news.
struct NewsDragRow {
    const char* name;
    bool onCarousel;
    corvex::test::ButtonGesture gesture;
};

class NewsListDragFromRows : public NewsListStandInTest, public ::testing::WithParamInterface<NewsDragRow> {};

TEST_P(NewsListDragFromRows, ScrollsOrPagesAndOnlyATapOpens)
{
    using corvex::test::ButtonGesture;
    // Each row's gesture is made on a news row or on the carousel.
    const NewsDragRow& c = GetParam();
    auto* screen = new NewsListViewController(kThreeCategories, kProgramme);
    show(screen, [&] { return screen->tableAt(1) && screen->tableAt(1)->numberOfRows(0) == 5; });
    TableView* table = screen->tableAt(1);
    // The scroll list and the content view are what the gesture may move. The button is filled in
    // below.
    corvex::test::ButtonInView target{nullptr, corvex::test::listToScroll(table), screen->mainContentView()};
    if (c.onCarousel) {
        HotsHeaderView* carousel = screen->headerAt(1);
        ASSERT_TRUE(carousel && carousel->isVisibleTo(window()));
        target.button = carousel;
        // Its pictures turn under a swipe when it has more than one (and by themselves in
        // time, so only a swipe is checked against them).
        if (carousel->titles().size() > 1)
            target.pager = c.gesture == corvex::test::ButtonGesture::SwipeLeft ? carousel->findChild<ScrollView*>() : nullptr;
    } else {
        // Row 1 of section 0, the second news row.
        target.button = table->cellForRow(IndexPath::forRow(1, 0));
    }
    ASSERT_TRUE(target.button);
    const qsizetype depth = navigation->viewControllers().size();
    const auto outcome = corvex::test::makeGestureOnButton(driver(), window(), target, c.gesture);
    corvex::test::expectOnlyATapFires(target, c.gesture, outcome);
    // Only a tap on a row is checked to push a screen; a tap on the carousel is not.
    if (c.gesture == ButtonGesture::Tap && !c.onCarousel)
        EXPECT_EQ(navigation->viewControllers().size(), depth + 1) << "a tap opens the news";
    else if (c.gesture != ButtonGesture::Tap)
        EXPECT_EQ(navigation->viewControllers().size(), depth) << "a drag opened a screen";
}

INSTANTIATE_TEST_SUITE_P(Rows, NewsListDragFromRows,
                         ::testing::Values(NewsDragRow{"RowDragUp", false, corvex::test::ButtonGesture::DragUp},
                                           NewsDragRow{"RowSwipeLeft", false, corvex::test::ButtonGesture::SwipeLeft},
                                           NewsDragRow{"RowTap", false, corvex::test::ButtonGesture::Tap},
                                           NewsDragRow{"CarouselDragUp", true, corvex::test::ButtonGesture::DragUp},
                                           NewsDragRow{"CarouselSwipeLeft", true, corvex::test::ButtonGesture::SwipeLeft}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stand-in's videos as the app gets them: the cards under the newest video show each item's
// own picture, fetched over HTTP, where the placeholder stood while it came.
TEST_F(NewsListStandInTest, TheVideoCardsShowTheirPictures)
{
    useTheAppsPictureLoading();
    // The cache and a loader that counts requests are held for this test only.
    corvex::Scoped<ImageCache> cache;
    corvex::Scoped<corvex::test::PendingImageLoader> arriving;
    auto* screen = new NewsListViewController(kWithVideos, kProgramme);
    show(screen, [&] { return screen->tableAt(1) && screen->tableAt(1)->numberOfRows(0) > 0; });
    // Pictures already asked for by the first category are left out of the count below.
    const int askedBefore = arriving->asked();
    ASSERT_TRUE(driver().tap(screen->buttonWithTag(3)));
    LivePlayViewController* page = screen->livePlayController();
    // The test expects four cards from the server's five videos.
    ASSERT_TRUE(waitUntil([&] { return page && page->liveItems().size() == 4; })) << "the stand-in has five videos";
    advance(1.0);
    // Every card asked for its picture, and every answer is in.
    ASSERT_TRUE(waitUntil([&] { return arriving->asked() >= askedBefore + 4 && arriving->pending() == 0; }));
    advance(1.0);

    const QImage placeholder = ImageView::imageNamed(QString::fromLatin1(LivePlayItemView::kPlaceholder)).toImage();
    int cards = 0;
    for (LivePlayItemView* card : page->view()->findChildren<LivePlayItemView*>()) {
        // Cards that are hidden or carry no tag are skipped. A tag is the item's id and names its
        // picture file.
        if (!card->isVisibleTo(window()) || card->tag() == 0)
            continue;
        ++cards;
        const QImage shown = card->imageView()->image().toImage();
        const QString file = server.dataDir() + QStringLiteral("/static/news/%1.png").arg(card->tag());
        ASSERT_TRUE(QFileInfo::exists(file)) << card->tag();
        EXPECT_FALSE(shown.isNull()) << card->tag();
        EXPECT_TRUE(shown != placeholder) << card->tag() << " shows the placeholder";
        // Both images are converted to RGB32 so that only their pixels are compared.
        EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) == QImage(file).convertToFormat(QImage::Format_RGB32))
            << card->tag() << " shows another picture than its own";
    }
    EXPECT_EQ(cards, 4);
    corvex::test::grabPng(window(), QStringLiteral("LivePlayViewController_StandIn"));
}

} // namespace
