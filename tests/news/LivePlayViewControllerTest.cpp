/*
 * Tests the live-play page, which plays the newest of a list of video items at the top and shows
 * the other items below it in a two-column grid. The LivePlayPageTest fixture builds a host
 * screen, puts the page's view inside it, and lets the clock run. Each test then feeds items
 * through setupLiveItems and advances time. It then checks the scripted player, the play button
 * and the grid rows read back through gridRows. The cases cover the cell geometry, how a new list
 * replaces the old one, stopping in and out of full screen, how a thumb address is escaped or
 * refused, taps on grid halves, and one run through the news list against the fixture's server.
 */
#include "news/article/GZNewsDetailViewController.h"
#include "news/list/LivePlayCell.h"
#include "news/list/LivePlayItemView.h"
#include "news/list/LivePlayViewController.h"
#include "news/list/NewsListViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/news/NewsScreenFixture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using corvex::test::advance;
using corvex::test::waitUntil;

// Both values go to the page's constructor. The last test also uses kVideoCategory as the id of
// the news list's video category, so the two tests select the same category.
constexpr qint64 kProgramme = 5001;
constexpr qint64 kVideoCategory = -1;

// Each test item's thumb is built here, and the expected player address is built the same way, so
// one helper gives both input and answer. For example, 40 gives ".../news/40.mp4".
QString thumbOf(quint64 id)
{
    return QStringLiteral("http://video.example/news/%1.mp4").arg(id);
}

// Builds one NewsModel per id, in the order given. The minute of createDate is id % 60, padded to
// two digits: 7 gives "08:07" and 40 gives "08:40". For ids below 60 the newest item is therefore
// the one with the highest id, which the expected results below rely on.
QList<NewsModel> videos(const std::vector<quint64>& ids)
{
    QList<NewsModel> list;
    for (const quint64 id : ids) {
        NewsModel news;
        news.newsId = id;
        news.title = QStringLiteral("视频新闻%1").arg(id);
        news.createDate = QStringLiteral("2026-12-13 08:%1:00").arg(id % 60, 2, 10, QLatin1Char('0'));
        news.thumb = thumbOf(id);
        list.append(news);
    }
    return list;
}

// The geometry follows from three 8-pt gaps (left edge, middle and right edge). For w = 375: half
// = (375 − 24) / 2 = 175.5 and rightX = 191.5. The right half then ends at 367, which leaves 8.
TEST(LivePlayCellGeometry, HalvesShareTheWidthBetweenTheMargins)
{
    for (const qreal w : {320.0, 375.0, 414.0}) {
        const qreal half = (w - 24) / 2;
        EXPECT_DOUBLE_EQ(LivePlayCell::halfWidth(w), half) << w;
        EXPECT_DOUBLE_EQ(LivePlayCell::rightX(w), half + 16) << w;
        // 8 pt outside each half, 8 pt between them.
        EXPECT_DOUBLE_EQ(w - (LivePlayCell::rightX(w) + half), 8.0) << w;
    }
}

// The page hosted by a plain screen on a navigation stack, as the news list hosts it.
class LivePlayPageTest : public corvex::test::NewsScreenFixture {
protected:
    // The host is shown before the page is attached. The page gets the host as its parent, joins
    // it as a child, and has its view sized to the host's bounds. The final advance lets that
    // layout settle before any test feeds items.
    void SetUp() override
    {
        NewsScreenFixture::SetUp();
        host = new ViewController;
        show(host);
        page = new LivePlayViewController(kProgramme, kVideoCategory);
        page->setParentVC(host);
        host->addChildViewController(page);
        page->view()->setFrame(host->view()->bounds());
        host->view()->addSubview(page->view());
        advance(0.5);
    }

    // Returns nullptr when the page's player is not the scripted kind. The list test asserts on
    // this before reading it.
    [[nodiscard]] corvex::test::ScriptedMoviePlayer* player() const { return qobject_cast<corvex::test::ScriptedMoviePlayer*>(page->player()); }

