/*
 * Tests the news article screen. It covers the header chosen by article type (picture pager, media
 * player or none), where the title and body sit, and the progress overlay while the body's web
 * view loads. It also covers the failure notice and reload, and the activity and advert cards
 * following the body as heights and pictures arrive. The rest covers favouriting, which body
 * navigations open the in-app browser, activity links with and without a session, advert taps and
 * sharing, and the static helpers for local picture paths, the source line and the body's HTML.
 * The fixture opens an article by id and waits for its news model. The body's load is driven by
 * hand through the test web backend: finishBody answers the height script and ends the load.
 */
#include "data/DBHelper.h"
#include "data/records/UserModel.h"
#include "kit/PageNoticeView.h"
#include "account/LoginPlaceholderViewController.h"
#include "guide/hots/HotsHeaderView.h"
#include "news/article/ActivityView.h"
#include "news/article/AdView.h"
#include "news/article/GZNewsDetailViewController.h"
#include "news/article/LumoPhotoScrollViewController.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PatternPageControl.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "server/StandInSwitches.h"
#include "tests/news/NewsScreenFixture.h"

#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <ostream>

namespace {

using corvex::test::advance;
using corvex::test::waitUntil;

constexpr quint64 kPictureArticle = 30101; // one picture, picture activity, advert
constexpr quint64 kGalleryArticle = 30102; // seven pictures, text activity on another host, advert
// A video article: it gets a player and no picture pager.
constexpr quint64 kVideoArticle = 30103;
// An audio article: it gets a player laid out like a video.
constexpr quint64 kAudioArticle = 30104;
constexpr quint64 kPlainArticle = 30105; // no pictures, activity of another type, no advert

class NewsArticleTest : public corvex::test::NewsScreenFixture {
protected:
    // Returns only once newsMode has a value, so every test starts with the article's data in
    // place.
    GZNewsDetailViewController* open(quint64 newsId)
    {
        auto* article = new GZNewsDetailViewController(newsId);
        show(article, [article] { return article->newsMode().has_value(); });
        return article;
    }

    // Slides the article by hand until the card shows, then taps it.
    bool tapCard(GZNewsDetailViewController* article, View* card)
    {
        // A null card gives false. ASSERT_TRUE on the result therefore also fails when the card is
        // absent.
        return card && driver().dragIntoView(article->scrollView(), card->frame()) && driver().tap(card);
    }

    // Returns null when the body's web view does not use the test backend.
    static WebViewTestBackend* engine(GZNewsDetailViewController* article)
    {
        return qobject_cast<WebViewTestBackend*>(article->contentsView()->backend());
    }

    // The body finishes loading and answers its height.
    static void finishBody(GZNewsDetailViewController* article, qreal height)
    {
        // The height answer is set before the load ends, so it is ready when the article asks for
        // the body's height on finishing.
        engine(article)->setScriptResult(QString::fromLatin1(GZNewsDetailViewController::kBodyHeightScript), height);
        engine(article)->finishLoad();
        advance(0.1);
    }

    void logIn(const QString& authId)
    {
        // Only authId is set. That is enough for the session checks below.
        UserModel user;
        user.authId = authId;
        SessionManager::sharedSession().setUser(user);
    }
};

} // namespace

// Seven pictures give a five-page pager ("abcde") with five titles and five page widths of
// content. Tapping the header, even at page 3, opens the gallery on all seven pictures, starting
// at 0.
TEST_F(NewsArticleTest, SevenPicturesGiveFivePagesAndTheGalleryOnAllSeven)
{
    auto* article = open(kGalleryArticle);
    HotsHeaderView* header = article->headerView();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->pagerView()->pattern(), QStringLiteral("abcde"));
    EXPECT_EQ(header->titles().size(), 5);
    EXPECT_EQ(header->topScrollView()->contentSize().width(), 5 * header->topScrollView()->bounds().width());

    header->pagerView()->setCurrentPage(3); // the gallery still starts at the first picture
    ASSERT_TRUE(driver().tap(header));
    advance(1.0);
    auto* gallery = qobject_cast<LumoPhotoScrollViewController*>(navigation->topViewController());
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->photoCount(), 7);
    EXPECT_EQ(gallery->currentIndex(), 0);
}

// With the keys alone: the header's pictures are a stop that Enter opens as a tap does, and the
// gallery's pages turn with Right and Left.
TEST_F(NewsArticleTest, TheKeysOpenTheHeadersPicturesAndTurnTheGallery)
{
    auto* article = open(kGalleryArticle);
    HotsHeaderView* header = article->headerView();
    ASSERT_NE(header, nullptr);
    // Finds the header's pictures in the focus order and presses Tab once more than that index.
    // For example, index 2 takes three presses, then Return opens the gallery.
    const QList<View*> order = KeyboardFocus::order(window());
    const qsizetype at = order.indexOf(header->topScrollView());
    ASSERT_GE(at, 0) << "the header's pictures are no stop";
    for (qsizetype i = 0; i <= at; ++i)
        driver().pressKey(Qt::Key_Tab);
    driver().pressKey(Qt::Key_Return);
    advance(1.0);
    auto* gallery = qobject_cast<LumoPhotoScrollViewController*>(navigation->topViewController());
    ASSERT_NE(gallery, nullptr);
    View* pages = gallery->view()->findChild<View*>(QStringLiteral("pagingScrollView"));
    ASSERT_TRUE(KeyboardFocus::order(window()).contains(pages));
    while (KeyboardFocus::focusedView() != pages)
        driver().pressKey(Qt::Key_Tab);
    // Right, Right, Left must move the gallery to 1, 2, then back to 1.
    for (const auto& [key, index] : {std::pair{Qt::Key_Right, 1}, std::pair{Qt::Key_Right, 2}, std::pair{Qt::Key_Left, 1}}) {
        driver().pressKey(key);
        advance(1.0);
        EXPECT_EQ(gallery->currentIndex(), index) << "after key " << key;
    }
}

// One header case: whether a player and a pager are expected, the title's y, the body's y when
// there is a header, and the body's distance below the subtitle when there is not.
struct HeaderRow {
    const char* name;
    quint64 newsId;
    bool player;
    bool pager;
    qreal titleY;
    std::optional<qreal> bodyTop;
    std::optional<qreal> bodyBelowSubtitle;
};

class ArticleHeader : public NewsArticleTest, public ::testing::WithParamInterface<HeaderRow> {};

TEST_P(ArticleHeader, HeaderKindPlacesTitleAndBody)
{
    const HeaderRow& row = GetParam();
    auto* article = open(row.newsId);
    EXPECT_EQ(article->player() != nullptr, row.player);
    EXPECT_EQ(article->headerView() != nullptr, row.pager);
    EXPECT_DOUBLE_EQ(article->titleLabel()->frame().y(), row.titleY);
    if (row.bodyTop) {
        EXPECT_DOUBLE_EQ(article->contentsView()->frame().y(), *row.bodyTop);
        const auto* bodyTitle = article->view()->findChild<Label*>(QStringLiteral("bodyTitleLabel"));
        ASSERT_NE(bodyTitle, nullptr);
        EXPECT_GE(bodyTitle->frame().y(), 240) << "the body's title lies below the header, not under it";
    }
    if (row.bodyBelowSubtitle) {
        EXPECT_DOUBLE_EQ(article->contentsView()->frame().y() - article->subTitleLabel()->frame().y(), *row.bodyBelowSubtitle);
    }
}

// Traced: picture, video and audio articles put the title at 254 and the body at 330. The plain
// article puts the title at 30 and the body 310 below its subtitle.
INSTANTIATE_TEST_SUITE_P(Rows, ArticleHeader,
                         ::testing::Values(HeaderRow{"Pictures", kGalleryArticle, false, true, 254, 330, std::nullopt},
                                           HeaderRow{"Video", kVideoArticle, true, false, 254, 330, std::nullopt},
                                           HeaderRow{"AudioLikeVideo", kAudioArticle, true, false, 254, 330, std::nullopt},
                                           HeaderRow{"NoHeader", kPlainArticle, false, false, 30, std::nullopt, 310}),
                         [](const auto& info) { return std::string(info.param.name); });