    // The halves of each row as (left id, right id or nothing when hidden).
    [[nodiscard]] std::vector<std::pair<int, std::optional<int>>> gridRows() const
    {
        std::vector<std::pair<int, std::optional<int>>> rows;
        TableView* table = page->tableView();
        for (int row = 0; row < table->numberOfRows(0); ++row) {
            auto* cell = qobject_cast<LivePlayCell*>(table->cellForRow(IndexPath{0, row}));
            if (!cell) {
                ADD_FAILURE() << "row " << row << " is not shown";
                continue;
            }
            const LivePlayItemView* right = cell->rightView();
            rows.emplace_back(cell->leftView()->tag(), right->isHidden() ? std::nullopt : std::optional<int>(right->tag()));
        }
        return rows;
    }

    ViewController* host = nullptr;
    LivePlayViewController* page = nullptr;
};

// One list case: the ids fed in, the id whose address should be played, and the grid expected from
// gridRows.
struct ListCase {
    const char* name;
    std::vector<quint64> ids;
    quint64 played;
    std::vector<std::pair<int, std::optional<int>>> rows;
};

class LivePlayListTest : public LivePlayPageTest, public ::testing::WithParamInterface<ListCase> {};

// After one list, the player must be playing the expected item's address with the play button
// hidden, and the grid must match row for row.
TEST_P(LivePlayListTest, PlaysTheNewestAndShowsTheOthersHighestFirst)
{
    const ListCase& c = GetParam();
    page->setupLiveItems(videos(c.ids));
    advance(0.5);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->contentUrl(), QUrl(thumbOf(c.played)));
    EXPECT_TRUE(player()->playing);
    EXPECT_TRUE(page->playButton()->isHidden());
    EXPECT_EQ(gridRows(), c.rows);
}