// The audio article makes one player for the server's m4a file that autoplays and is prepared
// once. An error finish shows the error label, removes the controls and leaves full screen.
TEST_F(NewsArticleTest, MediaIsPlayedOnlyFromTheWeb)
{
    auto* article = open(kAudioArticle);
    ASSERT_EQ(players.size(), 1);
    EXPECT_EQ(players[0]->contentUrl(), QUrl(server.baseUrl() + QStringLiteral("/media/sample.m4a")));
    EXPECT_TRUE(players[0]->autoplays);
    EXPECT_EQ(players[0]->prepared, 1);
    EXPECT_EQ(article->playbackErrorLabel(), nullptr);

    players[0]->finish(MoviePlayer::FinishReason::Error);
    ASSERT_NE(article->playbackErrorLabel(), nullptr);
    EXPECT_EQ(article->playbackErrorLabel()->text(), QStringLiteral("播放出错，请稍候重试"));
    EXPECT_EQ(players[0]->controlStyle(), MoviePlayer::ControlStyle::None);
    EXPECT_FALSE(players[0]->isFullscreen());
}

TEST_F(NewsArticleTest, AFileMediaPathIsNeverPlayed)
{
    // Every news_details request gets a type-2 article whose filePath is a file address.
    server.setOperation(QStringLiteral("news_details"), [](const StandInRequest&) {
        return StandInResponse::json(R"({"id":9,"title":"x","type":2,"filePath":"file:///etc/passwd"})");
    });
    // The player is still made but gets an empty address and is never prepared. The error label
    // shows without waiting for playback.
    auto* article = open(9);
    ASSERT_EQ(players.size(), 1);
    EXPECT_TRUE(players[0]->contentUrl().isEmpty());
    EXPECT_EQ(players[0]->prepared, 0);
    ASSERT_NE(article->playbackErrorLabel(), nullptr);
    EXPECT_EQ(article->playbackErrorLabel()->text(), QStringLiteral("播放出错，请稍候重试"));
}

// The body's text waits for the web engine (the run's first page starts it): a sign that lets
// touches through shows from the article's answer until the body's load ends.
struct BodyEndRow {
    const char* name;
    // A non-zero value is passed to failLoad as the web error code.
    int failure; // 0: the body loads
    ProgressOverlay::Kind after;
    const char* message;
};

// Lets GoogleTest print a row by its name in failure messages instead of as raw bytes.
void PrintTo(const BodyEndRow& row, std::ostream* os)
{
    *os << row.name;
}

class NewsArticleBodySign : public NewsArticleTest, public ::testing::WithParamInterface<BodyEndRow> {};

TEST_P(NewsArticleBodySign, ShowsUntilTheBodysLoadEnds)
{
    const BodyEndRow& row = GetParam();
    auto* article = open(kPictureArticle);
    // While the body is loading, the overlay is a spinner that lets touches through.
    ASSERT_TRUE(engine(article)->isLoading());
    EXPECT_EQ(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Spinner) << "no sign while the body loads";
    EXPECT_FALSE(ProgressOverlay::shared().blocksTouches());
    if (row.failure == 0)
        finishBody(article, 400);
    else
        engine(article)->failLoad(row.failure);
    advance(0.1);
    EXPECT_EQ(ProgressOverlay::shared().kind(), row.after);
    if (row.after != ProgressOverlay::Kind::Nothing) {
        EXPECT_EQ(ProgressOverlay::shared().status(), QString::fromUtf8(row.message));
    }
}

// Traced: a finished load and a cancelled load both clear the overlay. An unsupported address
// leaves an Info sign with its message.
INSTANTIATE_TEST_SUITE_P(
    Ends, NewsArticleBodySign,
    ::testing::Values(BodyEndRow{"Loads", 0, ProgressOverlay::Kind::Nothing, ""},
                      BodyEndRow{"Stopped", WebError::kCancelled, ProgressOverlay::Kind::Nothing, ""},
                      BodyEndRow{"CannotShow", WebError::kUnsupportedURL, ProgressOverlay::Kind::Info, "不支持的网址"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the server away an article says so in its page and offers to load it again, as the
// other screens do; asked again while still away it says so again, and once the server is back
// 重新加载 brings the article.
enum class Away { NothingListens, ServerError };

// One way the server can be away, with the name used for the test.
struct AwayRow {
    const char* name;
    Away away;
};

void PrintTo(const AwayRow& row, std::ostream* os)
{
    *os << row.name;
}

class ArticleWithTheServerAway : public NewsArticleTest, public ::testing::WithParamInterface<AwayRow> {
protected:
    void goAway()
    {
        // Server error: news_details answers with status 500 while the server itself stays
        // reachable.
        if (GetParam().away == Away::ServerError) {
            StandInSwitches failing;
            failing.status = 500;
            server.setSwitches(QStringLiteral("news_details"), failing);
            return;
        }
        // A port that was free a moment ago: nothing listens there.
        QTcpServer probe;
        // Listening on port 0 of localhost picks a free port. Closing the socket frees it again,
        // so requests to that port are refused.
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        const quint16 closed = probe.serverPort();
        probe.close();
        Configuration::instance().set(Configuration::kServerBaseUrl, QStringLiteral("http://127.0.0.1:%1").arg(closed));
    }

    // Clears both ways of being away, whichever was used, so one helper serves both cases.
    void comeBack()
    {
        server.setSwitches(QStringLiteral("news_details"), StandInSwitches{});
        Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
    }

    [[nodiscard]] static bool saysItFailed(GZNewsDetailViewController* article)
    {
        // All three must hold for the reload button to be usable: the notice exists, it is shown,
        // and the overlay lets touches through.
        return article->failureNotice() && !article->failureNotice()->isHidden() && !ProgressOverlay::shared().blocksTouches();
    }
};

TEST_P(ArticleWithTheServerAway, SaysItFailedAndLoadsOnceAskedAgain)
{
    ASSERT_NO_FATAL_FAILURE(goAway());
    auto* article = new GZNewsDetailViewController(kPictureArticle);
    show(article, [article] { return saysItFailed(article); });
    // The notice replaces the page: its message and reload button show, the scroll view is hidden
    // and the favourite button stays on view.
    PageNoticeView* notice = article->failureNotice();
    ASSERT_TRUE(notice) << "the page says nothing";
    EXPECT_TRUE(notice->isVisibleTo(window()));
    EXPECT_EQ(notice->messageLabel()->text(), QStringLiteral("加载失败"));
    ASSERT_TRUE(notice->actionButton());
    EXPECT_EQ(notice->actionButton()->currentTitle(), QStringLiteral("重新加载"));
    EXPECT_FALSE(article->scrollView()->isVisibleTo(window())) << "an empty page shows under the notice";
    EXPECT_TRUE(article->favoriteButton()->isVisibleTo(window())) << "the toolbar went";
    corvex::test::grabPng(window(), QStringLiteral("GZNewsDetailViewController_failed_%1").arg(QString::fromLatin1(GetParam().name)));

    // Still away: asked again, it says so again.
    const qsizetype asked = server.requestsFor(QStringLiteral("news_details")).size();
    ASSERT_TRUE(driver().tap(notice->actionButton()));
    // Only the 500 case reaches the fixture's server. A refused connection never appears in its
    // request log.
    if (GetParam().away == Away::ServerError) {
        ASSERT_TRUE(waitUntil([&] { return server.requestsFor(QStringLiteral("news_details")).size() > asked; }))
            << "重新加载 asked nothing";
    }
    ASSERT_TRUE(waitUntil([article] { return saysItFailed(article); }));
    advance(0.5);

    comeBack();
    // With both ways cleared, the same notice button must load the article, hide the notice and
    // show the article's title.
    ASSERT_TRUE(driver().tap(notice->actionButton()));
    ASSERT_TRUE(waitUntil([article] { return article->newsMode().has_value(); })) << "the article was not loaded again";
    advance(1.0);
    EXPECT_TRUE(notice->isHidden());
    EXPECT_TRUE(article->scrollView()->isVisibleTo(window()));
    EXPECT_NE(driver().findByText(article->newsMode()->title), nullptr) << "the article's title is not on view";
}

INSTANTIATE_TEST_SUITE_P(Ways, ArticleWithTheServerAway,
                         ::testing::Values(AwayRow{"NothingListens", Away::NothingListens},
                                           AwayRow{"ServerError", Away::ServerError}),
                         [](const auto& info) { return std::string(info.param.name); });

// JavaScript stays off in the body. The picture activity card is 136 tall before any picture, and
// a body that reports 40 is still laid out 120 tall.
TEST_F(NewsArticleTest, ShortBodyStillGets120AndCardsFollowIt)
{
    auto* article = open(kPictureArticle);
    EXPECT_FALSE(engine(article)->isJavaScriptEnabled());
    ASSERT_NE(article->activityView(), nullptr);
    ASSERT_NE(article->adView(), nullptr);
    EXPECT_DOUBLE_EQ(article->activityView()->frame().height(), 136);
    finishBody(article, 40);
    EXPECT_TRUE(article->isContentHeightCalc());
    const QRectF body = article->contentsView()->frame();
    EXPECT_DOUBLE_EQ(body.height(), 120);
    // A card on screen fetches its picture at once; once it has it, it keeps a gap to the body.
    const qreal gap = article->activityView()->isPictureArrived() ? 8 : 0;
    EXPECT_DOUBLE_EQ(article->activityView()->frame().y(), body.bottom() + gap);
    EXPECT_DOUBLE_EQ(article->adView()->frame().y(), article->activityView()->frame().bottom() + 8);
}

TEST_F(NewsArticleTest, CardPicturesArrivingAfterTheBodyMoveTheCardsAndGrowThePage)
{
    auto* article = open(kPictureArticle); // activity picture 600 x 300, advert 560 x 140
    finishBody(article, 400);
    // Saved before the pictures arrive, so growth of the page can be measured.
    const qreal laidOut = article->scrollView()->contentSize().height();
    ActivityView* activity = article->activityView();
    AdView* advert = article->adView();
    // The cards fetch their pictures when first drawn (scrolled into view).
    static_cast<void>(activity->grab());
    static_cast<void>(advert->grab());
    advance(0.5);
    ASSERT_TRUE(activity->isPictureArrived());
    ASSERT_TRUE(advert->isLoad());
    // With their pictures in, the activity card is 166 tall and the advert 72. Each sits 8 below
    // what is above it, and the page grows to hold the advert.
    EXPECT_DOUBLE_EQ(activity->frame().height(), 166);
    EXPECT_DOUBLE_EQ(activity->frame().y(), article->contentsView()->frame().bottom() + 8);
    EXPECT_DOUBLE_EQ(advert->frame().height(), 72);
    EXPECT_DOUBLE_EQ(advert->frame().y(), activity->frame().bottom() + 8);
    EXPECT_GT(article->scrollView()->contentSize().height(), laidOut);
    EXPECT_GE(article->scrollView()->contentSize().height(), advert->frame().bottom());
}

// One card case: the actType served and the activity card's expected height.
struct CardRowCase {
    const char* name;
    quint64 actType;
    qreal activityHeight; // 0: no card
};

class ActivityCardKind : public NewsArticleTest, public ::testing::WithParamInterface<CardRowCase> {};

TEST_P(ActivityCardKind, ActTypeSizesTheCardAndTheAdvertFollows)
{
    const CardRowCase& row = GetParam();
    // Every news_details request gets an article with the row's actType and an advert with a
    // picture address.
    server.setOperation(QStringLiteral("news_details"), [&row](const StandInRequest&) {
        const QString body = QStringLiteral(R"({"id":12,"title":"卡片","content":"<p>正文</p>","advertObj":{"adImg":"http://127.0.0.1:1/static/ads/none.png"},"activeObj":{"actType":%1,"actTitle":"活动","actTag":"投票"}})")
                                 .arg(row.actType);
        return StandInResponse::json(body.toUtf8());
    });
    auto* article = open(12);
    if (row.activityHeight == 0) {
        EXPECT_EQ(article->activityView(), nullptr);
    } else {
        ASSERT_NE(article->activityView(), nullptr);
        EXPECT_DOUBLE_EQ(article->activityView()->frame().height(), row.activityHeight);
    }
    finishBody(article, 300);
    ASSERT_NE(article->adView(), nullptr);
    const qreal above = row.activityHeight == 0 ? article->contentsView()->frame().bottom()
                                                : article->activityView()->frame().bottom();
    // The advert sits 8 below the activity card, or 8 below the body when there is no card.
    EXPECT_DOUBLE_EQ(article->adView()->frame().y(), above + 8);
}

// Traced: actType 1 gives a 136-tall picture card, 2 a 70-tall text card, and 0 no card.
INSTANTIATE_TEST_SUITE_P(Rows, ActivityCardKind,
                         ::testing::Values(CardRowCase{"PictureCard", 1, 136}, CardRowCase{"TextCard", 2, 70},
                                           CardRowCase{"None", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each tap flips both the button's selection and the favourite row in the database, so a second
// tap removes the row.
TEST_F(NewsArticleTest, FavouritingTwiceDeletesTheRow)
{
    auto* article = open(kPictureArticle);
    Button* favourite = article->favoriteButton();
    EXPECT_FALSE(favourite->isSelected());
    ASSERT_TRUE(driver().tap(favourite));
    EXPECT_TRUE(favourite->isSelected());
    EXPECT_TRUE(DBHelper::instance().isFavoriteNews(kPictureArticle));
    ASSERT_TRUE(driver().tap(favourite));
    EXPECT_FALSE(favourite->isSelected());
    EXPECT_FALSE(DBHelper::instance().isFavoriteNews(kPictureArticle));
}

TEST_F(NewsArticleTest, ArticleWithoutIdCannotBeFavourited)
{
    // The served article has a title and no id.
    server.setOperation(QStringLiteral("news_details"), [](const StandInRequest&) {
        return StandInResponse::json(R"({"title":"无编号"})");
    });
    auto* article = open(77);
    ASSERT_TRUE(driver().tap(article->favoriteButton()));
    EXPECT_FALSE(article->favoriteButton()->isSelected());
    // The tap changes nothing: no selection, and no favourite row under id 0.
    EXPECT_FALSE(DBHelper::instance().isFavoriteNews(0));
}

TEST_F(NewsArticleTest, LinksInTheBodyOpenTheBrowserNotTheBody)
{
    auto* article = open(kPictureArticle);
    finishBody(article, 400);
    // Loads are counted after the body finishes, so any later load would show as growth.
    const int loads = int(engine(article)->loads().size());
    WebNavigationAction click;
    click.url = QUrl(QStringLiteral("https://news.example.org/more.html"));
    click.type = WebNavigationType::LinkClicked;
    // A link click is refused in the body and opened once in the browser. A javascript address is
    // refused and opens nothing.
    EXPECT_FALSE(engine(article)->simulateNavigation(click));
    EXPECT_EQ(browserPages, QStringList{QStringLiteral("https://news.example.org/more.html")});
    WebNavigationAction script;
    script.url = QUrl(QStringLiteral("javascript:alert(1)"));
    EXPECT_FALSE(engine(article)->simulateNavigation(script));
    EXPECT_EQ(browserPages.size(), 1);
    EXPECT_EQ(engine(article)->loads().size(), loads);
}

// What the body asks for and whether the in-app browser opens: only a tapped web link does.
struct BodyNavigationCase {
    const char* name;
    WebNavigationType type;
    bool mainFrame;
    bool newWindow;
    const char* url;
    bool opensBrowser;
};

void PrintTo(const BodyNavigationCase& c, std::ostream* out)
{
    *out << c.name;
}

class ArticleBodyNavigationTest : public NewsArticleTest, public ::testing::WithParamInterface<BodyNavigationCase> {};

// Every navigation is refused in the body and starts no load. Only the rows marked opensBrowser
// add their address to browserPages.
TEST_P(ArticleBodyNavigationTest, OnlyATappedWebLinkOpensTheBrowser)
{
    const BodyNavigationCase& c = GetParam();
    auto* article = open(kPictureArticle);
    finishBody(article, 400);
    const int loads = int(engine(article)->loads().size());
    WebNavigationAction action;
    action.url = QUrl(QString::fromLatin1(c.url));
    action.type = c.type;
    action.mainFrame = c.mainFrame;
    action.newWindow = c.newWindow;
    EXPECT_FALSE(engine(article)->simulateNavigation(action)) << "the body never leaves its own page";
    advance(0.5);
    EXPECT_EQ(browserPages, c.opensBrowser ? QStringList{QString::fromLatin1(c.url)} : QStringList{})
        << browserPages.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(engine(article)->loads().size(), loads);
}

// Traced: a main-frame or new-window link click on https opens the browser. A link click in a
// sub-frame that is not a new window does not, nor do Other, Reload, javascript and file
// addresses.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ArticleBodyNavigationTest,
    ::testing::Values(
        BodyNavigationCase{"TappedLink", WebNavigationType::LinkClicked, true, false, "https://news.example.org/more.html", true},
        BodyNavigationCase{"TappedLinkForANewWindow", WebNavigationType::LinkClicked, false, true, "https://news.example.org/blank.html", true},
        BodyNavigationCase{"MetaRefresh", WebNavigationType::Other, true, false, "https://news.example.org/auto.html", false},
        BodyNavigationCase{"FrameOfTheBody", WebNavigationType::Other, false, false, "https://ads.example.org/frame.html", false},
        BodyNavigationCase{"LinkInAFrame", WebNavigationType::LinkClicked, false, false, "https://ads.example.org/in-frame.html", false},
        BodyNavigationCase{"ReloadOfAnAddress", WebNavigationType::Reload, true, false, "https://news.example.org/again.html", false},
        BodyNavigationCase{"TappedScriptLink", WebNavigationType::LinkClicked, true, false, "javascript:alert(1)", false},
        BodyNavigationCase{"TappedFileLink", WebNavigationType::LinkClicked, true, false, "file:///etc/passwd", false}),
    [](const ::testing::TestParamInfo<BodyNavigationCase>& info) { return std::string(info.param.name); });

// Logged in as u-8842, the link on the server's own host gets from, uid and client in its query.
// The link on the other host carries no uid.
TEST_F(NewsArticleTest, ActivityLinkCarriesTheSessionOnlyToTheContentSite)
{
    logIn(QStringLiteral("u-8842"));
    auto* own = open(kPictureArticle);
    finishBody(own, 400);
    ASSERT_TRUE(tapCard(own, own->activityView()));
    auto* other = open(kGalleryArticle);
    finishBody(other, 400);
    ASSERT_TRUE(tapCard(other, other->activityView()));
    ASSERT_EQ(browserPages.size(), 2);
    EXPECT_EQ(browserPages[0], server.baseUrl() + QStringLiteral("/static/pages/quiz.html?from=news&uid=u-8842&client=iphone"));
    EXPECT_EQ(browserPages[1], server.elsewhereUrl() + QStringLiteral("/static/pages/lantern.html?id=5"));
}

// Logged out, tapping the activity presents the login inside a navigation controller, from the
// article or from the stack. Cancelling dismisses it, keeps the article on top and opens no
// browser page.
TEST_F(NewsArticleTest, LoggedOutActivityTapOpensTheLoginAndCancellingKeepsTheArticle)
{
    auto* article = open(kPictureArticle);
    finishBody(article, 400);
    ASSERT_TRUE(tapCard(article, article->activityView()));
    advance(1.0);
    // Checks both places, since the login may be presented from either controller.
    const auto presented = [&] {
        return article->presentedViewController() ? article->presentedViewController() : navigation->presentedViewController();
    };
    EXPECT_NE(presented(), nullptr);
    // The user leaves the login by its cancel button.
    auto* loginStack = qobject_cast<NavigationController*>(presented());
    ASSERT_NE(loginStack, nullptr);
    auto* login = qobject_cast<LoginPlaceholderViewController*>(loginStack->topViewController());
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(driver().tap(login->cancelButton()));
    advance(1.0);
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(navigation->topViewController(), article);
    EXPECT_TRUE(browserPages.isEmpty());
}

// The advert is scrolled into view and the test waits for its picture. Its tap then opens its
// link, and the share button sends the article's title, its static page link and a 320×240
// picture.
TEST_F(NewsArticleTest, AdvertOpensItsLinkAndShareUsesTheThumbnail)
{
    auto* article = open(kPictureArticle);
    finishBody(article, 400);
    ASSERT_TRUE(article->adView());
    // The advert fetches its picture once it shows, and grows to it.
    ASSERT_TRUE(driver().dragIntoView(article->scrollView(), article->adView()->frame()));
    ASSERT_TRUE(corvex::test::waitUntil([&] { return article->adView()->isLoad(); }));
    advance(1.0);
    ASSERT_TRUE(tapCard(article, article->adView()));
    EXPECT_EQ(browserPages, QStringList{server.baseUrl() + QStringLiteral("/static/pages/poetry.html")});
    ASSERT_TRUE(driver().tap(driver().findByName(QStringLiteral("shareButton"))));
    ASSERT_EQ(shares.size(), 1);
    EXPECT_EQ(shares[0].title, QStringLiteral("《中国诗词大会》第六季总决赛今晚开播"));
    EXPECT_EQ(shares[0].webUrl, server.baseUrl() + QStringLiteral("/static/pages/news/30101.html"));
    EXPECT_EQ(shares[0].image.size(), QSize(320, 240));
}

// Traced: "../x", "a/b.png", ".." and an empty name all give an empty path. Only a plain name
// resolves, under /Library/UGCFile/.
TEST(NewsArticlePaths, OnlyPlainFileNamesAreReadLocally)
{
    EXPECT_TRUE(GZNewsDetailViewController::localPicturePath(QStringLiteral("../x")).isEmpty());
    EXPECT_TRUE(GZNewsDetailViewController::localPicturePath(QStringLiteral("a/b.png")).isEmpty());
    EXPECT_TRUE(GZNewsDetailViewController::localPicturePath(QStringLiteral("..")).isEmpty());
    EXPECT_TRUE(GZNewsDetailViewController::localPicturePath(QStringLiteral("")).isEmpty());
    EXPECT_TRUE(GZNewsDetailViewController::localPicturePath(QStringLiteral("b.png")).endsWith(QStringLiteral("/Library/UGCFile/b.png")));
}

// With no source the line is just the date. With a source it is the source, a tab, a space, then
// the date. The HTML page opens with a style head and ends with the body text followed by the
// closing tags.
TEST(NewsArticleText, SourceLineAndPage)
{
    NewsModel news;
    news.createDate = QStringLiteral("2026-12-12 20:05:00");
    EXPECT_EQ(GZNewsDetailViewController::sourceLine(news), news.createDate);
    news.source = QStringLiteral("央视网");
    EXPECT_EQ(GZNewsDetailViewController::sourceLine(news), QStringLiteral("央视网\t 2026-12-12 20:05:00"));
    const QString page = GZNewsDetailViewController::articleHtml(QStringLiteral("<p>正文</p>"));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<html><head><style>body { background-color: #f0f0f0; text-align: justify;")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("<p>正文</p></body></html>")));
}

TEST_F(NewsArticleTest, ArticlePng)
{
    auto* article = open(kPictureArticle);
    finishBody(article, 180);
    advance(1.0);
    // The first picture shows the top of the article.
    const QString path = corvex::test::grabPng(window(), QStringLiteral("GZNewsDetailViewController"));
    EXPECT_FALSE(QImage(path).isNull());

    // Further down: the lines over the body, the body, then the activity and advert cards.
    static_cast<void>(article->activityView()->grab());
    static_cast<void>(article->adView()->grab());
    advance(0.5);
    ScrollView* page = article->scrollView();
    // Scrolls to the very end: offset = content height − view height. For example, 1200 − 568 =
    // 632.
    page->setContentOffset(QPointF(0, page->contentSize().height() - page->bounds().height()));
    advance(0.5);
    const QString lower = corvex::test::grabPng(window(), QStringLiteral("GZNewsDetailViewController_cards"));
    EXPECT_FALSE(QImage(lower).isNull());
}