// Traced: {7} plays 7 and still shows 7 alone. {3, 9} plays 9 and shows only 3. {12, 40, 7, 33,
// 21} plays 40 and lays the other four out highest first, two per row: {33, 21} then {12, 7}.
INSTANTIATE_TEST_SUITE_P(
    Lists, LivePlayListTest,
    ::testing::Values(
        ListCase{"OneItemIsPlayedAndShown", {7}, 7, {{7, std::nullopt}}},
        ListCase{"TwoItemsShowTheOlderAlone", {3, 9}, 9, {{3, std::nullopt}}},
        ListCase{"FiveItemsFillTwoRows", {12, 40, 7, 33, 21}, 40, {{33, 21}, {12, 7}}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// The second list wins. Item 6 plays, item 5 is the only grid entry, and liveItems holds just that
// one entry, so nothing is left over from the five-item list.
TEST_F(LivePlayPageTest, ANewListReplacesTheGridAndThePlayedVideo)
{
    page->setupLiveItems(videos({12, 40, 7, 33, 21}));
    page->setupLiveItems(videos({5, 6}));
    advance(0.5);
    EXPECT_EQ(player()->contentUrl(), QUrl(thumbOf(6)));
    EXPECT_EQ(gridRows(), (std::vector<std::pair<int, std::optional<int>>>{{5, std::nullopt}}));
    EXPECT_EQ(page->liveItems().size(), 1);
}

// An item whose picture is a picture plays its video, not its picture; one that names only a
// video as its picture still plays that.
TEST_F(LivePlayPageTest, TheNewestItemsVideoIsPlayedNotItsPicture)
{
    // Item 6 is the newest. Its thumb is set to a picture and its mediaPath to the video, so the
    // player must take the mediaPath.
    QList<NewsModel> list = videos({5, 6});
    list[1].thumb = QStringLiteral("http://video.example/news/6.png");
    list[1].mediaPath = QStringLiteral("http://video.example/news/6.mp4");
    page->setupLiveItems(list);
    advance(0.5);
    EXPECT_EQ(player()->contentUrl(), QUrl(QStringLiteral("http://video.example/news/6.mp4")));
    // The next list has only video thumbs. Its newest thumb is played, so the choice is made again
    // for each list.
    page->setupLiveItems(videos({7, 8}));
    advance(0.5);
    EXPECT_EQ(player()->contentUrl(), QUrl(thumbOf(8)));
}

// While the player is full screen, stop leaves it playing, calls no stop on it and keeps the
// button hidden. Once out of full screen, the same call stops it and shows the button.
TEST_F(LivePlayPageTest, StopInFullScreenKeepsPlaying)
{
    page->setupLiveItems(videos({1, 2}));
    player()->setFullscreen(true, false);
    page->stop();
    EXPECT_TRUE(player()->playing);
    EXPECT_EQ(player()->stops, 0);
    EXPECT_TRUE(page->playButton()->isHidden());

    player()->setFullscreen(false, false);
    page->stop();
    EXPECT_FALSE(player()->playing);
    EXPECT_FALSE(page->playButton()->isHidden());

    // The play button starts the same video again.
    ASSERT_TRUE(driver().tap(page->playButton()));
    EXPECT_TRUE(player()->playing);
    // The button restarts the newest item (2) of the current list, not some other address.
    EXPECT_EQ(player()->contentUrl(), QUrl(thumbOf(2)));
    EXPECT_TRUE(page->playButton()->isHidden());
}

// The player spans the page's full width at kPlayerHeight from the top. The 50×50 play button sits
// on the player's centre, and the table starts no higher than the player's bottom edge.
TEST_F(LivePlayPageTest, PlayerOnTopAndButtonCentredOnIt)
{
    page->setupLiveItems(videos({1}));
    const QRectF playerFrame = page->player()->view()->frame();
    EXPECT_EQ(playerFrame, QRectF(0, 0, page->view()->bounds().width(), LivePlayViewController::kPlayerHeight));
    EXPECT_EQ(page->player()->controlStyle(), MoviePlayer::ControlStyle::Embedded);
    EXPECT_EQ(page->player()->scalingMode(), MoviePlayer::ScalingMode::AspectFill);
    page->stop();
    const QRectF button = page->playButton()->frame();
    EXPECT_EQ(button.size(), QSizeF(50, 50));
    EXPECT_EQ(button.center(), playerFrame.center());
    EXPECT_FALSE(page->playButton()->currentImage().isNull()) << "btnPlay is drawn";
    EXPECT_GE(page->tableView()->frame().top(), playerFrame.bottom());
}

// What a `thumb` is played as: present escapes are kept, the rest is escaped as UTF-8, and an
// address that is not on the web is not played.
struct ThumbCase {
    const char* name;
    const char* thumb;
    const char* played; // empty: nothing is played
};

class LivePlayThumbTest : public LivePlayPageTest, public ::testing::WithParamInterface<ThumbCase> {};

// An empty played string means the player's fully encoded address is empty, the player is not
// playing and the play button shows. In every case the single item still fills one grid row.
TEST_P(LivePlayThumbTest, PlaysTheEscapedAddress)
{
    const ThumbCase& c = GetParam();
    QList<NewsModel> list = videos({4});
    list[0].thumb = QString::fromUtf8(c.thumb);
    page->setupLiveItems(list);
    advance(0.5);
    const QString played = QString::fromUtf8(c.played);
    EXPECT_EQ(player()->contentUrl().toString(QUrl::FullyEncoded), played);
    EXPECT_EQ(player()->playing, !played.isEmpty());
    EXPECT_EQ(page->playButton()->isHidden(), !played.isEmpty());
    EXPECT_EQ(gridRows().size(), 1u) << "the item is listed either way";
}

// Traced: an existing %20 is kept, and a space becomes %20. Each Chinese character becomes its
// three UTF-8 bytes in %XX form. A lone % becomes %25. A file address and an empty thumb are both
// refused.
INSTANTIATE_TEST_SUITE_P(
    Thumbs, LivePlayThumbTest,
    ::testing::Values(
        ThumbCase{"EscapedIsPlayedAsGiven", "http://h/a%20b.mp4", "http://h/a%20b.mp4"},
        ThumbCase{"SpaceIsEscaped", "http://h/a b.mp4", "http://h/a%20b.mp4"},
        ThumbCase{"ChineseIsEscapedAsUtf8", "http://h/视频.mp4", "http://h/%E8%A7%86%E9%A2%91.mp4"},
        ThumbCase{"LonePercentIsEscaped", "http://h/50%.mp4", "http://h/50%25.mp4"},
        ThumbCase{"LocalFileIsNotPlayed", "file:///etc/passwd", ""},
        ThumbCase{"EmptyIsNotPlayed", "", ""}),
    [](const ::testing::TestParamInfo<ThumbCase>& info) { return std::string(info.param.name); });

// Row 1 of the five-item grid is {12, 7}, so its right half is item 7. Feeding the same list twice
// re-fills the rows, and one tap must still push exactly one article.
TEST_F(LivePlayPageTest, ATapOnAHalfPushesItsArticle)
{
    // Shown twice, so the rows are filled again: a tap must still open one article.
    page->setupLiveItems(videos({12, 40, 7, 33, 21}));
    advance(0.5);
    page->setupLiveItems(videos({12, 40, 7, 33, 21}));
    advance(0.5);
    auto* cell = qobject_cast<LivePlayCell*>(page->tableView()->cellForRow(IndexPath{0, 1}));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(driver().tap(cell->rightView()));
    advance(1.0);
    EXPECT_NE(qobject_cast<GZNewsDetailViewController*>(navigation->topViewController()), nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 3) << "exactly one article is pushed";
    // The article asks for the tapped item.
    ASSERT_TRUE(waitUntil([&] {
        const auto requests = server.requestsFor(QStringLiteral("news_details"));
        return !requests.isEmpty() && requests.last().queryValue(QStringLiteral("id")) == QStringLiteral("7");
    }));
}

// Item 3's newsId is zeroed. Item 9 is newer and is played, so the zeroed item is the only grid
// entry, with tag 0. Tapping it must leave the host on top.
TEST_F(LivePlayPageTest, AHalfWithoutNewsIdOpensNothing)
{
    QList<NewsModel> list = videos({9, 3});
    list[1].newsId = 0;
    page->setupLiveItems(list);
    advance(0.5);
    auto* cell = qobject_cast<LivePlayCell*>(page->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->leftView()->tag(), 0);
    ASSERT_TRUE(driver().tap(cell->leftView()));
    advance(1.0);
    EXPECT_EQ(navigation->topViewController(), host);
}

// The news list with the stand-in's programme categories, the news videos selected.
class LivePlayStandInTest : public corvex::test::NewsScreenFixture {};

// Builds the news list with three categories, each with disp 1, and shows it once table 1 has
// rows. It then taps the button tagged 3, expecting the live-play page to exist afterwards.
TEST_F(LivePlayStandInTest, ShowsTheStandInsVideosAndDrawsThem)
{
    const QJsonArray categories{
        QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("name"), QStringLiteral("要闻")}, {QStringLiteral("disp"), 1}},
        QJsonObject{{QStringLiteral("id"), 2}, {QStringLiteral("name"), QStringLiteral("评论")}, {QStringLiteral("disp"), 1}},
        QJsonObject{{QStringLiteral("id"), kVideoCategory}, {QStringLiteral("name"), QStringLiteral("视频")}, {QStringLiteral("disp"), 1}}};
    auto* screen = new NewsListViewController(categories, kProgramme);
    show(screen, [&] { return screen->tableAt(1) && screen->tableAt(1)->numberOfRows(0) > 0; });
    ASSERT_TRUE(driver().tap(screen->buttonWithTag(3)));
    LivePlayViewController* page = screen->livePlayController();
    ASSERT_NE(page, nullptr);
    // Four grid items make two full rows. The played video's address is the server's base URL
    // joined with its sample video path.
    ASSERT_TRUE(waitUntil([&] { return page->liveItems().size() == 4; }));
    advance(1.0);
    EXPECT_EQ(page->player()->contentUrl(), QUrl(server.baseUrl() + QString::fromLatin1(StandInServer::kSampleVideo)));
    EXPECT_EQ(page->tableView()->numberOfRows(0), 2);
    // Stopped, so the picture shows the play button over the player.
    page->stop();
    advance(0.5);
    // The picture is taken after stop, so the play button is drawn over the player.
    const QString path = corvex::test::grabPng(window(), QStringLiteral("LivePlayViewController"));
    EXPECT_FALSE(QImage(path).isNull());
}

} // namespace
